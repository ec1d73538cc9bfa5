#pragma once
// The phone's method as a desktop input method, without any framework: an engine whose
// committed text goes to the program at once, and whose pending character is the program's text
// in composition. A framework's addon (Fcitx 5 today, IBus tomorrow) turns its key events into
// presses, shows the composition and commits what each press hands back.
//
// What differs from the phone: text once committed belongs to the program. The engine's display
// is emptied after every press (its committed text handed over), so memory stays flat over a day
// of typing, and the cancel key, which on the phone steps back through its history of commits,
// takes back the composition jamo by jamo and, with nothing in composition, is left for the
// program (its text is the program's to delete).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/host.h"
#include "core/key_script.h"
#include "core/keys.h"
#include "engine/engine.h"

namespace kp {

// What a press asks of the one-second English timer, the last of what the engine asked.
enum class TimerRequest : std::uint8_t {
    None,   // as it was
    Start,  // (re)start the one-second interval
    Stop,   // cancel it
};

struct SessionResult {
    bool consumed = false;  // false: the key goes on to the program, after `commit`
    std::string commit;     // UTF-8 text to commit to the program
    TimerRequest timer = TimerRequest::None;
};

class InputSession {
public:
    InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    // One press of the key-script language: a key, the menu key, the cancel key, T (the timer
    // has run out, or nothing when it is not running) or R (the reset button: the composition
    // dropped, Hangul mode).
    SessionResult press(const Press& press);
    // A key of no phone key (or a phone key with modifiers): the composition is committed and
    // the key goes on to the program.
    SessionResult otherKey();
    // Focus out, the framework's reset, a switch to another input method: the composition is
    // committed (`keep`) or dropped, and the next key starts a new character in the same mode
    // (a "#" pressed for it is forgotten too).
    SessionResult endComposition(bool keep);

    // The text in composition, UTF-8: the syllable being built, the English letter waiting for
    // the timer; empty when nothing is.
    const std::string& preedit() const { return preedit_; }
    bool composing() const { return !preedit_.empty(); }
    Mode mode() const { return engine_.state().mode; }
    std::string modeLabel() const;  // UTF-8: 한글 기호 영대 영소 숫자
    bool timerRunning() const { return host_.timerRunning; }
    // The engine's whole display text (EUC-KR): never more than the composition at rest.
    std::string_view engineText() const { return engine_.displayText(); }

private:
    // Hears what the engine asks of the timer; the display is read from the engine.
    struct TimerHost : Host {
        void updateDisplay(const DisplayUpdate&) override {}
        void setTextColour(TextColour) override {}
        void setModeLabel(std::string_view) override {}
        void setSymbolListVisible(bool) override {}
        void startTimer() override { timerRunning = true; request = TimerRequest::Start; }
        void stopTimer() override { timerRunning = false; request = TimerRequest::Stop; }
        bool timerRunning = false;
        TimerRequest request = TimerRequest::None;
    };

    // After an event: hands the committed text over, empties the engine's display down to the
    // pending character and brings the composition up to date.
    SessionResult settle(bool consumed);

    TimerHost host_;
    Engine engine_{host_};
    std::string preedit_;
};

}  // namespace kp
