/*
 * Builds the window's icon from a 16-pixel and a 32-pixel PNG file in the program's resources.
 */
#include "ui/window_icon.h"

#include <QPixmap>

namespace kp::ui {

QIcon windowIcon() {
    QIcon icon;
    for (const char* file : {":/kemro/icon-16.png", ":/kemro/icon-32.png"})
        icon.addPixmap(QPixmap(QString::fromLatin1(file), "PNG"));
    return icon;
}

}  // namespace kp::ui
