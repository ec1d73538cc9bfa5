#!/usr/bin/env python3
"""Check the shipped Korean texts: every character of ko-words.tsv and
ko-sentences.txt can be typed on the phone, the word list is sorted by count,
the sentences have 2 to 6 words, and make-prose.py is deterministic and
prints only typeable text of the asked length.  Exits 1 on the first fault
found in each file, naming the line.

    python3 words/check.py
"""

import os
import subprocess
import sys

from kstext import is_ks_syllable, typeable

HERE = os.path.dirname(os.path.abspath(__file__))




def check_words(faults):
    path = os.path.join(HERE, "ko-words.tsv")
    last = None
    rows = 0
    with open(path, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            if line.startswith("#"):
                continue
            word, _, count = line.rstrip("\n").partition("\t")
            if not word or not all(is_ks_syllable(c) for c in word) or not count.isdigit():
                faults.append("%s:%d: bad row %r" % (path, n, line))
                return
            key = (-int(count), word)
            if last is not None and key <= last:
                faults.append("%s:%d: not sorted by count, then word" % (path, n))
                return
            last = key
            rows += 1
    if rows < 5000:
        faults.append("%s: only %d words" % (path, rows))


def check_sentences(faults):
    path = os.path.join(HERE, "ko-sentences.txt")
    with open(path, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            line = line.rstrip("\n")
            bad = [c for c in line if not typeable(c)]
            if bad or not 2 <= len(line.split()) <= 6:
                faults.append("%s:%d: %r (untypeable: %r)" % (path, n, line, bad))


def check_prose(faults):
    cmd = [sys.executable, os.path.join(HERE, "make-prose.py")]
    a = subprocess.run(cmd + ["5000", "7"], capture_output=True, check=True).stdout
    b = subprocess.run(cmd + ["5000", "7"], capture_output=True, check=True).stdout
    c = subprocess.run(cmd + ["5000", "8"], capture_output=True, check=True).stdout
    text = a.decode("utf-8")
    if a != b:
        faults.append("make-prose.py: two runs with one seed differ")
    if a == c:
        faults.append("make-prose.py: two seeds give the same text")
    if len(text) != 5000:
        faults.append("make-prose.py: asked for 5000 characters, got %d" % len(text))
    bad = sorted({ch for ch in text if ch != "\n" and not typeable(ch)})
    if bad:
        faults.append("make-prose.py: untypeable characters %r" % bad)
    lines = text.split("\n")[:-1]
    if any(len(l) > 100 or l != l.strip(" ") for l in lines):
        faults.append("make-prose.py: a line is over 100 characters or has an outer space")


def main():
    failed = 0
    checks = (check_words, check_sentences, check_prose)
    for check in checks:
        faults = []
        check(faults)
        for f in faults:
            print(f, file=sys.stderr)
        failed += bool(faults)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
