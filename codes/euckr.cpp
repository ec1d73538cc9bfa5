/*
 * Converts text between EUC-KR bytes and UTF-8, one character at a time. Decoding maps row-4 jamo
 * by their offset, and maps syllable cells through their KS X 1001 index to Johab and then to
 * Unicode; encoding runs the same path backwards. eucKrToUtf8 never fails and writes U+FFFD for
 * any pair it cannot map, while utf8ToEucKr stops at the first character that has no EUC-KR form
 * and reports it.
 */
#include "codes/euckr.h"

#include "codes/johab.h"
#include "codes/ks_x_1001.h"
#include "codes/unicode_jamo.h"

namespace kp {
namespace {
constexpr char32_t kJamoRowFirst = 0x3131;  // EUC-KR 0xA4A1: row 4 runs ㄱ … ㆎ in Unicode order
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Leads 0xF8..0xFF land here and count as a single malformed byte.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

char32_t unicodeOfEucKr(unsigned char hi, unsigned char lo) {
    if (!ks::isCell(lo)) return 0;
    if (hi == ks::kJamoRow) return kJamoRowFirst + (lo - ks::kFirstCell);
    if (ks::isSyllable(hi, lo)) return unicodeOfJohab(ksSyllableJohab(ks::syllableIndex(hi, lo)));
    return 0;
}

std::string eucKrOfUnicode(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c >= kJamoRowFirst && c < kJamoRowFirst + ks::kCellsPerRow)
        return {static_cast<char>(ks::kJamoRow), static_cast<char>(ks::kFirstCell + (c - kJamoRowFirst))};
    const int i = ksSyllableIndex(johabOfUnicode(c));
    // A syllable outside the 2,350 gives -1, and the empty result marks the character as refused.
    if (i < 0) return {};
    const std::array<char, 2> bytes = ks::syllableBytes(i);
    return {bytes[0], bytes[1]};
}

std::string eucKrToUtf8(std::string_view eucKr) {
    std::string out;
    // A two-byte code grows to three UTF-8 bytes, hence the 3/2 estimate.
    out.reserve(eucKr.size() * 3 / 2 + 1);
    for (std::size_t i = 0; i < eucKr.size(); ++i) {
        const auto hi = static_cast<unsigned char>(eucKr[i]);
        if (hi < 0x80) {
            out += static_cast<char>(hi);
            continue;
        }
        char32_t c = 0;
        // A high byte at the very end has no partner and becomes U+FFFD; otherwise the partner is
        // consumed even when the pair maps to nothing.
        if (i + 1 < eucKr.size()) c = unicodeOfEucKr(hi, static_cast<unsigned char>(eucKr[++i]));
        appendUtf8(out, c ? c : kReplacement);
    }
    return out;
}

std::string utf8ToEucKr(std::string_view utf8, std::optional<CharacterError>* error) {
    std::string out;
    std::size_t position = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        ++position;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = utf8Length(lead);
        // A sequence cut short by the end of the text is clipped, so reading never passes the end.
        if (i + len > utf8.size()) len = utf8.size() - i;
        // The lead keeps 7 − len bits; for 가 (EA B0 80): 0xA, then 0x2B0, then 0xAC00.
        char32_t c = len == 1 ? lead : (lead & (0xFF >> (len + 1)));
        // A lone byte of 0x80 or more is a stray continuation or a malformed lead.
        bool valid = len == 1 ? lead < 0x80 : true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        const std::string bytes = valid ? eucKrOfUnicode(c) : std::string();
        if (bytes.empty()) {
            if (error) *error = CharacterError{std::string(utf8.substr(i, len)), position};
            // The caller gets the text converted before the refused character.
            return out;
        }
        out += bytes;
        i += len;
    }
    // Success clears any error left from an earlier call.
    if (error) error->reset();
    return out;
}

}  // namespace kp
