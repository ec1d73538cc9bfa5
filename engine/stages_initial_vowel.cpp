// Stages 0 and 1: the initial consonant and the vowel.

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/stage_end.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {
using namespace jamo;

namespace {
// Open shifted syllables that KS X 1001 lacks, replaced by a syllable with a final that is
// committed at once: 쎠 → 쏀, 쓔 → 쓩, 쌰 → 썅, 쬬 → 쭁.
struct FixedSyllable {
    Index cho;
    KeyCode key;
    Index jung;
    Index jong;
};
constexpr std::array<FixedSyllable, 4> kFixedSyllables = {{
    {kChoSS, 2, kYE, kJongN},   // 쏀
    {kChoSS, 4, kYU, kJongNG},  // 쓩
    {kChoSS, 6, kYA, kJongNG},  // 썅
    {kChoJJ, 8, kYO, kJongNG},  // 쭁
}};
}  // namespace

// Stage 0, plain: the key's consonant becomes the initial, shown as its lone jamo.
void Engine::kem1() {
    if (isJamoKey(key)) {
        cho = keyJamo(key).plainInitial;
        text_.setPending(compatibilityJamo(cho));
    }
    finish(Ending::Show, [this] {
        jung = kJungFill;
        jong = kJongFill;
        stage = 1;
    });
}

// Stage 0 after "#": the key's shifted consonant.
void Engine::ro1() {
    Ending ending = Ending::Show;
    if (key == kZeroKey) {
        ending = Ending::Discard;  // ㅎ has no shifted form: "#" 0 types nothing
    } else if (key == kHashKey) {
        ending = Ending::Nothing;  // the shift stays armed for the next key
    } else if (isJamoKey(key)) {
        cho = keyJamo(key).shiftedInitial;
        text_.setPending(compatibilityJamo(cho));
    }
    finish(ending, [this] {
        jung = kJungFill;
        jong = kJongFill;
        stage = 1;
    });
}

// Stage 1, plain: the key's vowel. "#" after a lone initial drops it.
void Engine::kem2() {
    Ending ending = Ending::Render;
    if (key == kHashKey) ending = Ending::Discard;
    else if (isJamoKey(key)) jung = keyJamo(key).vowel;
    finish(ending, [this] {
        jong = kJongFill;
        stage = 2;
    });
}

// Stage 1, shift family: the vowel, marked so that a missing open syllable is dropped.
void Engine::ro2() {
    Ending ending = Ending::Render;
    const auto fixed =
        std::ranges::find_if(kFixedSyllables, [this](const FixedSyllable& f) { return f.cho == cho && f.key == key; });
    if (fixed != kFixedSyllables.end()) {
        jung = fixed->jung;
        jong = fixed->jong;
        ending = Ending::RenderAndCommit;
    } else if (key == kHashKey) {
        ending = Ending::Discard;
    } else if (isJamoKey(key)) {
        jung = keyJamo(key).vowel;
    }
    finish(ending, [this] {
        rule = rule::kShiftedVowel;
        jong = kJongFill;
        stage = 2;
    });
}

}  // namespace kp
