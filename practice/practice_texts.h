#pragma once
// What the practice panel says, the window's and the page's alike: its labels, the message at a
// right, wrong or hinted key and at a target done, the target with its typed part, the figures.
// UTF-8; the messages are small HTML (both the window's rich-text labels and the page show them),
// with every text from the user or the lessons escaped. How the key marks look is here too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "howto/key_guide.h"
#include "practice/practice_run.h"

namespace kp::practice {

// The key marks: the next key in blue, a wrong key in red for a moment.
struct MarkColour {
    int r, g, b;
};
inline constexpr MarkColour kHintColour{0, 110, 255};
inline constexpr MarkColour kWrongColour{230, 0, 0};
inline constexpr int kWrongMarkMs = 900;

namespace texts {
inline constexpr char kPanelTitle[] = "켐로 코드 연습";
inline constexpr char kLessonLabel[] = "과";              // the page: beside the lesson list
inline constexpr char kStop[] = "멈춤";                   // stops a demonstration
inline constexpr char kLessonFinished[] = "과를 마쳤습니다";
inline constexpr char kChooseNext[] = "<br><b>과를 마쳤습니다.</b> 위에서 다음 과를 고르세요.";
}  // namespace texts

std::string htmlEscaped(std::string_view utf8);
// A press as the panel names it: the key's token, or 메뉴, 취소, 1초 기다림, 초기화.
std::string keyName(const Press& press);

// At a target done: the presses used against the shortest.
std::string doneMessage(const TargetFigures& figures);
// A hint of the next key (the guide's key, T to wait or C to cancel first).
std::string hintMessage(const Press& next);
// "목표 3 / 10", or "10 / 10 마침" once the run is finished.
std::string counterText(const PracticeRun& run);
// The current target with its first `typed` characters in green; a long one shows a window
// round the typed part. The lesson finished: says so.
std::string targetHtml(const PracticeRun& run, std::size_t typed);
// The current target's figures (when there is one) and the run's, two lines.
std::string figuresText(const PracticeRun& run);

// A wrong key named, with the right key and why: the character the phone is at explained key
// by key in Korean (the right key in bold), and the help's form where it differs. The explained
// form is made of that character and its neighbours and kept while the phone stays there.
class WrongKeyExplainer {
public:
    std::string message(PracticeRun& run, const Position& before, const Press& pressed);
    void forget() { target_ = SIZE_MAX; }  // at a new run

private:
    std::vector<ExplainedChar> explained_;
    std::size_t target_ = SIZE_MAX;  // the target and the character the explanation starts at
    std::size_t from_ = 0;
};

}  // namespace kp::practice
