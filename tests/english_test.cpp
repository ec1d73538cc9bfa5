// The English multi-tap modes and their one-second commit timer (T in a script).

#include "tests/phone.h"

namespace kp::test {
namespace {

constexpr const char* kSmall = "M M M ";    // from Hangul mode to small English
constexpr const char* kCapital = "M M ";    // to capital English

struct EnglishCase {
    const char* name;
    const char* keys;  // after the mode has been chosen
    bool capital;
    const char* display;
    TextColour colour;
};

void PrintTo(const EnglishCase& c, std::ostream* os) { *os << c.keys << " -> " << c.display; }

class EnglishScript : public ::testing::TestWithParam<EnglishCase> {};

TEST_P(EnglishScript, ShowsItsTextInItsColour) {
    Phone phone;
    const EnglishCase& c = GetParam();
    EXPECT_EQ(phone.type(std::string(c.capital ? kCapital : kSmall) + c.keys), c.display);
    EXPECT_EQ(phone.host.colour, c.colour);
}

constexpr auto kGrey = TextColour::Grey;
constexpr auto kBlack = TextColour::Black;

INSTANTIATE_TEST_SUITE_P(MultiTap, EnglishScript, ::testing::Values(
    EnglishCase{"first_letter_waits_in_grey", "2", false, "a", kGrey},
    EnglishCase{"pause_commits_in_black", "2 T", false, "a", kBlack},
    EnglishCase{"second_tap", "2 2", false, "b", kGrey},
    EnglishCase{"cycle_of_three", "2 2 2 2", false, "a", kGrey},
    EnglishCase{"different_key_commits", "2 3", false, "ad", kGrey},
    EnglishCase{"same_key_after_pause", "2 T 2", false, "aa", kGrey},
    EnglishCase{"key_one_small", "1 1 1", false, "z", kGrey},
    EnglishCase{"key_one_small_first", "1", false, ".", kGrey},
    EnglishCase{"key_one_capital", "1 1", true, "Q", kGrey},
    EnglishCase{"key_seven", "7 7 7", false, "s", kGrey},
    EnglishCase{"key_nine", "9 9 9", false, "y", kGrey},
    EnglishCase{"capitals", "2 2 T 8 8 T", true, "BU", kBlack},
    EnglishCase{"zero_spaces", "0 0 0", false, "   ", kBlack},
    EnglishCase{"zero_commits_letter", "2 0", false, "a ", kBlack},
    EnglishCase{"letter_commits_space", "0 2", false, " a", kGrey},
    EnglishCase{"hash_skips_a_letter", "2 # 2", false, "c", kGrey},
    EnglishCase{"tap_three_keeps_letter", "2 # # 2", false, "a", kGrey},
    EnglishCase{"tap_three_then_pause", "2 # # 2 T", false, "a", kBlack},
    EnglishCase{"hash_after_pause_starts_second", "2 T # 2", false, "ab", kGrey},
    EnglishCase{"pauses_hash_and_spaces", "2 2 T 2 # 2 T 0 0 3", false, "bc  d", kGrey}), 
    [](const auto& info) { return std::string(info.param.name); });

TEST(English, PauseLeavesTapAtZeroAndTheTimerStopped) {
    Phone phone;
    phone.type("M M M 2 2 T");
    EXPECT_EQ(phone.state().tap, 0);
    EXPECT_EQ(phone.state().tapdone, 0);
    EXPECT_FALSE(phone.host.timerRunning);
    EXPECT_EQ(phone.state().lastkey, 2);
}

TEST(English, LetterKeyRestartsTheTimerZeroStopsIt) {
    Phone phone;
    phone.type("M M M 2");
    EXPECT_TRUE(phone.host.timerRunning);
    phone.type("0");
    EXPECT_FALSE(phone.host.timerRunning);
    EXPECT_EQ(phone.type("T"), "a ");  // the space waits for the next key, not the timer
}

TEST(English, FirstLetterCommitsAnEmptyPendingIntoTheHistory) {
    Phone phone;
    phone.type("M M M");
    phone.type("2");
    EXPECT_EQ(phone.histtop(), 2);
    EXPECT_EQ(phone.engine.text().history(1), "");
}

TEST(English, CapitalLetterSurvivesTheMenuKeyToSmallMode) {
    Phone phone;
    EXPECT_EQ(phone.type("M M 2 M"), "A");
    EXPECT_TRUE(phone.host.timerRunning);
    EXPECT_EQ(phone.type("T"), "A");
    EXPECT_EQ(phone.committed(), "A");

    Phone same;  // the same key within the second: the small letter replaces it
    EXPECT_EQ(same.type("M M 2 M 2"), "a");
    Phone other;  // a different key commits the capital first
    EXPECT_EQ(other.type("M M 2 M 3"), "Ad");
}

TEST(English, HangulSyllableThenEnglishLetter) {
    Phone phone;
    EXPECT_EQ(phone.type("1 3 M M 2"), "가A");
}

TEST(English, CancelTakesTheWaitingLetterWithTheLastCommit) {
    Phone phone;
    EXPECT_EQ(phone.type("M M M 2 3 4"), "adg");
    EXPECT_EQ(phone.type("C"), "a");

    Phone fresh;
    EXPECT_EQ(fresh.type("M M M 2 C"), "");
    EXPECT_EQ(fresh.type("2"), "a");  // the undo set tap back to 0
}

// Leaving the English modes commits the waiting letter: nothing is stranded, and no expiry
// happens outside them.
TEST(English, LeavingCommitsTheWaitingLetter) {
    struct Row {
        const char* keys;
        const char* display;
    };
    const Row rows[] = {
        {"M M M 2 M 3", "a3"},     // small English → number
        {"M M M 2 * 1 3", "a가"},  // small English → Hangul
        {"M M 2 * 1 3", "A가"},    // capital English → Hangul
        {"M M M 2 M T", "a"},      // no expiry in number mode
    };
    for (const Row& r : rows) {
        Phone phone;
        EXPECT_EQ(phone.type(r.keys), r.display) << r.keys;
        EXPECT_FALSE(phone.host.timerRunning) << r.keys;
        EXPECT_EQ(phone.host.colour, TextColour::Black) << r.keys;
        EXPECT_EQ(phone.state().tapdone, 0) << r.keys;
    }
}

TEST(English, ResetStopsTheTimerAndBlackensTheText) {
    Phone phone;
    EXPECT_EQ(phone.type("M M M 2 R"), "");
    EXPECT_FALSE(phone.host.timerRunning);
    EXPECT_EQ(phone.host.colour, TextColour::Black);
    EXPECT_EQ(phone.type("T 1 3"), "가");
}

}  // namespace
}  // namespace kp::test
