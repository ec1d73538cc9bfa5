// The input method without a framework: what each key commits to the program, what stays in
// composition, which keys go on to the program, and what the English timer is asked to do.

#include <random>

#include "ime/input_session.h"
#include "tests/ime_trace_table.h"
#include "tests/phone.h"

namespace kp::test {
namespace {

// A program's text field with the input session in front of it; the scripts are those of
// tests/ime_trace_table.h.
struct Typist {
    InputSession session;
    std::string program;  // the program's text: commits, and Backspace where a key went on

    SessionResult press(char token) {
        SessionResult result;
        if (token == 'X') result = session.otherKey();
        else if (token == 'F' || token == 'D') result = session.endComposition(token == 'F');
        else result = session.press(*pressOf(token));
        program += result.commit;
        if (!result.consumed && token == 'C' && !program.empty()) {
            std::size_t at = program.size() - 1;  // the program's Backspace: one character
            while (at > 0 && (static_cast<unsigned char>(program[at]) & 0xC0) == 0x80) --at;
            program.resize(at);
        }
        return result;
    }

    // Each press as `commit[composition]`, with `>` where the key went on to the program.
    std::string trace(std::string_view script) {
        std::string out;
        for (char token : script) {
            if (isScriptSpace(token)) continue;
            const SessionResult r = press(token);
            if (!out.empty()) out += " | ";
            out += r.commit + "[" + session.preedit() + "]" + (r.consumed ? "" : ">");
        }
        return out;
    }
};

std::string traceName(const ::testing::TestParamInfo<TraceCase>& info) { return info.param.name; }

class SessionTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(SessionTrace, CommitsAndCompositionAfterEachKey) {
    Typist typist;
    EXPECT_EQ(typist.trace(GetParam().keys), GetParam().trace);
    EXPECT_LE(typist.session.engineText().size(), 2u);  // nothing but the composition is kept
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionTrace, ::testing::ValuesIn(kModeTraces), traceName);
INSTANTIATE_TEST_SUITE_P(Cancel, SessionTrace, ::testing::ValuesIn(kCancelTraces), traceName);
INSTANTIATE_TEST_SUITE_P(OtherKeysAndFocus, SessionTrace, ::testing::ValuesIn(kOtherKeyTraces), traceName);

TEST(Session, TypesAPhraseAsThePhoneShowsIt) {
    Typist typist;
    typist.trace("8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 * * # 4 9 0 5 4 5 * * # 4 5 * 3 7 M M 0 M M 2 0 2 6");
    EXPECT_EQ(typist.program, "안녕하세요 켐로 코드 2026");
    EXPECT_EQ(typist.session.preedit(), "");
    EXPECT_EQ(typist.session.modeLabel(), "숫자");
}

// The timer runs while an English letter waits, restarted by each tap, and nothing asks for it
// once the letter is committed or dropped.
TEST(Session, AsksForTheTimerWhileALetterWaits) {
    struct Step {
        char token;
        TimerRequest request;
        bool running;
    };
    const Step steps[] = {
        {'M', TimerRequest::None, false}, {'M', TimerRequest::None, false}, {'M', TimerRequest::None, false},
        {'2', TimerRequest::Start, true},  // a letter waits
        {'2', TimerRequest::Start, true},  // the next tap starts the second again
        {'T', TimerRequest::Stop, false},  // run out: the letter is committed
        {'T', TimerRequest::None, false},  // no expiry when nothing runs
        {'3', TimerRequest::Start, true},
        {'F', TimerRequest::Stop, false},  // focus out commits and stops it
        {'4', TimerRequest::Start, true},
        {'M', TimerRequest::Stop, false},  // to number mode: committed
        {'M', TimerRequest::None, false},
    };
    Typist typist;
    for (const Step& step : steps) {
        const SessionResult r = typist.press(step.token);
        EXPECT_EQ(r.timer, step.request) << "at " << step.token << " after " << typist.program;
        EXPECT_EQ(typist.session.timerRunning(), step.running) << "at " << step.token;
    }
    EXPECT_EQ(typist.program, "bdg");
}

// Without the cancel key, the program's text and the composition are the phone's display after
// every press, in every mode; and the engine keeps no more than the composition.
TEST(Session, ProgramAndCompositionAreThePhonesDisplay) {
    constexpr std::string_view kPresses = "1234567890*#MMTT";
    std::mt19937 rng(2027);
    std::uniform_int_distribution<std::size_t> pick(0, kPresses.size() - 1);
    for (int run = 0; run < 300; ++run) {
        Typist typist;
        Phone phone;
        std::string script;
        for (int i = 0; i < 200; ++i) {
            const char token = kPresses[pick(rng)];
            script += token;
            typist.press(token);
            phone.type(std::string(1, token));
            ASSERT_EQ(typist.program + typist.session.preedit(), phone.display()) << script;
            ASSERT_EQ(typist.session.preedit(), phone.pending()) << script;
            ASSERT_EQ(typist.session.timerRunning(), phone.host.timerRunning) << script;
            ASSERT_LE(typist.session.engineText().size(), 2u) << script;
        }
    }
}

// Any mix of presses, cancels, other keys and focus changes: the composition is always one
// character at most and well formed, the engine's text never more than it.
TEST(Session, AnyPressesKeepTheEngineSmall) {
    constexpr std::string_view kPresses = "1234567890*#MCTRXFD";
    std::mt19937 rng(55);
    std::uniform_int_distribution<std::size_t> pick(0, kPresses.size() - 1);
    Typist typist;
    for (int i = 0; i < 200000; ++i) {
        typist.press(kPresses[pick(rng)]);
        ASSERT_LE(typist.session.engineText().size(), 2u);
        ASSERT_EQ(eucKrToUtf8(typist.session.engineText()), typist.session.preedit());
        if (typist.program.size() > 4096) typist.program.clear();
    }
}

}  // namespace
}  // namespace kp::test
