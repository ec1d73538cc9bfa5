#!/usr/bin/env python3
"""The soak of kemro-keys --how on long lines (fuzz/how-soak.sh): random lines of up to several MB
from a fixed seed, all in one --how run from standard input; each line's script is then replayed
on the engine (kemro-keys -) and must type the line exactly.

    how_soak.py KEMRO_KEYS [MAX_BYTES] [SEED]

The lines: random text the phone types (KS X 1001 syllables, lone initials, letters, digits,
space, "-", "."), runs of one letter, of spaces and of "ab" (whose cheapest ways stay apart until
the run ends, so the search's trail goes to its temporary file), and text with such runs in it;
lengths from a few bytes to MAX_BYTES (default 3,000,000), across the 64 KiB pieces in which a
long line is read."""
import random
import resource
import subprocess
import sys
import tempfile
import time

keys = sys.argv[1]
max_bytes = int(sys.argv[2]) if len(sys.argv) > 2 else 3_000_000
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
rng = random.Random(seed)

syllables = [bytes([hi, lo]).decode("euc_kr") for hi in range(0xB0, 0xC9) for lo in range(0xA1, 0xFF)]
initials = list("ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ")
ascii_ = list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.")


def random_text(n):
    """About n bytes of random typeable text: 70 % syllables, 5 % initials, the rest ASCII."""
    out, size = [], 0
    while size < n:
        block = rng.choices(syllables, k=700) + rng.choices(initials, k=50) + rng.choices(ascii_, k=250)
        rng.shuffle(block)
        out.append("".join(block))
        size += len(out[-1].encode())
    text = "".join(out)
    return text.encode()[:n].decode(errors="ignore")


def run_of(n):
    return rng.choice(["a", " ", "ab", "b", "Z"]) * (n // 2 or 1)


def mixed(n):
    parts, size = [], 0
    while size < n:
        part = random_text(rng.randint(1000, 200_000)) if rng.random() < 0.6 else run_of(rng.randint(1000, 400_000))
        parts.append(part)
        size += len(part.encode())
    return "".join(parts).encode()[:n].decode(errors="ignore")


lengths = sorted({n for n in (0, 1, 700, 65_535, 65_537, 140_000, 1_000_000) if n < max_bytes} | {max_bytes})
lines = []
for n in lengths:
    for make in (random_text, run_of, mixed):
        line = make(n).strip(" ") if make is random_text else make(n)
        lines.append(line)
total = sum(len(line.encode()) for line in lines)

with tempfile.NamedTemporaryFile("w+b", prefix="kemro-how-soak-") as text:
    text.write("\n".join(lines).encode() + b"\n")
    text.flush()
    text.seek(0)
    started = time.monotonic()
    how = subprocess.run([keys, "--how", "-"], stdin=text, capture_output=True)
    seconds = time.monotonic() - started
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
if how.returncode != 0:
    sys.exit(f"how-soak: kemro-keys --how failed (exit {how.returncode}): {how.stderr.decode(errors='replace')[:2000]}")
scripts = how.stdout.decode().split("\n")
if scripts[-1] != "" or len(scripts) - 1 != len(lines):
    sys.exit(f"how-soak: {len(scripts) - 1} scripts for {len(lines)} lines")
for i, (line, script) in enumerate(zip(lines, scripts)):
    typed = subprocess.run([keys, "-"], input=script.encode(), capture_output=True)
    if typed.returncode != 0 or typed.stdout.decode() != line + "\n":
        shown = typed.stdout.decode(errors="replace")
        at = next((k for k, (a, b) in enumerate(zip(shown, line)) if a != b), min(len(shown), len(line)))
        sys.exit(f"how-soak: line {i + 1} ({len(line)} characters, seed {seed}): the script types something else "
                 f"from character {at + 1}: {shown[at:at + 40]!r} for {line[at:at + 40]!r} {typed.stderr.decode()[:500]}")
print(f"how-soak: {len(lines)} lines, {total:,} bytes, longest {max(len(l.encode()) for l in lines):,}: every script "
      f"types its line (--how {seconds:.1f} s, peak {peak:.1f} MiB), seed {seed}")
