// Goes before the engine's generated loader (--pre-js), inside its scope. The WebAssembly is a
// file beside the script, kemro-web.wasm: a page from a web server fetches it (gzip packs the
// bytes a third smaller than the same bytes written as base64 text) and node reads it. A page
// opened from the disk cannot fetch a file:// address: it loads kemro-wasm.js instead, the same
// bytes as base64 in a script, which the build writes from the .wasm. Either way the bytes go
// to the compiler at once (the loader's own path would fetch a data: address through the
// network stack, a fifth of a second on a busy machine before anything of the phone can start).
Module["instantiateWasm"] = (imports, receive) => {
  const fromScript = () => new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = locateFile("kemro-wasm.js");
    script.onload = () => {
      const text = atob(KEMRO_WASM), bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      resolve(bytes);
    };
    script.onerror = () => reject(new Error("kemro-wasm.js"));
    document.head.append(script);
  });
  const bytes = ENVIRONMENT_IS_NODE ? Promise.resolve(readBinary(wasmBinaryFile))
    : location.protocol === "file:" ? fromScript()
    : fetch(wasmBinaryFile).then((r) => {
      if (!r.ok) throw new Error(`${wasmBinaryFile}: ${r.status}`);
      return r.arrayBuffer();
    });
  bytes.then((b) => WebAssembly.instantiate(b, imports)).then((result) => receive(result.instance), abort);
  return {};
};
