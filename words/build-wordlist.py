#!/usr/bin/env python3
"""Build words/ko-words.tsv: Korean words with counts, from the Korean
translations that Debian packages ship.

For each package below, `apt-get download` fetches the .deb (no install),
`dpkg-deb -x` unpacks it into a temporary folder, and every Korean message
catalog in it is read: GNU gettext `.mo` files in a `ko` (or `ko_KR`,
`ko.UTF-8`) folder, and Qt `*_ko.qm` files.  Each translated string is cut
into words (runs of Hangul syllables; anything else separates words), and
each word is counted once per occurrence.  Words are kept as they appear
(particles and endings are not stripped: doing that reliably needs a
morphological analyser).  A word is kept only if every syllable is one of
the 2,350 Hangul syllables of KS X 1001, the only ones the phone can type.
Catalogs that hold the same strings twice (vim ships one in EUC-KR and one
in UTF-8) are read once.

Only the Python standard library is used; `apt-get` and `dpkg-deb` come
with every Debian system.  Run `apt-get update` once before.

    python3 words/build-wordlist.py                # writes words/ko-words.tsv
    python3 words/build-wordlist.py --top 15000 --cache /tmp/ko-debs --out FILE

The translations are under their packages' licences (mostly GPL/LGPL);
the list made here holds only words and counts, factual data about them.
"""

import argparse
import collections
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from kstext import is_ks_syllable

# Packages with substantial Korean translations, from Debian 12 (bookworm).
# Chosen to mix system tools, desktop programs and office/media programs, so
# that the words are those of everyday computer use, not of one program.
PACKAGES = [
    # GNU and Debian system tools
    "coreutils", "bash", "tar", "gettext", "grep", "sed", "findutils",
    "wget", "sudo", "nano", "dpkg", "apt", "debconf-i18n", "man-db", "vim-runtime",
    # GLib, GTK and the GNOME desktop
    "libglib2.0-data", "libgtk2.0-common", "libgtk-3-common",
    "libgtk-4-common", "gnome-shell-common", "mutter-common",
    "gnome-settings-daemon-common", "gnome-control-center-data",
    "nautilus-data", "gnome-terminal-data", "gedit-common",
    "gnome-text-editor", "evince-common", "totem-common", "eog",
    "file-roller", "gnome-software-common", "gnome-calendar",
    "gnome-clocks", "gnome-contacts", "gnome-maps", "gnome-weather",
    "gnome-disk-utility", "gnome-system-monitor", "baobab", "simple-scan",
    "seahorse", "rhythmbox-data", "shotwell-common", "brasero-common",
    "evolution-common", "evolution-data-server-common",
    "network-manager-gnome", "network-manager",
    # Xfce
    "thunar-data", "xfce4-panel", "xfce4-session",
    # Qt, office, graphics, media, chat
    "qt6-translations-l10n", "libreoffice-l10n-ko", "gimp-data", "inkscape",
    "vlc-l10n", "pidgin-data",
]

HANGUL_RUN = re.compile("[\uac00-\ud7a3]+")
# A run of Hangul is a word when it starts the text, follows a space or a
# separating mark, or follows an opening bracket, quote or menu mnemonic that
# itself starts a word.  A run glued to a placeholder, a digit, a Latin letter
# or a closing mark is the ending of something else: "%s을(를)" gives neither
# "을" nor "를", "%d개" gives no "개".
SEPARATORS = set("/\u00b7,;:!?.\u2026-\u2013\u2014=|")
OPENERS = set("([{<\u00ab\u201c\u2018\u300c\u300e\"'_&")


def starts_word(text, i):
    """True when a Hangul run at text[i] is a word of its own."""
    while True:
        if i == 0 or text[i - 1].isspace() or text[i - 1] in SEPARATORS:
            return True
        if text[i - 1] not in OPENERS:
            return False
        i -= 1


def words_of(text):
    """The Hangul words of a translated string, and the glued endings left out."""
    words, endings = [], []
    for m in HANGUL_RUN.finditer(text):
        (words if starts_word(text, m.start()) else endings).append(m.group())
    return words, endings
QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")



def read_mo(data):
    """Translated strings of a GNU .mo file (plural forms split apart)."""
    magic = data[:4]
    if magic == b"\xde\x12\x04\x95":
        order = "<"
    elif magic == b"\x95\x04\x12\xde":
        order = ">"
    else:
        raise ValueError("not a .mo file")
    _rev, count, orig_at, trans_at = struct.unpack(order + "4I", data[4:20])
    charset = "utf-8"
    out = []
    for i in range(count):
        olen, ooff = struct.unpack(order + "2I", data[orig_at + 8 * i:orig_at + 8 * i + 8])
        tlen, toff = struct.unpack(order + "2I", data[trans_at + 8 * i:trans_at + 8 * i + 8])
        msgid = data[ooff:ooff + olen]
        msgstr = data[toff:toff + tlen]
        if olen == 0:  # the header entry names the charset
            m = re.search(rb"charset=([A-Za-z0-9_.-]+)", msgstr)
            if m:
                charset = m.group(1).decode("ascii")
            continue
        out.append(msgstr)
    texts = []
    for raw in out:
        for part in raw.split(b"\0"):
            if part:
                texts.append(part.decode(charset, errors="replace"))
    return texts


def read_qm(data):
    """Translations of a Qt .qm file (the Messages block)."""
    if not data.startswith(QM_MAGIC):
        raise ValueError("not a .qm file")
    pos = len(QM_MAGIC)
    texts = []
    while pos + 5 <= len(data):
        tag = data[pos]
        (length,) = struct.unpack(">I", data[pos + 1:pos + 5])
        block = data[pos + 5:pos + 5 + length]
        pos += 5 + length
        if tag != 0x69:  # Messages
            continue
        p = 0
        while p < len(block):
            t = block[p]
            p += 1
            if t == 1:  # end of a message
                continue
            if t in (5,):  # obsolete, no payload
                continue
            if t == 9:  # obsolete2, no payload
                continue
            if t in (2, 3, 4, 6, 7, 8):
                (n,) = struct.unpack(">I", block[p:p + 4])
                p += 4
                if n == 0xFFFFFFFF:
                    continue
                payload = block[p:p + n]
                p += n
                if t == 3:  # translation, UTF-16BE
                    texts.append(payload.decode("utf-16-be", errors="replace"))
                continue
            raise ValueError("unknown .qm message tag %#x" % t)
    return texts


def is_korean_catalog(path):
    name = os.path.basename(path)
    if name.endswith(".qm"):
        return name.endswith("_ko.qm") or name == "ko.qm"
    if not name.endswith(".mo"):
        return False
    parts = path.split(os.sep)
    return any(p == "ko" or p.startswith(("ko.", "ko_", "ko@")) for p in parts[:-1]) \
        or name == "ko.mo"


def fetch(packages, cache):
    """Download the packages into `cache`; return {package: (version, deb path)}."""
    have = {}
    missing = []
    for p in packages:
        found = [f for f in os.listdir(cache) if f.startswith(p + "_") and f.endswith(".deb")]
        if found:
            have[p] = os.path.join(cache, sorted(found)[-1])
        else:
            missing.append(p)
    if missing:
        subprocess.run(["apt-get", "download", *missing], cwd=cache, check=True,
                       stdout=subprocess.DEVNULL)
        for p in missing:
            found = [f for f in os.listdir(cache) if f.startswith(p + "_") and f.endswith(".deb")]
            if not found:
                sys.exit("build-wordlist: apt-get did not fetch %s" % p)
            have[p] = os.path.join(cache, sorted(found)[-1])
    result = {}
    for p, deb in have.items():
        version = subprocess.run(["dpkg-deb", "-f", deb, "Version"], check=True,
                                 capture_output=True, text=True).stdout.strip()
        result[p] = (version, deb)
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "ko-words.tsv"))
    ap.add_argument("--top", type=int, default=15000, help="how many words to keep")
    ap.add_argument("--cache", help="folder to keep the downloaded .deb files in")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="ko-words-")
    try:
        cache = args.cache or os.path.join(work, "debs")
        os.makedirs(cache, exist_ok=True)
        os.chmod(work, 0o755)  # apt-get downloads as the user _apt
        os.chmod(cache, 0o777)
        debs = fetch(PACKAGES, cache)
        counts = collections.Counter()
        seen_catalogs = set()
        per_package = {}
        dropped = collections.Counter()
        endings = 0
        for p in PACKAGES:
            version, deb = debs[p]
            root = os.path.join(work, "x", p)
            os.makedirs(root)
            subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
            catalogs = 0
            words = 0
            for dirpath, _dirs, files in os.walk(root):
                for f in sorted(files):
                    path = os.path.join(dirpath, f)
                    if os.path.islink(path) or not is_korean_catalog(path):
                        continue
                    with open(path, "rb") as fh:
                        data = fh.read()
                    texts = read_qm(data) if f.endswith(".qm") else read_mo(data)
                    key = hashlib.sha256("\0".join(texts).encode()).hexdigest()
                    if key in seen_catalogs:
                        continue
                    seen_catalogs.add(key)
                    catalogs += 1
                    for text in texts:
                        found, glued = words_of(text)
                        endings += len(glued)
                        for w in found:
                            if all(is_ks_syllable(c) for c in w):
                                counts[w] += 1
                                words += 1
                            else:
                                dropped[w] += 1
            shutil.rmtree(root)
            per_package[p] = (version, catalogs, words)
            if catalogs == 0:
                print("build-wordlist: warning: no Korean catalog in %s" % p, file=sys.stderr)
    finally:
        shutil.rmtree(work)

    ranked = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))
    kept = ranked[:args.top]
    total = sum(counts.values())
    head = [
        "# Korean words with counts, most frequent first: word<TAB>count.",
        "# Built by words/build-wordlist.py from the Korean message catalogs (.mo, .qm)",
        "# of the Debian 12 packages below: every translated string cut into runs of",
        "# Hangul syllables, kept as written (particles not stripped), only words whose",
        "# syllables are all among the 2,350 of KS X 1001.",
        "# The translations are under their packages' licences; this file holds only",
        "# words and how often they occur in them.",
        "# Rebuild: apt-get update && python3 words/build-wordlist.py",
        "# distinct words %d, occurrences %d; kept the top %d (%d occurrences);"
        % (len(counts), total, len(kept), sum(c for _, c in kept)),
        "# %d distinct words (%d occurrences) left out for a syllable outside KS X 1001."
        % (len(dropped), sum(dropped.values())),
        "# %d runs of Hangul glued to a placeholder, digit or letter left out as endings." % endings,
        "# package version catalogs words",
    ]
    for p in PACKAGES:
        version, catalogs, words = per_package[p]
        head.append("# %s %s %d %d" % (p, version, catalogs, words))
    with open(args.out, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(head) + "\n")
        for w, c in kept:
            fh.write("%s\t%d\n" % (w, c))
    print("build-wordlist: %d distinct words, %d occurrences, %d kept -> %s"
          % (len(counts), total, len(kept), args.out), file=sys.stderr)


if __name__ == "__main__":
    main()
