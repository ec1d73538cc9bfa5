#pragma once
// A phone without a window: keeps what the display, the mode label, the symbol list and the
// timer would show, for the key-script tool, the tests and the fuzzer.

#include <algorithm>
#include <string>
#include <string_view>

#include "core/display_text.h"
#include "core/host.h"
#include "core/key_script.h"
#include "engine/engine.h"

namespace kp {

class HeadlessHost : public Host {
public:
    void updateDisplay(const DisplayUpdate& update) override {
        if (update.textChanged) showText(update.eucKr, update.unchanged);
        focused = focused || update.focus;
    }
    void setTextColour(TextColour c) override { colour = c; }
    void setModeLabel(std::string_view eucKr) override { modeLabel = eucKr; }
    void setSymbolListVisible(bool visible) override { symbolsVisible = visible; }
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }

    std::string_view text() const { return shown_.view(); }  // EUC-KR, as shown
    std::string modeLabel;
    TextColour colour = TextColour::Black;
    bool symbolsVisible = false;
    bool timerRunning = false;
    bool focused = false;

private:
    void showText(std::string_view eucKr, TextPrefix unchanged) {
        // Apply only the changed tail, as a real display would; the tests check that the
        // result equals the engine's text, which proves the prefix that the engine reports.
        const std::size_t at = std::min({unchanged.bytes, shown_.size(), eucKr.size()});
        shown_.overwriteFrom(at, {eucKr.data() + at, eucKr.size() - at});
    }

    TailBuffer shown_;
};

// A host that shows nothing and keeps only the timer: for searches that try keys on the engine
// and for measuring the engine alone.
class NullHost : public Host {
public:
    void updateDisplay(const DisplayUpdate&) override {}
    void setTextColour(TextColour) override {}
    void setModeLabel(std::string_view) override {}
    void setSymbolListVisible(bool) override {}
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }

    bool timerRunning = false;
};

// One press of a key script on an engine whose host keeps a `timerRunning` flag, as the
// HeadlessHost does. T lets one second pass: the timer runs out if it is running.
template <class TimedHost>
void play(Engine& engine, TimedHost& host, const Press& press) {
    switch (press.action) {
    case Action::Key: engine.keyDown(press.key); break;
    case Action::Menu: engine.menuKey(); break;
    case Action::Cancel: engine.cancelKey(); break;
    case Action::Reset: engine.resetButton(); break;
    case Action::Timer:
        if (host.timerRunning) engine.Timer1Timer();
        break;
    }
}

}  // namespace kp
