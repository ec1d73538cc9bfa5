// The cancel key: jamo by jamo inside a syllable, then back through the history.

#include "tests/phone.h"

namespace kp::test {
namespace {

// Each step: the keys pressed, then what the display shows.
struct Step {
    const char* keys;
    const char* display;
};

void walk(std::initializer_list<Step> steps) {
    Phone phone;
    std::string so_far;
    for (const Step& s : steps) {
        so_far += std::string(s.keys) + ' ';
        EXPECT_EQ(phone.type(s.keys), s.display) << "after " << so_far;
    }
}

TEST(Cancel, NothingToDeleteDoesNothing) { walk({{"C", ""}, {"C C", ""}}); }

TEST(Cancel, TakesASyllableApartJamoByJamo) {
    walk({{"1 3 2", "간"}, {"C", "가"}, {"C", "ㄱ"}, {"C", ""}, {"C", ""}});
}

TEST(Cancel, StepsBackThroughCommits) {
    walk({{"1 3 * 1 3", "가가"}, {"C", "가ㄱ"}, {"C", "가"}, {"C", ""}});
    walk({{"1 3 2 1 0", "간기"}, {"C", "간ㄱ"}, {"C", "간"}, {"C", ""}});
}

TEST(Cancel, DoubleFinalsAndCompoundsGoAsAWhole) {
    walk({{"8 0 4 1", "읽"}, {"C", "이"}});
    walk({{"1 1 # 9 0", "궤"}, {"C", "ㄱ"}});
    walk({{"1 3 # 2", "갗"}, {"C", "가"}, {"2", "간"}});  // the shifted final and its "#" go
}

TEST(Cancel, SyllableContinuesAsIfNeverCancelled) {
    walk({{"8 5 3 2", "완"}, {"C", "와"}, {"2", "완"}});
    walk({{"8 5 3 0 2", "왠"}, {"C", "왜"}, {"2", "왠"}});
    walk({{"# 1 7 2 0", "끊"}, {"C", "끄"}, {"2 0", "끊"}, {"2", "끊ㄴ"}});
    walk({{"# 1 3", "까"}, {"C", "ㄲ"}, {"3", "까"}});
    walk({{"# 1 3", "까"}, {"C C", ""}, {"3", "ㄷ"}});  // the shift went with the initial
}

TEST(Cancel, StateAfterEachStep) {
    Phone phone;
    phone.type("8 5 3 2 C");
    EXPECT_EQ(phone.state().stage, 4);
    expectRule(phone.state(), RULE(kCompoundOpen), "8 5 3 2 C");
    phone.type("C");  // the compound vowel goes whole
    EXPECT_EQ(phone.state().stage, 1);
    EXPECT_EQ(phone.display(), "ㅇ");

    Phone shifted;
    shifted.type("# 1 7 2 0 C");
    EXPECT_EQ(shifted.state().stage, 2);
    expectRule(shifted.state(), RULE(kShiftedVowel), "# 1 7 2 0 C");
    EXPECT_EQ(shifted.state().full, 0);
    EXPECT_EQ(shifted.state().shift, 1);
}

TEST(Cancel, DiscardedSyllableLeavesNothingToCancel) {
    walk({{"1 3 * 1 3 # #", "가"}, {"C", ""}});
    walk({{"# 3 4", ""}, {"1 3 *", "가"}, {"# 3 4 C", ""}});
}

TEST(Cancel, WholeWordsAndUndoToTheEmptyDisplay) {
    walk({{"1 1 # 9 0 3 5", "궤도"}});
    walk({{"# 1 7 2 0 C 2 0 2", "끊ㄴ"}});
    walk({{"1 3 2 1 0 C C C", ""}});
}

}  // namespace
}  // namespace kp::test
