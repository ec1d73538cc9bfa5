#pragma once
// The light on a pressed key: a soft glow over the key's face on the phone picture, shown for
// a moment after each press, whoever pressed (a user's click or a played script).

#include <array>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ui/key_map.h"
#include "phone/keypad_layout.h"
#include "phone/timing.h"

namespace kp::ui {

class KeyLight : public QWidget {
    Q_OBJECT
public:
    // A child of the phone picture, whose coordinates are phone-picture pixels. `phone` is that
    // picture (opaque), `keyMap` the key map at the same zoom: its pixels of a key's colour
    // shape the key's glow. Every mouse event passes through the light to the picture.
    KeyLight(QWidget* phonePicture, const QPixmap& phone, const KeyMap& keyMap);
    // The pictures at another zoom; the light goes out.
    void setPictures(const QPixmap& phone, const KeyMap& keyMap);

    static constexpr int kDefaultMs = timing::kKeyLightMs;

    // Lights this key (and no other) for kDefaultMs, or as setDuration says; a new press starts
    // the time again.
    void flash(const KeyRegion& key);
    void putOut();  // at once
    const KeyRegion* litKey() const { return isVisible() ? lit_ : nullptr; }
    void setDuration(int ms) { off_.setInterval(ms); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& litPicture(std::size_t key);
    QRect areaOf(const KeyRegion& key) const;  // the key's box with room for the glow, at the zoom

    QPixmap phonePixmap_;
    QImage phone_;  // its pixels, taken at the first press
    QImage keyMap_;
    Zoom zoom_;
    // Per key, built at its first press: the picture round the key with the glow on it.
    std::array<QPixmap, std::tuple_size_v<decltype(kKeyRegions)>> lit_pictures_;
    const KeyRegion* lit_ = nullptr;
    QTimer off_;
};

}  // namespace kp::ui
