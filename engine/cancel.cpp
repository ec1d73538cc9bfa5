// The cancel key: takes the syllable in progress apart, last part first (a double final, a
// shifted final, a compound and a triple vowel each go as a whole), then steps back through
// the history of commits.

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {
using namespace jamo;

namespace {

// With its final gone, a syllable goes back to the stage and rule code with which the stage
// handlers continue a syllable of that vowel.
struct VowelGroup {
    std::array<Index, 10> vowels;
    std::int16_t stage;
    rule::Code plainRule;
    rule::Code shiftRule;
};

constexpr std::array<VowelGroup, 3> kVowelGroups = {{
    {{kA, kYA, kEO, kYEO, kO, kYO, kU, kYU, kEU, kI}, 2, rule::kNone, rule::kShiftedVowel},  // simple
    {{kAE, kYAE, kE, kYE, kWA, kOE, kWEO, kWI, kUI}, 4, rule::kCompoundOpen, rule::kCompoundOpen},  // compound
    {{kWAE, kWE}, 6, rule::kTripleOpen, rule::kTripleOpen},  // triple
}};

const VowelGroup* vowelGroup(Index jung) {
    const auto found = std::ranges::find_if(kVowelGroups, [jung](const VowelGroup& g) { return contains(g.vowels, jung); });
    return found == kVowelGroups.end() ? nullptr : &*found;
}

}  // namespace

void Engine::cancelKey() {
    if (text_.committed().empty() && text_.pending().empty()) return;  // nothing to delete
    if (jong != kJongFill) dropFinal();
    else if (jung != kJungFill) dropVowel();
    else if (cho != kChoFill) dropInitial();
    else undoCommit();
    upkeep();
    finishEvent();
}

// The syllable keeps its family: the next key continues it as if the final (and a "#" typed
// for it) had never been typed.
void Engine::dropFinal() {
    jong = kJongFill;
    if (const VowelGroup* g = vowelGroup(jung)) {
        stage = g->stage;
        rule = shift == 0 ? g->plainRule : g->shiftRule;
    }
    prt();
    full = 0;
}

void Engine::dropVowel() {
    jung = kJungFill;
    text_.setPending(compatibilityJamo(cho));
    stage = 1;
    rule = rule::kNone;
}

void Engine::dropInitial() {
    cho = kChoFill;
    text_.setPending({});
    stage = 0;
    shift = 0;
    starcount = 0;
    tap = 0;
}

void Engine::undoCommit() {
    text_.undo();
    stage = 0;
    shift = 0;
    starcount = 0;
    tap = 0;
}

}  // namespace kp
