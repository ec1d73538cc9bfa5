"""What the phone can type, shared by the scripts in words/."""


def is_ks_syllable(ch):
    """True for the 2,350 Hangul syllables of KS X 1001 (EUC-KR B0A1..C8FE)."""
    try:
        b = ch.encode("euc-kr")
    except UnicodeEncodeError:
        return False
    # Python's codec writes other syllables as 8-byte make-up sequences.
    return len(b) == 2 and 0xB0 <= b[0] <= 0xC8


def typeable(ch):
    """A character the phone types: KS X 1001 syllable, Latin, digit, space, - or ."""
    return is_ks_syllable(ch) or ch in " -." or (ch.isascii() and ch.isalnum())
