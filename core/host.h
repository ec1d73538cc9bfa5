#pragma once
// What the engine needs from whatever shows the phone: the window, the page, the key-script
// tool or a test. The engine calls nothing else; the display gets at most one updateDisplay call
// per event.

#include <cstddef>
#include <string_view>

namespace kp {

enum class TextColour { Black, Grey };  // grey (128,128,128) while an English letter waits

// The leading part of the display text that is the same as at the previous update.
struct TextPrefix {
    std::size_t bytes = 0;  // in EUC-KR bytes
    std::size_t chars = 0;  // in characters (an ASCII byte or a two-byte KS X 1001 code each)
};

// What an event leaves for the display (Memo3) to do, handed over in one call at its end (most
// keys need all three; one call costs less than three, in WebAssembly above all).
struct DisplayUpdate {
    bool textChanged = false;
    std::string_view eucKr;  // when textChanged: the whole text now shown,
    TextPrefix unchanged;    // of which the first part is as shown before (redraw only the rest)
    bool focus = false;      // then the display takes the keyboard focus
    bool caretToEnd = false; // then the caret goes after the last character
};

class Host {
public:
    virtual ~Host() = default;

    // The display's text, focus and caret, in that order. Called at most once per event,
    // after the work, and only when there is something to do.
    virtual void updateDisplay(const DisplayUpdate& update) = 0;
    virtual void setTextColour(TextColour colour) = 0;
    virtual void setModeLabel(std::string_view eucKr) = 0;  // StaticText1
    virtual void setSymbolListVisible(bool visible) = 0;    // Memo2
    // Timer1: start (re)starts the one-second interval, stop cancels it. When it runs out the
    // host calls Engine::Timer1Timer.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
};

}  // namespace kp
