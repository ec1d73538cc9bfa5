#pragma once
// Key codes of the phone's twelve keys and the five input modes.

#include <array>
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

constexpr bool isEnglish(Mode mode) { return mode == Mode::SmallEnglish || mode == Mode::CapitalEnglish; }

// The letters on the keys 1–9 and "0", by key code and multi-tap position: small English mode
// types them as they are, capital English mode in capitals.
inline constexpr std::array<std::array<char, 3>, 11> kLetters = {{
    {0, 0, 0},        //
    {'.', 'q', 'z'},  // 1
    {'a', 'b', 'c'},  // 2
    {'d', 'e', 'f'},  // 3
    {'g', 'h', 'i'},  // 4
    {'j', 'k', 'l'},  // 5
    {'m', 'n', 'o'},  // 6
    {'p', 'r', 's'},  // 7
    {'t', 'u', 'v'},  // 8
    {'w', 'x', 'y'},  // 9
    {' ', ' ', ' '},  // 0
}};

// The letter of a key at a multi-tap position 0–2; 0 for keys without letters.
constexpr char englishLetter(KeyCode key, int tap, bool capital) {
    if (key < 1 || key > kZeroKey || tap < 0 || tap > 2) return 0;
    const char c = kLetters[static_cast<std::size_t>(key)][static_cast<std::size_t>(tap)];
    return (capital && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The mode label's text for each mode, as EUC-KR bytes.
std::string_view modeLabel(Mode mode);

}  // namespace kp
