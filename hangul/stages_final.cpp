// Stages 2 and 3: the first final, the compound vowel and the double final.

#include <array>

#include "core/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"
#include "hangul/stage_rows.h"

namespace kp {
using namespace jamo;

namespace {

// Where the two families differ after the vowel.
struct AfterVowel {
    bool shifted;
    rule::Code compound;             // compound vowel made without "#"
    rule::Code hash;                 // "#" after the vowel
    std::array<Index, 2> dAfterO;    // initials for which ㅗ + key 3 is the final ㄷ, not ㅘ
    std::array<Index, 2> jAfterU;    // initials for which ㅜ + key 9 is the final ㅈ, not ㅝ
    rule::Code compoundAfterHash;    // compound vowel made after "#"
};

// 곧 돋 and 궂 exist in KS X 1001; so do 쏟 and 꿎 in the shift family.
constexpr AfterVowel kPlainAfterVowel = {false, rule::kCompound, rule::kHashAfterVowel, {kChoG, kChoD}, {kChoG},
                                         rule::kCompoundOpen};
constexpr AfterVowel kShiftAfterVowel = {true, rule::kShiftedCompound, rule::kShiftedHashAfterVowel, {kChoSS},
                                         {kChoGG}, rule::kShiftedCompoundOpen};

// Stage 2: keys 3, 9 and 0 carry ㅏ ㅓ ㅣ, which compound with the vowel unless the syllable
// with the key's final is a KS X 1001 syllable for this initial.
void afterVowelRow(State& s, const AfterVowel& f) {
    const ICompound* i = s.key == kZeroKey ? iCompound(s.jung) : nullptr;
    if (s.key == 3 && s.jung == kO && !rows::contains(f.dAfterO, s.cho)) {
        s.jung = kWA;
        s.rule = f.compound;
    } else if (s.key == 9 && s.jung == kU && !rows::contains(f.jAfterU, s.cho)) {
        s.jung = kWEO;
        s.rule = f.compound;
    } else if (i && !(f.shifted ? rows::contains(i->shiftedTakingH, s.cho) : rows::contains(i->plainTakingH, s.cho))) {
        s.jung = i->compound;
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

// Stage 3 after "#": a shifted final, or the second half of a compound vowel. ㄸ ㅃ ㅉ are
// never finals, so their keys start the next syllable shifted.
Ending hashAfterVowelRow(State& s, const AfterVowel& f) {
    const KeyCode key = s.key;
    if (key == 3 && s.jung == kO) {
        s.jung = kWA;
    } else if (key == 9 && s.jung == kU) {
        if (f.shifted && s.cho == kChoDD) {
            // ㄸ with ㅝ is no KS X 1001 syllable, ㄸ with ㅞ is exactly one: 뛔, without a final.
            s.jung = kWE;
            s.rule = f.compoundAfterHash;
            return Ending::RenderWithoutEpilogue;
        }
        s.jung = kWEO;
    } else if (key == kZeroKey && iCompound(s.jung)) {
        s.jung = iCompound(s.jung)->compound;  // whatever the initial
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
