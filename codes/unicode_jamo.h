#pragma once
// Johab indices against the Unicode order of Hangul jamo (U+AC00 + (L × 21 + V) × 28 + T).

#include <array>
#include <cstdint>

namespace kp {

inline constexpr char32_t kSyllableBase = 0xAC00;
inline constexpr int kUnicodeInitials = 19, kUnicodeVowels = 21, kUnicodeFinals = 28;

// Johab cho of Unicode initial L: ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ.
inline constexpr std::array<std::int32_t, kUnicodeInitials> kChoOfL = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
// Johab jung of Unicode vowel V: ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ.
inline constexpr std::array<std::int32_t, kUnicodeVowels> kJungOfV = {
    3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// Johab jong of Unicode final T: none ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ.
inline constexpr std::array<std::int32_t, kUnicodeFinals> kJongOfT = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// The inverse maps: Johab index → Unicode index, or -1 where the index has no jamo.
template <std::size_t N>
constexpr std::array<int, 32> invert(const std::array<std::int32_t, N>& forward) {
    std::array<int, 32> inverse{};
    for (auto& i : inverse) i = -1;
    for (std::size_t u = 0; u < N; ++u) inverse[forward[u]] = static_cast<int>(u);
    return inverse;
}
inline constexpr auto kLOfCho = invert(kChoOfL);
inline constexpr auto kVOfJung = invert(kJungOfV);
inline constexpr auto kTOfJong = invert(kJongOfT);

// The Unicode syllable of a Johab code, or 0 when the code is no whole syllable.
constexpr char32_t unicodeOfJohab(std::uint16_t johab) {
    const int l = kLOfCho[(johab >> 10) & 31], v = kVOfJung[(johab >> 5) & 31], t = kTOfJong[johab & 31];
    if (!(johab & 0x8000) || l < 0 || v < 0 || t < 0) return 0;
    return kSyllableBase + static_cast<char32_t>((l * kUnicodeVowels + v) * kUnicodeFinals + t);
}

// The Johab code of a Unicode syllable U+AC00..U+D7A3, or 0.
constexpr std::uint16_t johabOfUnicode(char32_t syllable) {
    if (syllable < kSyllableBase || syllable >= kSyllableBase + 11172) return 0;
    const int s = static_cast<int>(syllable - kSyllableBase);
    const int l = s / (kUnicodeVowels * kUnicodeFinals), v = s / kUnicodeFinals % kUnicodeVowels, t = s % kUnicodeFinals;
    return static_cast<std::uint16_t>(0x8000 | (kChoOfL[l] << 10) | (kJungOfV[v] << 5) | kJongOfT[t]);
}

}  // namespace kp

namespace kp {

// The compatibility jamo (U+3131..U+3163, KS X 1001 row 4) that shows each jamo alone.
inline constexpr char32_t compatibilityOfL(int l) {
    constexpr std::array<char32_t, kUnicodeInitials> table = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                                              0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                                              0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
    return l >= 0 && l < kUnicodeInitials ? table[static_cast<std::size_t>(l)] : 0;
}
inline constexpr char32_t compatibilityOfV(int v) { return v >= 0 && v < kUnicodeVowels ? 0x314F + static_cast<char32_t>(v) : 0; }
// T = 1..27; 0 (no final) has none.
inline constexpr char32_t compatibilityOfT(int t) {
    constexpr std::array<char32_t, kUnicodeFinals> table = {0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136,
                                                            0x3137, 0x3139, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E,
                                                            0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146,
                                                            0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
    return t >= 0 && t < kUnicodeFinals ? table[static_cast<std::size_t>(t)] : 0;
}

}  // namespace kp
