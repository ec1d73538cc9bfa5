#pragma once
// What the practice panel says, the window's and the page's alike: its labels, the message at a
// right, wrong or hinted key and at a target done, the target with its typed part, the figures.
// UTF-8; the messages are small HTML (both the window's rich-text labels and the page show them),
// with every text from the user or the lessons escaped. How the key marks look is here too.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "howto/key_guide.h"
#include "phone/places.h"
#include "practice/practice_run.h"

namespace kp::practice {

// The key marks: the next key in blue, a wrong key in red for a moment.
using MarkColour = ui::places::Rgb;
inline constexpr MarkColour kHintColour{0, 110, 255};
inline constexpr MarkColour kWrongColour{230, 0, 0};
inline constexpr int kWrongMarkMs = 900;
// The progress chart: speed (characters a minute) and accuracy (right presses ÷ the presses that
// count) of the last kChartSessions saved lessons.
inline constexpr MarkColour kSpeedColour{0, 90, 200};
inline constexpr MarkColour kAccuracyColour{0, 140, 60};
inline constexpr std::size_t kChartSessions = 30;

// The saved progress: the window's file and the page's local storage hold the same JSON,
// {"format": kProgressFormat, "version": kProgressVersion, "sessions": [...]}. Version 2 adds to
// each session "taught", "right" and "mends" (a session of version 1, without them, keeps its
// accuracy as it was then figured: shortest presses ÷ presses).
inline constexpr char kProgressFormat[] = "kemro-practice";
inline constexpr int kProgressVersion = 2;

namespace texts {
inline constexpr char kPanelTitle[] = "켐로 코드 연습";
inline constexpr char kTargetHeading[] = "목표";   // the panel's parts: the target …
inline constexpr char kHelpHeading[] = "도움";     // … hints, demonstrations and the explained keys …
inline constexpr char kRecordHeading[] = "기록";   // … the figures and the chart
inline constexpr char kOpen[] = "연습";                   // opens the panel (the page: starts the lesson chosen)
inline constexpr char kClose[] = "닫기";                  // closes it
inline constexpr char kHint[] = "힌트";                   // lights the next key, counted
inline constexpr char kHintHint[] = "다음 키를 파란색으로 보여 줍니다";
inline constexpr char kAlwaysShowNext[] = "다음 키를 늘 보이기";  // the page: the next key lit all along, not counted
inline constexpr char kShowMe[] = "보여 주기";            // the phone types the target (the page: any text)
inline constexpr char kShowMeHint[] = "전화기가 이 목표를 도움말의 규칙대로 입력해 보입니다";
inline constexpr char kShowShortest[] = "지름길";       // … the same, by the shortest way
inline constexpr char kShowShortestHint[] = "전화기가 이 목표를 가장 적게 눌러 입력해 보입니다";
inline constexpr char kIdleHint[] = "%1초 동안 누르지 않으면 힌트";  // %1: the seconds
inline constexpr char kStop[] = "멈춤";                   // stops a demonstration
inline constexpr char kPause[] = "일시정지";              // holds it before the next press …
inline constexpr char kResume[] = "계속";                 // … goes on
inline constexpr char kStep[] = "한 단계";                // … plays one press while held
inline constexpr char kLessonFinished[] = "과를 마쳤습니다";
inline constexpr char kOwnText[] = "내 글";               // the lesson of one's own text
inline constexpr char kOwnTextNote[] = "내가 준 글: 한 줄이 목표 하나";
inline constexpr char kOwnTextPlaceholder[] = "연습할 글을 쓰거나 붙여 넣으세요. 한 줄이 목표 하나입니다.";
inline constexpr char kOwnTextFile[] = "파일…";             // reads one's own text from a file
inline constexpr char kAgain[] = "다시 하기";             // at a lesson's end: the same lesson again
inline constexpr char kNextLesson[] = "다음 과";          // … the next lesson
inline constexpr char kChooseNext[] = "<br><b>과를 마쳤습니다.</b> 다시 하거나 다음 과로 가세요.";
// Opening practice starts it on an empty phone: the text that was on it is gone, and the panel
// says so (%1: its start, in quotes).
inline constexpr char kPhoneTextCleared[] = "연습은 빈 화면에서 시작합니다. 전화기에 있던 글을 지웠습니다: %1";
inline constexpr char kTaughtForm[] = "도움말의 꼴";       // the help's form of a character, where it differs
inline constexpr char kNoRecord[] = "아직 기록이 없습니다";
inline constexpr char kChartSpeed[] = "글자/분";          // the chart's two lines
inline constexpr char kChartAccuracy[] = "정확도";
inline constexpr char kChartSessions[] = "연습 %1번";   // under the chart: the sessions shown
// A lesson's past sessions: how many, the best speed (characters a minute), the best accuracy
// (in per cent).
inline constexpr char kRecord[] = "지난 기록 %1번: 가장 빠르게 %2 글자/분, 가장 정확하게 %3%";
// Why saved progress could not be read.
inline constexpr char kNotJson[] = "JSON이 아님";
inline constexpr char kUnknownFormat[] = "모르는 형식";
inline constexpr char kNewerVersion[] = "더 새 판 %1";
inline constexpr char kNotRegular[] = "보통 파일이 아님";
inline constexpr char kTooLarge[] = "64 MiB보다 큼";
// The page's local storage: progress set aside under another key, or not to be kept.
inline constexpr char kStorageSetAside[] = "저장된 연습 기록을 읽을 수 없어(%1) '%2' 에 옮겨 두고 새 기록으로 시작합니다.";
inline constexpr char kStorageUnavailable[] = "이 브라우저에 연습 기록을 저장할 수 없어 이번 기록은 남지 않습니다. 연습은 그대로 할 수 있습니다.";
}  // namespace texts

std::string htmlEscaped(std::string_view utf8);
// The chart's speed scale: the first of 10, 20, 50, 100, 200, … at or above the fastest.
double chartSpeedTop(double fastest);
// A press as the panel names it: the key's token, or 메뉴, 취소, 1초 기다림, 초기화.
std::string keyName(const Press& press);

// The keys of an explained character, each a digit, "*" or "#" with what it did, the menu key
// and the pause by what they did alone: "# (초성 시프트) · 4 (ㅋ) · 5 (ㅗ)"; `bold`, if one of
// them, in bold.
std::string explainedKeys(const ExplainedChar& character, const std::optional<Press>& bold = std::nullopt);
// A target explained, one table row per character (HTML): the character, its keys as
// explainedKeys gives them and, where it differs from them, the help's form ("도움말의 꼴:
// 8 5 (#) 3"). Empty when the target is empty or has a character the phone cannot type.
std::string explainedTable(std::string_view utf8);

// At a target done: the presses used against the help's form (and the shortest, where it is
// shorter).
std::string doneMessage(const TargetFigures& figures);
// A hint of the next key (the guide's key, T to wait or C to cancel first).
std::string hintMessage(const Press& next);
// The help's form of one character of the current target, optional keys in parentheses: "8 5 (#) 3 (*)".
std::string taughtKeys(const std::vector<TaughtKey>& taught, std::size_t character);
// "규칙대로 5번" and, where the shortest is shorter, "지름길 4번: 몾은 없는 글자라 9가 바로 다음
// 글자를 시작합니다" (plain text).
std::string yardsticks(const TargetFigures& figures, const std::vector<TaughtKey>& taught);
// Why the shortest leaves out a key of the help's form, in one line; empty when it does not.
std::string shortcutReason(const std::vector<TaughtKey>& taught);
// The message while the phone is off the way after a slip: the key pressed and the one the help
// has, the character's keys, the cancel presses back, and the keys that finish a character the
// slip ended wrongly.
std::string slipMessage(const PracticeRun& run, const OffTheWay& off);
// While the phone shows how a target is typed: the target and its keys.
std::string showMeMessage(std::string_view target, const std::vector<Press>& presses);
// "목표 3 / 10", or "10 / 10 마침" once the run is finished.
std::string counterText(const PracticeRun& run);
// The current target with its first `typed` characters in green; a long one shows a window
// round the typed part. The lesson finished: says so.
std::string targetHtml(const PracticeRun& run, std::size_t typed);
// The current target's figures (when there is one) and the run's, two lines.
std::string figuresText(const PracticeRun& run);
// The same figures, labelled: the current target's line ("이 목표: 누름 3 (규칙대로 5번), 틀림 0, 힌트 0";
// empty when the run is finished) and the run's figures, each a label and its value
// ({"마침", "2/3"}, {"타/분", "85"}, …, {"힌트", "0"}), as the window shows them in a grid.
struct Figure {
    std::string label;
    std::string value;
};
std::string targetFiguresText(const PracticeRun& run);
std::vector<Figure> lessonFigures(const PracticeRun& run);

// --print-practice: one line per target, one per slip, and the summary.
std::string practiceReport(const PracticeRun& run);

}  // namespace kp::practice
