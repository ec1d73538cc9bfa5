// Stages 4 and 5: the final after a compound vowel, the triple vowels ㅙ ㅞ, and ㄾ ㄿ.

#include <array>

#include "engine/engine.h"
#include "engine/stage_end.h"
#include "engine/stage_rows.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {
using namespace jamo;

namespace {

// After a shifted initial and a compound vowel, only ㄴ and ㄹ can begin a double final (KS X
// 1001 has no such syllable with ㄳ ㄺ ㄻ ㄼ ㄽ ㅄ), so every other final closes the syllable.
constexpr std::array<Index, 2> kOpenFinalsAfterShiftedCompound = {kJongN, kJongR};

// Stage 4 on a compound vowel: keys 3 and 9 compound no more and add their finals; the "0"
// key turns ㅘ ㅝ into ㅙ ㅞ rather than adding ㅎ.
void finalAfterCompoundRow(State& s, rule::Code triple, rule::Code hash, bool shiftedFamily) {
    if (const VowelCompound* c = vowelCompound(s.jung, s.key)) {
        s.jung = c->result;
        s.rule = triple;
    } else if (s.key == kHashKey) {
        s.rule = hash;
    } else if (isJamoKey(s.key)) {
        const bool closes = shiftedFamily && !contains(kOpenFinalsAfterShiftedCompound, keyJamo(s.key).plainFinal);
        rows::addPlainFinal(s, s.key, closes);
        if (shiftedFamily && s.key == kZeroKey) s.rule = rule::kNone;
    }
}

// Stage 5 after "#" on a compound vowel: a shifted final, or the ㅣ of a triple vowel.
Ending hashAfterCompoundRow(State& s, rule::Code triple) {
    if (s.key == kZeroKey) {
        const VowelCompound* c = vowelCompound(s.jung, s.key);
        if (!c) return Ending::Discard;
        s.jung = c->result;
        s.rule = triple;
        return Ending::Render;
    }
    return rows::shiftedFinal(s);
}

// After a compound vowel and a first final, "#" commits the syllable and shifts the next.
Ending doubleFinalAfterCompoundRow(State& s) {
    return s.key == kHashKey ? Ending::CommitKeepHash : rows::doubleFinal(s);
}

}  // namespace

void Engine::kem5() {
    if (rule == rule::kCompound) rule = rule::kCompoundOpen;
    Ending ending = Ending::Render;
    if (rule == rule::kHashAfterFinal) {
        // After a final and "#": only ㄹ takes a shifted second final (ㄾ ㄿ); any other key
        // starts the next syllable with its shifted consonant.
        const Index second = combineFinal(kShiftedSecondFinals, jong, key);
        if (second != kNone) jong = second;
        else ending = Ending::CommitRedispatchShifted;
    } else {
        finalAfterCompoundRow(*this, rule::kTriple, rule::kHashAfterCompound, false);
    }
    finish(ending, [this] {
        stage = 5;
        if (rule == rule::kCompoundOpen) {
            rule = rule::kCompoundFinal;
        } else if (rule == rule::kHashAfterFinal) {
            rule = rule::kSecondShiftedFinal;
            full = 1;
        } else if (rule == rule::kTriple) {
            stage = 6;
        }
    });
}

void Engine::ro5() {
    rule = rule::kShiftedCompoundOpen;
    finalAfterCompoundRow(*this, rule::kShiftedTriple, rule::kShiftedHashAfterCompound, true);
    finish(Ending::Render, [this] {
        stage = 5;
        if (rule == rule::kShiftedCompoundOpen) rule = rule::kShiftedCompoundFinal;
        else if (rule == rule::kShiftedTriple) stage = 6;
    });
}

void Engine::kem6() {
    Ending ending = Ending::Render;
    if (rule == rule::kHashAfterCompound) {
        if (rows::oneStep(rows::kRwaess, *this)) {
            rule = rule::kTripleOpen;
            ending = Ending::RenderAndCommit;
        } else {
            ending = hashAfterCompoundRow(*this, rule::kTripleOpen);
        }
    } else if (rule == rule::kCompoundFinal) {
        ending = doubleFinalAfterCompoundRow(*this);
    }
    finish(ending, [this] {
        stage = 6;
        rows::closeSyllable(*this, {{rule::kHashAfterCompound, rule::kCompoundShiftedFinal},
                                    {rule::kCompoundFinal, rule::kCompoundDoubleFinal}});
    });
}

void Engine::ro6() {
    Ending ending = Ending::Render;
    if (rule == rule::kShiftedHashAfterCompound) ending = hashAfterCompoundRow(*this, rule::kShiftedTripleOpen);
    else if (rule == rule::kShiftedCompoundFinal) ending = doubleFinalAfterCompoundRow(*this);
    finish(ending, [this] {
        rows::closeSyllable(*this, {{rule::kShiftedHashAfterCompound, rule::kShiftedCompoundShiftedFinal},
                                    {rule::kShiftedCompoundFinal, rule::kShiftedCompoundDoubleFinal}});
        stage = 6;
    });
}

}  // namespace kp
