#pragma once
// Every text that the window shows: caption, button captions, hints, the legend, the help
// notebook's three pages and the symbol list. UTF-8.

#include <QString>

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

QString introduction();  // Memo1
QString inputRules();    // Memo4
QString contact();       // Memo5

// The symbol list (Memo2) and its hint.
QString symbolList();
inline constexpr char kSymbolListHint[] = "이러한 기호들을  QV300에서 입력가능합니다.";

}  // namespace kp::ui::texts
