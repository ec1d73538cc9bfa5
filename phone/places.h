#pragma once
// Where the phone's controls lie, the window and the page alike: boxes at zoom 1 on the
// background panel (the window's Panel13), where the phone picture sits at (2, 8); the legend's
// labels lie on the legend. The window places its controls by these boxes (ui/form1_layout.cpp),
// the page its elements (web/phone.js, through web/kemro_web.cpp). No Qt here.

#include "phone/keypad_layout.h"

namespace kp::ui::places {

struct Rect {
    int x, y, width, height;
};

inline constexpr Rect kPhonePicture{2, 8, kPhoneWidth, kPhoneHeight};  // Image1
inline constexpr Rect kDisplay{38, 98, 128, 100};      // Memo3
inline constexpr Rect kModeLabel{38, 199, 128, 22};    // StaticText1
inline constexpr Rect kResetButton{160, 279, 41, 25};  // BitBtn1, 초기화
inline constexpr Rect kHelpButton{4, 279, 34, 25};     // BitBtn2, ? / 닫기
inline constexpr Rect kSymbolList{38, 212, 127, 112};  // Memo2
inline constexpr Rect kNotebook{4, 306, 195, 319};     // TabbedNotebook1, over the keypad
inline constexpr Rect kLegend{7, 7, 190, 48};          // Panel9, across the top

// The legend's labels, on the legend.
inline constexpr Rect kLegendHash{9, 4, 10, 17};        // Label55  #
inline constexpr Rect kLegendShift{21, 5, 164, 10};     // Label54  : 1) Shift key …
inline constexpr Rect kLegendCompound{34, 19, 150, 12}; // Label1   2) 복모음합성 …
inline constexpr Rect kLegendStar{8, 28, 13, 16};       // Label2   *
inline constexpr Rect kLegendEnd{21, 35, 78, 11};       // Label60  : 한글자 마침

}  // namespace kp::ui::places
