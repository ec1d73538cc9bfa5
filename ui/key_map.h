#pragma once
// The hidden key map under the phone picture: which colour lies under a point of the picture,
// and which key that colour names.

#include <optional>

#include <QImage>
#include <QPoint>

#include "ui/keypad_layout.h"

namespace kp::ui {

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
