// The English modes: multi-tap letters as printed on the keys, committed by a different key
// or by one second without a letter key.

#include "engine/engine.h"

namespace kp {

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
        if (const char c = englishLetter(key, tap, capital)) {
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
    if (!isEnglish(mode)) return;  // nothing waits outside them
    host_.setTextColour(TextColour::Black);
    tapdone = 1;
    tap = 3;
    kemro();
    finishEvent();
}

}  // namespace kp
