// Stages 6 and 7: the final after a triple vowel ㅙ ㅞ. There is no double final after a
// triple vowel, so every final closes the syllable.

#include "engine/engine.h"
#include "engine/stage_end.h"
#include "engine/stage_rows.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {
using namespace jamo;

namespace {

void finalAfterTripleRow(State& s, rule::Code final, rule::Code hash) {
    if (isJamoKey(s.key)) {
        rows::addPlainFinal(s, s.key, true);
        s.rule = final;
    } else if (s.key == kHashKey) {
        s.rule = hash;
    }
}

}  // namespace

void Engine::kem7() {
    rule = rule::kTripleOpen;
    finalAfterTripleRow(*this, rule::kTripleFinal, rule::kHashAfterTriple);
    finish(Ending::Render, [this] { stage = 7; });
}

void Engine::ro7() {
    rule = rule::kShiftedTripleOpen;
    finalAfterTripleRow(*this, rule::kShiftedTripleFinal, rule::kShiftedHashAfterTriple);
    finish(Ending::Render, [this] { stage = 7; });
}

void Engine::kem8() {
    finish(rows::shiftedFinal(*this), [this] {
        rule = rule::kTripleShiftedFinal;
        stage = 8;
        full = 1;
    });
}

void Engine::ro8() {
    finish(rows::shiftedFinal(*this), [this] {
        rule = rule::kShiftedTripleShiftedFinal;
        stage = 8;
        full = 1;
    });
}

}  // namespace kp
