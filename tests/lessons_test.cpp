// The lessons without Qt: every target typeable through the search, the word lessons' pick from
// the word list, and the texts the practice panel shows of a target and its figures.

#include <gtest/gtest.h>

#include <limits>

#include "core/key_script.h"
#include "engine/headless_host.h"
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
    EXPECT_EQ(findLesson("triple"), &lessons()[7]);
}

TEST(Lessons, WordLessonsTakeTheMostFrequentShortWordsInOrder) {
    // Comments; one syllable, five, Latin letters, a jamo and a word with a Latin letter left out.
    const std::string list = "# header\n수\t900\n없습니다\t800\n파일\t700\nabc\t600\n설정하십니다\t500\n"
                             "ㄱ가\t450\n가a\t440\n# 가나\t430\n이름\t400\n";
    using Words = std::vector<std::string>;
    EXPECT_EQ(commonWords(list, 0, 2), (Words{"없습니다", "파일"}));
    EXPECT_EQ(commonWords(list, 2, 5), (Words{"이름"}));
    EXPECT_EQ(commonWords("가나\t1", 0, 5), (Words{"가나"}));  // no line end after the last line
    // The shipped list: the first words are the list's most frequent words of 2–4 syllables.
    const Lesson* words = findLesson("words-1");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->targets.size(), 20u);
    EXPECT_EQ(words->targets.front(), "없습니다");
    EXPECT_EQ(findLesson("words-2")->targets.size(), 20u);
    EXPECT_EQ(findLesson("words-2")->targets.front(), commonWords(kWordList, 20, 1).front());
    // The sentences: every line that is not blank, without the white space round it.
    const Lesson* sentences = findLesson("sentences");
    EXPECT_EQ(sentences->targets.size(), 45u);
    for (const std::string& s : sentences->targets) EXPECT_TRUE(!s.empty() && s.front() != ' ' && s.back() != ' ') << s;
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
