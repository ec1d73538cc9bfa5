// The page's side of the phone: a press on the picture becomes the colour of the key map
// under it, and the engine (kemro-web.js) does the rest; after every event the page shows
// what the engine's host holds. Texts and places come from the engine, which has the window's
// own. Nothing of the phone takes the keyboard (the display is no text field), so the computer's
// keyboard types nothing, as in the window, but while practising: then the engine's keyboard
// table (the window's) makes some computer keys press phone keys. `?keys=SCRIPT` replays a key script on load, as
// presses on the pictured keys; `?timer=MS` shortens the one-second timer (for tests). Beside
// the phone: practice (the window's lessons, each press checked by the engine's guide, progress
// in the browser's local storage) and "보여 주기" of one's own text with its keys explained.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const picture = $("picture");
  const light = $("light");
  const guideLight = $("guideLight");
  const wrongLight = $("wrongLight");
  const display = $("display");
  const mode = $("mode");
  const symbols = $("symbols");
  const reset = $("reset");
  const help = $("help");
  const notebook = $("notebook");
  const legend = $("legend");
  const message = $("message");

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

  // A colour 0xRRGGBB (as the engine gives colours) for a style, and as a key light's pixel.
  const hex = (rgb) => `#${rgb.toString(16).padStart(6, "0")}`;
  const rgba = (rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 200];
  // The colour value R + 256 G + 65536 B of a key map pixel, at byte i of its data.
  const keyColour = (d, i) => d[i] + 256 * d[i + 1] + 65536 * d[i + 2];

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
    // A control's label and, where it has one, its hint, from the texts.
    function labelled(element, name, hint) {
      element.textContent = text(name);
      if (hint) element.title = text(hint);
    }
    const [mapLeft, mapTop, mapWidth, mapHeight, phoneWidth, phoneHeight] = [0, 1, 2, 3, 4, 5].map(K._kemro_geometry);
    const [TIMER_MS, KEY_LIGHT_MS, DEMO_DELAY_MS, IDLE_HINT_MS] = [0, 1, 2, 3].map(K._kemro_timing);
    if (keyMap.width !== mapWidth || keyMap.height !== mapHeight) throw new Error("the key map has the wrong size");

    // Every element where the window has its control, in percentages of what it lies on.
    function setBox(element, [x, y, w, h], width = phoneWidth, height = phoneHeight) {
      Object.assign(element.style, {
        left: `${(100 * x) / width}%`, top: `${(100 * y) / height}%`,
        width: `${(100 * w) / width}%`, height: `${(100 * h) / height}%`,
      });
      return [w, h];
    }
    const place = (element, name, width, height) =>
      setBox(element, withString(name, (p) => [0, 1, 2, 3].map((i) => K._kemro_place(p, i))), width, height);
    for (const name of ["window", "green", "maroon"])
      document.documentElement.style.setProperty(`--${name}`, hex(withString(name, (p) => K._kemro_colour(p))));
    for (const name of ["display", "mode", "reset", "help", "symbols", "notebook", "battery", "batteryTip"]) place($(name), name);
    // A panel with its labels, each placed on it and given its text by its id.
    function placePanel(panel) {
      const [width, height] = place(panel, panel.id);
      for (const label of panel.children) {
        place(label, label.id, width, height);
        label.textContent = text(label.id);
      }
      return [width, height];
    }
    placePanel(legend);
    // The status strip: its marks, and the five signal bars.
    const strip = $("strip");
    const [stripWidth, stripHeight] = placePanel(strip);
    for (let i = 0; K._kemro_signal_bar(i, 0) >= 0; ++i) {
      const [x, y, w, h, rgb] = [0, 1, 2, 3, 4].map((which) => K._kemro_signal_bar(i, which));
      const bar = document.createElement("span");
      setBox(bar, [x, y, w, h], stripWidth, stripHeight);
      bar.style.background = hex(rgb);
      strip.append(bar);
    }
    for (const canvas of [light, guideLight, wrongLight]) setBox(canvas, [mapLeft, mapTop, mapWidth, mapHeight]);

    document.title = text("caption");
    labelled(reset, "reset", "resetHint");
    labelled(help, "helpClosed", "helpHint");
    labelled(symbols, "symbolList", "symbolListHint");
    const tabs = [...$("tabs").children];
    for (const tab of tabs) {
      const name = tab.id.slice("tab-".length);
      tab.textContent = text(`tab${name[0].toUpperCase()}${name.slice(1)}`);
      $(`page-${name}`).textContent = text(name);
    }

    const params = new URLSearchParams(location.search);
    let timerMs = TIMER_MS;
    if (params.has("timer")) {
      const ms = Number(params.get("timer"));
      if (Number.isInteger(ms) && ms >= 1 && ms <= TIMER_MS) timerMs = ms;
      else say(text("timerJunk").replaceAll("%1", TIMER_MS).replace("%2", params.get("timer")));
    }

    // The engine's timer: (re)started and stopped as the engine's host was told. One browser
    // timer at most, cleared before another is set.
    let timer = null;
    let afterTimer = null;  // what a script replay does once the timer has run out
    function expire() {
      timer = null;
      K._kemro_timer_expired();
      show();
      showPractice();
      if (afterTimer) {
        const next = afterTimer;
        afterTimer = null;
        next();
      }
    }

    // What the phone shows: only the display's changed tail is rewritten.
    const screen = kemroDisplay(display);
    function showScreen() {
      const kept = K._kemro_display_kept();
      if (kept >= 0) {
        screen.update(kept, str(K._kemro_display_tail()));
        display.scrollTop = display.scrollHeight;
      }
      display.classList.toggle("grey", K._kemro_grey() !== 0);
      const label = str(K._kemro_mode_label());
      if (mode.textContent !== label) mode.textContent = label;
      symbols.hidden = K._kemro_symbols_visible() === 0;
    }
    function show() {
      showScreen();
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
      return keyColour(keyMap.data, (my * mapWidth + mx) * 4);
    }

    // A key light: the key map's pixels of a key's colour, in one colour, softened, on a canvas
    // over the picture. A key's light is made at its first use; the canvas is drawn again only
    // for another key, so presses faster than the page paints cost little. The pressed key lights
    // in amber for a moment; in practice the next key in blue until the next press, a wrong key
    // in red for a moment.
    function keyLight(canvas, pixel) {
      const lights = new Map();
      let litColour = -1;  // the key whose light the canvas holds
      let off = null;
      canvas.width = mapWidth;
      canvas.height = mapHeight;
      return {
        show(colour, ms = 0) {
          if (colour !== litColour) {
            if (!lights.has(colour)) {
              const lit = new ImageData(mapWidth, mapHeight);
              const d = keyMap.data;
              for (let i = 0; i < d.length; i += 4)
                if (keyColour(d, i) === colour) lit.data.set(pixel, i);
              lights.set(colour, lit);
            }
            canvas.getContext("2d").putImageData(lights.get(colour), 0, 0);
            litColour = colour;
          }
          canvas.hidden = false;
          clearTimeout(off);
          if (ms > 0) off = setTimeout(() => { canvas.hidden = true; }, ms);
        },
        hide() {
          clearTimeout(off);
          canvas.hidden = true;
        },
      };
    }
    const pressLight = keyLight(light, [255, 186, 32, 200]);
    const nextKeyLight = keyLight(guideLight, rgba(K._kemro_mark_colour(0)));
    const wrongKeyLight = keyLight(wrongLight, rgba(K._kemro_mark_colour(1)));
    const WRONG_MARK_MS = K._kemro_wrong_mark_ms();

    // A press at a point of the picture, in picture pixels, or on the key of a key map colour.
    function pressAt(x, y) {
      const colour = colourAt(x, y);
      if (colour >= 0) pressColour(colour);
    }
    function pressColour(colour) {
      if (!K._kemro_press_colour(colour)) return;
      show();
      pressLight.show(colour, KEY_LIGHT_MS);
      showPractice();
    }
    function resetPhone() {
      K._kemro_reset();
      legend.hidden = false;
      show();
      showPractice();
    }

    function picturePoint(event) {
      const r = picture.getBoundingClientRect();
      return [Math.floor(((event.clientX - r.left) * phoneWidth) / r.width),
              Math.floor(((event.clientY - r.top) * phoneHeight) / r.height)];
    }
    // Mouse, pen and touch alike: one pointerdown per press, whichever button. A mouse press
    // that a browser makes up from a touch (the same place, just after) is the same press.
    let lastTouch = { time: -Infinity, x: 0, y: 0 };
    function sameTap(event) {
      if (event.pointerType === "touch") {
        lastTouch = { time: event.timeStamp, x: event.clientX, y: event.clientY };
        return false;
      }
      return event.pointerType === "mouse" && event.timeStamp - lastTouch.time < 800 &&
             Math.abs(event.clientX - lastTouch.x) < 16 && Math.abs(event.clientY - lastTouch.y) < 16;
    }
    picture.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      picture.title = "";
      if (sameTap(event)) return;
      const colour = colourAt(...picturePoint(event));
      if (colour >= 0) pressKey(colour);
    });
    // A press of the user's on a key, by its key map colour: a tap, or a key's button.
    function pressKey(colour) {
      if (demo) return;
      pressColour(colour);
      startIdle();
    }
    // The pointer: a hand over a key, and the menu key's hint once it has been on that key.
    picture.addEventListener("pointermove", (event) => {
      const colour = colourAt(...picturePoint(event));
      picture.classList.toggle("key", colour >= 0 && K._kemro_is_key_colour(colour) !== 0);
      if (colour >= 0 && K._kemro_is_menu_colour(colour) !== 0) picture.title = text("menuKeyHint");
    });
    document.getElementById("phone").addEventListener("contextmenu", (event) => event.preventDefault());
    // The computer keyboard while practising, as in the window: a key of the engine's table
    // presses its phone key as the mouse does (lit the same); not with Ctrl, Alt or Meta, not
    // held down to repeat, not while typing into a field of the page or while 보여 주기 plays.
    document.addEventListener("keydown", (event) => {
      if (!practising || event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
      if (event.target.matches?.("input:not([type=checkbox]), select, textarea, [contenteditable]")) return;
      const colour = withString(event.key, (p) => K._kemro_keyboard_colour(p));
      if (colour < 0) return;
      event.preventDefault();
      if (event.repeat || demo) return;
      pressColour(colour);
      startIdle();
    });
    reset.addEventListener("click", () => { stopDemo(); resetPhone(); });

    // The legend goes away at a click of the left button on it (not on its texts); 초기화 brings
    // it back.
    legend.addEventListener("click", (event) => {
      if (event.button === 0 && event.target === legend) legend.hidden = true;
    });

    // The help notebook over the keypad; the button's caption says whether it is open.
    help.addEventListener("click", () => {
      notebook.hidden = !notebook.hidden;
      help.textContent = text(notebook.hidden ? "helpClosed" : "helpOpen");
    });
    function choose(tab) {
      for (const t of tabs) {
        const on = t === tab;
        t.setAttribute("aria-selected", String(on));
        $(t.getAttribute("aria-controls")).hidden = !on;
      }
    }
    for (const tab of tabs) tab.addEventListener("click", () => choose(tab));
    choose(tabs[0]);

    // A script's presses as {token, x, y} (x, y the key's point on the picture, -1 for T and R).
    function scriptPresses(count) {
      const presses = [];
      for (let i = 0; i < count; ++i)
        presses.push({ token: String.fromCharCode(K._kemro_script_token(i)), x: K._kemro_script_x(i), y: K._kemro_script_y(i) });
      return presses;
    }
    // Plays presses, the first at once and each further one `delay` ms after the one before (0:
    // all at once); a pause T waits for the running timer, and the next press follows `delay` ms
    // after it. `finished` is called at the last press. As the window's player: it may be held
    // before the next press, go on, play one press while held, or end without further presses
    // (`finished` is not called then).
    function play(presses, delay, finished) {
      let next = 0;
      let stepTimer = null;
      let paused = false, stopped = false, waiting = false;
      // Plays the next press; false when it waits for the running timer (which goes on after).
      function playOne() {
        const p = presses[next++];
        if (p.token === "T") {
          if (timer === null) return true;
          waiting = true;
          afterTimer = () => {
            waiting = false;
            go(delay);
          };
          return false;
        }
        if (p.token === "R") resetPhone();
        else pressAt(p.x, p.y);
        return true;
      }
      function go(ms) {
        while (!stopped) {
          if (next >= presses.length) return finished();
          if (paused) return;
          if (ms > 0 && presses[next].token !== "T") {
            stepTimer = setTimeout(() => {
              stepTimer = null;
              if (playOne()) go(delay);
            }, ms);
            return;
          }
          if (!playOne()) return;
          ms = delay;
        }
      }
      go(0);
      return {
        stop() {
          stopped = true;
          clearTimeout(stepTimer);
          afterTimer = null;
        },
        pause() {
          paused = true;
          clearTimeout(stepTimer);
          stepTimer = null;
        },
        resume() {
          if (!paused || stopped) return;
          paused = false;
          if (!waiting) go(delay);
        },
        step() {
          if (paused && !stopped && !waiting && next < presses.length && playOne() && next >= presses.length) finished();
        },
        get paused() { return paused; },
      };
    }

    // The script in the address, as fast as the engine goes: in slices of a few milliseconds,
    // the display shown after each and the browser free in between, a bar showing how far it
    // is; the timer is the engine's alone while a slice runs (no browser timer fires in the
    // middle of a script), and a pause T waits for it. Junk (a NUL among it) is named and
    // nothing is typed.
    const SLICE_MS = 12;
    const progressBar = $("progress");
    function replay(script) {
      const count = withString(script, (p) => K._kemro_read_script_bytes(p, K.lengthBytesUTF8(script)));
      if (count < 0) {
        say(text("scriptJunk").replace("%1", str(K._kemro_script_error())).replace("%2", K._kemro_script_error_position()));
        return done();
      }
      let next = 0;
      progressBar.max = count;
      function slice() {
        const end = performance.now() + SLICE_MS;
        while (next < count) {
          const token = String.fromCharCode(K._kemro_script_token(next));
          if (token === "T") {
            ++next;
            show();
            if (timer === null) continue;
            afterTimer = slice;
            return;
          }
          if (token === "R") {
            ++next;
            K._kemro_reset();
            legend.hidden = false;
          } else {
            next = K._kemro_play_script(next, 2048);  // the keys up to the next T or R, in the engine
          }
          if (performance.now() > end) break;
        }
        if (next < count) {
          showScreen();
          clearTimeout(timer);
          timer = null;
          progressBar.value = next;
          progressBar.hidden = false;
          setTimeout(slice, 0);
          return;
        }
        progressBar.hidden = true;
        show();
        showPractice();
        done();
      }
      slice();
    }
    function done() {
      document.body.dataset.ready = "1";  // for tests: the page and its script are done
    }

    // "보여 주기": a shortest script for the text, played from a reset phone at a pace to watch,
    // each key lit as it is pressed; beside it, what each key does. Its presses count for nothing
    // in practice; the user's turn starts from a reset at the next press.
    const demoText = $("demo-text");
    const demoKeys = $("demo-keys");
    const explained = $("explain");
    labelled($("demo-label"), "demoTextLabel");
    labelled($("demo-play"), "showMe", "demoTextHint");
    let demo = null;  // stops the demonstration that is playing
    // Its buttons, in the practice panel and under one's own text alike, shown while it plays:
    // "일시정지"/"계속" holds it and goes on, "한 단계" plays one press while held, "멈춤" ends it.
    const pauseButtons = [$("practice-pause"), $("demo-pause")];
    const demoButtons = { pause: pauseButtons, step: [$("practice-step"), $("demo-step")], stop: [$("practice-stop"), $("demo-stop")] };
    function pauseOrResume() {
      if (!demo) return;
      if (demo.paused) demo.resume();
      else demo.pause();
      for (const b of pauseButtons) b.textContent = text(demo.paused ? "resume" : "pause");
    }
    const demoActions = { pause: pauseOrResume, step: () => demo?.step(), stop: () => stopDemo() };
    for (const [name, buttons] of Object.entries(demoButtons))
      for (const b of buttons) {
        labelled(b, name);
        b.addEventListener("click", demoActions[name]);
      }
    const showDemoButtons = (on) => Object.values(demoButtons).flat().forEach((b) => { b.hidden = !on; });
    // Plays presses from a reset phone at a pace to watch, practice not listening.
    function startDemo(presses) {
      K._kemro_practice_listen(0);
      clearTimeout(idleTimer);
      resetPhone();
      showDemoButtons(true);
      demo = play(presses, DEMO_DELAY_MS, stopDemo);
      practiceHint.disabled = practiceShow.disabled = practiceShortest.disabled = true;
    }
    function stopDemo() {
      if (!demo) return;
      demo.stop();
      demo = null;
      showDemoButtons(false);
      for (const b of pauseButtons) b.textContent = text("pause");
      practiceHint.disabled = practiceShow.disabled = practiceShortest.disabled = false;
      K._kemro_practice_listen(1);
      showPractice();
      startIdle();
    }
    function explain(t) {
      explained.replaceChildren();
      for (const row of JSON.parse(withString(t, (p) => str(K._kemro_explain(p))))) {
        const tr = explained.insertRow();
        tr.insertCell().textContent = row.character;
        tr.insertCell().innerHTML = row.keys;  // made by the engine, every text in it escaped
        if (row.taught) {
          const taught = tr.insertCell();
          taught.className = "taught";
          taught.textContent = `${text("taughtForm")}: ${row.taught}`;
        }
      }
    }
    $("demo-form").addEventListener("submit", (event) => {
      event.preventDefault();
      stopDemo();
      const t = demoText.value;
      const count = withString(t, (p) => K._kemro_keys_for(p));
      if (count < 0) {
        demoKeys.textContent = text("cannotType").replace("%1", str(K._kemro_script_error()));
        explained.replaceChildren();
        return;
      }
      const presses = scriptPresses(count);
      if (presses.length === 0) return;
      demoKeys.textContent = presses.map((p) => p.token).join(" ");
      explain(t);
      startDemo(presses);
    });

    // Practice: the window's lessons and what its panel says, from the engine.
    const practiceRun = $("practice-run");
    const lessonChoice = $("practice-lesson");
    const practiceStart = $("practice-start");
    const practiceClose = $("practice-close");
    const practiceMessage = $("practice-message");
    const lessons = JSON.parse(str(K._kemro_lessons()));
    labelled($("practice-title"), "practiceTitle");
    labelled(practiceStart, "practiceOpen");
    labelled(practiceClose, "practiceClose");
    const practiceHelp = $("practice-help");
    const practiceHint = $("practice-hint");
    const practiceShow = $("practice-show");
    const practiceShortest = $("practice-shortest");
    const alwaysShowNext = $("practice-always");
    const idleHint = $("practice-idle");
    labelled(practiceHint, "hint", "hintHint");
    labelled(practiceShow, "showMe", "showMeHint");
    labelled(practiceShortest, "showShortest", "showShortestHint");
    labelled($("practice-always-label"), "alwaysShowNext");
    $("practice-idle-label").textContent = text("idleHint").replace("%1", IDLE_HINT_MS / 1000);
    const progress = progressStore(K, text, say);
    // "내 글": one's own text, typed or pasted into the box or read from a file, each line a target.
    const OWN_TEXT = "text";
    const ownText = $("practice-own"), ownTextBox = $("practice-own-text");
    ownTextBox.placeholder = text("ownTextPlaceholder");
    $("practice-own-file").addEventListener("change", async (event) => {
      const file = event.target.files?.[0];
      if (file) ownTextBox.value = new TextDecoder("utf-8").decode(await file.arrayBuffer());
    });
    const chart = progressChart(K, text, $("practice-chart"));
    function showLessons() {
      const sessions = progress.sessions();
      chart.draw(sessions);
      const finished = (name) => sessions.some((s) => s.lesson === name && s.done === s.targets);
      const chosen = lessonChoice.value;
      lessonChoice.replaceChildren(...lessons.map((l) => new Option(`${l.title}${finished(l.name) ? " ✓" : ""}`, l.name)),
        new Option(text("ownText"), OWN_TEXT));
      // The lesson chosen before, or else the first not yet finished.
      lessonChoice.value = chosen || (lessons.find((l) => !finished(l.name)) ?? lessons[0]).name;
      showLesson(sessions);
    }
    // What the chosen lesson trains, and its best figures so far.
    const { speed, accuracy } = figures(K);
    function showLesson(sessions = progress.sessions()) {
      ownText.hidden = lessonChoice.value !== OWN_TEXT;
      if (lessonChoice.value === OWN_TEXT) {
        $("practice-teaches").textContent = text("ownTextNote");
        $("practice-record").textContent = "";
        return;
      }
      const lesson = lessons.find((l) => l.name === lessonChoice.value);
      $("practice-teaches").textContent = lesson.teaches;
      const past = sessions.filter((s) => s.lesson === lesson.name && s.done > 0);
      const best = (f) => Math.round(Math.max(0, ...past.map(f).filter(Number.isFinite)));
      $("practice-record").textContent = past.length === 0 ? text("noRecord")
        : text("record").replace("%1", past.length).replace("%2", best(speed)).replace("%3", best((s) => 100 * accuracy(s)));
    }
    lessonChoice.addEventListener("change", () => showLesson());
    let practising = false;
    function showPractice() {
      if (!practising) return;
      const state = JSON.parse(str(K._kemro_practice_state()));
      $("practice-counter").textContent = state.counter;
      $("practice-target").innerHTML = state.target;  // made by the engine, every text in it escaped
      $("practice-figures").textContent = state.figures;
      practiceRun.dataset.report = str(K._kemro_practice_report());  // --print-practice's lines, for tests
      practiceMessage.innerHTML = state.message || state.guideText;
      // At a lesson's end: no hint or demonstration, but the same lesson again or the next.
      for (const b of [practiceHint, practiceShow, practiceShortest]) b.disabled = state.finished || demo !== null;
      practiceAgain.hidden = practiceNext.hidden = !state.finished;
      // The next key all along, unless the user wants to find it alone (then the hint button).
      if (state.guide >= 0 && !demo && alwaysShowNext.checked) nextKeyLight.show(state.guide);
      else nextKeyLight.hide();
      if (state.wrong >= 0) wrongKeyLight.show(state.wrong, WRONG_MARK_MS);
      const result = str(K._kemro_practice_take_result());
      if (result) {
        progress.save(JSON.parse(result));
        showLessons();
      }
    }
    // The next key lit and said, counted as a hint: at the hint button, or (idle) after a while
    // without a press, as the window gives it. The idle hint is for a learner who finds the keys
    // alone: with the next key lit all along there is nothing to hint.
    function giveHint(idle) {
      if (demo) return;
      const colour = Number(K._kemro_practice_hint(idle ? 1 : 0));
      show();
      showPractice();
      if (colour >= 0) nextKeyLight.show(colour);
    }
    let idleTimer = null;
    function startIdle() {
      clearTimeout(idleTimer);
      idleTimer = null;
      idleHint.disabled = alwaysShowNext.checked;
      if (practising && !demo && idleHint.checked && !alwaysShowNext.checked)
        idleTimer = setTimeout(() => { idleTimer = null; giveHint(true); }, IDLE_HINT_MS);
    }
    practiceHint.addEventListener("click", () => giveHint(false));
    alwaysShowNext.addEventListener("change", () => { showPractice(); startIdle(); });
    idleHint.addEventListener("change", startIdle);
    // "보여 주기": the phone types the current target, its presses counted for nothing.
    // "보여 주기" plays the help's form; "지름길" the shortest.
    for (const [button, shortest] of [[practiceShow, 0], [practiceShortest, 1]])
      button.addEventListener("click", () => {
        if (demo) return;
        const count = K._kemro_practice_show_me(shortest);
        if (count >= 0) startDemo(scriptPresses(count));
      });
    const practiceAgain = $("practice-again"), practiceNext = $("practice-next");
    labelled(practiceAgain, "again");
    labelled(practiceNext, "nextLesson");
    const startRun = (name) => {
      lessonChoice.value = name;
      practiceStart.click();
    };
    practiceAgain.addEventListener("click", () => startRun(JSON.parse(str(K._kemro_practice_state())).lesson));
    practiceNext.addEventListener("click", () => {
      const at = lessons.findIndex((l) => l.name === JSON.parse(str(K._kemro_practice_state())).lesson);
      startRun(lessons[(at + 1) % lessons.length].name);
    });
    practiceStart.addEventListener("click", () => {
      practiceStart.blur();  // a Space typed later is no second click
      stopDemo();
      if (lessonChoice.value === OWN_TEXT) {
        const problems = withString(ownTextBox.value, (p) => str(K._kemro_practice_start_text(p)));
        if (problems) {
          practiceMessage.textContent = problems;
          $("practice-run").hidden = false;
          return;
        }
      } else {
        withString(lessonChoice.value, (p) => K._kemro_practice_start(p));
      }
      showLesson();
      practising = true;
      practiceRun.hidden = false;
      practiceClose.hidden = false;
      practiceHelp.hidden = false;
      resetPhone();
      startIdle();
    });
    practiceClose.addEventListener("click", () => {
      K._kemro_practice_stop();
      practising = false;
      practiceRun.hidden = true;
      practiceClose.hidden = true;
      practiceHelp.hidden = true;
      clearTimeout(idleTimer);
      nextKeyLight.hide();
      wrongKeyLight.hide();
    });
    showLessons();

    show();
    // For the page's other scripts (the key buttons, web/access.js): the press of a key by its
    // colour, as a tap presses it.
    document.dispatchEvent(new CustomEvent("kemro-phone", { detail: { K, text, pressKey } }));
    if (params.has("keys")) replay(params.get("keys"));
    else done();
  }

  // A saved lesson's speed (characters a minute) and accuracy (right presses ÷ the presses that
  // count; a session of version 1, without "right", shortest presses ÷ presses), computed by the
  // engine as the window's panel and chart compute them.
  const figures = (K) => ({
    speed: (s) => K._kemro_chars_per_minute(s.characters, s.seconds),
    accuracy: (s) => (typeof s.right === "number" && s.right >= 0
      ? K._kemro_accuracy(s.right, s.presses - (Number(s.mends) || 0)) : K._kemro_accuracy(s.shortest, s.presses)),
  });

  // The progress over past sessions, as the window's chart has it: speed (left scale) and
  // accuracy (right scale) of the last saved lessons in the order saved, drawn on a canvas at the
  // device's pixel ratio, again when its size or the ratio changes.
  function progressChart(K, text, canvas) {
    const [speedColour, accuracyColour] = [2, 3].map((i) => hex(K._kemro_mark_colour(i)));
    const { speed, accuracy } = figures(K);
    const LAST = K._kemro_chart_sessions();
    const FONT = "13px NanumGothic, sans-serif";
    let sessions = [];
    const number = (v) => (Number.isFinite(v) ? v : 0);
    function draw(all = sessions) {
      sessions = all.slice(-LAST);
      const ratio = window.devicePixelRatio || 1;
      const width = canvas.clientWidth, height = canvas.clientHeight;
      if (width === 0 || height === 0) return;
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
      const ctx = canvas.getContext("2d");
      ctx.setTransform(canvas.width / width, 0, 0, canvas.height / height, 0, 0);
      ctx.fillStyle = "#fff";
      ctx.fillRect(0, 0, width, height);
      ctx.font = FONT;
      ctx.textBaseline = "middle";
      const m = (t) => ctx.measureText(t).width;
      const line = 16;
      const plot = { left: Math.ceil(m("0000")) + 6, top: line + 10 };
      plot.width = width - plot.left - Math.ceil(m("100%")) - 6;
      plot.height = height - plot.top - line - 6;
      // The legend: a square in each line's colour.
      const label = (name, colour, right) => {
        const t = ` ${text(name)}`;
        const x = right ? width - m(t) - m("■") : 0;
        ctx.fillStyle = colour;
        ctx.fillText("■", x, line / 2);
        ctx.fillStyle = "#000";
        ctx.fillText(t, x + m("■"), line / 2);
      };
      label("chartSpeed", speedColour, false);
      label("chartAccuracy", accuracyColour, true);
      ctx.strokeStyle = "rgb(200, 200, 200)";
      ctx.lineWidth = 1;
      ctx.strokeRect(plot.left + 0.5, plot.top + 0.5, plot.width, plot.height);
      if (sessions.length === 0) {
        ctx.fillStyle = "gray";
        ctx.textAlign = "center";
        ctx.fillText(text("noRecord"), plot.left + plot.width / 2, plot.top + plot.height / 2);
        return;
      }
      const top = K._kemro_chart_speed_top(Math.max(0, ...sessions.map((s) => number(speed(s)))));
      const x = (i) => plot.left + (sessions.length === 1 ? plot.width / 2 : (plot.width * i) / (sessions.length - 1));
      const y = (fraction) => plot.top + plot.height * (1 - Math.min(1, Math.max(0, number(fraction))));
      ctx.fillStyle = "#000";
      ctx.textAlign = "right";
      ctx.fillText(String(top), plot.left - 3, plot.top);
      ctx.fillText("0", plot.left - 3, plot.top + plot.height);
      ctx.textAlign = "left";
      ctx.fillText("100%", plot.left + plot.width + 3, plot.top);
      ctx.fillText("0%", plot.left + plot.width + 3, plot.top + plot.height);
      const day = (s) => {
        const d = new Date(s.date);
        return Number.isNaN(d.getTime()) ? "" : `${d.getMonth() + 1}/${d.getDate()}`;
      };
      ctx.textBaseline = "top";
      ctx.fillText(day(sessions[0]), plot.left, plot.top + plot.height + 2);
      ctx.textAlign = "right";
      if (sessions.length > 1) ctx.fillText(day(sessions.at(-1)), plot.left + plot.width, plot.top + plot.height + 2);
      for (const [colour, value] of [[speedColour, (s) => speed(s) / top], [accuracyColour, accuracy]]) {
        ctx.strokeStyle = ctx.fillStyle = colour;
        ctx.lineWidth = 2;
        ctx.beginPath();
        sessions.forEach((s, i) => ctx.lineTo(x(i), y(value(s))));
        ctx.stroke();
        for (const [i, s] of sessions.entries()) {
          ctx.beginPath();
          ctx.arc(x(i), y(value(s)), 2.5, 0, 2 * Math.PI);
          ctx.fill();
        }
      }
    }
    new ResizeObserver(() => draw()).observe(canvas);
    // A change of the pixel ratio (the window moved to another screen) need not change the size.
    (function watchRatio() {
      matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
        draw();
        watchRatio();
      }, { once: true });
    })();
    document.fonts?.ready.then(() => draw());
    return { draw };
  }

  // The practice results in the browser's local storage, as the window's progress file has them:
  // {"format": "kemro-practice", "version": 1, "sessions": [...]}. A value that is not of this
  // form, or of a later version, is set aside under a key of its own and the user told; storage
  // that cannot be used (a private window, no room) is told once, and practice goes on.
  function progressStore(K, text, say) {
    const KEY = "kemro-practice";
    const FORMAT = text("progressFormat");
    const VERSION = K._kemro_progress_version();
    let storage = null;
    try {
      storage = window.localStorage;
    } catch {
      // told at the first use
    }
    let told = false;
    let known = [];  // the sessions last read or saved: shown still once storage fails
    function unavailable() {
      storage = null;
      if (!told) say(text("storageUnavailable"));
      told = true;
    }
    // Why a stored value is not ours to read, or "" when it is.
    function problem(data) {
      if (data === undefined) return text("notJson");
      if (!data || typeof data !== "object" || Array.isArray(data) || data.format !== FORMAT ||
          typeof data.version !== "number" || !Array.isArray(data.sessions)) return text("unknownFormat");
      if (data.version > VERSION) return text("newerVersion").replace("%1", data.version);
      return "";
    }
    function sessions() {
      if (!storage) return told ? known : (unavailable(), known);
      let raw;
      try {
        raw = storage.getItem(KEY);
      } catch {
        unavailable();
        return known;
      }
      if (raw === null) return (known = []);
      let data;
      try {
        data = JSON.parse(raw);
      } catch {
        data = undefined;
      }
      const why = problem(data);
      if (!why) return (known = data.sessions.filter((s) => s && typeof s === "object"));
      // Set aside under the time it was found, as the window renames its file.
      const aside = `${KEY}.${new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").replace(".", "-").replace("Z", "")}`;
      try {
        storage.setItem(aside, raw);
        storage.removeItem(KEY);
        say(text("storageSetAside").replace("%1", why).replace("%2", aside));
      } catch {
        unavailable();  // not set aside, so not written over either
      }
      return [];
    }
    function id() {
      const b = crypto.getRandomValues(new Uint8Array(16));
      b[6] = (b[6] & 0x0f) | 0x40;
      b[8] = (b[8] & 0x3f) | 0x80;
      const h = [...b].map((x) => x.toString(16).padStart(2, "0")).join("");
      return `{${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}}`;
    }
    // A finished lesson's result added to what is stored now (another tab may have added some).
    function save(result) {
      const all = [...sessions()];
      all.push({ id: id(), date: new Date().toISOString().replace(/\.\d+Z$/, "Z"), ...result });
      known = all;  // this session's results are shown even when they cannot be kept
      if (!storage) return;
      try {
        storage.setItem(KEY, JSON.stringify({ format: FORMAT, version: VERSION, sessions: all }));
      } catch {
        unavailable();
      }
    }
    return { sessions, save };
  }

  Promise.all([createKemro(), loadKeyMap()])
    .then(([K, keyMap]) => start(K, keyMap))
    .catch((e) => say(`전화기를 시작할 수 없습니다: ${e.message || e}`));
})();
