// The input method without a framework: what each key commits to the program, what stays in
// composition, which keys go on to the program, and what the English timer is asked to do.

#include <random>

#include "ime/input_session.h"
#include "tests/phone.h"

namespace kp::test {
namespace {

// A program's text field with the input session in front of it. Besides the key-script
// language, a script here has X (a key of no phone key: Enter, a letter), F (focus out, the
// composition kept) and D (focus out, the composition dropped).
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

struct TraceCase {
    const char* name;
    const char* keys;
    const char* trace;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.keys << " -> " << c.trace; }

class SessionTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(SessionTrace, CommitsAndCompositionAfterEachKey) {
    Typist typist;
    EXPECT_EQ(typist.trace(GetParam().keys), GetParam().trace);
    EXPECT_LE(typist.session.engineText().size(), 2u);  // nothing but the composition is kept
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionTrace, ::testing::Values(
    TraceCase{"syllable_grows", "8 3 2", "[ㅇ] | [아] | [안]"},
    TraceCase{"star_commits", "8 3 2 *", "[ㅇ] | [아] | [안] | 안[]"},
    TraceCase{"shifted_word", "# 4 5 * 3 7", "[] | [ㅋ] | [코] | 코[] | [ㄷ] | [드]"},
    TraceCase{"key_commits_and_starts_the_next", "8 3 2 2 2 8", "[ㅇ] | [아] | [안] | 안[ㄴ] | [녀] | [녕]"},
    TraceCase{"star_star_space", "8 3 * *", "[ㅇ] | [아] | 아[] |  []"},
    TraceCase{"menu_commits_the_syllable", "8 3 M", "[ㅇ] | [아] | 아[]"},
    TraceCase{"symbol_mode_types_nothing", "M 1 # *", "[] | [] | [] | []"},
    TraceCase{"capital_letters", "M M 5 5 T", "[] | [] | [J] | [K] | K[]"},
    TraceCase{"small_letters_next_key_commits", "M M M 2 3", "[] | [] | [] | [a] | a[d]"},
    // "0" commits the letter; its space waits for the next key, as on the phone.
    TraceCase{"english_zero_commits_and_spaces", "M M M 2 0 0", "[] | [] | [] | [a] | a[ ] |  [ ]"},
    TraceCase{"english_star_commits_the_letter", "M M M 2 *", "[] | [] | [] | [a] | a[]"},
    TraceCase{"numbers_commit_at_once", "M M M M 1 2 # 0", "[] | [] | [] | [] | 1[] | 2[] | -[] | 0[]"},
    TraceCase{"number_mode_back_to_hangul", "M M M M 1 M 8", "[] | [] | [] | [] | 1[] | [] | [ㅇ]"},
    TraceCase{"reset_drops_the_composition", "M M M 2 R 8", "[] | [] | [] | [a] | [] | [ㅇ]"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cancel, SessionTrace, ::testing::Values(
    TraceCase{"jamo_by_jamo", "8 3 2 C C C", "[ㅇ] | [아] | [안] | [아] | [ㅇ] | []"},
    TraceCase{"double_final_as_a_whole", "8 0 4 1 C", "[ㅇ] | [이] | [일] | [읽] | [이]"},
    TraceCase{"then_typed_on", "8 3 2 C 4", "[ㅇ] | [아] | [안] | [아] | [알]"},
    TraceCase{"empty_composition_goes_on", "8 3 * C", "[ㅇ] | [아] | 아[] | []>"},
    TraceCase{"on_nothing_at_all", "C", "[]>"},
    TraceCase{"number_mode_goes_on", "M M M M 1 C", "[] | [] | [] | [] | 1[] | []>"},
    // The phone would also take back the committed "a": that is the program's now.
    TraceCase{"waiting_letter_only", "M M M 2 T 2 2 C", "[] | [] | [] | [a] | a[] | [a] | [b] | []"},
    TraceCase{"after_the_letter_same_key_starts_at_a", "M M M 2 2 C 2", "[] | [] | [] | [a] | [b] | [] | [a]"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(OtherKeysAndFocus, SessionTrace, ::testing::Values(
    TraceCase{"other_key_commits_and_goes_on", "8 3 X", "[ㅇ] | [아] | 아[]>"},
    TraceCase{"other_key_on_nothing_goes_on", "X", "[]>"},
    TraceCase{"other_key_commits_the_letter", "M M M 2 2 X 2", "[] | [] | [] | [a] | [b] | b[]> | [a]"},
    TraceCase{"focus_out_commits", "8 3 F 2", "[ㅇ] | [아] | 아[] | [ㄴ]"},
    TraceCase{"focus_out_drops", "8 3 D 2", "[ㅇ] | [아] | [] | [ㄴ]"},
    TraceCase{"focus_out_keeps_the_mode", "M M M 2 F 2", "[] | [] | [] | [a] | a[] | [a]"},
    TraceCase{"focus_out_forgets_a_hash", "# F 4", "[] | [] | [ㄹ]"},
    TraceCase{"focus_out_on_nothing", "F D", "[] | []"}),
    [](const auto& info) { return std::string(info.param.name); });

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
