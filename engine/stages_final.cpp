// Stages 2 and 3: the first final, the compound vowel and the double final.

#include "engine/engine.h"
#include "engine/stage_end.h"
#include "engine/stage_rows.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {
using namespace jamo;

namespace {

// Where the two families differ after the vowel.
struct AfterVowel {
    bool shifted;
    rule::Code compound;           // compound vowel made without "#"
    rule::Code hash;               // "#" after the vowel
    rule::Code compoundAfterHash;  // compound vowel made after "#"
};

constexpr AfterVowel kPlainAfterVowel = {false, rule::kCompound, rule::kHashAfterVowel, rule::kCompoundOpen};
constexpr AfterVowel kShiftAfterVowel = {true, rule::kShiftedCompound, rule::kShiftedHashAfterVowel,
                                         rule::kShiftedCompoundOpen};

// Stage 2: a key that carries a second vowel makes the compound, unless the syllable with the
// key's final is the KS X 1001 syllable for this initial.
void afterVowelRow(State& s, const AfterVowel& f) {
    const VowelCompound* c = vowelCompound(s.jung, s.key);
    if (c && !finalInstead(*c, s.cho, f.shifted)) {
        s.jung = c->result;
        s.rule = f.compound;
    } else if (s.key == kHashKey) {
        s.rule = f.hash;
    } else if (isJamoKey(s.key)) {
        rows::addPlainFinal(s, s.key, false);
    }
}

}  // namespace

void Engine::kem3() {
    afterVowelRow(*this, kPlainAfterVowel);
    finish(Ending::Render, [this] {
        stage = 3;
        if (rule == rule::kNone) rule = rule::kFirstFinal;
        else if (rule == rule::kCompound) stage = 4;
    });
}

void Engine::ro3() {
    afterVowelRow(*this, kShiftAfterVowel);
    finish(Ending::Render, [this] {
        stage = 3;
        if (rule == rule::kShiftedVowel) rule = rule::kShiftedFirstFinal;
        else if (rule == rule::kShiftedCompound) stage = 4;
    });
}

namespace {

// Stage 3 after "#": a shifted final, or the second half of a compound vowel whatever the
// initial. ㄸ ㅃ ㅉ are never finals, so their keys start the next syllable shifted.
Ending hashAfterVowelRow(State& s, const AfterVowel& f) {
    const KeyCode key = s.key;
    if (f.shifted && rows::oneStep(rows::kTtwe, s)) {
        s.rule = f.compoundAfterHash;
        return Ending::RenderWithoutEpilogue;
    } else if (const VowelCompound* c = vowelCompound(s.jung, key)) {
        s.jung = c->result;
    } else if (key == kZeroKey || key == kHashKey) {
        return Ending::Discard;
    } else if (isJamoKey(key) && keyJamo(key).shiftedFinal == kNone) {
        return Ending::CommitRedispatchShifted;
    } else {
        if (isJamoKey(key)) s.jong = keyJamo(key).shiftedFinal;
        return Ending::Render;
    }
    s.rule = f.compoundAfterHash;
    return Ending::Render;
}

}  // namespace

void Engine::kem4() {
    Ending ending;
    if (rule == rule::kHashAfterVowel) {
        ending = hashAfterVowelRow(*this, kPlainAfterVowel);
    } else if (key == kHashKey) {
        rule = rule::kHashAfterFinal;  // ㄾ or ㄿ may follow
        ending = Ending::Render;
    } else {
        ending = rows::doubleFinal(*this);
    }
    finish(ending, [this] {
        rows::closeSyllable(*this, {{rule::kHashAfterVowel, rule::kShiftedFinal}, {rule::kFirstFinal, rule::kDoubleFinal}});
        stage = 4;
    });
}

void Engine::ro4() {
    Ending ending;
    if (rule == rule::kShiftedHashAfterVowel) {
        ending = hashAfterVowelRow(*this, kShiftAfterVowel);
    } else if (key == kHashKey) {
        ending = Ending::CommitKeepHash;  // no ㄾ ㄿ after a shifted initial
    } else {
        ending = rows::doubleFinal(*this);
    }
    finish(ending, [this] {
        rows::closeSyllable(*this, {{rule::kShiftedHashAfterVowel, rule::kShiftedShiftedFinal},
                                    {rule::kShiftedFirstFinal, rule::kShiftedDoubleFinal}});
        stage = 4;
    });
}

}  // namespace kp
