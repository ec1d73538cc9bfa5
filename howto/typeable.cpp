/*
 * Decides which EUC-KR characters the phone can type, finds the initial consonant of a Hangul
 * character, and splits UTF-8 text into typeable characters. For a syllable, the initial is
 * computed from its Unicode code point.
 */
#include "howto/typeable.h"

#include <algorithm>
#include <array>

#include "codes/euckr.h"
#include "codes/ks_x_1001.h"
#include "codes/unicode_jamo.h"

namespace kp {
namespace {

// The count of syllables that share one initial: each initial's block pairs every vowel with every
// final.
constexpr char32_t kSyllablesPerInitial = kUnicodeVowels * kUnicodeFinals;

bool isAsciiTypeable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '.';
}


}  // namespace

bool phoneCanType(std::string_view c) {
    if (c.size() == 1) return isAsciiTypeable(c[0]);
    if (c.size() != 2) return false;
    const auto hi = static_cast<unsigned char>(c[0]), lo = static_cast<unsigned char>(c[1]);
    if (hi == ks::kJamoRow) return ks::initialOfJamo(hi, lo) >= 0;
    return ks::isSyllable(hi, lo);
}

int initialOf(std::string_view c) {
    if (c.size() != 2) return -1;
    const auto hi = static_cast<unsigned char>(c[0]), lo = static_cast<unsigned char>(c[1]);
    if (hi == ks::kJamoRow) return ks::initialOfJamo(hi, lo);
    const char32_t u = unicodeOfEucKr(hi, lo);
    // Code points outside the blocks of all the initials give -1; inside them, the offset divided
    // by one block's size gives the initial's index.
    if (u < kSyllableBase || u >= kSyllableBase + kUnicodeInitials * kSyllablesPerInitial) return -1;
    return static_cast<int>((u - kSyllableBase) / kSyllablesPerInitial);
}

TypeableText splitTypeable(std::string_view utf8) {
    TypeableText out;
    std::size_t position = 0;
    for (std::size_t i = 0; i < utf8.size(); ++position) {
        // The length is clipped at the end of the input, so a truncated sequence reaches
        // utf8ToEucKr instead of being read past the end.
        const std::size_t len = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view one = utf8.substr(i, len);
        std::optional<CharacterError> bad;
        std::string euc = utf8ToEucKr(one, &bad);
        if (bad || !phoneCanType(euc)) {
            // position counts characters, so the error's position is 1-based in characters, and
            // chars keeps only the characters before it.
            out.error = CharacterError{std::string(one), position + 1};
            return out;
        }
        out.chars.push_back(std::move(euc));
        i += len;
    }
    return out;
}

}  // namespace kp
