#pragma once
// The texts that the phone shows, the window and the page alike: caption, button captions and
// hints, the legend, the help notebook's captions and three pages, the symbol list. UTF-8,
// without Qt; the window makes QStrings of them (ui/help_texts.h), the page takes them through
// its engine (web/kemro_web.cpp).

#include <span>
#include <string_view>

namespace kp::ui::texts {

inline constexpr char kCaption[] = "켐로 코드";

inline constexpr char kResetCaption[] = "초기화";
inline constexpr char kResetHint[] = "초기화";
inline constexpr char kHelpClosed[] = "?";     // the help button while the notebook is closed
inline constexpr char kHelpOpen[] = "닫기";    // … and while it is open
inline constexpr char kHelpHint[] = "도움말";

// Shown over the phone picture once the pointer has been on the menu key.
inline constexpr char kMenuKeyHint[] = "메뉴버튼을 누르면 한글/기호/영대/영소/숫자 순으로 변환";

// The status strip's marks: antenna, signal dot and the spade of the network sign.
inline constexpr char kAntenna[] = "▽";
inline constexpr char kSignalDot[] = "o";
inline constexpr char kSpade[] = "♤";

// The legend across the top of the phone.
inline constexpr char kLegendHash[] = "#";
inline constexpr char kLegendShift[] = ": 1) Shift key ( # 1 -> ㄲ)";
inline constexpr char kLegendCompound[] = "2) 복모음합성(ㅏ#ㅣ ->ㅐ)";
inline constexpr char kLegendStar[] = "*";
inline constexpr char kLegendEnd[] = ": 한글자 마침";

// The help notebook: tab captions keep their blanks.
inline constexpr char kTabIntroduction[] = "켐로코드 ";
inline constexpr char kTabInputRules[] = "입력규칙 ";
inline constexpr char kTabContact[] = " 문의사항 ";

// The symbol list's hint.
inline constexpr char kSymbolListHint[] = "이러한 기호들을  QV300에서 입력가능합니다.";

// The page beside the phone: "보여 주기" types a text of one's own on the phone (its button and
// the stop button are practice mode's), with its keys explained; what it and the address say.
inline constexpr char kDemoTextLabel[] = "글";
inline constexpr char kDemoTextHint[] = "전화기가 이 글을 직접 입력해 보이고, 키마다 하는 일을 풀어 보입니다";
inline constexpr char kCannotType[] = "전화기로 입력할 수 없는 글자가 있습니다: %1";
inline constexpr char kScriptJunk[] = "주소의 키 스크립트에 모르는 키 %1 이(가) %2번째에 있어 아무것도 입력하지 않았습니다.";
inline constexpr char kTimerJunk[] = "주소의 타이머는 1 ~ %1 ms여야 합니다 (\"%2\"는 안 됩니다). %1 ms로 둡니다.";

// The help notebook's three pages and the symbol list, line by line: the lines are broken to
// fit the panes (186 pixels wide for the help, 127 for the symbol list) and are shown unwrapped.
std::span<const std::string_view> introductionLines();  // Memo1
std::span<const std::string_view> inputRulesLines();    // Memo4
std::span<const std::string_view> contactLines();       // Memo5
std::span<const std::string_view> symbolListLines();    // Memo2

}  // namespace kp::ui::texts
