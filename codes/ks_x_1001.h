#pragma once
// Where KS X 1001 puts what the phone shows, as EUC-KR bytes (row + 0xA0, cell + 0xA0): row 4
// holds the compatibility jamo, rows 16–40 the 2,350 Hangul syllables, 94 cells to a row.

#include <algorithm>
#include <array>
#include <string_view>

namespace kp {

inline constexpr int kKsSyllables = 2350;

namespace ks {

inline constexpr unsigned char kFirstCell = 0xA1, kLastCell = 0xFE;
inline constexpr int kCellsPerRow = 94;
inline constexpr unsigned char kJamoRow = 0xA4;  // row 4
inline constexpr unsigned char kFirstSyllableRow = 0xB0, kLastSyllableRow = 0xC8;  // 가 … 힝

constexpr bool isCell(unsigned char lo) { return lo >= kFirstCell && lo <= kLastCell; }

// Whether the two bytes are one of the 2,350 syllables.
constexpr bool isSyllable(unsigned char hi, unsigned char lo) {
    return hi >= kFirstSyllableRow && hi <= kLastSyllableRow && isCell(lo);
}

// The index 0…2349 of a syllable in EUC-KR order, or −1.
constexpr int syllableIndex(unsigned char hi, unsigned char lo) {
    return isSyllable(hi, lo) ? (hi - kFirstSyllableRow) * kCellsPerRow + (lo - kFirstCell) : -1;
}

// The two bytes of syllable `index` (0…2349).
constexpr std::array<char, 2> syllableBytes(int index) {
    return {static_cast<char>(kFirstSyllableRow + index / kCellsPerRow),
            static_cast<char>(kFirstCell + index % kCellsPerRow)};
}

// The cells of row 4 that hold the 19 initial consonants alone, in the order of the initials
// in Unicode syllables: ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ.
inline constexpr std::array<unsigned char, 19> kInitialCells = {
    0xA1, 0xA2, 0xA4, 0xA7, 0xA8, 0xA9, 0xB1, 0xB2, 0xB3, 0xB5,
    0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE};

inline constexpr auto kInitialTexts = [] {
    std::array<std::array<char, 2>, kInitialCells.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = {static_cast<char>(kJamoRow), static_cast<char>(kInitialCells[i])};
    return texts;
}();

// Initial consonant `initial` (0…18, the Unicode order) alone, as its two bytes; empty outside.
constexpr std::string_view initialJamo(int initial) {
    if (initial < 0 || initial >= static_cast<int>(kInitialTexts.size())) return {};
    return {kInitialTexts[static_cast<std::size_t>(initial)].data(), 2};
}

// Which initial consonant (0…18) the two bytes show alone, or −1.
constexpr int initialOfJamo(unsigned char hi, unsigned char lo) {
    const auto found = std::ranges::find(kInitialCells, lo);
    if (hi != kJamoRow || found == kInitialCells.end()) return -1;
    return static_cast<int>(found - kInitialCells.begin());
}

}  // namespace ks
}  // namespace kp
