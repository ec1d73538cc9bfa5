// Goes before the engine's generated loader (--pre-js), inside its scope. The WebAssembly is
// in the loader as a base64 data: address, so that the page works from file://; the loader
// would fetch that address, which a browser serves through its network stack like a download
// (a fifth of a second on a busy machine, before anything of the phone can start). Decoded here
// instead, and handed to the compiler at once.
Module["instantiateWasm"] = (imports, receive) => {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then((result) => receive(result.instance), abort);
  return {};
};
