#pragma once
// The painter of the phone picture, the key map and the window icon. Both pictures come from
// the one table of key outlines (key_outlines.*), so that every key face of the phone picture
// lies over its flat colour in the key map: the key map in key_map_art.cpp, the phone picture
// in phone_picture.cpp, its legends from the engine's tables in key_legends.*, the icon in
// icon.cpp.
//
// Where things lie. Controls are placed on the background panel, which sits at (0, −7) in the
// window's client area; the phone picture sits at (2, 8) on that panel. So:
//     window (x, y)  = panel (x, y − 7)
//     picture (x, y) = panel (x − 2, y − 8) = window (x − 2, y − 1)
//     key map (x, y) = picture (x − 24, y − 330) = panel (x − 26, y − 338)
// Controls over the picture, in picture coordinates (ends included):
//     legend panel   (5, −1)–(194, 46)      status strip   (38, 67)–(162, 89)
//     display        (36, 90)–(163, 189)    mode label     (36, 191)–(163, 212)
//     symbol list    (36, 204)–(162, 315)   help notebook  (2, 298)–(196, 616)
//     help button    (2, 271)–(35, 295)     reset button   (158, 271)–(198, 295)
// The phone's screen is painted dark from (37, 68) to (163, 211), under the strip, the display
// and the label; the hinge leaves white ground at both ends for the two buttons.

#include <QImage>
#include <QPainterPath>

#include <vector>

#include "phone/keypad_layout.h"

namespace kp::ui::art {

// One painted key: its outline in key-map coordinates and its flat colour there.
struct PaintedKey {
    const char* name;
    ColourValue colour;
    Box box;               // the bounding box its colour must keep to
    QPainterPath outline;  // key-map coordinates, pixel (x, y) covering [x, x + 1) × [y, y + 1)
};

// The 23 painted keys: the fourteen that mean something, then the nine that do not.
const std::vector<PaintedKey>& paintedKeys();

// At a zoom the pictures are painted larger from the same outlines, not enlarged: the phone
// picture is zoom × (197 × 618) rounded, and the key map's pixel (0, 0) lies on the phone
// picture's pixel (round(24 × zoom), round(330 × zoom)).
QImage paintKeyMap(double zoom = 1);  // 153 × 253 at zoom 1, RGB32, flat colours only
QImage paintPhone(double zoom = 1);   // 197 × 618 at zoom 1, RGB32
// The icon, size × size, ARGB32: the drawings at 16 and 32 (sixteen colours and clear), painted
// from measures at the other sizes.
QImage paintIcon(int size);
// The sizes of the hicolor icon theme that menus and launchers use.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Makes the Nanum fonts known to the painter; needs a QGuiApplication. Returns false if one of
// them is missing, in which case the text falls back to whatever the platform has.
bool loadFonts();

}  // namespace kp::ui::art
