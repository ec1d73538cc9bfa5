// The stage dispatcher and the procedures with which every stage handler ends: render,
// commit, commit after a rejection, discard.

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
    // A switch, not a table of member pointers: in WebAssembly a call through a pointer is an
    // indirect call, checked at run time, where the switch's calls are direct.
    if (stage < 0 || stage > 7) return;
    switch (shift == 0 ? stage : stage + 8) {
    case 0: kem1(); break;
    case 1: kem2(); break;
    case 2: kem3(); break;
    case 3: kem4(); break;
    case 4: kem5(); break;
    case 5: kem6(); break;
    case 6: kem7(); break;
    case 7: kem8(); break;
    case 8: ro1(); break;
    case 9: ro2(); break;
    case 10: ro3(); break;
    case 11: ro4(); break;
    case 12: ro5(); break;
    case 13: ro6(); break;
    case 14: ro7(); break;
    case 15: ro8(); break;
    }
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
