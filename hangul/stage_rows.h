#pragma once
// Rows that several stage handlers share, written once: the first final, the shifted final
// after "#", the double final after a first final. Each applies its assignments to the
// composition state and says how the handler ends.

#include <algorithm>
#include <initializer_list>

#include "core/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp::rows {

// The plain consonant of the key as the final. ㄷ ㅁ ㅅ ㅇ ㅈ ㅎ close the syllable; so do all
// finals when `alwaysCloses` (after a triple vowel, or ㄱ ㅂ after a shifted compound vowel).
inline void addPlainFinal(State& s, KeyCode key, bool closes) {
    s.jong = jamo::keyJamo(key).plainFinal;
    if (closes || jamo::keyJamo(key).plainFinalCloses) s.full = 1;
}

// After a first final: a key whose consonant makes a double final with it makes it; any other
// key commits the syllable and starts the next, so "*" may be left out.
inline Ending doubleFinal(State& s) {
    if (const jamo::Index d = jamo::combineFinal(jamo::kDoubleFinals, s.jong, s.key); d != jamo::kNone) {
        s.jong = d;
        return Ending::Render;
    }
    return Ending::CommitRedispatch;
}

// After "#" that no vowel can follow: a shifted final; ㄸ ㅃ ㅉ (and "0", "*", which have no
// shifted final) start the next syllable shifted; a second "#" drops the syllable.
inline Ending shiftedFinal(State& s) {
    if (s.key == kHashKey) return Ending::Discard;
    if (!jamo::isJamoKey(s.key) || jamo::keyJamo(s.key).shiftedFinal == jamo::kNone) return Ending::CommitRedispatchShifted;
    s.jong = jamo::keyJamo(s.key).shiftedFinal;
    return Ending::Render;
}

// An epilogue after a final: the code that the key left becomes the code of the closed
// syllable, and the syllable is full.
struct Closing {
    rule::Code open;
    rule::Code closed;
};
inline void closeSyllable(State& s, std::initializer_list<Closing> closings) {
    for (const Closing& c : closings) {
        if (s.rule == c.open) {
            s.rule = c.closed;
            s.full = 1;
            return;
        }
    }
}

template <std::size_t N>
constexpr bool contains(const std::array<jamo::Index, N>& list, jamo::Index value) {
    return value != jamo::kNone && std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace kp::rows
