#pragma once
// Johab syllable codes and the 2,350 Hangul syllables of KS X 1001.
//
// A syllable is a triple of 5-bit Johab indices: initial (cho), vowel (jung), final (jong).
// Fill values: cho 1, jung 2, jong 1.

#include <cstdint>

#include "codes/ks_x_1001.h"

namespace kp {

struct SyllableCode {
    std::int32_t codehi = 0;  // first byte; 0 when the triple is no KS X 1001 syllable
    std::int32_t codelo = 0;  // second byte
};

// The Johab code of the triple, as its high and low byte.
SyllableCode johab_code(std::int32_t cho, std::int32_t jung, std::int32_t jong);
// Replaces a Johab code by the EUC-KR code of the same KS X 1001 syllable, or sets codehi 0.
SyllableCode ks_lookup(SyllableCode johab);
// johab_code then ks_lookup: the two EUC-KR bytes of the syllable, or codehi 0.
SyllableCode syllable_code(std::int32_t cho, std::int32_t jung, std::int32_t jong);

// The Johab code of the i-th KS X 1001 syllable (EUC-KR 0xB0A1 + i), 0 ≤ i < 2350.
std::uint16_t ksSyllableJohab(int index);
// The index of a Johab code among the KS X 1001 syllables, or -1.
int ksSyllableIndex(std::uint16_t johab);

}  // namespace kp
