// Stages 4 and 5: the final after a compound vowel, the triple vowels ㅙ ㅞ, and ㄾ ㄿ.

#include "core/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"
#include "hangul/stage_rows.h"

namespace kp {
using namespace jamo;

namespace {

// Stage 4 on a compound vowel: keys 3 and 9 compound no more and add their finals; the "0"
// key turns ㅘ ㅝ into ㅙ ㅞ rather than adding ㅎ.
void finalAfterCompoundRow(State& s, rule::Code triple, rule::Code hash, bool shiftedFamily) {
    if (s.key == kZeroKey && tripleVowel(s.jung) != kNone) {
        s.jung = tripleVowel(s.jung);
        s.rule = triple;
    } else if (s.key == kHashKey) {
        s.rule = hash;
    } else if (isJamoKey(s.key)) {
        // Only ㄴ and ㄹ can begin a double final with a shifted initial (KS X 1001 has no
        // such syllable with ㄳ ㄺ ㄻ ㄼ ㄽ ㅄ), so there ㄱ and ㅂ close the syllable too.
        const bool closes = shiftedFamily && s.key != 2 && s.key != 4;
        rows::addPlainFinal(s, s.key, closes);
        if (shiftedFamily && s.key == kZeroKey) s.rule = rule::kNone;
    }
}

// Stage 5 after "#" on a compound vowel: a shifted final, or the ㅣ of a triple vowel.
Ending hashAfterCompoundRow(State& s, rule::Code triple) {
    if (s.key == kZeroKey) {
        if (tripleVowel(s.jung) == kNone) return Ending::Discard;
        s.jung = tripleVowel(s.jung);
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
        if (key == kZeroKey && jung == kWA && cho == kChoR) {
            // 뢔 is no KS X 1001 syllable but 뢨 is, and it takes nothing further.
            jung = kWAE;
            rule = rule::kTripleOpen;
            jong = kJongSS;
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
