// The page's side of the phone: a press on the picture becomes the colour of the key map
// under it, and the engine (kemro-web.js) does the rest; after every event the page shows
// what the engine's host holds. `?keys=SCRIPT` replays a key script on load, as presses on the
// pictured keys; `?timer=MS` shortens the one-second timer (for tests).
"use strict";

(function () {
  const picture = document.getElementById("picture");
  const display = document.getElementById("display");
  const mode = document.getElementById("mode");
  const reset = document.getElementById("reset");
  const message = document.getElementById("message");

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }

  // The key map's pixels, read once through a canvas (a data: picture, so that a page opened
  // from the disk may read it back).
  function loadKeyMap() {
    return new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => {
        const canvas = document.createElement("canvas");
        canvas.width = img.naturalWidth;
        canvas.height = img.naturalHeight;
        const ctx = canvas.getContext("2d", { willReadFrequently: true });
        ctx.drawImage(img, 0, 0);
        resolve(ctx.getImageData(0, 0, canvas.width, canvas.height));
      };
      img.onerror = () => reject(new Error("the key map picture could not be read"));
      img.src = KEMRO_KEYMAP;
    });
  }

  function start(K, keyMap) {
    const str = (ptr) => K.UTF8ToString(ptr);
    function withString(s, f) {
      const n = K.lengthBytesUTF8(s) + 1;
      const p = K._malloc(n);
      try {
        K.stringToUTF8(s, p, n);
        return f(p);
      } finally {
        K._free(p);
      }
    }
    const text = (name) => withString(name, (p) => str(K._kemro_text(p)));
    const [mapLeft, mapTop, mapWidth, mapHeight, phoneWidth, phoneHeight] = [0, 1, 2, 3, 4, 5].map(K._kemro_geometry);
    if (keyMap.width !== mapWidth || keyMap.height !== mapHeight) throw new Error("the key map has the wrong size");

    document.title = text("caption");
    reset.textContent = text("reset");
    reset.title = text("resetHint");

    const params = new URLSearchParams(location.search);
    let timerMs = 1000;
    if (params.has("timer")) {
      const ms = Number(params.get("timer"));
      if (Number.isInteger(ms) && ms >= 1 && ms <= 1000) timerMs = ms;
      else say(`The timer in the address must be 1 to 1000 ms, not "${params.get("timer")}"; it stays at 1000.`);
    }

    // The engine's timer: (re)started and stopped as the engine's host was told.
    let timer = null;
    let afterTimer = null;  // what the script replay does once the timer has run out
    function expire() {
      timer = null;
      K._kemro_timer_expired();
      show();
      if (afterTimer) {
        const next = afterTimer;
        afterTimer = null;
        next();
      }
    }

    function show() {
      display.textContent = str(K._kemro_display());
      display.classList.toggle("grey", K._kemro_grey() !== 0);
      display.scrollTop = display.scrollHeight;
      mode.textContent = str(K._kemro_mode_label());
      const started = K._kemro_take_timer_start() !== 0;
      if (!K._kemro_timer_running()) {
        clearTimeout(timer);
        timer = null;
      } else if (started || timer === null) {
        clearTimeout(timer);
        timer = setTimeout(expire, timerMs);
      }
    }

    // The colour value R + 256 G + 65536 B of the key map under a point of the picture, or -1.
    function colourAt(x, y) {
      const mx = x - mapLeft, my = y - mapTop;
      if (mx < 0 || my < 0 || mx >= mapWidth || my >= mapHeight) return -1;
      const i = (my * mapWidth + mx) * 4;
      const d = keyMap.data;
      return d[i] + 256 * d[i + 1] + 65536 * d[i + 2];
    }

    // A press at a point of the picture, in picture pixels.
    function pressAt(x, y) {
      const colour = colourAt(x, y);
      if (colour >= 0 && K._kemro_press_colour(colour)) show();
    }
    function resetPhone() {
      K._kemro_reset();
      show();
    }

    function picturePoint(event) {
      const r = picture.getBoundingClientRect();
      return [Math.floor(((event.clientX - r.left) * phoneWidth) / r.width),
              Math.floor(((event.clientY - r.top) * phoneHeight) / r.height)];
    }
    // Mouse, pen and touch alike: one pointerdown per press, whichever button.
    picture.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      pressAt(...picturePoint(event));
    });
    picture.addEventListener("pointermove", (event) => {
      const [x, y] = picturePoint(event);
      const colour = colourAt(x, y);
      picture.classList.toggle("key", colour >= 0 && K._kemro_is_key_colour(colour) !== 0);
    });
    picture.addEventListener("contextmenu", (event) => event.preventDefault());
    reset.addEventListener("click", resetPhone);

    // The script in the address: each press at its key's point, a pause T waits for the
    // running timer. Junk is named and nothing is typed.
    function replay(script) {
      const count = withString(script, (p) => K._kemro_read_script(p));
      if (count < 0) {
        say(`The key script in the address has an ${str(K._kemro_script_error())}; nothing was typed.`);
        return done();
      }
      const presses = [];
      for (let i = 0; i < count; ++i)
        presses.push({ token: String.fromCharCode(K._kemro_script_token(i)), x: K._kemro_script_x(i), y: K._kemro_script_y(i) });
      let next = 0;
      (function step() {
        while (next < presses.length) {
          const p = presses[next++];
          if (p.token === "T") {
            if (timer !== null) {
              afterTimer = step;
              return;
            }
          } else if (p.token === "R") {
            resetPhone();
          } else {
            pressAt(p.x, p.y);
          }
        }
        done();
      })();
    }
    function done() {
      document.body.dataset.ready = "1";  // for tests: the page and its script are done
    }

    show();
    if (params.has("keys")) replay(params.get("keys"));
    else done();
  }

  Promise.all([createKemro(), loadKeyMap()])
    .then(([K, keyMap]) => start(K, keyMap))
    .catch((e) => say(`The phone could not start: ${e.message || e}`));
})();
