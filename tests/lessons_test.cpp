// The lessons without Qt: every target typeable through the search, the word lessons' pick from
// the word list, and the texts the practice panel shows of a target and its figures.

#include <gtest/gtest.h>

#include <limits>

#include "core/key_script.h"
#include "engine/headless_host.h"
#include "howto/explain.h"
#include "howto/key_search.h"
#include "practice/lessons.h"
#include "practice/practice_run.h"
#include "practice/practice_texts.h"

namespace kp::practice {
namespace {

TEST(Lessons, EveryTargetIsTypeableThroughTheSearch) {
    KeySearch search;
    ASSERT_GE(lessons().size(), 13u);
    std::vector<std::string> names;
    for (const Lesson& lesson : lessons()) names.push_back(lesson.name);
    EXPECT_EQ(names, lessonNames());
    for (const Lesson& lesson : lessons()) {
        EXPECT_FALSE(lesson.targets.empty()) << lesson.name;
        EXPECT_FALSE(lesson.title.empty()) << lesson.name;
        for (const std::string& target : lesson.targets) {
            const KeySearchResult found = search.keysFor(target);
            EXPECT_FALSE(found.error) << lesson.name << ": " << target;
            EXPECT_FALSE(found.presses.empty()) << lesson.name << ": " << target;
        }
    }
    EXPECT_EQ(findLesson("no such lesson"), nullptr);
    EXPECT_EQ(findLesson("triple"), &lessons()[8]);
}

// Walked in order, no target asks for a rule or key that its lesson and the ones before have not
// taught: by its characters, and by the keys of the help's form (the menu key, "*", "#").
TEST(Lessons, EachTargetNeedsOnlyWhatHasBeenTaught) {
    EXPECT_EQ(lessons().front().name, "first");
    EXPECT_TRUE(lessons().front().skills & kIeung);
    unsigned taught = 0;
    for (const Lesson& lesson : lessons()) {
        taught |= lesson.skills;
        for (const std::string& target : lesson.targets) {
            const unsigned needs = skillsOf(target);
            EXPECT_EQ(needs & ~taught, 0u) << lesson.name << ": " << target << " needs " << (needs & ~taught);
            for (const TaughtKey& k : taughtForm(target)) {
                const unsigned any = k.key.action == Action::Menu ? kNumbers | kEnglish
                                     : k.key.token == '*'        ? kStar | kSpace | kEnglish
                                     : k.key.token == '#'        ? kShift | kCompound | kTriple | kNumbers | kEnglish
                                                                 : ~0u;
                EXPECT_NE(any & taught, 0u) << lesson.name << ": " << target << " key " << k.key.token;
            }
        }
    }
    // What a target asks for, by its characters.
    const struct { const char* target; unsigned needs; } cases[] = {
        {"ㄱ", kConsonant}, {"ㄲ", kShift}, {"아", kVowel | kIeung | kConsonant}, {"안", kVowel | kIeung | kConsonant | kFinal},
        {"아이", kVowel | kIeung | kConsonant | kStar}, {"안 일", kVowel | kIeung | kConsonant | kFinal | kSpace},
        {"왜", kTriple | kIeung | kConsonant}, {"밖", kConsonant | kVowel | kFinal | kShift}, {"닭", kConsonant | kVowel | kDoubleFinal},
        {"010-1", kNumbers}, {"ok.", kEnglish},
    };
    for (const auto& c : cases) EXPECT_EQ(skillsOf(c.target), c.needs) << c.target;
}

TEST(Lessons, WordLessonsTakeTheMostFrequentShortWordsInOrder) {
    // Comments; one syllable, five, Latin letters, a jamo and a word with a Latin letter left out.
    const std::string list = "# header\n수\t900\n없습니다\t800\n파일\t700\nabc\t600\n설정하십니다\t500\n"
                             "ㄱ가\t450\n가a\t440\n# 가나\t430\n이름\t400\n";
    using Words = std::vector<std::string>;
    EXPECT_EQ(commonWords(list, 0, 2), (Words{"없습니다", "파일"}));
    EXPECT_EQ(commonWords(list, 2, 5), (Words{"이름"}));
    EXPECT_EQ(commonWords("가나\t1", 0, 5), (Words{"가나"}));  // no line end after the last line
    // The words of screens: the shipped list's most frequent words of 2–4 syllables.
    const Lesson* screen = findLesson("words-app");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->targets.size(), 20u);
    EXPECT_EQ(screen->targets.front(), "없습니다");
    // The everyday words: the hand-made list in its order, comments left out.
    const std::vector<std::string> everyday = textLines(kEveryday);
    EXPECT_GE(everyday.size(), 300u);
    EXPECT_EQ(findLesson("words-1")->targets, std::vector<std::string>(everyday.begin(), everyday.begin() + 20));
    EXPECT_EQ(findLesson("words-1")->targets.front(), "안녕");
    EXPECT_EQ(findLesson("words-2")->targets.front(), everyday[20]);
    // The sentences: every line that is not blank, without the white space round it.
    const Lesson* sentences = findLesson("sentences");
    EXPECT_EQ(sentences->targets.size(), 45u);
    for (const std::string& s : sentences->targets) EXPECT_TRUE(!s.empty() && s.front() != ' ' && s.back() == '.') << s;
}

// The target as the panel shows it: the typed part in green, a window round it on a long target.
TEST(PracticeTexts, TargetWithItsTypedPart) {
    PracticeRun run({"코드", "가나다라마바사아자차카타파하 가나다라마바사아자"});
    EXPECT_EQ(targetHtml(run, 1), "<span style='color:#008000'>코</span>드");
    EXPECT_EQ(counterText(run), "목표 1 / 2");
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    for (const Press& press : parseScript("# 4 5 * 3 7").presses) play(engine, host, press);
    ASSERT_TRUE(run.settle(positionOf(engine, false), 0));
    EXPECT_EQ(counterText(run), "목표 2 / 2");
    EXPECT_EQ(targetHtml(run, 0), "<span style='color:#008000'></span>가나다라마바사아자차카타파하 가나다…");
    EXPECT_EQ(targetHtml(run, 10), "…<span style='color:#008000'>사아자차</span>카타파하 가나다라마바사아자");
}

// The chart's speed scale: a round top at or above the fastest; a value read from a damaged
// record (not a number, or huge) still gives one.
TEST(PracticeTexts, ChartSpeedTop) {
    const struct { double fastest, top; } cases[] = {
        {0, 10}, {10, 10}, {10.5, 20}, {21, 50}, {50, 50}, {51, 100}, {199, 200}, {1e300, 1e15},
        {std::numeric_limits<double>::quiet_NaN(), 10}, {std::numeric_limits<double>::infinity(), 1e15},
    };
    for (const auto& c : cases) EXPECT_EQ(chartSpeedTop(c.fastest), c.top) << c.fastest;
}

}  // namespace
}  // namespace kp::practice
