#pragma once
// The pictures that the window shows from its start, compiled in as the pixels themselves: the
// phone picture, the key map and the window icon. Nothing is decoded; the images read the
// program's own memory. The build makes the pixels from the PNG files (phone-art --pixels).

#include <QIcon>
#include <QImage>

namespace kp::ui {

QImage phonePicture();   // 197 × 618, RGB32
QImage keyMapPicture();  // 153 × 253, RGB32, flat colours only
QIcon windowIcon();      // at 16 and 32 pixels

}  // namespace kp::ui
