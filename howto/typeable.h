#pragma once
// What the phone can type: the characters a key script can leave on its display.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/euckr.h"

namespace kp {

// The 2,350 KS X 1001 syllables, the 19 initial consonants shown alone, Latin letters of
// either case, digits, space, "-" and "." (one EUC-KR character).
bool phoneCanType(std::string_view eucKrChar);

// For a Hangul character (a syllable or a consonant alone), its initial consonant as 0–18 in
// the order ㄱ ㄲ ㄴ … ㅎ; -1 for anything else.
int initialOf(std::string_view eucKrChar);

struct TypeableText {
    std::vector<std::string> chars;    // EUC-KR, one character each
    std::optional<CharacterError> error;  // the first character the phone cannot type
};
TypeableText splitTypeable(std::string_view utf8);

}  // namespace kp
