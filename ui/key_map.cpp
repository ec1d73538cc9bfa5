/*
 * Finds the key under a point of the phone picture: the point is shifted by the map's offset, its
 * pixel read as an exact colour value, and that value looked up as a key.
 */
#include "ui/key_map.h"

namespace kp::ui {

// Without an unzoomed picture, the zoomed one is kept in its place; both are kept as RGB32.
KeyMap::KeyMap(QImage picture, Zoom zoom, QImage unzoomed)
    : picture_(picture.convertToFormat(QImage::Format_RGB32)), zoom_(zoom),
      unzoomed_(unzoomed.isNull() ? picture_ : unzoomed.convertToFormat(QImage::Format_RGB32)) {}

std::optional<ColourValue> KeyMap::colourAt(QPoint phonePoint) const {
    const QPoint at = phonePoint - offset();
    const int x = at.x(), y = at.y();
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return std::nullopt;
    const QRgb rgb = picture_.pixel(x, y);
    return colourValue(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

const KeyRegion* KeyMap::keyAt(QPoint phonePoint) const {
    const auto colour = colourAt(phonePoint);
    return colour ? keyOfColour(*colour) : nullptr;
}

}  // namespace kp::ui
