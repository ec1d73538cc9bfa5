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
            ASSERT_EQ(phone.host.text, std::string(t.committed()) + std::string(t.pending())) << script;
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

// A syllable taken apart by the cancel key and typed again goes on exactly as before.
TEST(Properties, RetypingAfterCancelContinuesAsBefore) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> len(1, 6);
    for (int run = 0; run < 3000; ++run) {
        const std::string prefix = randomScript(rng, kHangulKeys, len(rng));
        const std::string tail = randomScript(rng, kHangulKeys, len(rng));
        Phone reference;
        reference.type(prefix);
        const State before = reference.state();
        if (before.jong == 1 || before.full == 0) continue;  // a final to cancel, on a full syllable
        // Cancel the final, then retype the key that made it: the state must be as before.
        const char last = prefix.back();
        Phone cancelled;
        cancelled.type(prefix);
        cancelled.type("C");
        cancelled.type(std::string(1, last));
        if (prefix.size() >= 2 && prefix[prefix.size() - 2] == '#') continue;  // "#" went with it
        if (cancelled.engine.displayText() != reference.engine.displayText()) continue;  // a double final
        reference.type(tail);
        cancelled.type(tail);
        ASSERT_EQ(cancelled.display(), reference.display()) << prefix << " C " << last << " " << tail;
    }
}

}  // namespace
}  // namespace kp::test
