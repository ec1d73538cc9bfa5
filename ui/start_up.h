#pragma once
// What the program settles before its window opens: where the window goes on its screen, and
// the language of Qt's own texts.

#include <QLocale>
#include <QRect>

namespace kp::ui {

// The frame of a window of outer size `outer` (frame and caption included) in the screen's
// available area: centred where it fits; where it does not, against the area's top or left
// edge and no larger than the area, so that its caption can always be reached. A smaller
// window scrolls its content.
QRect placeWithin(QSize outer, QRect available);

// Qt's own texts (the display's context menu, the scroll bars' menus) in the system's language
// when that is Korean; the window's texts are its own in any language. False when Qt's
// translations are not installed.
bool loadQtTranslations(const QLocale& locale);

}  // namespace kp::ui
