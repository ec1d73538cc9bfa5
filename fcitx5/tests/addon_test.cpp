// The Fcitx addon in a real Fcitx instance, driven through Fcitx's test front end as a program's
// input context: keypad key events in, commits and composition out. The rows are the input
// session's (tests/ime_trace_table.h); T waits for the addon's own timer on Fcitx's event loop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcitx-config/rawconfig.h>
#include <fcitx-utils/capabilityflags.h>
#include <fcitx-utils/event.h>
#include <fcitx-utils/key.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/testing.h>
#include <fcitx/action.h>
#include <fcitx/addonmanager.h>
#include <fcitx/event.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <fcitx/userinterfacemanager.h>
#include <testfrontend_public.h>

#include "core/key_script.h"
#include "tests/ime_trace_table.h"

namespace kp::test {
namespace {

constexpr int kTimerMs = 20;    // KEMRO_TIMER_MS: the addon's English timer, shortened
constexpr int kWaitMs = 400;    // T: well past it (both run on the one event loop, in order)
constexpr int kGiveUpMs = 60000;

// A press of a script token as a key event of the keypad.
fcitx::Key keyOf(char token) {
    switch (token) {
    case '*': return fcitx::Key(FcitxKey_KP_Multiply);
    case '#': return fcitx::Key(FcitxKey_KP_Divide);
    case 'M': return fcitx::Key(FcitxKey_KP_Add);
    case 'C': return fcitx::Key(FcitxKey_BackSpace);
    case 'X': return fcitx::Key(FcitxKey_Return);
    default: return fcitx::Key(static_cast<fcitx::KeySym>(FcitxKey_KP_0 + (token - '0')));
    }
}

// Fcitx with only the test front end, the test input methods and ours; one program's input
// context at a time, with our input method as its current one.
class Fcitx {
public:
    Fcitx() {
        fcitx::setupTestingEnvironment(KEMRO_FCITX_BUILD_DIR, {"."}, {"data"});
        fcitx::Log::setLogRule("default=3");  // warnings and errors
        setenv("KEMRO_TIMER_MS", std::to_string(kTimerMs).c_str(), 1);
        instance_ = std::make_unique<fcitx::Instance>(3, argv_);
        instance_->addonManager().registerDefaultLoader(nullptr);
        commits_ = instance_->watchEvent(fcitx::EventType::InputContextCommitString, fcitx::EventWatcherPhase::PreInputMethod,
                                         [this](fcitx::Event& event) {
                                             committed += static_cast<fcitx::CommitStringEvent&>(event).text();
                                         });
    }

    // Runs `body` in the event loop; it calls `done` when it is through (maybe after waits).
    void run(std::function<void(std::function<void()> done)> body) {
        auto start = after(0, [this, body] {
            setUp();
            body([this] { instance_->exit(); });
        });
        auto giveUp = instance_->eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC) + kGiveUpMs * 1000ull, 0,
                                                          [this](fcitx::EventSourceTime*, std::uint64_t) {
                                                              ADD_FAILURE() << "gave up after " << kGiveUpMs << " ms";
                                                              instance_->exit();
                                                              return true;
                                                          });
        instance_->exec();
    }

    // Continues after `ms` on the event loop. The event sources are kept to the end of the run:
    // none is freed in its own call.
    std::function<void()> later(int ms, std::function<void()> then) {
        return [this, ms, then] { waits_.push_back(after(ms, then)); };
    }

    // A new program's input context, focused, with or without a preedit of its own.
    fcitx::InputContext* newInputContext(fcitx::CapabilityFlags caps = fcitx::CapabilityFlag::Preedit) {
        if (ic_) frontend_->call<fcitx::ITestFrontend::destroyInputContext>(ic_->uuid());
        const fcitx::ICUUID uuid = frontend_->call<fcitx::ITestFrontend::createInputContext>("testapp");
        ic_ = instance_->inputContextManager().findByUUID(uuid);
        ic_->setCapabilityFlags(caps);
        ic_->focusIn();
        instance_->setCurrentInputMethod(ic_, "kemro", true);
        committed.clear();
        return ic_;
    }
    void destroyInputContext() {
        frontend_->call<fcitx::ITestFrontend::destroyInputContext>(ic_->uuid());
        ic_ = nullptr;
    }

    // A key pressed and let go; whether the input method took it.
    bool press(const fcitx::Key& key) {
        fcitx::KeyEvent down(ic_, key, false);
        const bool accepted = ic_->keyEvent(down);
        fcitx::KeyEvent up(ic_, key, true);
        ic_->keyEvent(up);
        return accepted;
    }
    bool pressOnly(const fcitx::Key& key, bool release = false) {
        fcitx::KeyEvent event(ic_, key, release);
        return ic_->keyEvent(event);
    }
    // A script token: a key, or F (focus out and in again).
    bool token(char t) {
        if (t == 'F') {
            ic_->focusOut();
            ic_->focusIn();
            return true;
        }
        return press(keyOf(t));
    }

    std::string composition() const {
        const auto& panel = ic_->inputPanel();
        return (ic_->capabilityFlags().test(fcitx::CapabilityFlag::Preedit) ? panel.clientPreedit() : panel.preedit()).toString();
    }
    std::string aux() const { return ic_->inputPanel().auxUp().toString(); }
    std::string statusLabel() { return instance_->userInterfaceManager().lookupAction("kemro-mode")->shortText(ic_); }

    void configure(const char* option, bool on) {
        fcitx::RawConfig config;
        config.setValueByPath(option, on ? "True" : "False");
        auto* engine = static_cast<fcitx::InputMethodEngine*>(instance_->addonManager().addon("kemro", true));
        ASSERT_TRUE(engine);
        engine->setConfig(config);
    }
    void switchTo(const char* inputMethod) { instance_->setCurrentInputMethod(ic_, inputMethod, true); }

    std::string committed;

private:
    std::unique_ptr<fcitx::EventSourceTime> after(int ms, std::function<void()> then) {
        return instance_->eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC) + ms * 1000ull, 0,
                                                   [then](fcitx::EventSourceTime*, std::uint64_t) {
                                                       then();
                                                       return true;
                                                   });
    }

    void setUp() {
        ASSERT_TRUE(instance_->addonManager().addon("kemro", true)) << "the addon did not load";
        auto group = instance_->inputMethodManager().currentGroup();
        group.inputMethodList().clear();
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("keyboard-us"));
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("kemro"));
        group.setDefaultInputMethod("");
        instance_->inputMethodManager().setGroup(group);
        frontend_ = instance_->addonManager().addon("testfrontend");
        ASSERT_TRUE(frontend_);
    }

    char arg0_[16] = "kemro-fcitx";
    char arg1_[16] = "--disable=all";
    char arg2_[48] = "--enable=testim,testfrontend,kemro";
    char* argv_[3] = {arg0_, arg1_, arg2_};
    std::unique_ptr<fcitx::Instance> instance_;
    std::unique_ptr<fcitx::HandlerTableEntry<fcitx::EventHandler>> commits_;
    std::vector<std::unique_ptr<fcitx::EventSourceTime>> waits_;
    fcitx::AddonInstance* frontend_ = nullptr;
    fcitx::InputContext* ic_ = nullptr;
};

// Plays a row on a new input context, press by press; T waits on the event loop.
struct RowPlayer {
    Fcitx& fcitx;
    std::string keys;
    std::size_t at = 0;
    std::string trace;
    std::function<void(const std::string&)> done;

    void record(bool accepted) {
        if (!trace.empty()) trace += " | ";
        trace += fcitx.committed + "[" + fcitx.composition() + "]" + (accepted ? "" : ">");
        fcitx.committed.clear();
    }
    void next() {
        while (at < keys.size()) {
            const char t = keys[at++];
            if (isScriptSpace(t)) continue;
            if (t == 'T') {
                fcitx.later(kWaitMs, [this] {
                    record(true);
                    next();
                })();
                return;
            }
            record(fcitx.token(t));
        }
        done(trace);
    }
};

// The rows with presses a keyboard has: R (the phone's reset button) and D (focus out with
// the composition dropped, an option here) are the session's alone.
bool playable(const TraceCase& c) { return std::string_view(c.keys).find_first_of("RD") == std::string_view::npos; }

TEST(FcitxAddon, PlaysTheTraceTable) {
    std::vector<TraceCase> rows;
    const auto add = [&rows](const auto& table) {
        for (const TraceCase& c : table)
            if (playable(c)) rows.push_back(c);
    };
    add(kModeTraces);
    add(kCancelTraces);
    add(kOtherKeyTraces);
    ASSERT_GT(rows.size(), 20u);

    Fcitx fcitx;
    std::vector<std::unique_ptr<RowPlayer>> players;
    std::function<void(std::size_t, std::function<void()>)> playFrom = [&](std::size_t i, std::function<void()> done) {
        if (i == rows.size()) return done();
        fcitx.newInputContext();
        auto player = std::make_unique<RowPlayer>(RowPlayer{fcitx, rows[i].keys, 0, {}, {}});
        player->done = [&, i, done](const std::string& trace) {
            EXPECT_EQ(trace, rows[i].trace) << rows[i].name << ": " << rows[i].keys;
            playFrom(i + 1, done);
        };
        players.push_back(std::move(player));
        players.back()->next();
    };
    fcitx.run([&](std::function<void()> done) { playFrom(0, done); });
}

TEST(FcitxAddon, TypesAPhraseOnTheKeypad) {
    Fcitx fcitx;
    fcitx.run([&](std::function<void()> done) {
        fcitx.newInputContext();
        for (char t : std::string_view("8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 * * # 4 9 0 5 4 5 * * # 4 5 * 3 7 M M 0 M M 2 0 2 6")) {
            if (isScriptSpace(t)) continue;
            EXPECT_TRUE(fcitx.token(t)) << t;
        }
        EXPECT_EQ(fcitx.committed + fcitx.composition(), "안녕하세요 켐로 코드 2026");
        done();
    });
}

// Keys with modifiers, the keypad's other face (Num Lock off), a modifier alone, keys held
// down: what each does to the composition and whether it goes on to the program.
TEST(FcitxAddon, KeysThatAreNoPhoneKey) {
    Fcitx fcitx;
    fcitx.run([&](std::function<void()> done) {
        fcitx.newInputContext();
        fcitx.token('8');
        fcitx.token('3');
        EXPECT_FALSE(fcitx.pressOnly(fcitx::Key(FcitxKey_Control_L)));  // alone: nothing yet
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_Num_Lock)));
        EXPECT_EQ(fcitx.composition(), "아");
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_KP_1, fcitx::KeyState::Ctrl)));  // a shortcut
        EXPECT_EQ(fcitx.committed, "아");
        EXPECT_EQ(fcitx.composition(), "");

        fcitx.committed.clear();
        fcitx.token('8');
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_KP_End)));  // Num Lock off: the keypad's 1
        EXPECT_EQ(fcitx.committed, "ㅇ");
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_1)));  // the digit row, unless asked for
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_KP_1, fcitx::KeyState::Alt)));

        // Held down: the key repeats its press without a release; the phone key does not.
        fcitx.committed.clear();
        fcitx.newInputContext();
        for (char t : std::string_view("MMM")) fcitx.token(t);
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2)));
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2)));
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2, fcitx::KeyState::Repeat)));
        EXPECT_EQ(fcitx.composition(), "a");
        fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2), true);
        fcitx.token('2');
        EXPECT_EQ(fcitx.composition(), "b");
        // Num Lock switched off while the key was down: its release names the other face.
        constexpr int kKeypad2 = 88;
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2, {}, kKeypad2)));
        fcitx.pressOnly(fcitx::Key(FcitxKey_KP_Down, {}, kKeypad2), true);
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_KP_2, {}, kKeypad2)));
        EXPECT_EQ(fcitx.composition(), "a");  // c, then a: two presses
        // Backspace held takes back one part at each repeat, then goes on to the program.
        fcitx.newInputContext();
        for (char t : std::string_view("832")) fcitx.token(t);
        EXPECT_EQ(fcitx.composition(), "안");
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_BackSpace)));
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_BackSpace)));
        EXPECT_EQ(fcitx.composition(), "ㅇ");
        EXPECT_TRUE(fcitx.pressOnly(fcitx::Key(FcitxKey_BackSpace)));
        EXPECT_FALSE(fcitx.pressOnly(fcitx::Key(FcitxKey_BackSpace)));
        EXPECT_EQ(fcitx.committed, "");
        done();
    });
}

TEST(FcitxAddon, Options) {
    Fcitx fcitx;
    fcitx.run([&](std::function<void()> done) {
        fcitx.configure("MainKeyboard", true);
        fcitx.newInputContext();
        EXPECT_TRUE(fcitx.press(fcitx::Key(FcitxKey_8)));
        EXPECT_TRUE(fcitx.press(fcitx::Key(FcitxKey_3)));
        EXPECT_TRUE(fcitx.press(fcitx::Key(FcitxKey_asterisk, fcitx::KeyState::Shift)));  // Shift+8
        EXPECT_TRUE(fcitx.press(fcitx::Key(FcitxKey_numbersign, fcitx::KeyState::Shift)));
        EXPECT_TRUE(fcitx.press(fcitx::Key(FcitxKey_4)));
        EXPECT_EQ(fcitx.committed + "[" + fcitx.composition() + "]", "아[ㅋ]");
        EXPECT_FALSE(fcitx.press(fcitx::Key(FcitxKey_1, fcitx::KeyState::Ctrl)));
        fcitx.configure("MainKeyboard", false);

        // Dropped on focus out: the preedit is marked so that Fcitx does not commit it either.
        fcitx.configure("DiscardOnFocusOut", true);
        fcitx.newInputContext();
        fcitx.token('8');
        fcitx.token('3');
        fcitx.token('F');
        fcitx.token('2');
        EXPECT_EQ(fcitx.committed + "[" + fcitx.composition() + "]", "[ㄴ]");
        fcitx.configure("DiscardOnFocusOut", false);
        done();
    });
}

// Where the program shows no preedit of its own, the composition is in Fcitx's panel, and focus
// out commits it once; switching to another input method commits it; the mode is in the status
// area and, while composing or after the menu key, in the aux text.
TEST(FcitxAddon, FocusSwitchingAndTheMode) {
    Fcitx fcitx;
    fcitx.run([&](std::function<void()> done) {
        fcitx.newInputContext(fcitx::CapabilityFlags{});
        fcitx.token('8');
        fcitx.token('3');
        EXPECT_EQ(fcitx.composition(), "아");
        fcitx.token('F');
        EXPECT_EQ(fcitx.committed, "아");

        fcitx.newInputContext();
        fcitx.token('8');
        fcitx.switchTo("keyboard-us");
        EXPECT_EQ(fcitx.committed, "ㅇ");

        fcitx.newInputContext();
        EXPECT_EQ(fcitx.statusLabel(), "한글");
        fcitx.token('M');
        EXPECT_EQ(fcitx.statusLabel(), "기호");
        EXPECT_EQ(fcitx.aux(), "기호");
        fcitx.token('M');
        fcitx.token('2');
        EXPECT_EQ(fcitx.aux(), "영대");
        fcitx.token('*');
        EXPECT_EQ(fcitx.aux(), "");
        done();
    });
}

// The program vanishes while a letter waits for the timer: its context goes, the timer with it.
TEST(FcitxAddon, ContextGoneWhileTheTimerRuns) {
    Fcitx fcitx;
    fcitx.run([&](std::function<void()> done) {
        fcitx.newInputContext();
        for (char t : std::string_view("MMM2")) fcitx.token(t);
        fcitx.destroyInputContext();
        fcitx.later(kWaitMs, [&, done] {
            EXPECT_EQ(fcitx.committed, "");
            done();
        })();
    });
}

}  // namespace
}  // namespace kp::test
