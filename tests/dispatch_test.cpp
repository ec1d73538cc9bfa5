// Key dispatch, the modes, number mode, the commit step and the edit history.

#include <random>

#include "tests/phone.h"

namespace kp::test {
namespace {

TEST(MenuKey, CyclesTheFiveModesWithTheirLabels) {
    Phone phone;
    EXPECT_EQ(eucKrToUtf8(phone.host.modeLabel), "한글");
    const struct { Mode mode; const char* label; bool symbols; } cycle[] = {
        {Mode::Symbol, "기호", true},          {Mode::CapitalEnglish, "영대", false},
        {Mode::SmallEnglish, "영소", false},   {Mode::Number, "숫자", false},
        {Mode::Hangul, "한글", false},
    };
    for (const auto& step : cycle) {
        phone.type("M");
        EXPECT_EQ(phone.state().mode, step.mode);
        EXPECT_EQ(eucKrToUtf8(phone.host.modeLabel), step.label);
        EXPECT_EQ(phone.host.symbolsVisible, step.symbols) << step.label;
        EXPECT_TRUE(phone.host.focused);
    }
}

TEST(StarKey, TypesSpacesOnlyFromTheSecondPressWithNothingInProgress) {
    Phone phone;
    EXPECT_EQ(phone.type("*"), "");
    EXPECT_EQ(phone.type("*"), " ");
    EXPECT_EQ(phone.type("*"), "  ");
    EXPECT_EQ(phone.state().starcount, 3);
}

TEST(StarKey, EndsASyllableWithoutASpace) {
    Phone phone;
    EXPECT_EQ(phone.type("* * 1 3 *"), " 가");  // starcount is 3 here, yet no space
    EXPECT_EQ(phone.type("*"), " 가 ");
}

TEST(StarKey, LeavesOtherModesForHangulAndStillCounts) {
    Phone phone;
    EXPECT_EQ(phone.type("M M M M *"), "");
    EXPECT_EQ(phone.state().mode, Mode::Hangul);
    EXPECT_EQ(eucKrToUtf8(phone.host.modeLabel), "한글");
    EXPECT_EQ(phone.type("*"), " ");  // the "*" in number mode counted
}

TEST(StarKey, ClearsAnArmedShiftWithoutASpace) {
    Phone phone;
    EXPECT_EQ(phone.type("* # *"), "");
    EXPECT_EQ(phone.state().shift, 0);
}

TEST(HashKey, CountsInEveryMode) {
    Phone phone;
    phone.type("# M #");  // Hangul, then symbol mode
    EXPECT_EQ(phone.state().tap, 1);  // the menu key set it to 0 on the way into symbol mode
    phone.type("#");
    EXPECT_EQ(phone.state().tap, 2);
}

TEST(SymbolMode, KeysTypeNothingButSetKey) {
    Phone phone;
    EXPECT_EQ(phone.type("1 3 * M 5 # 0"), "가");
    EXPECT_EQ(phone.state().key, 10);
    EXPECT_EQ(phone.histtop(), 2);
}

TEST(NumberMode, TypesDigitsAndHyphenEachCommitted) {
    Phone phone;
    phone.type("M M M M");
    const char* expected[] = {"1", "10", "10-", "10-5"};
    const char* keys[] = {"1", "0", "#", "5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(phone.type(keys[i]), expected[i]);
        EXPECT_EQ(phone.pending(), "");
        EXPECT_EQ(phone.histtop(), 2 + i);
    }
    EXPECT_EQ(phone.state().tap, 0);  // "#" counts, then the hyphen resets it
}

TEST(NumberMode, CancelRemovesTheLastCharacter) {
    Phone phone;
    EXPECT_EQ(phone.type("M M M M 1 2 # 0 C"), "12-");
    EXPECT_EQ(phone.type("C C"), "1");
}

TEST(History, UndoStepsBackToTheEmptyDisplayAndNoFurther) {
    Phone phone;
    EXPECT_EQ(phone.type("1 3 * 2 3 * 3 3 *"), "가나다");
    EXPECT_EQ(phone.histtop(), 4);
    EXPECT_EQ(phone.type("C"), "가나");
    EXPECT_EQ(phone.type("C"), "가");
    EXPECT_EQ(phone.type("C"), "");
    EXPECT_EQ(phone.histtop(), 1);
    phone.host.focused = false;
    EXPECT_EQ(phone.type("C"), "");
    EXPECT_FALSE(phone.host.focused);  // nothing to delete: not even the upkeep
}

TEST(History, KeepsTheNewest100EntriesWhenFull) {
    Phone phone;
    phone.type("M M M M");
    std::string digits;
    for (int i = 0; i < 150; ++i) {
        phone.type(std::string(1, static_cast<char>('0' + i % 10)));
        digits += static_cast<char>('0' + i % 10);
    }
    EXPECT_EQ(phone.histtop(), 101);
    EXPECT_EQ(phone.display(), digits);
    for (int i = 0; i < 100; ++i) phone.type("C");
    // 100 undos go back to the text before the newest 100 commits, and there it stays.
    EXPECT_EQ(phone.display(), digits.substr(0, 50));
    EXPECT_EQ(phone.histtop(), 1);
    EXPECT_EQ(phone.type("C C"), digits.substr(0, 50));
    // A reset forgets it.
    EXPECT_EQ(phone.type("R C"), "");
}

// A pending character taken from the text itself, while the text has to grow for it: the
// bytes must be read before the buffer moves.
TEST(History, PendingTakenFromTheTextItselfSurvivesTheTextGrowing) {
    kp::DisplayText text;
    text.setPending("\xB0\xA1");  // 가
    text.commit();
    for (int i = 0; i < 12; ++i) {
        text.setPending(text.committed().substr(0, 2));
        text.commit();
        text.setPending(text.committed().substr(0, 2));
        EXPECT_EQ(text.pending(), "\xB0\xA1") << "after " << i << " commits";
        text.appendPending();
    }
}

// Restoring a state with the character in progress taken from the engine's own display, as a
// search that tries keys does: emptying the text must not overwrite it first.
TEST(History, RestoreWithThePendingOfTheEnginesOwnText) {
    for (const char* keys : {"1 3", "1", "M 2 2"}) {
        Phone phone;
        phone.type(keys);
        const std::string before = phone.pending();
        phone.engine.restore(phone.state(), phone.engine.text().pending());
        EXPECT_EQ(phone.pending(), before) << keys;
        EXPECT_EQ(phone.committed(), "") << keys;
    }
}

// The buffer behind the display text and the headless display: writes of every length at every
// place, tails taken from the buffer itself among them, against a string doing the same.
TEST(TailBuffer, WritesLikeAStringAtEveryLengthAndFromItself) {
    std::mt19937 rng(5);
    kp::TailBuffer buffer;
    std::string model;
    for (int step = 0; step < 5000; ++step) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, model.size())(rng);
        std::string fresh(std::uniform_int_distribution<std::size_t>(0, step % 7 == 0 ? 40 : 3)(rng), 'a');
        for (char& c : fresh) c = static_cast<char>('a' + rng() % 26);
        std::string_view tail = fresh;
        if (step % 3 == 0 && !model.empty()) {  // a piece of the buffer's own text
            const std::size_t from = rng() % model.size();
            tail = buffer.view().substr(from, rng() % (model.size() - from + 1));
        }
        model = model.substr(0, at) + std::string(tail);
        buffer.overwriteFrom(at, tail);
        ASSERT_EQ(buffer.view(), model) << "step " << step;
    }
}

TEST(Counters, SaturateInsteadOfWrapping) {
    Phone phone;
    std::string stars(40000, '*');
    phone.type(stars);
    EXPECT_EQ(phone.state().starcount, 32767);
    phone.type("M");  // symbol mode: "#" only counts
    phone.type(std::string(40000, '#'));
    EXPECT_EQ(phone.state().tap, 32767);
}

TEST(Reset, StartsOverInHangulMode) {
    Phone phone;
    phone.type("1 3 * 2 M");
    ASSERT_TRUE(phone.host.symbolsVisible);
    EXPECT_EQ(phone.type("R"), "");
    EXPECT_EQ(phone.state().mode, Mode::Hangul);
    EXPECT_EQ(eucKrToUtf8(phone.host.modeLabel), "한글");
    EXPECT_FALSE(phone.host.symbolsVisible);
    EXPECT_EQ(phone.histtop(), 1);
    EXPECT_TRUE(phone.state().tripleEmpty());
    EXPECT_EQ(phone.type("1 3"), "가");
}

}  // namespace
}  // namespace kp::test
