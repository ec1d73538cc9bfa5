#!/usr/bin/env bash
# Runs two kemro-keys binaries on the same large random set of key scripts and texts and
# checks that their output is byte for byte the same: plain output, --euc-kr, --trace, --how
# --how --stats and --explain, the exit status and standard error included. For refactorings that must
# change no behaviour, and for the browser build against the native one.
#
#   scripts/compare-kemro-keys.sh OLD NEW [SCRIPTS] [SEED] [JOINED]
#
# OLD and NEW are commands, split into words as a shell would (quote the whole command), e.g.
#   scripts/compare-kemro-keys.sh build/kemro-keys 'node build-web/kemro-keys.js' 500
#
# SCRIPTS (default 4000) random key scripts over every token (1-9 0 * # M C T R), each run
# plain, with --trace and with --euc-kr; SCRIPTS/4 random texts (KS X 1001 syllables, lone
# initials, letters, digits, space, "-", ".", now and then a character the phone cannot type)
# run with --how, --how --stats and --explain (and one line of them with --explain -); and a few bad scripts. JOINED (default 0) more random
# scripts, with the reset button R between them, in one --trace run from standard input: many
# presses for a command that is slow to start (node). Exit status 1 on the first difference.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD-kemro-keys-command NEW-kemro-keys-command [SCRIPTS] [SEED] [JOINED]" >&2
    exit 2
fi
exec python3 - "$@" <<'PY'
import random, shlex, subprocess, sys

old, new = shlex.split(sys.argv[1]), shlex.split(sys.argv[2])
count = int(sys.argv[3]) if len(sys.argv) > 3 else 4000
seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
joined = int(sys.argv[5]) if len(sys.argv) > 5 else 0
rng = random.Random(seed)

TOKENS = list("1234567890*#") + list("MCTR")
# Weights: mostly Hangul keys, enough menu, cancel, timer and reset presses to reach every mode.
WEIGHTS = [6] * 10 + [4, 4] + [1.5, 1.5, 1, 0.3]

def script():
    n = rng.choice([rng.randint(1, 8), rng.randint(1, 40), rng.randint(20, 300)])
    toks = rng.choices(TOKENS, WEIGHTS, k=n)
    sep = rng.choice([" ", "", "  "])
    return sep.join(toks)

def typeable_chars():
    out = []
    for hi in range(0xB0, 0xC9):
        for lo in range(0xA1, 0xFF):
            out.append(bytes([hi, lo]).decode("euc_kr"))
    initials = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
    ascii_ = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -."
    return out, list(initials), list(ascii_)

syllables, initials, ascii_ = typeable_chars()
UNTYPEABLE = list("ㅏㅘ!?é漢😀뷁,")

def text():
    n = rng.randint(1, 14)
    chars = []
    for _ in range(n):
        r = rng.random()
        if r < 0.6: chars.append(rng.choice(syllables))
        elif r < 0.7: chars.append(rng.choice(initials))
        elif r < 0.985: chars.append(rng.choice(ascii_))
        else: chars.append(rng.choice(UNTYPEABLE))
    return "".join(chars)

def run(binary, args, stdin=None):
    p = subprocess.run(binary + args, input=stdin, capture_output=True)
    return p.returncode, p.stdout, p.stderr

runs = 0
def same(args, stdin=None):
    global runs
    a = run(old, args, stdin)
    b = run(new, args, stdin)
    runs += 1
    if a != b:
        print("DIFFERENT for", args, "stdin" if stdin else "", file=sys.stderr)
        for name, x, y in (("exit status", a[0], b[0]), ("output", a[1], b[1]), ("error output", a[2], b[2])):
            if x != y and isinstance(x, bytes):  # from the line of the first difference on
                start = x.rfind(b"\n", 0, next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))) + 1
                x, y = x[start:start + 600], y[start:start + 600]
            if x != y:
                print(f"  {name}, old:", x, file=sys.stderr)
                print(f"  {name}, new:", y, file=sys.stderr)
        sys.exit(1)
    return a

scripts = [script() for _ in range(count)]
for s in scripts:
    same([s])
    same(["--trace", s])
    same(["--euc-kr", s])
same(["-"], stdin=" ".join(scripts[:50]).encode())
texts = [text() for _ in range(max(1, count // 4))]
for t in texts:
    same(["--how", t])
    same(["--how", "--stats", t])
    same(["--explain", t])
# One line of a few thousand characters, explained from standard input.
same(["--explain", "-"], stdin=(" ".join(t for t in texts if all(c not in UNTYPEABLE for c in t))[:4000] + "\n").encode())
# Bad input: unknown tokens, options in the wrong company.
for bad in ["1 2 x", "1 2 가", "#*Q", "--nope", ""]:
    same([bad])
same(["--stats", "1"]); same(["--how", "--trace", "가"]); same(["--help"])
presses = sum(len(s.replace(" ", "")) for s in scripts)
if joined:
    more = [script() for _ in range(joined)]
    same(["--trace", "-"], stdin="\nR\n".join(more).encode())
    presses += sum(len(s.replace(" ", "")) for s in more) + joined - 1
print(f"identical: {runs} runs of each binary ({len(scripts)} random scripts x plain/--trace/--euc-kr, "
      f"{joined} more in one --trace run, {presses} presses; {len(texts)} random texts x --how/--how --stats/--explain, "
      f"one line of them explained; bad input), seed {seed}")
PY
