#pragma once
// The colour key map: the fourteen flat colours under the pictured keys, and the other painted
// parts of the keypad, which mean nothing. One table serves the window's lookup, the page's, the
// art generator that paints the key map and the tests. No Qt here.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/key_script.h"
#include "core/keys.h"

namespace kp::ui {

// Where the key map's pixel (0, 0) lies on the phone picture.
inline constexpr int kKeyMapLeft = 24, kKeyMapTop = 330;
inline constexpr int kKeyMapWidth = 153, kKeyMapHeight = 253;
inline constexpr int kPhoneWidth = 197, kPhoneHeight = 618;

// A colour value as the key map gives it: R + 256 × G + 65536 × B.
using ColourValue = std::uint32_t;
constexpr ColourValue colourValue(int r, int g, int b) {
    return static_cast<ColourValue>(r + 256 * g + 65536 * b);
}

enum class KeyKind : unsigned char { Key, Menu, Cancel };

struct Box { int left, top, right, bottom; };  // ends included
struct Point { int x, y; };

struct KeyRegion {
    KeyKind kind;
    KeyCode code;       // 1–12 for the twelve keys, 0 for the menu and cancel keys
    ColourValue colour;
    Box box;            // bounding box in key-map coordinates
    Point inside;       // a point inside the region, in phone-picture coordinates
};

inline constexpr std::array<KeyRegion, 14> kKeyRegions = {{
    {KeyKind::Key, 1, colourValue(0, 68, 239), {4, 112, 50, 147}, {50, 460}},        // 1  ㄱ ㅜ
    {KeyKind::Key, 2, colourValue(245, 179, 183), {50, 127, 101, 149}, {100, 468}},  // 2  ㄴ ㅕ
    {KeyKind::Key, 3, colourValue(255, 136, 23), {98, 114, 147, 149}, {149, 461}},   // 3  ㄷ ㅏ
    {KeyKind::Key, 4, colourValue(152, 245, 235), {4, 143, 47, 181}, {49, 492}},     // 4  ㄹ ㅠ
    {KeyKind::Key, 5, colourValue(251, 218, 77), {50, 152, 101, 182}, {100, 497}},   // 5  ㅁ ㅗ
    {KeyKind::Key, 6, colourValue(251, 1, 13), {104, 146, 147, 181}, {149, 493}},    // 6  ㅂ ㅑ
    {KeyKind::Key, 7, colourValue(208, 15, 255), {4, 176, 47, 211}, {49, 524}},      // 7  ㅅ ㅡ
    {KeyKind::Key, 8, colourValue(115, 94, 5), {50, 183, 101, 213}, {100, 528}},     // 8  ㅇ ㅛ
    {KeyKind::Key, 9, colourValue(8, 126, 94), {103, 176, 148, 213}, {149, 525}},    // 9  ㅈ ㅓ
    {KeyKind::Key, kZeroKey, colourValue(118, 25, 253), {50, 214, 101, 243}, {99, 558}},   // 0  ㅎ ㅣ
    {KeyKind::Key, kStarKey, colourValue(131, 247, 112), {4, 208, 55, 247}, {54, 556}},    // *
    {KeyKind::Key, kHashKey, colourValue(7, 98, 153), {92, 210, 144, 250}, {144, 558}},    // #
    {KeyKind::Menu, 0, colourValue(255, 253, 36), {2, 2, 51, 49}, {47, 355}},              // 메뉴
    {KeyKind::Cancel, 0, colourValue(239, 244, 178), {45, 94, 105, 109}, {99, 432}},       // 취소
}};

// The phone's other keys: painted in flat colours of their own, and no key of the method.
struct DeadRegion {
    const char* name;
    ColourValue colour;
    Box box;  // bounding box in key-map coordinates
};

inline constexpr std::array<DeadRegion, 9> kDeadRegions = {{
    {"camera key", colourValue(111, 65, 0), {44, 0, 108, 18}},
    {"OK key", colourValue(4, 192, 185), {96, 1, 151, 52}},
    {"navigation pad, up", colourValue(28, 242, 230), {44, 23, 105, 42}},
    {"navigation pad, left", colourValue(49, 176, 255), {32, 38, 55, 73}},
    {"navigation pad, right", colourValue(41, 3, 178), {96, 36, 117, 83}},
    {"navigation pad, centre", colourValue(106, 10, 108), {58, 44, 92, 64}},
    {"navigation pad, down", colourValue(1, 189, 50), {54, 68, 99, 84}},
    {"call key", colourValue(230, 247, 215), {1, 53, 96, 106}},
    {"end key", colourValue(0, 0, 0), {96, 53, 150, 107}},
}};

// The key whose colour this is, by exact equality; none for every other colour.
constexpr const KeyRegion* keyOfColour(ColourValue colour) {
    const auto found = std::ranges::find(kKeyRegions, colour, &KeyRegion::colour);
    return found == kKeyRegions.end() ? nullptr : &*found;
}

// The key that a press of a key script presses on the picture; none for T and R.
constexpr const KeyRegion* regionOfPress(const Press& press) {
    for (const KeyRegion& region : kKeyRegions) {
        const bool match = (press.action == Action::Key && region.kind == KeyKind::Key && region.code == press.key) ||
                           (press.action == Action::Menu && region.kind == KeyKind::Menu) ||
                           (press.action == Action::Cancel && region.kind == KeyKind::Cancel);
        if (match) return &region;
    }
    return nullptr;
}

// The press of a key region, with its script character.
inline Press pressOfRegion(const KeyRegion& region) {
    switch (region.kind) {
    case KeyKind::Menu: return *pressOf('M');
    case KeyKind::Cancel: return *pressOf('C');
    case KeyKind::Key: break;
    }
    const char token = region.code == kStarKey ? '*' : region.code == kHashKey ? '#'
                       : region.code == kZeroKey ? '0' : static_cast<char>('0' + region.code);
    return pressOf(token).value_or(Press{});
}

}  // namespace kp::ui
