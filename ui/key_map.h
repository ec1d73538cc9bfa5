#pragma once
// The hidden key map under the phone picture: which colour lies under a point of the picture,
// and which key that colour names.

#include <algorithm>
#include <optional>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "phone/keypad_layout.h"
#include "ui/zoom.h"

namespace kp::ui {

// The key's bounding box in the pixels of a key-map picture painted at `zoom`.
inline QRect keyBox(const KeyRegion& key, const Zoom& zoom = Zoom()) {
    const Box& b = key.box;
    return zoom.box(QRect(kKeyMapLeft + b.left, kKeyMapTop + b.top, b.right - b.left + 1, b.bottom - b.top + 1))
        .translated(-zoom.px(kKeyMapLeft), -zoom.px(kKeyMapTop));
}

// Calls visit(x, y) for every pixel of a key-map picture (RGB32, painted at `zoom`) in the key's
// colour, with x and y counted from the top left of the key's bounding box at that zoom. A
// zoomed edge may round a pixel past the box, so one pixel round it is looked at too.
template <class Visit>
void forEachKeyPixel(const QImage& keyMap, const KeyRegion& key, Visit visit, const Zoom& zoom = Zoom()) {
    const QRect box = keyBox(key, zoom);
    const QRect around = box.adjusted(-1, -1, 1, 1) & keyMap.rect();
    for (int y = around.top(); y <= around.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(keyMap.constScanLine(y));
        for (int x = around.left(); x <= around.right(); ++x)
            if (colourValue(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == key.colour)
                visit(x - box.left(), y - box.top());
    }
}

class KeyMap {
public:
    // The 153 × 253 key map, stored without loss; at a zoom, painted at that zoom, with the
    // unzoomed one beside it.
    explicit KeyMap(QImage picture, Zoom zoom = Zoom(), QImage unzoomed = QImage());

    const QImage& picture() const { return picture_; }
    const QImage& unzoomedPicture() const { return unzoomed_; }
    const Zoom& zoom() const { return zoom_; }
    // Where the key map's pixel (0, 0) lies on the phone picture at the zoom.
    QPoint offset() const { return {zoom_.px(kKeyMapLeft), zoom_.px(kKeyMapTop)}; }
    // The colour value under a point of the phone picture at the zoom; none outside the key map.
    std::optional<ColourValue> colourAt(QPoint phonePoint) const;
    // The key under a point of the phone picture, by exact colour; none for any other colour.
    const KeyRegion* keyAt(QPoint phonePoint) const;

private:
    QImage picture_;
    Zoom zoom_;
    QImage unzoomed_;
};

}  // namespace kp::ui
