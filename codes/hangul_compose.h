#pragma once
// Canonical composition (NFC) of Hangul: conjoining jamo, as decomposed text gives them, into
// precomposed syllables. An initial (U+1100..U+1112) and a vowel (U+1161..U+1175) make a
// syllable without final; such a syllable and a final (U+11A8..U+11C2) make one with it.

#include "codes/unicode_jamo.h"

namespace kp {

inline constexpr char32_t kConjoiningInitialBase = 0x1100, kConjoiningVowelBase = 0x1161,
                          kConjoiningFinalBase = 0x11A7;  // final T (1..27) is U+11A7 + T

// The syllable that `first` followed by `second` composes into, or 0 when the pair does not compose.
constexpr char32_t composeHangul(char32_t first, char32_t second) {
    if (first >= kConjoiningInitialBase && first < kConjoiningInitialBase + kUnicodeInitials &&
        second >= kConjoiningVowelBase && second < kConjoiningVowelBase + kUnicodeVowels) {
        const char32_t l = first - kConjoiningInitialBase, v = second - kConjoiningVowelBase;
        return kSyllableBase + (l * kUnicodeVowels + v) * kUnicodeFinals;
    }
    const bool syllable = first >= kSyllableBase && first < kSyllableBase + kUnicodeInitials * kUnicodeVowels * kUnicodeFinals;
    if (syllable && (first - kSyllableBase) % kUnicodeFinals == 0 && second > kConjoiningFinalBase &&
        second < kConjoiningFinalBase + kUnicodeFinals)
        return first + (second - kConjoiningFinalBase);
    return 0;
}

// Whether `c` may compose with a character before it (composeHangul's second): a conjoining
// vowel or final. Nothing else ever joins what comes before it.
constexpr bool composesWithBefore(char32_t c) {
    return (c >= kConjoiningVowelBase && c < kConjoiningVowelBase + kUnicodeVowels) ||
           (c > kConjoiningFinalBase && c < kConjoiningFinalBase + kUnicodeFinals);
}

}  // namespace kp
