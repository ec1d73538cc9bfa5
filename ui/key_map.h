#pragma once
// The hidden key map under the phone picture: which colour lies under a point of the picture,
// and which key that colour names.

#include <algorithm>
#include <optional>

#include <QImage>
#include <QPoint>

#include "ui/keypad_layout.h"

namespace kp::ui {

// Calls visit(x, y) for every pixel of a key-map picture (RGB32) in the key's colour, with x and y
// counted from the top left of the key's bounding box.
template <class Visit>
void forEachKeyPixel(const QImage& keyMap, const KeyRegion& key, Visit visit) {
    const Box& b = key.box;
    for (int y = std::max(b.top, 0); y <= std::min(b.bottom, keyMap.height() - 1); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(keyMap.constScanLine(y));
        for (int x = std::max(b.left, 0); x <= std::min(b.right, keyMap.width() - 1); ++x)
            if (colourValue(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == key.colour) visit(x - b.left, y - b.top);
    }
}

class KeyMap {
public:
    explicit KeyMap(QImage picture);  // the 153 × 253 key map, stored without loss

    const QImage& picture() const { return picture_; }
    // The colour value under a point of the phone picture; none outside the key map.
    std::optional<ColourValue> colourAt(QPoint phonePoint) const;
    // The key under a point of the phone picture, by exact colour; none for any other colour.
    const KeyRegion* keyAt(QPoint phonePoint) const;

private:
    QImage picture_;
};

}  // namespace kp::ui
