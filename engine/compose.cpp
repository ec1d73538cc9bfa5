// The stage dispatcher and the procedures with which every stage handler ends: render,
// commit, commit after a rejection, discard.

#include <array>

#include "codes/johab.h"
#include "engine/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {

void Engine::kemro() {
    switch (mode) {
    case Mode::Number: nummode(); return;
    case Mode::SmallEnglish: s_engmode(); return;
    case Mode::CapitalEnglish: b_engmode(); return;
    case Mode::Hangul: break;
    case Mode::Symbol: return;
    }
    if (full == 1) munend();
    using Handler = void (Engine::*)();
    static constexpr std::array<Handler, 8> kPlain = {&Engine::kem1, &Engine::kem2, &Engine::kem3, &Engine::kem4,
                                                      &Engine::kem5, &Engine::kem6, &Engine::kem7, &Engine::kem8};
    static constexpr std::array<Handler, 8> kShift = {&Engine::ro1, &Engine::ro2, &Engine::ro3, &Engine::ro4,
                                                      &Engine::ro5, &Engine::ro6, &Engine::ro7, &Engine::ro8};
    if (stage >= 0 && stage <= 7) (this->*(shift == 0 ? kPlain : kShift)[stage])();
}

void Engine::prt() {
    const SyllableCode code = syllable_code(cho, jung, jong);
    if (code.codehi != 0) {
        const char bytes[2] = {static_cast<char>(code.codehi), static_cast<char>(code.codelo)};
        text_.setPending({bytes, 2});
        return;
    }
    if (rule == rule::kShiftedVowel) {
        // An open shifted syllable that KS X 1001 lacks (뜌 땨 뚀) is dropped, not committed.
        stage = rule = shift = full = starcount = 0;
        text_.setPending({});
        clearTriple();
        return;
    }
    // The syllable as it stood before the key is still pending: commit it, and the same key
    // starts the next syllable.
    munend_prt();
    kemro();
}

void Engine::munend() {
    shift = stage = rule = full = 0;
    if (text_.pending().empty()) return;
    commitStep();
    clearTriple();
}

void Engine::munend_prt() {
    switch (rule::nextFamilyAfterReject(rule)) {
    case rule::NextFamily::Plain: shift = 0; break;
    case rule::NextFamily::Shift: shift = 1; break;
    case rule::NextFamily::Unchanged: break;
    }
    stage = rule = full = 0;
    if (!text_.pending().empty()) commitStep();
}

void Engine::prt0() {
    stage = rule = shift = full = starcount = 0;
    text_.setPending({});
    clearTriple();
    caretToEnd();
}

}  // namespace kp
