#pragma once
// What a screen reader says of each pictured key and the order in which Tab walks them, for the
// window's accessible keys and the page's key buttons alike. The jamo and letters come from the
// engine's own tables, so a key's name can never differ from what it types. No Qt here.

#include <array>
#include <string>

#include "phone/keypad_layout.h"

namespace kp::ui {

// The key's name, UTF-8: "5, ㅁ ㅗ, JKL" (the digit, the consonant and the vowel, the letters),
// "0, ㅎ ㅣ, 띄어쓰기", "*, 한글자 마침", "#, Shift", "메뉴", "취소".
std::string keyName(const KeyRegion& region);

// The keys in the phone's order, as Tab walks them: 메뉴, 취소, then the rows 1 2 3 … * 0 #.
// Indices into kKeyRegions.
inline constexpr std::array<std::size_t, 14> kKeyOrder = {12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11};

}  // namespace kp::ui
