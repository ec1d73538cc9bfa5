#pragma once
// What the engine needs from whatever shows the phone: the window, the key-script tool
// or a test. The engine calls nothing else.

#include <cstddef>
#include <string_view>

namespace kp {

enum class TextColour { Black, Grey };  // grey (128,128,128) while an English letter waits

// The leading part of the display text that is the same as at the previous showText call.
struct TextPrefix {
    std::size_t bytes = 0;  // in EUC-KR bytes
    std::size_t chars = 0;  // in characters (an ASCII byte or a two-byte KS X 1001 code each)
};

class Host {
public:
    virtual ~Host() = default;

    // The display (Memo3) now shows `eucKr`; its first `unchanged` part is as shown before,
    // so a host may redraw only the rest. Called at most once per event, after the work.
    virtual void showText(std::string_view eucKr, TextPrefix unchanged) = 0;
    virtual void focusDisplay() = 0;  // the display takes the keyboard focus
    virtual void caretToEnd() = 0;    // caret after the last character of the display
    virtual void setTextColour(TextColour colour) = 0;
    virtual void setModeLabel(std::string_view eucKr) = 0;  // StaticText1
    virtual void setSymbolListVisible(bool visible) = 0;    // Memo2
    // Timer1: start (re)starts the one-second interval, stop cancels it. When it runs out the
    // host calls Engine::Timer1Timer.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
};

}  // namespace kp
