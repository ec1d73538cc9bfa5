// The stage dispatcher and the procedures with which every stage handler ends: render,
// commit, commit after a rejection, discard.

#include <array>

#include "codes/johab.h"
#include "core/engine.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp {

namespace jamo {
std::string_view compatibilityJamo(Index cho) {
    // KS X 1001 row 4: ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ for cho 2..20.
    static constexpr std::array<unsigned char, 19> kSecondByte = {
        0xA1, 0xA2, 0xA4, 0xA7, 0xA8, 0xA9, 0xB1, 0xB2, 0xB3, 0xB5,
        0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE};
    static const auto kTexts = [] {
        std::array<std::array<char, 2>, 19> texts{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = {static_cast<char>(0xA4), static_cast<char>(kSecondByte[i])};
        return texts;
    }();
    if (cho < kChoG || cho > kChoH) return {};
    return {kTexts[cho - kChoG].data(), 2};
}
}  // namespace jamo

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
