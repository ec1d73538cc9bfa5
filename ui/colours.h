#pragma once
// The phone's colours (phone/places.h, practice/practice_texts.h) as Qt's.

#include <QColor>

#include "phone/places.h"

namespace kp::ui {

inline QColor qColour(places::Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace kp::ui
