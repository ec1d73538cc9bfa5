#pragma once
// What the program settles before its window opens: where the window goes on its screen, and
// the language of Qt's own texts.

#include <QLocale>
#include <QRect>
#include <QStringList>

namespace kp::ui {

// The frame of a window of outer size `outer` (frame and caption included) in the screen's
// available area: centred where it fits; where it does not, against the area's top or left
// edge and no larger than the area, so that its caption can always be reached. A smaller
// window scrolls its content.
QRect placeWithin(QSize outer, QRect available);
// The same size kept at its top-left corner, moved only as far as it must to lie in the area.
QRect keepWithin(QSize outer, QPoint topLeft, QRect available);
// The outer size that a window asking for `outer` takes in an area of size `available`: a
// window taller than the area is as tall as it and wider by its vertical scroll bar, so that
// the content scrolls up and down only; none is larger than the area.
QSize fittedSize(QSize outer, QSize available, int scrollBarWidth);

// Why the window system cannot be reached, where that can be told before Qt tries: X11 (named
// by -platform or QT_QPA_PLATFORM, or the default) with no display named, by DISPLAY or
// -display, and no Wayland display either where the platform is left to Qt. Empty: Qt may try.
QString displayProblem(const QStringList& arguments);

// Qt's own texts (the display's context menu, the scroll bars' menus) in the system's language
// when that is Korean; the window's texts are its own in any language. False when Qt's
// translations are not installed.
bool loadQtTranslations(const QLocale& locale);

}  // namespace kp::ui
