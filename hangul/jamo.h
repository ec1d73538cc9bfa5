#pragma once
// The jamo of the Kemro keypad, as Johab indices, and the tables that several stages share.
//
// Consonants ㄱ…ㅈ lie on keys 1–9 in alphabet order and ㅎ on the "0" key; "#" before a
// consonant key shifts it. The ten simple vowels run from key 3 downwards and then column by
// column to the left: ㅏ 3, ㅑ 6, ㅓ 9, ㅕ 2, ㅗ 5, ㅛ 8, ㅜ 1, ㅠ 4, ㅡ 7, ㅣ 0.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "codes/ks_x_1001.h"
#include "core/keys.h"

namespace kp::jamo {

using Index = std::int32_t;
inline constexpr Index kNone = 0;  // no jamo in this table cell

// Initials (cho).
inline constexpr Index kChoFill = 1, kChoG = 2, kChoGG = 3, kChoN = 4, kChoD = 5, kChoDD = 6, kChoR = 7,
                       kChoM = 8, kChoB = 9, kChoBB = 10, kChoS = 11, kChoSS = 12, kChoNG = 13, kChoJ = 14,
                       kChoJJ = 15, kChoCH = 16, kChoK = 17, kChoT = 18, kChoP = 19, kChoH = 20;
// Vowels (jung).
inline constexpr Index kJungFill = 2, kA = 3, kAE = 4, kYA = 5, kYAE = 6, kEO = 7, kE = 10, kYEO = 11,
                       kYE = 12, kO = 13, kWA = 14, kWAE = 15, kOE = 18, kYO = 19, kU = 20, kWEO = 21,
                       kWE = 22, kWI = 23, kYU = 26, kEU = 27, kUI = 28, kI = 29;
// Finals (jong).
inline constexpr Index kJongFill = 1, kJongG = 2, kJongGG = 3, kJongGS = 4, kJongN = 5, kJongNJ = 6,
                       kJongNH = 7, kJongD = 8, kJongR = 9, kJongRG = 10, kJongRM = 11, kJongRB = 12,
                       kJongRS = 13, kJongRT = 14, kJongRP = 15, kJongRH = 16, kJongM = 17, kJongB = 19,
                       kJongBS = 20, kJongS = 21, kJongSS = 22, kJongNG = 23, kJongJ = 24, kJongCH = 25,
                       kJongK = 26, kJongT = 27, kJongP = 28, kJongH = 29;

// What each key types, by key code (index 0 unused; 11 "*" and 12 "#" type no jamo).
struct KeyJamo {
    Index plainInitial;
    Index shiftedInitial;
    Index vowel;
    Index plainFinal;
    bool plainFinalCloses;  // nothing can follow it in a syllable: ㄷ ㅁ ㅅ ㅇ ㅈ ㅎ
    Index shiftedFinal;     // ㄸ ㅃ ㅉ are never finals, and ㅎ has no shifted form
};

inline constexpr std::array<KeyJamo, 13> kKeys = {{
    {},                                                      //
    {kChoG, kChoGG, kU, kJongG, false, kJongGG},             // 1: ㄱ ㄲ, ㅜ
    {kChoN, kChoCH, kYEO, kJongN, false, kJongCH},           // 2: ㄴ ㅊ, ㅕ
    {kChoD, kChoDD, kA, kJongD, true, kNone},                // 3: ㄷ ㄸ, ㅏ
    {kChoR, kChoK, kYU, kJongR, false, kJongK},              // 4: ㄹ ㅋ, ㅠ
    {kChoM, kChoT, kO, kJongM, true, kJongT},                // 5: ㅁ ㅌ, ㅗ
    {kChoB, kChoBB, kYA, kJongB, false, kNone},              // 6: ㅂ ㅃ, ㅑ
    {kChoS, kChoSS, kEU, kJongS, true, kJongSS},             // 7: ㅅ ㅆ, ㅡ
    {kChoNG, kChoP, kYO, kJongNG, true, kJongP},             // 8: ㅇ ㅍ, ㅛ
    {kChoJ, kChoJJ, kEO, kJongJ, true, kNone},               // 9: ㅈ ㅉ, ㅓ
    {kChoH, kNone, kI, kJongH, true, kNone},                 // 0: ㅎ, ㅣ
    {},                                                      // *
    {},                                                      // #
}};

// The row of a key, or the empty row for "*", "#" and any value outside 1–12.
constexpr const KeyJamo& keyJamo(KeyCode key) {
    return (key >= 1 && key <= 12) ? kKeys[key] : kKeys[0];
}
constexpr bool isJamoKey(KeyCode key) { return key >= 1 && key <= kZeroKey; }

// Every vowel compound: a vowel and the key of a second vowel (ㅏ on 3, ㅓ on 9, ㅣ on "0") make
// one vowel. Directly after the first vowel, without "#", the key's final wins instead for the
// initials listed: exactly those with which the first vowel and that final make a KS X 1001
// syllable that the compound would not (곧 돋 궂, 쏟 꿎; with ㅎ: 갛 낳 닿 랗 맣, 얗, 겋 넣 렇 멓,
// 옇, 놓 좋, 뭏, 읗; 땋 빻 쌓, 떻). After "#" the compound is made whatever the initial.
struct VowelCompound {
    Index first;
    KeyCode key;
    Index result;
    std::array<Index, 5> plainFinalInstead;    // after a plain initial
    std::array<Index, 3> shiftedFinalInstead;  // after a shifted initial
};

inline constexpr std::array<VowelCompound, 11> kVowelCompounds = {{
    {kO, 3, kWA, {kChoG, kChoD}, {kChoSS}},                                             // ㅗ+ㅏ = ㅘ
    {kU, 9, kWEO, {kChoG}, {kChoGG}},                                                   // ㅜ+ㅓ = ㅝ
    {kA, kZeroKey, kAE, {kChoG, kChoN, kChoD, kChoR, kChoM}, {kChoDD, kChoBB, kChoSS}},  // ㅏ+ㅣ = ㅐ
    {kYA, kZeroKey, kYAE, {kChoNG}, {}},                                                // ㅑ+ㅣ = ㅒ
    {kEO, kZeroKey, kE, {kChoG, kChoN, kChoR, kChoM}, {kChoDD}},                        // ㅓ+ㅣ = ㅔ
    {kYEO, kZeroKey, kYE, {kChoNG}, {}},                                                // ㅕ+ㅣ = ㅖ
    {kO, kZeroKey, kOE, {kChoN, kChoJ}, {}},                                            // ㅗ+ㅣ = ㅚ
    {kU, kZeroKey, kWI, {kChoM}, {}},                                                   // ㅜ+ㅣ = ㅟ
    {kEU, kZeroKey, kUI, {kChoNG}, {}},                                                 // ㅡ+ㅣ = ㅢ
    {kWA, kZeroKey, kWAE, {}, {}},                                                      // ㅘ+ㅣ = ㅙ
    {kWEO, kZeroKey, kWE, {}, {}},                                                      // ㅝ+ㅣ = ㅞ
}};  // ㅛ ㅠ ㅣ and the other compounds take no second vowel

// The rows by first vowel and key, built from the table at compile time, so that the lookup on
// every key after a vowel is one step: the row's place in the table, or −1.
inline constexpr auto kVowelCompoundIndex = [] {
    std::array<std::array<std::int8_t, 13>, 32> index{};
    for (auto& byKey : index) byKey.fill(-1);
    for (std::size_t i = 0; i < kVowelCompounds.size(); ++i)
        index[static_cast<std::size_t>(kVowelCompounds[i].first)][static_cast<std::size_t>(kVowelCompounds[i].key)] =
            static_cast<std::int8_t>(i);
    return index;
}();

// The compound that the key makes with the vowel, or none.
constexpr const VowelCompound* vowelCompound(Index first, KeyCode key) {
    if (first < 0 || first >= 32 || key < 0 || key > 12) return nullptr;
    const int i = kVowelCompoundIndex[static_cast<std::size_t>(first)][static_cast<std::size_t>(key)];
    return i < 0 ? nullptr : &kVowelCompounds[static_cast<std::size_t>(i)];
}

template <std::size_t N>
constexpr bool contains(const std::array<Index, N>& list, Index value) {
    return value != kNone && std::ranges::find(list, value) != list.end();
}

// Whether the key's final wins over the compound right after the first vowel.
constexpr bool finalInstead(const VowelCompound& c, Index cho, bool shiftedInitial) {
    return shiftedInitial ? contains(c.shiftedFinalInstead, cho) : contains(c.plainFinalInstead, cho);
}

// Double finals: a first final and the plain consonant of the next key.
struct DoubleFinal {
    Index first;
    KeyCode key;
    Index result;
};

inline constexpr std::array<DoubleFinal, 9> kDoubleFinals = {{
    {kJongR, 1, kJongRG},   // ㄹ + ㄱ = ㄺ
    {kJongR, 5, kJongRM},   // ㄹ + ㅁ = ㄻ
    {kJongR, 6, kJongRB},   // ㄹ + ㅂ = ㄼ
    {kJongG, 7, kJongGS},   // ㄱ + ㅅ = ㄳ
    {kJongR, 7, kJongRS},   // ㄹ + ㅅ = ㄽ
    {kJongB, 7, kJongBS},   // ㅂ + ㅅ = ㅄ
    {kJongN, 9, kJongNJ},   // ㄴ + ㅈ = ㄵ
    {kJongN, 10, kJongNH},  // ㄴ + ㅎ = ㄶ
    {kJongR, 10, kJongRH},  // ㄹ + ㅎ = ㅀ
}};

// After ㄹ, "#" and the key of ㅌ or ㅍ make the shifted second finals.
inline constexpr std::array<DoubleFinal, 2> kShiftedSecondFinals = {{
    {kJongR, 5, kJongRT},  // ㄹ + ㅌ = ㄾ
    {kJongR, 8, kJongRP},  // ㄹ + ㅍ = ㄿ
}};

template <std::size_t N>
constexpr Index combineFinal(const std::array<DoubleFinal, N>& table, Index first, KeyCode key) {
    const auto found = std::ranges::find_if(table, [&](const DoubleFinal& d) { return d.first == first && d.key == key; });
    return found == table.end() ? kNone : found->result;
}

// A lone initial as its KS X 1001 compatibility jamo (row 4), by cho 2..20: the cho order is the
// Unicode order of the initials, two higher.
constexpr std::string_view compatibilityJamo(Index cho) {
    return (cho < kChoG || cho > kChoH) ? std::string_view{} : ks::initialJamo(cho - kChoG);
}

}  // namespace kp::jamo
