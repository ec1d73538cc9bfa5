#pragma once
// Rows that several stage handlers share, written once: the first final, the shifted final
// after "#", the double final after a first final, the closing of a syllable; and the named
// rows of the syllables that a key makes in one step (뛔, 뢨). Each applies its assignments to
// the composition state and says how the handler ends.

#include <algorithm>
#include <initializer_list>

#include "engine/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp::rows {

// The plain consonant of the key as the final. ㄷ ㅁ ㅅ ㅇ ㅈ ㅎ close the syllable; so do all
// finals when `closes` (after a triple vowel, or ㄱ ㅂ after a shifted compound vowel).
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
    const auto found = std::ranges::find(closings, s.rule, &Closing::open);
    if (found == closings.end()) return;
    s.rule = found->closed;
    s.full = 1;
}

// Syllables that a key after "#" makes in one step, where the general rows would make one that
// KS X 1001 lacks: the syllable so far, the key, and the vowel and final it turns into.
struct OneStepSyllable {
    jamo::Index cho;
    jamo::Index jung;
    KeyCode key;
    jamo::Index newJung;
    jamo::Index newJong;  // kNone: the final stays
};

// ㄸ with ㅝ is no KS X 1001 syllable, ㄸ with ㅞ is exactly one: "#" 9 after 뚜 types 뛔, which
// takes no final.
inline constexpr OneStepSyllable kTtwe = {jamo::kChoDD, jamo::kU, 9, jamo::kWE, jamo::kNone};
// 뢔 is no KS X 1001 syllable but 뢨 is: "#" 0 after 롸 types 뢨, which takes nothing further.
inline constexpr OneStepSyllable kRwaess = {jamo::kChoR, jamo::kWA, kZeroKey, jamo::kWAE, jamo::kJongSS};

// If the row is the syllable so far and its key, turns the syllable into the row's.
inline bool oneStep(const OneStepSyllable& row, State& s) {
    if (s.cho != row.cho || s.jung != row.jung || s.key != row.key) return false;
    s.jung = row.newJung;
    if (row.newJong != jamo::kNone) s.jong = row.newJong;
    return true;
}

}  // namespace kp::rows
