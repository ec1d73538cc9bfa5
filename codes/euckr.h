#pragma once
// EUC-KR text (as the engine holds it) to and from UTF-8 (as people read it).
// Covered: ASCII, the 2,350 Hangul syllables and row 4 of KS X 1001 (the compatibility jamo
// U+3131..U+318E). Anything else becomes U+FFFD on the way out and is refused on the way in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kp {

std::string eucKrToUtf8(std::string_view eucKr);

// A character of a text that cannot be taken: one with no EUC-KR form here, an unknown key of
// a key script, a character the phone cannot type.
struct CharacterError {
    std::string character;  // UTF-8
    std::size_t position;   // 1-based, in characters of the text
};
// The EUC-KR form of a UTF-8 text, or the first character that has none.
std::string utf8ToEucKr(std::string_view utf8, std::optional<CharacterError>* error);

// One character each way.
char32_t unicodeOfEucKr(unsigned char hi, unsigned char lo);  // 0 if not covered
std::string eucKrOfUnicode(char32_t c);                       // empty if not covered
void appendUtf8(std::string& out, char32_t c);
// Length of the UTF-8 sequence that starts with `lead` (1 for anything malformed).
std::size_t utf8Length(unsigned char lead);

}  // namespace kp
