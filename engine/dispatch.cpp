// Key dispatch: what each key press, the menu key, the reset button and the end of an event
// do to the input state, before the work of the current mode.

#include <limits>
#include <string>

#include "engine/engine.h"

namespace kp {
namespace {

// "*" and "#" counters stop at the top of their range instead of wrapping to negative.
void saturatingIncrement(std::int16_t& counter) {
    if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

}  // namespace

Engine::Engine(Host& host) : host_(host) {}

void Engine::finishEvent() {
    const bool textChanged = text_.changed();
    if (!textChanged && !wantFocus_ && !wantCaret_) return;
    DisplayUpdate update;
    if (textChanged) {
        update.textChanged = true;
        update.eucKr = text_.text();
        update.unchanged = text_.takeChange();
    }
    update.focus = wantFocus_;
    update.caretToEnd = wantCaret_;
    wantFocus_ = wantCaret_ = false;
    host_.updateDisplay(update);
}

void Engine::commitStep() {
    text_.commit();
    caretToEnd();
}

void Engine::setMode(Mode m) {
    mode = m;
    host_.setModeLabel(modeLabel(m));
    host_.setSymbolListVisible(m == Mode::Symbol);
}

// Leaving the English modes commits the letter that waits for the timer, so that nothing is
// stranded in `pending` and no expiry happens outside them.
void Engine::leaveEnglish() {
    host_.stopTimer();
    tapdone = 0;
    tap = 0;
    host_.setTextColour(TextColour::Black);
    if (!text_.pending().empty()) commitStep();
}

void Engine::init() {
    stage = rule = shift = full = 0;
    mode = Mode::Hangul;
    clearTriple();
    starcount = tap = 0;
    text_.clear();
    host_.setModeLabel(modeLabel(Mode::Hangul));
    finishEvent();
}

void Engine::restore(const State& state, std::string_view pending) {
    static_cast<State&>(*this) = state;
    // Copied first: `pending` may lie in this engine's own text, which clear() overwrites.
    const std::string bytes(pending);
    text_.clear();
    text_.setPending(bytes);
    finishEvent();
}

void Engine::resetButton() {
    host_.stopTimer();
    host_.setTextColour(TextColour::Black);
    init();
    upkeep();
    host_.setSymbolListVisible(false);
    finishEvent();
}

void Engine::keyDown(KeyCode k) {
    if (k < 1 || k > kHashKey) return;
    key = k;
    if (k <= 9) {
        if (isEnglish(mode)) {
            host_.setTextColour(TextColour::Grey);
            eng_play();
        }
        kemro();
        upkeep();
    } else if (k == kZeroKey) {
        if (isEnglish(mode)) {
            host_.stopTimer();
            tap = 0;
            text_.commit();  // the caret follows with the upkeep
            host_.setTextColour(TextColour::Black);
        }
        kemro();
        upkeep();
    } else if (k == kStarKey) {
        saturatingIncrement(starcount);
        if (mode != Mode::Hangul) {
            if (isEnglish(mode)) leaveEnglish();
            setMode(Mode::Hangul);
        } else if (stage == 0 && shift == 0 && starcount >= 2) {
            text_.setPending(" ");  // "*" with nothing in progress types a space
            commitStep();
        } else {
            full = 0;
            munend();
        }
    } else {  // "#"
        saturatingIncrement(tap);
        caretToEnd();
        if (mode == Mode::Hangul) {
            if (full == 1) {
                munend();  // the full syllable is committed and "#" shifts the next one
                shift = 1;
            } else if (stage == 0) {
                shift = 1;  // the next initial is shifted; nothing is shown yet
            } else {
                upkeep();
                kemro();
            }
        } else if (mode == Mode::Number) {
            upkeep();
            kemro();
        }
        // English modes: the count alone moves the multi-tap position on. Symbol mode: nothing.
    }
    finishEvent();
}

void Engine::menuKey() {
    switch (mode) {
    case Mode::Hangul:
        if (!tripleEmpty()) munend();
        setMode(Mode::Symbol);
        tap = 0;
        break;
    case Mode::Symbol:
        setMode(Mode::CapitalEnglish);
        tap = 0;
        break;
    case Mode::CapitalEnglish:
        // A waiting capital letter stays pending; the timer commits it in small English mode.
        setMode(Mode::SmallEnglish);
        tap = 0;
        break;
    case Mode::SmallEnglish:
        leaveEnglish();
        setMode(Mode::Number);
        break;
    case Mode::Number:
        text_.setPending({});
        setMode(Mode::Hangul);
        break;
    }
    upkeep();
    finishEvent();
}

}  // namespace kp
