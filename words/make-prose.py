#!/usr/bin/env python3
"""Print N characters of Korean prose for benchmarks, the same for a seed.

    python3 words/make-prose.py N SEED [--words FILE] > prose.txt

Words are drawn from words/ko-words.tsv with their counts as weights.
Sentences hold 3 to 12 words and end in "."; now and then a word is a number
(sometimes with a counter such as 개 or 시 after it, or a decimal or a date)
or a Latin word.  Lines break between words after 60 to 100 characters,
never past 100, and have no space at either end.  The output is exactly N
characters (a line break counted as one) and ends with a line break; every
other character is a KS X 1001 syllable, a Latin letter, a digit, a space,
"-" or ".", all of which the phone types.  Only the standard library's
random.Random(SEED) drives the choices.
"""

import argparse
import bisect
import os
import sys

import random

HERE = os.path.dirname(os.path.abspath(__file__))

# Latin words seen in everyday Korean text.
LATIN = [
    "PC", "TV", "USB", "Wi-Fi", "PDF", "OK", "email", "web", "app", "Linux",
    "Debian", "CPU", "GB", "MB", "km", "kg", "cm", "SNS", "HTML", "www.example.com",
    "Python", "Qt", "A4", "LED", "DVD", "CD", "mp3", "jpg", "file.txt", "ID",
]
# Counters written right after a number.
COUNTERS = ["개", "시", "분", "초", "년", "월", "일", "원", "명", "번", "층", "살", "권", "장"]


def load_words(path):
    words, cum, total = [], [], 0
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            if line.startswith("#") or not line.strip():
                continue
            word, count = line.rstrip("\n").split("\t")
            total += int(count)
            words.append(word)
            cum.append(total)
    if not words:
        sys.exit("make-prose: no words in %s" % path)
    return words, cum


def number(rng):
    r = rng.random()
    if r < 0.1:
        return "%d-%02d-%02d" % (rng.randint(1990, 2030), rng.randint(1, 12), rng.randint(1, 28))
    if r < 0.2:
        return "%d.%d" % (rng.randint(0, 99), rng.randint(0, 9))
    n = str(rng.randint(1, 10 ** rng.randint(1, 4)))
    if r < 0.6:
        n += COUNTERS[int(rng.random() * len(COUNTERS))]
    return n


def tokens(rng, words, cum):
    """An endless stream of words, the last of each sentence ending in "."."""
    total = cum[-1]
    while True:
        length = rng.randint(3, 12)
        for i in range(length):
            r = rng.random()
            if r < 0.04:
                w = number(rng)
            elif r < 0.07:
                w = LATIN[int(rng.random() * len(LATIN))]
            else:
                w = words[bisect.bisect_right(cum, rng.random() * total)]
            yield w + "." if i == length - 1 else w


def prose(n, seed, words, cum):
    if n <= 0:
        return ""
    rng = random.Random(seed)
    out, size = [], 0
    line, target = "", rng.randint(60, 100)
    for tok in tokens(rng, words, cum):
        if line and len(line) + 1 + len(tok) > 100:
            out.append(line)
            size += len(line) + 1
            line, target = "", rng.randint(60, 100)
        line = line + " " + tok if line else tok
        if len(line) >= target:
            out.append(line)
            size += len(line) + 1
            line, target = "", rng.randint(60, 100)
        if size >= n:
            break
    text = "\n".join(out)[:n - 1]
    if text[-1:] in (" ", "\n"):
        text = text[:-1] + "."
    return text + "\n"


def main():
    ap = argparse.ArgumentParser(description="Print N characters of Korean prose for a seed.")
    ap.add_argument("n", type=int, help="how many characters to print")
    ap.add_argument("seed", type=int, help="the seed of random.Random")
    ap.add_argument("--words", default=os.path.join(HERE, "ko-words.tsv"))
    args = ap.parse_args()
    words, cum = load_words(args.words)
    sys.stdout.buffer.write(prose(args.n, args.seed, words, cum).encode("utf-8"))


if __name__ == "__main__":
    main()
