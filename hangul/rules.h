#pragma once
// Rule codes: which special case the last key of a syllable took. The next handler or an
// epilogue reads them, and when `prt` rejects a triple, munend_prt reads the family in which
// the rejected key starts the next syllable.

#include <algorithm>
#include <array>
#include <cstdint>

namespace kp::rule {

using Code = std::int16_t;

inline constexpr Code kNone = 0;                     // nothing special (ro5: ㅎ final after a compound vowel)
inline constexpr Code kShiftedVowel = 25;            // ro2: vowel of a shifted syllable
inline constexpr Code kHashAfterVowel = 30;          // kem3 "#"
inline constexpr Code kCompound = 31;                // kem3: compound vowel without "#"
inline constexpr Code kFirstFinal = 32;              // kem3 epilogue
inline constexpr Code kShiftedHashAfterVowel = 36;   // ro3 "#"
inline constexpr Code kShiftedCompound = 37;         // ro3: compound vowel without "#"
inline constexpr Code kShiftedFirstFinal = 39;       // ro3 epilogue
inline constexpr Code kCompoundOpen = 40;            // compound vowel, no final
inline constexpr Code kHashAfterFinal = 41;          // kem4 "#": ㄾ or ㄿ may follow
inline constexpr Code kDoubleFinal = 42;             // full
inline constexpr Code kShiftedFinal = 43;            // full
inline constexpr Code kShiftedCompoundOpen = 46;     // ro4, ro5 on entry
inline constexpr Code kShiftedShiftedFinal = 48;     // full
inline constexpr Code kShiftedDoubleFinal = 49;      // full
inline constexpr Code kTriple = 50;                  // kem5: triple vowel without "#"
inline constexpr Code kHashAfterCompound = 51;       // kem5 "#"
inline constexpr Code kCompoundFinal = 52;           // kem5 epilogue: first final after a compound vowel
inline constexpr Code kSecondShiftedFinal = 53;      // ㄾ or ㄿ; full
inline constexpr Code kShiftedHashAfterCompound = 56;  // ro5 "#"
inline constexpr Code kShiftedTriple = 57;           // ro5: triple vowel without "#"
inline constexpr Code kShiftedCompoundFinal = 59;    // ro5 epilogue
inline constexpr Code kTripleOpen = 60;              // triple vowel (kem6, kem7 on entry)
inline constexpr Code kCompoundShiftedFinal = 61;    // full
inline constexpr Code kCompoundDoubleFinal = 62;     // full
inline constexpr Code kShiftedTripleOpen = 66;       // ro6, ro7 on entry
inline constexpr Code kShiftedCompoundShiftedFinal = 67;  // full
inline constexpr Code kShiftedCompoundDoubleFinal = 69;   // full
inline constexpr Code kHashAfterTriple = 70;         // kem7 "#"
inline constexpr Code kTripleFinal = 71;             // kem7: final; full
inline constexpr Code kShiftedHashAfterTriple = 76;  // ro7 "#"
inline constexpr Code kShiftedTripleFinal = 77;      // ro7: final; full
inline constexpr Code kTripleShiftedFinal = 80;      // kem8; full
inline constexpr Code kShiftedTripleShiftedFinal = 86;  // ro8; full

// The family in which a key that `prt` rejected starts the next syllable.
enum class NextFamily { Unchanged, Plain, Shift };

struct RejectFamily {
    Code code;
    NextFamily family;
};

// Codes not listed keep the family of the syllable.
inline constexpr std::array<RejectFamily, 12> kRejectFamilies = {{
    // Shift-family codes whose rejected key is a plain consonant or vowel.
    {kShiftedCompound, NextFamily::Plain},
    {kShiftedFirstFinal, NextFamily::Plain},
    {kShiftedDoubleFinal, NextFamily::Plain},
    {kShiftedTriple, NextFamily::Plain},
    {kShiftedCompoundFinal, NextFamily::Plain},
    {kShiftedTripleOpen, NextFamily::Plain},
    {kShiftedCompoundDoubleFinal, NextFamily::Plain},
    {kShiftedTripleFinal, NextFamily::Plain},
    // Plain-family codes whose rejected key came after "#".
    {kShiftedFinal, NextFamily::Shift},
    {kSecondShiftedFinal, NextFamily::Shift},
    {kCompoundShiftedFinal, NextFamily::Shift},
    {kTripleShiftedFinal, NextFamily::Shift},
}};

constexpr NextFamily nextFamilyAfterReject(Code code) {
    const auto found = std::ranges::find(kRejectFamilies, code, &RejectFamily::code);
    return found == kRejectFamilies.end() ? NextFamily::Unchanged : found->family;
}

}  // namespace kp::rule
