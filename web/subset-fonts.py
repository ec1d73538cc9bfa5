#!/usr/bin/env python3
"""The page's Korean web font: Nanum Gothic from Debian's fonts-nanum, cut down to the characters
the phone can show and written as WOFF2 inside a style sheet (so that a page opened from the disk
has it too). One face only: the bold one would double the page's bytes, so the browser makes the
few bold texts (buttons, mode label) bolder itself.

    subset-fonts.py FONT_DIR OUT.css TEXT_FILE...

The characters: what the phone can type (printable ASCII, the jamo of KS X 1001's row 4 and its
2,350 Hangul syllables) and every other character of the TEXT_FILEs, the sources of what the page
writes (its labels, help pages, symbol list, lessons, explained keys and messages). KS X 1001's
other symbols and letters (Greek, Cyrillic, kana, box drawing, units), which nothing types or
writes, stay out: a quarter of the font.
"""

import base64
import io
import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = [("NanumGothic.ttf", 400)]


def characters(text_files):
    chars = set(range(0x20, 0x7F))
    # KS X 1001 row 4 (the compatibility jamo) and rows 16–40 (the Hangul syllables).
    for lead in [0xA4] + list(range(0xB0, 0xC9)):
        for trail in range(0xA1, 0xFF):
            try:
                chars.add(ord(bytes([lead, trail]).decode("euc_kr")))
            except UnicodeDecodeError:
                pass
    for path in text_files:
        with open(path, encoding="utf-8") as f:
            chars.update(ord(c) for c in f.read() if ord(c) >= 0x80)
    return chars


def woff2(path, chars):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.hinting = False
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops as it should
    if len(sys.argv) < 3:
        sys.exit("usage: subset-fonts.py FONT_DIR OUT.css TEXT_FILE...")
    font_dir, out_path = sys.argv[1], sys.argv[2]
    chars = characters(sys.argv[3:])
    rules = []
    for file, weight in FACES:
        data = base64.b64encode(woff2(f"{font_dir}/{file}", chars)).decode("ascii")
        rules.append(
            '@font-face { font-family: "NanumGothic"; font-weight: %d; font-display: block;\n'
            '  src: url(data:font/woff2;base64,%s) format("woff2"); }\n' % (weight, data))
    with open(out_path, "w", encoding="ascii") as out:
        out.write("/* Nanum Gothic (SIL Open Font License), cut down to what the phone shows. */\n")
        out.writelines(rules)


if __name__ == "__main__":
    main()
