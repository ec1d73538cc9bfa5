// Practice judged by the rule, without Qt: the accepted ways of a target (the help's form with
// or without its optional keys, any shortest way), a slip counted once and where the help's
// form had another key, the way back by the cancel key, and the figures of a run.

#include <gtest/gtest.h>

#include "core/key_script.h"
#include "engine/headless_host.h"
#include "practice/practice_run.h"
#include "practice/practice_texts.h"

namespace kp::practice {
namespace {

// A phone with a run on it, pressed as the window and the page press: checked, played, settled.
struct Practice {
    HeadlessHost host;
    Engine engine{host};
    PracticeRun run;
    std::int64_t now = 0;

    explicit Practice(std::vector<std::string> targets) : run(std::move(targets)) {
        engine.init();
        engine.resetButton();
    }
    Position position() const { return positionOf(engine, host.timerRunning); }
    std::vector<Verdict> press(std::string_view script) {
        std::vector<Verdict> verdicts;
        for (const Press& p : parseScript(script).presses) {
            now += 250;
            if (p.action == Action::Timer) {
                if (!host.timerRunning) continue;
                engine.Timer1Timer();
                run.settle(position(), now);
                continue;
            }
            verdicts.push_back(run.check(position(), p, now));
            play(engine, host, p);
            if (run.settle(position(), now)) {
                engine.resetButton();  // the next target starts from a reset
                run.phoneReset();
            }
        }
        return verdicts;
    }
};

using V = Verdict;

// Every accepted way of a target is right all along; the first press off them all is the one slip.
TEST(PracticeRun, PressesAreJudgedByTheAcceptedWays) {
    const struct {
        const char* target;
        const char* script;
        std::vector<Verdict> verdicts;
    } cases[] = {
        {"모자", "5 5 * 9 3", {V::Right, V::Right, V::Right, V::Right, V::Right}},  // the help's form
        {"모자", "5 5 9 3", {V::Right, V::Right, V::Right, V::Right}},               // its "*" left out
        {"와", "8 5 # 3", {V::Right, V::Right, V::Right, V::Right}},
        {"와", "8 5 3", {V::Right, V::Right, V::Right}},
        {"읽다", "8 0 4 1 * 3 3", {V::Right, V::Right, V::Right, V::Right, V::Right, V::Right, V::Right}},
        {"읽다", "8 0 4 1 3 3", {V::Right, V::Right, V::Right, V::Right, V::Right, V::Right}},
        // A wrong jamo that "#" could still throw away is a slip all the same, counted once.
        {"ㄷ", "4 C 3", {V::Slip, V::Mend, V::Right}},
        {"어", "8 2 C 9", {V::Right, V::Slip, V::Mend, V::Right}},
        // 다 ended by "*": one cancel takes it back whole; the cancel key on the way counts as no slip.
        {"아", "3 3 * C C 8 3", {V::Slip, V::OffWay, V::OffWay, V::Mend, V::Correction, V::Right, V::Right}},
        // The cancel key on the way takes a key back; the way goes on from there.
        {"와", "8 5 C 5 3", {V::Right, V::Right, V::Correction, V::Right, V::Right}},
    };
    for (const auto& c : cases) {
        Practice p({c.target});
        EXPECT_EQ(p.press(c.script), c.verdicts) << c.target << " with " << c.script;
        EXPECT_TRUE(p.run.finished()) << c.target << " with " << c.script;
        const int slips = static_cast<int>(std::ranges::count(c.verdicts, V::Slip));
        EXPECT_EQ(p.run.figures()[0].errors, slips) << c.target;
        EXPECT_EQ(p.run.slips().size(), static_cast<std::size_t>(slips)) << c.target;
    }
}

// A slip names the key the help's form has next and the character; "#" is never the way back.
TEST(PracticeRun, SlipNamesTheTaughtKeyAndTheWayBack) {
    Practice vowels({"아"});
    vowels.press("3");
    ASSERT_EQ(vowels.run.slips().size(), 1u);
    EXPECT_EQ(vowels.run.slips()[0].expected, *pressOf('8'));
    ASSERT_NE(vowels.run.offTheWay(), nullptr);
    EXPECT_EQ(vowels.run.offTheWay()->cancelsBack, 1);
    std::string message = slipMessage(vowels.run, *vowels.run.offTheWay());
    EXPECT_NE(message.find("대신 <b>8 (ㅇ)</b>"), std::string::npos) << message;
    EXPECT_NE(message.find("아 = 8 3"), std::string::npos) << message;
    EXPECT_NE(message.find("<b>취소</b> 1번이면 돌아갑니다"), std::string::npos) << message;
    vowels.press("3");  // more keys off the way: still one slip, more cancel presses back
    EXPECT_EQ(vowels.run.figures()[0].errors, 1);
    EXPECT_EQ(vowels.run.offTheWay()->cancelsBack, 2);
    vowels.press("*");  // 다 ended: the cancel key takes it back whole
    EXPECT_EQ(vowels.run.offTheWay()->cancelsBack, 1);
    message = slipMessage(vowels.run, *vowels.run.offTheWay());
    EXPECT_EQ(message.find("<b>#"), std::string::npos) << message;
    EXPECT_NE(message.find("다에서 글자가 끝났습니다 (목표는 아). 고치려면 <b>취소</b> 1번, 그다음 <b>8 3</b>"), std::string::npos)
        << message;
    vowels.press("C");
    EXPECT_EQ(vowels.run.offTheWay(), nullptr);  // back on the way: nothing more to say
    EXPECT_EQ(vowels.run.guideKey(vowels.position()), pressOf('8'));

    // Inside a syllable: the vowel key pressed and the one the help has, in the learner's words.
    Practice wa({"와"});
    wa.press("8 3");
    message = slipMessage(wa.run, *wa.run.offTheWay());
    EXPECT_NE(message.find("3 (ㅏ)</b> 대신 <b>5 (ㅗ)</b>"), std::string::npos) << message;
    EXPECT_NE(message.find("와 = 8 5 (#) 3"), std::string::npos) << message;

    // A slip that ends a character wrongly (할 while typing 핥다): said, with the keys that mend it.
    Practice halt({"핥다"});
    halt.press("0 3 4 3");
    ASSERT_NE(halt.run.offTheWay(), nullptr);
    EXPECT_EQ(halt.run.offTheWay()->finishedAs, "할");
    message = slipMessage(halt.run, *halt.run.offTheWay());
    EXPECT_NE(message.find("할에서 글자가 끝났습니다 (목표는 핥)"), std::string::npos) << message;
    EXPECT_NE(message.find("고치려면 <b>취소</b> 2번, 그다음 <b>0 3 4 # 5 (*)</b>"), std::string::npos) << message;
}

// The help's form is the yardstick: its presses with every optional key, and the shortest with
// why it is shorter.
TEST(PracticeRun, TaughtAndShortestYardsticks) {
    Practice p({"모자", "와", "코드"});
    EXPECT_EQ(p.run.current().taught, 5);
    EXPECT_EQ(p.run.current().shortest, 4);
    EXPECT_EQ(yardsticks(p.run.current(), p.run.taught()),
              "규칙대로 5번, 지름길 4번: 몾은 없는 글자라 9가 바로 다음 글자를 시작합니다");
    p.press("5 5 * 9 3");
    EXPECT_EQ(p.run.figures()[0].accuracyPercent(), 100);
    EXPECT_EQ(p.run.current().taught, 4);
    EXPECT_EQ(yardsticks(p.run.current(), p.run.taught()),
              "규칙대로 4번, 지름길 3번: 옫은 없는 글자라 # 없이도 3이 모음을 합칩니다");
    p.press("8 5 3");
    EXPECT_EQ(yardsticks(p.run.current(), p.run.taught()), "규칙대로 6번");
}

// Figures: accuracy is right presses ÷ the presses that count (a cancel that mends a slip counts
// neither way); the lesson's totals are those of the targets done; time from a target's first press.
TEST(PracticeRun, FiguresCountTheTargetsDone) {
    Practice p({"ㄷ", "가", "나"});
    p.press("4 C 3");
    const TargetFigures& first = p.run.figures()[0];
    EXPECT_EQ(first.presses, 3);
    EXPECT_EQ(first.right, 1);
    EXPECT_EQ(first.mends, 1);
    EXPECT_EQ(first.accuracyPercent(), 50);
    EXPECT_DOUBLE_EQ(first.seconds(), 0.5);
    p.press("1 3 2");  // 가 done; 나 begun
    const RunTotals t = totals(p.run.figures());
    EXPECT_EQ(t.done, 2);
    EXPECT_EQ(t.presses, 5);
    EXPECT_EQ(t.characters, 2);
    EXPECT_EQ(t.accuracyPercent(), 75);
    const std::string figures = figuresText(p.run);
    EXPECT_NE(figures.find("이 과: 2/3 마침, 타/분 "), std::string::npos) << figures;
    EXPECT_NE(figures.find("정확도 75%"), std::string::npos) << figures;

    // The window's grid: the same figures, labelled.
    const std::vector<Figure> grid = lessonFigures(p.run);
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(grid[0].label + " " + grid[0].value, "마침 2/3");
    EXPECT_EQ(grid[3].label + " " + grid[3].value, "정확도 75%");
    EXPECT_EQ(targetFiguresText(p.run).rfind("이 목표: 누름 1 (", 0), 0u) << targetFiguresText(p.run);

    // No speed from a single press.
    Practice one({"ㄱ"});
    one.press("1");
    EXPECT_NE(figuresText(one.run).find("타/분 —, 글자/분 —"), std::string::npos) << figuresText(one.run);
}

// A target explained a row per character: its keys with what each does and, where the help
// teaches more keys than the shortest, the help's form.
TEST(PracticeTexts, ExplainedTable) {
    EXPECT_EQ(explainedTable("와"), "<table cellspacing='0' cellpadding='2'><tr><td><b>와</b></td><td>"
                                   "8 (ㅇ) · 5 (ㅗ) · 3 (ㅏ → ㅘ)<br><span style='color:#555'>도움말의 꼴: 8 5 (#) 3</span>"
                                   "</td></tr></table>");
    EXPECT_EQ(explainedTable("!"), "");  // no key types it
    EXPECT_EQ(explainedTable(""), "");
}

// In English a slip is one wrong letter; the keys after it, until the way is found again, are
// not counted again.
TEST(PracticeRun, EnglishCountsOneSlipPerWrongLetter) {
    Practice p({"ab"});
    p.press("M M M 2 2 2 2");  // c, then a again: the third 2 was the slip
    EXPECT_EQ(p.run.figures()[0].errors, 1);
    p.press("C C 2 T 2 2");
    EXPECT_TRUE(p.run.finished());
    EXPECT_EQ(p.run.figures()[0].errors, 1);
}

// --print-practice: the target lines with taught= and accuracy=, a line per slip, the summary.
TEST(PracticeRun, Report) {
    Practice p({"ㄷ", "모자"});
    p.press("4 C 3 5 5 * 9 3");
    EXPECT_EQ(practiceReport(p.run),
              "ㄷ\tpresses=3\tshortest=1\terrors=1\thints=0\tdone=yes\ttaught=1\taccuracy=50\n"
              "모자\tpresses=5\tshortest=4\terrors=0\thints=0\tdone=yes\ttaught=5\taccuracy=100\n"
              "slip\tㄷ\t0\tpressed=4\texpected=3\n"
              "summary\ttargets=2\tdone=2\tpresses=8\tshortest=5\terrors=1\ttaught=6\taccuracy=85\n");
}

}  // namespace
}  // namespace kp::practice
