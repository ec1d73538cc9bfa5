#pragma once
// The light on a pressed key: a soft glow over the key's face on the phone picture, shown for
// a moment after each press, whoever pressed (a user's click or a played script).

#include <array>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ui/keypad_layout.h"

namespace kp::ui {

class KeyLight : public QWidget {
    Q_OBJECT
public:
    // A child of the phone picture, whose coordinates are phone-picture pixels; `keyMap` is the
    // 153 × 253 key map, whose pixels of a key's colour shape that key's glow.
    KeyLight(QWidget* phonePicture, const QImage& keyMap);

    static constexpr int kDefaultMs = 150;

    // Lights this key (and no other) for duration() ms; a new press starts the time again.
    void flash(const KeyRegion& key);
    const KeyRegion* litKey() const { return isVisible() ? lit_ : nullptr; }
    int duration() const { return off_.interval(); }
    void setDuration(int ms) { off_.setInterval(ms); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& glowOf(const KeyRegion& key);

    QImage keyMap_;
    std::array<QPixmap, std::tuple_size_v<decltype(kKeyRegions)>> glows_;  // built at a key's first press
    const KeyRegion* lit_ = nullptr;
    QTimer off_;
};

}  // namespace kp::ui
