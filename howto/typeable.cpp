#include "howto/typeable.h"

#include <algorithm>
#include <array>

#include "codes/euckr.h"

namespace kp {
namespace {

// Row 4 of KS X 1001 (second byte): the compatibility jamo that a syllable shows while it has
// only its initial, in the order of the initials in Unicode syllables.
constexpr std::array<unsigned char, 19> kLoneInitials = {
    0xA1,  // ㄱ
    0xA2,  // ㄲ
    0xA4,  // ㄴ
    0xA7,  // ㄷ
    0xA8,  // ㄸ
    0xA9,  // ㄹ
    0xB1,  // ㅁ
    0xB2,  // ㅂ
    0xB3,  // ㅃ
    0xB5,  // ㅅ
    0xB6,  // ㅆ
    0xB7,  // ㅇ
    0xB8,  // ㅈ
    0xB9,  // ㅉ
    0xBA,  // ㅊ
    0xBB,  // ㅋ
    0xBC,  // ㅌ
    0xBD,  // ㅍ
    0xBE,  // ㅎ
};

constexpr unsigned char kJamoRow = 0xA4;
constexpr char32_t kFirstSyllable = 0xAC00;  // 가
constexpr char32_t kSyllablesPerInitial = 21 * 28;
constexpr unsigned char kFirstSyllableRow = 0xB0, kLastSyllableRow = 0xC8;
constexpr unsigned char kFirstCell = 0xA1, kLastCell = 0xFE;

bool isAsciiTypeable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '.';
}


}  // namespace

bool phoneCanType(std::string_view c) {
    if (c.size() == 1) return isAsciiTypeable(c[0]);
    if (c.size() != 2) return false;
    const auto hi = static_cast<unsigned char>(c[0]), lo = static_cast<unsigned char>(c[1]);
    if (hi == kJamoRow) return std::find(kLoneInitials.begin(), kLoneInitials.end(), lo) != kLoneInitials.end();
    return hi >= kFirstSyllableRow && hi <= kLastSyllableRow && lo >= kFirstCell && lo <= kLastCell;
}

int initialOf(std::string_view c) {
    if (c.size() != 2) return -1;
    const auto hi = static_cast<unsigned char>(c[0]), lo = static_cast<unsigned char>(c[1]);
    if (hi == kJamoRow) {
        const auto* found = std::find(kLoneInitials.begin(), kLoneInitials.end(), lo);
        return found == kLoneInitials.end() ? -1 : static_cast<int>(found - kLoneInitials.begin());
    }
    const char32_t u = unicodeOfEucKr(hi, lo);
    if (u < kFirstSyllable || u >= kFirstSyllable + 19 * kSyllablesPerInitial) return -1;
    return static_cast<int>((u - kFirstSyllable) / kSyllablesPerInitial);
}

TypeableText splitTypeable(std::string_view utf8) {
    TypeableText out;
    std::size_t position = 0;
    for (std::size_t i = 0; i < utf8.size(); ++position) {
        const std::size_t len = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view one = utf8.substr(i, len);
        std::optional<Utf8Error> bad;
        std::string euc = utf8ToEucKr(one, &bad);
        if (bad || !phoneCanType(euc)) {
            out.error = Untypeable{std::string(one), position + 1};
            return out;
        }
        out.chars.push_back(std::move(euc));
        i += len;
    }
    return out;
}

}  // namespace kp
