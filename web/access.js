// The page for every user and as an app: a real button over each pictured key (named with the
// key and its letters, in the phone's order for Tab, pressed by Enter and Space as buttons are,
// each press the same as a tap on the key), the message bar that closes, "복사" of the display's
// text, the address that replays a "보여 주기" script, the service worker that keeps the page for
// offline use (only from a web server: a page opened from the disk needs none), and a word in
// Korean where the browser refuses WebAssembly.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const message = $("message");

  // The message bar: in the page's flow above the phone, so never over a key; it closes.
  $("message-close").addEventListener("click", () => { message.hidden = true; });

  if (typeof WebAssembly !== "object") {
    message.textContent = "이 브라우저는 WebAssembly를 쓰지 못하게 되어 있어 전화기를 열 수 없습니다. " +
      "WebAssembly를 허용하거나 다른 브라우저에서 열어 주세요.";
    message.hidden = false;
  }

  // The practice panel's marks come from the engine with the colour in a style attribute, as the
  // window's panel shows them; under the page's Content-Security-Policy no style attribute may
  // be set, so a colour becomes a class of the same colour (phone.css) on its way in.
  const colourClasses = (html) => String(html).replace(/ style='color:#([0-9a-fA-F]{6})'/g, " class=\"c$1\"");
  const innerHtml = Object.getOwnPropertyDescriptor(Element.prototype, "innerHTML");
  for (const id of ["practice-target", "practice-message"]) {
    const element = $(id);
    if (element) Object.defineProperty(element, "innerHTML", {
      get() { return innerHtml.get.call(this); },
      set(html) { innerHtml.set.call(this, colourClasses(html)); },
    });
  }

  // The keys as buttons, once the phone is there.
  document.addEventListener("kemro-phone", (event) => {
    const { K, pressKey } = event.detail;
    const keys = $("keys");
    const [width, height] = [4, 5].map(K._kemro_geometry);
    const percent = (v, of) => `${(100 * v) / of}%`;
    for (let i = 0; K._kemro_key_button(i, 0) >= 0; ++i) {
      const [colour, x, y, w, h] = [0, 1, 2, 3, 4].map((which) => K._kemro_key_button(i, which));
      const button = document.createElement("button");
      button.type = "button";
      button.className = "key";
      button.setAttribute("aria-label", K.UTF8ToString(K._kemro_key_button_name(i)));
      Object.assign(button.style, { left: percent(x, width), top: percent(y, height), width: percent(w, width), height: percent(h, height) });
      // A click here comes from Enter, Space or a screen reader (a pointer goes through the
      // button to the picture, whose colour map finds the key as for any tap).
      button.addEventListener("click", () => pressKey(colour));
      keys.append(button);
    }
    // No key can be pressed while the help notebook covers the keypad.
    const notebook = $("notebook");
    const cover = () => { keys.inert = !notebook.hidden; };
    new MutationObserver(cover).observe(notebook, { attributes: true, attributeFilter: ["hidden"] });
    cover();
  });

  // "크기": the phone's zoom, in the window's steps, for screens where the browser's zoom does not
  // reach it (a phone's pinch zooms the view, not the layout); remembered in local storage.
  const zoom = $("zoom"), ZOOM_KEY = "kemro-zoom";
  const setZoom = (value) => { document.getElementById("page").style.setProperty("--zoom", value); };
  try {
    const kept = localStorage.getItem(ZOOM_KEY);
    if ([...zoom.options].some((o) => o.value === kept)) zoom.value = kept;
  } catch { /* no storage: zoom 1 */ }
  setZoom(zoom.value);
  zoom.addEventListener("change", () => {
    setZoom(zoom.value);
    try { localStorage.setItem(ZOOM_KEY, zoom.value); } catch { /* kept for this visit only */ }
  });

  // "복사": the display's text to the clipboard.
  const copied = $("copied");
  $("copy").addEventListener("click", async () => {
    try {
      await navigator.clipboard.writeText($("display").textContent);
      copied.textContent = "복사했습니다";
    } catch {
      copied.textContent = "복사할 수 없습니다 (브라우저가 허락하지 않음)";
    }
  });

  // The address that plays a "보여 주기" script on the phone, once there is one.
  const demoKeys = $("demo-keys"), share = $("demo-share");
  new MutationObserver(() => {
    const keys = demoKeys.textContent;
    share.hidden = !/^[0-9*#MCTR ]+$/.test(keys);
    if (!share.hidden) share.href = `?keys=${encodeURIComponent(keys.replaceAll(" ", ""))}`;
  }).observe(demoKeys, { childList: true, characterData: true, subtree: true });

  // Offline after one visit: the service worker keeps the page's files (a web server only), with
  // the phone picture this screen shows (the other is for other pixel ratios). Registered once the
  // phone is ready, so that its fetching of every file does not stand between a visit and the
  // first press.
  if (/^https?:$/.test(location.protocol) && navigator.serviceWorker) {
    const picture = window.devicePixelRatio > 1 ? "phone@2x.png" : "phone.png";
    const register = () => navigator.serviceWorker.register(`sw.js?picture=${picture}`)
      .catch(() => { /* the page works without it */ });
    if (document.body.dataset.ready) register();
    else new MutationObserver((_, observer) => {
      if (!document.body.dataset.ready) return;
      observer.disconnect();
      register();
    }).observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  }
})();
