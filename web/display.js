// The phone's display, fast at any length. The engine reports how much of the text stays as it
// was (kemro_display_kept), and only the tail after it is rewritten, as the window's display
// does. A browser lays out a changed text node whole, so the text is kept as blocks of whole
// lines: the leading lines are moved out of the live block into a frozen one of their own once
// the live block grows long, and the frozen blocks are kept in groups, so that a press lays out
// a few hundred characters and a few dozen boxes whatever the length. Lines break greedily, each from its own start, so a block that
// begins where a line began breaks exactly as the one text did. When the width or the font
// changes, the blocks are joined and cut again at the new line starts.
"use strict";

function kemroDisplay(display) {
  const LIVE_MOST = 240;  // characters of the live block before its leading lines are frozen
  const LIVE_KEEP = 40;   // characters left in the live block after freezing, at least
  const BLOCK = 160;      // about the size of a frozen block
  const GROUP = 32;       // frozen blocks to a group
  const block = (text) => {
    const div = document.createElement("div");
    div.append(document.createTextNode(text));
    return div;
  };
  const live = block("");
  display.replaceChildren(live);
  const frozen = [];       // the frozen blocks, first to last, each in the last group's div
  let frozenChars = 0;
  let freezing = 0;        // an animation frame asked for, to freeze once laid out

  // The text after `kept` characters is now `tail`.
  function update(kept, tail) {
    while (kept < frozenChars) thaw();
    const node = live.firstChild;
    const at = Math.min(kept - frozenChars, node.length);
    node.replaceData(at, node.length - at, tail);
    if (node.length > LIVE_MOST && !freezing) freezing = requestAnimationFrame(freeze);
  }
  // The last frozen block back into the live one.
  function thaw() {
    const last = frozen.pop();
    const text = last.firstChild.data;
    frozenChars -= text.length;
    live.firstChild.insertData(0, text);
    const group = last.parentNode;
    last.remove();
    if (!group.firstChild) group.remove();
  }

  // Where a line begins at or before offset `at` of the text node (0 if none is found).
  function lineStartBefore(node, at, range) {
    const top = (i) => {
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      return range.getBoundingClientRect().top;
    };
    const lineTop = top(at);
    for (let i = at; i > 0; --i) if (top(i - 1) < lineTop - 0.5) return i;
    return 0;
  }
  // Cuts the live block into frozen blocks of whole lines, leaving its last LIVE_KEEP characters
  // or so live. Every line start is measured first, on one layout, and the blocks made after.
  function freeze() {
    freezing = 0;
    const node = live.firstChild;
    if (node.length <= LIVE_MOST || display.clientWidth === 0) return;
    const range = document.createRange();
    const cuts = [];
    for (let at = BLOCK; at <= node.length - LIVE_KEEP; at += BLOCK) {
      const cut = lineStartBefore(node, at, range);
      if (cut > (cuts.at(-1) ?? 0)) cuts.push(cut);
    }
    if (cuts.length === 0) return;
    const text = node.data;
    let from = 0;
    const blocks = cuts.map((cut) => {
      const b = block(text.slice(from, cut));
      from = cut;
      return b;
    });
    for (const b of blocks) {
      let group = live.previousSibling;
      if (!group || group.childNodes.length >= GROUP) live.before((group = document.createElement("div")));
      group.append(b);
      frozen.push(b);
    }
    frozenChars += from;
    node.deleteData(0, from);
  }
  // The width or the font changed: the lines break elsewhere now.
  function reflow() {
    while (frozen.length > 0) thaw();
    if (!freezing) freezing = requestAnimationFrame(freeze);
  }
  let width = -1;
  new ResizeObserver(() => {
    if (display.clientWidth !== width) {
      const first = width < 0;
      width = display.clientWidth;
      if (!first) reflow();
    }
  }).observe(display);
  document.fonts?.addEventListener("loadingdone", reflow);

  return { update, blocks: () => frozen.length + 1 };
}
