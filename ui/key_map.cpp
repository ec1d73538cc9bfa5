#include "ui/key_map.h"

namespace kp::ui {

KeyMap::KeyMap(QImage picture) : picture_(picture.convertToFormat(QImage::Format_RGB32)) {}

std::optional<ColourValue> KeyMap::colourAt(QPoint phonePoint) const {
    const int x = phonePoint.x() - kKeyMapLeft, y = phonePoint.y() - kKeyMapTop;
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return std::nullopt;
    const QRgb rgb = picture_.pixel(x, y);
    return colourValue(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

const KeyRegion* KeyMap::keyAt(QPoint phonePoint) const {
    const auto colour = colourAt(phonePoint);
    return colour ? keyOfColour(*colour) : nullptr;
}

}  // namespace kp::ui
