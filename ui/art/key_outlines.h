#pragma once
// The table of painted keys: for each key of the phone's keypad its outline in key-map
// coordinates and what its face shows. The key map paints the outlines in the keys' flat
// colours and the phone picture paints the faces over them, so that every face lies over its
// colour. Coordinates are continuous key-map coordinates: pixel (x, y) is the square
// [x, x + 1) × [y, y + 1), and a pixel belongs to an outline when its centre lies inside.

#include <array>
#include <span>

#include <QPainterPath>
#include <QPointF>

#include "phone/keypad_layout.h"

namespace kp::ui::art {

struct P { double x, y; };

enum class Form : unsigned char {
    Quad,     // four corners TL, TR, BR, BL, each with its own rounding radius
    Pill,     // rectangle a–b with round ends (radius r[0], or half the height when 0)
    Oval,     // ellipse, centre a, radii b
    NavPart,  // a quarter of the navigation ring between angles r[0] and r[1], clipped to its box
    Corner,   // rounded rectangle a–b (radius r[0]) with the navigation pad's clearance cut out
};


enum class Face : unsigned char {
    Digit,   // a key of the method: the digit and the legends from the engine's tables
    Star,    // "*": the star, a slash and a telephone
    Hash,    // "#": "Shift" with a lock, the # sign and a note
    Label,   // a function key's label
    Call,    // the label in green with a lifted handset
    End,     // the label in red with a handset laid down
    Camera,
    Ring,    // a quarter of the navigation ring, painted with the whole ring
    Centre,  // the domed centre of the navigation pad
};

// The region of the key map that a row paints: a key of the method by its kind and code, or one
// of the keys that mean nothing by its name in kDeadRegions.
struct Region {
    KeyKind kind;
    KeyCode code;
    const char* dead = nullptr;
};

struct KeyRow {
    const char* name;
    Region region;
    Form form;
    std::array<P, 4> c;
    std::array<double, 4> r;
    Face face;
    // The marks that the engine's tables do not give: the digit or the function key's label,
    // for "*" and "#" the marks beside the digit and above it, for "0" the mark in place of
    // the letters. The consonant, the vowel, the shifted consonant and the letters of the keys
    // 1–9 and "0" come from the engine's tables.
    const char* digit = nullptr;
    const char* beside = nullptr;
    const char* upper = nullptr;
    const char* lower = nullptr;
    P label{};  // where a function key's label is centred
};

// The 23 painted keys: the fourteen that mean something, then the nine that do not.
std::span<const KeyRow> keyRows();

// The navigation pad: a ring about (76, 54.5) with a round centre key; the keys around it keep
// clear of the ring's outer ellipse grown by four pixels.
inline constexpr P kNavCentre{76, 54.5};
inline constexpr P kRingOuter{42, 30}, kRingInner{21, 14}, kCentreKey{16, 10}, kNavClear{46, 34};

QPointF q(P p);
QPainterPath ellipse(P centre, P radii);

// The dark mat the keys sit in: every key grown by two and a half pixels, the twelve keys from
// their sharp corners so that the mat closes where three of them meet.
QPainterPath matPath();

}  // namespace kp::ui::art
