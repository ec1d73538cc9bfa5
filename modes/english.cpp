// The English modes: multi-tap letters as printed on the keys, committed by a different key
// or by one second without a letter key.

#include <array>

#include "core/engine.h"

namespace kp {
namespace {

// Small letters by key and multi-tap position; capital mode uppercases them.
constexpr std::array<std::array<char, 3>, 11> kLetters = {{
    {0, 0, 0},        //
    {'.', 'q', 'z'},  // 1
    {'a', 'b', 'c'},  // 2
    {'d', 'e', 'f'},  // 3
    {'g', 'h', 'i'},  // 4
    {'j', 'k', 'l'},  // 5
    {'m', 'n', 'o'},  // 6
    {'p', 'r', 's'},  // 7
    {'t', 'u', 'v'},  // 8
    {'w', 'x', 'y'},  // 9
    {' ', ' ', ' '},  // 0
}};

char letter(KeyCode key, int tap, bool capital) {
    if (key < 1 || key > kZeroKey) return 0;
    const char c = kLetters[key][tap];
    return (capital && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void Engine::eng_play() {
    host_.stopTimer();
    if (key != lastkey) {
        // A different key: what was pending is final, even when nothing was.
        tap = 0;
        commitStep();
        host_.setTextColour(TextColour::Grey);
    }
    host_.startTimer();
}

void Engine::s_engmode() { engmode(false); }
void Engine::b_engmode() { engmode(true); }

void Engine::engmode(bool capital) {
    if (tap >= 0 && tap <= 2) {  // at 3 or more the character stays as it is
        if (const char c = letter(key, tap, capital)) {
            text_.setPending(std::string_view(&c, 1));
            tap = static_cast<std::int16_t>((tap + 1) % 3);
        }
    }
    lastkey = key;
    if (tapdone == 1) {  // the timer ran out: the character is final
        tapdone = 0;
        tap = 0;
        commitStep();
    }
}

void Engine::Timer1Timer() {
    host_.stopTimer();
    if (mode != Mode::SmallEnglish && mode != Mode::CapitalEnglish) return;  // nothing waits outside them
    host_.setTextColour(TextColour::Black);
    tapdone = 1;
    tap = 3;
    kemro();
    finishEvent();
}

}  // namespace kp
