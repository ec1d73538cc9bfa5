#pragma once
// The characters of a text as the search holds them: one number each, its EUC-KR bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kp::keysearch {

// A character of the text as one number: its EUC-KR bytes.
using CharCode = std::uint16_t;
constexpr CharCode kEnd = 0xFFFF;      // after the last character
constexpr CharCode kAnyNext = 0xFFFE;  // a step worked out for whatever character follows, see Step
inline CharCode codeOf(std::string_view c) {
    return static_cast<CharCode>(c.size() == 1 ? static_cast<unsigned char>(c[0])
                                               : static_cast<unsigned char>(c[0]) << 8 | static_cast<unsigned char>(c[1]));
}
inline std::size_t lengthOf(CharCode c) { return c < 0x100 ? 1 : 2; }
inline char byteOf(CharCode c, std::size_t i) { return static_cast<char>(c < 0x100 ? c : i == 0 ? c >> 8 : c & 0xFF); }
inline std::string textOf(CharCode c) {
    std::string text;
    for (std::size_t i = 0; i < lengthOf(c); ++i) text += byteOf(c, i);
    return text;
}

}  // namespace kp::keysearch
