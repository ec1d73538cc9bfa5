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
struct Rgb {
    int r, g, b;
};

// The colours of the controls.
// The window colour is the system colour of an inactive caption's text. Qt has no such role,
// so this is the light blue that Windows XP gives it; the phone's display reads as a lit LCD.
inline constexpr Rgb kWindowColour{216, 228, 248};  // the window, the display, the legend
inline constexpr Rgb kGreen{0, 128, 0};             // button captions, the battery, the signal
inline constexpr Rgb kMaroon{128, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};

inline constexpr Rect kPhonePicture{2, 8, kPhoneWidth, kPhoneHeight};  // Image1
inline constexpr Rect kDisplay{38, 98, 128, 100};      // Memo3
inline constexpr Rect kModeLabel{38, 199, 128, 22};    // StaticText1
inline constexpr Rect kResetButton{160, 279, 41, 25};  // BitBtn1, 초기화
inline constexpr Rect kHelpButton{4, 279, 34, 25};     // BitBtn2, ? / 닫기
inline constexpr Rect kSymbolList{38, 212, 127, 112};  // Memo2
inline constexpr Rect kNotebook{4, 306, 195, 319};     // TabbedNotebook1, over the keypad
inline constexpr Rect kLegend{7, 7, 190, 48};          // Panel9, across the top
inline constexpr Rect kStatusStrip{40, 75, 125, 23};   // Panel3, over the top of the screen
inline constexpr Rect kBattery{139, 81, 20, 13};       // Panel1, beside the strip's right end
inline constexpr Rect kBatteryTip{135, 84, 5, 7};      // Panel2

// The status strip's marks, on the strip: the antenna (its box sized to its text), five signal
// bars ending on one row, the network sign's dot and spade.
inline constexpr Rect kAntenna{1, 1, 0, 0};    // Label3
inline constexpr Rect kSignalDot{50, 8, 0, 0};  // Label5
inline constexpr Rect kSpade{45, 4, 18, 12};    // Label4
struct Bar {
    const char* name;
    Rect box;
    Rgb colour;
};
inline constexpr Bar kSignalBars[] = {
    {"Panel4", {7, 4, 2, 16}, kMaroon},
    {"Panel5", {10, 13, 2, 7}, kBlue},
    {"Panel6", {13, 10, 2, 10}, kGreen},
    {"Panel7", {16, 7, 2, 13}, kYellow},
    {"Panel8", {20, 4, 2, 16}, kRed},
};

// The legend's labels, on the legend.
inline constexpr Rect kLegendHash{9, 4, 10, 17};        // Label55  #
inline constexpr Rect kLegendShift{21, 5, 164, 10};     // Label54  : 1) Shift key …
inline constexpr Rect kLegendCompound{34, 19, 150, 12}; // Label1   2) 복모음합성 …
inline constexpr Rect kLegendStar{8, 28, 13, 16};       // Label2   *
inline constexpr Rect kLegendEnd{21, 35, 78, 11};       // Label60  : 한글자 마침

}  // namespace kp::ui::places
