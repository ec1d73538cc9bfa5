// Properties over many generated key scripts.

#include <random>

#include "codes/johab.h"
#include "tests/phone.h"

namespace kp::test {
namespace {

constexpr char kHangulKeys[] = "1234567890*#";
constexpr char kAllPresses[] = "1234567890*#MCTR";

bool isKsSyllableOrJamo(unsigned char hi, unsigned char lo) {
    if (lo < 0xA1 || lo > 0xFE) return false;
    if (hi == 0xA4) return lo <= 0xBE;  // the consonants ㄱ..ㅎ
    return hi >= 0xB0 && hi <= 0xC8;
}

// Every byte of the display is printable ASCII or half of a code the phone can type.
::testing::AssertionResult wellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b > 0x7E) return ::testing::AssertionFailure() << "byte " << int(b) << " at " << i;
            continue;
        }
        if (i + 1 >= text.size() || !isKsSyllableOrJamo(b, static_cast<unsigned char>(text[i + 1])))
            return ::testing::AssertionFailure() << "code at " << i;
        ++i;
    }
    return ::testing::AssertionSuccess();
}

std::string randomScript(std::mt19937& rng, std::string_view alphabet, int length) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (int i = 0; i < length; ++i) s += alphabet[pick(rng)];
    return s;
}

TEST(Properties, AfterEveryKeyTheDisplayIsCommittedPlusPendingAndWellFormed) {
    std::mt19937 rng(20261215);
    for (int run = 0; run < 2000; ++run) {
        Phone phone;
        const std::string script = randomScript(rng, run % 2 ? kHangulKeys : kAllPresses, 40);
        for (char c : script) {
            play(phone.engine, phone.host, *pressOf(c));
            const auto& t = phone.engine.text();
            ASSERT_EQ(phone.host.text(), std::string(t.committed()) + std::string(t.pending())) << script;
            ASSERT_TRUE(wellFormed(t.text())) << script;
            ASSERT_LE(t.pending().size(), 2u) << script;
            ASSERT_GE(phone.state().stage, 0);
            ASSERT_LE(phone.state().stage, 8);
            // Inside a Hangul syllable the pending text is the triple's syllable or jamo.
            if (phone.state().mode == Mode::Hangul && !phone.state().tripleEmpty()) {
                ASSERT_FALSE(t.pending().empty()) << script;
            }
        }
    }
}

TEST(Properties, CancelAlwaysEndsOnTheEmptyDisplay) {
    std::mt19937 rng(7);
    for (int run = 0; run < 1000; ++run) {
        Phone phone;
        const std::string script = randomScript(rng, run % 2 ? kHangulKeys : kAllPresses, 60);
        phone.type(script);
        // Fewer than 100 commits, so the history reaches back to the empty display.
        for (int i = 0; i < 300 && !phone.engine.displayText().empty(); ++i) phone.type("C");
        ASSERT_EQ(phone.display(), "") << script;
        ASSERT_TRUE(phone.state().tripleEmpty()) << script;
    }
}

bool sameSyllable(const State& a, const State& b) {
    return a.cho == b.cho && a.jung == b.jung && a.jong == b.jong && a.stage == b.stage && a.shift == b.shift &&
           a.rule == b.rule && a.full == b.full;
}

// A syllable taken apart by the cancel key and typed again goes on exactly as if the cancel
// key had never been pressed: wherever a key added one final or one vowel to a syllable,
// "C" and the same key again leave the same state and text, and so does every key after.
TEST(Properties, RetypingAfterCancelContinuesAsBefore) {
    std::mt19937 rng(99);
    int checked = 0;
    for (int run = 0; run < 3000; ++run) {
        const std::string script = randomScript(rng, kHangulKeys, 12);
        for (std::size_t i = 1; i + 1 < script.size(); ++i) {
            Phone phone;
            phone.type(script.substr(0, i));
            const State before = phone.state();
            const std::string committedBefore = phone.committed();
            phone.type(script.substr(i, 1));
            const State after = phone.state();
            const bool addedFinal = before.jong == 1 && after.jong != 1 && script[i - 1] != '#';
            const bool addedVowel = before.jung == 2 && after.jung != 2 && after.jong == 1;
            if (phone.committed() != committedBefore || !(addedFinal || addedVowel)) continue;

            Phone cancelled;
            cancelled.type(script.substr(0, i + 1) + "C" + script[i]);
            ASSERT_TRUE(sameSyllable(cancelled.state(), after)) << script << " at " << i;
            ASSERT_EQ(cancelled.display(), phone.display()) << script << " at " << i;
            const std::string tail = script.substr(i + 1);
            ASSERT_EQ(cancelled.type(tail), phone.type(tail)) << script << " at " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);  // the scripts do reach the case
}

}  // namespace
}  // namespace kp::test
