#pragma once
// Key codes of the phone's twelve keys and the five input modes.

#include <cstdint>
#include <string_view>

namespace kp {

// Value of `key`: the digit keys 1–9 are their own digit; the menu and cancel keys have no code.
using KeyCode = std::int16_t;
inline constexpr KeyCode kZeroKey = 10;  // the "0" key
inline constexpr KeyCode kStarKey = 11;  // "*"
inline constexpr KeyCode kHashKey = 12;  // "#"

// Value of `mode`. The menu key cycles Hangul → Symbol → Capital → Small → Number → Hangul.
enum class Mode : std::int16_t {
    Hangul = 0,
    Number = 1,
    SmallEnglish = 2,
    CapitalEnglish = 3,
    Symbol = 4,
};

// The mode label's text for each mode, as EUC-KR bytes.
std::string_view modeLabel(Mode mode);

}  // namespace kp
