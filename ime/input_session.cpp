#include "ime/input_session.h"

#include "codes/euckr.h"

namespace kp {

InputSession::InputSession() { engine_.init(); }

SessionResult InputSession::press(const Press& press) {
    switch (press.action) {
    case Action::Key: engine_.keyDown(press.key); break;
    case Action::Menu: engine_.menuKey(); break;
    case Action::Cancel:
        // The program's own text is the program's to delete.
        if (!composing()) return settle(false);
        engine_.cancelKey();
        break;
    case Action::Timer:
        if (host_.timerRunning) engine_.Timer1Timer();
        break;
    case Action::Reset: engine_.resetButton(); break;
    }
    return settle(true);
}

SessionResult InputSession::otherKey() {
    SessionResult result = endComposition(true);
    result.consumed = false;
    return result;
}

SessionResult InputSession::endComposition(bool keep) {
    std::string kept = keep ? preedit_ : std::string();
    if (host_.timerRunning) host_.stopTimer();
    // The next key starts a new character in the same mode: nothing in progress, no letter
    // waiting, no "#" armed.
    State fresh;
    fresh.mode = mode();
    engine_.restore(fresh, {});
    SessionResult result = settle(true);
    result.commit = std::move(kept);
    return result;
}

std::string InputSession::modeLabel() const { return eucKrToUtf8(kp::modeLabel(mode())); }

SessionResult InputSession::settle(bool consumed) {
    SessionResult result;
    result.consumed = consumed;
    result.timer = host_.request;
    host_.request = TimerRequest::None;
    const DisplayText& text = engine_.text();
    if (!text.committed().empty()) {
        // Handed over: the engine starts again from its state with only the pending character
        // (and no history of commits: the cancel key never reaches into the program's text).
        result.commit = eucKrToUtf8(text.committed());
        engine_.restore(engine_.state(), text.pending());
    }
    preedit_ = eucKrToUtf8(text.pending());
    return result;
}

}  // namespace kp
