/*
 * Tints one key of the phone picture: mark() builds the tint from that key's key-map pixels, lays
 * the widget over the whole picture and shows it, perhaps until a single-shot timer calls clear().
 */
#include "ui/practice/key_mark.h"

#include <QPainter>

#include "ui/key_map.h"

namespace kp::ui::practice {

KeyMark::KeyMark(QWidget* phonePicture, const QImage& keyMap, QColor colour, const char* name)
    : QWidget(phonePicture), keyMap_(keyMap.convertToFormat(QImage::Format_RGB32)), colour_(colour) {
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // presses reach the picture
    setFocusPolicy(Qt::NoFocus);
    hide();
    off_.setSingleShot(true);
    connect(&off_, &QTimer::timeout, this, &KeyMark::clear);
}

void KeyMark::mark(const KeyRegion& key, int ms) {
    // The tint is rebuilt only for a different key; a null tint means none was built yet.
    if (key_ != &key || tint_.isNull()) {
        key_ = &key;
        const Box& b = key.box;
        tint_ = QImage(b.right - b.left + 1, b.bottom - b.top + 1, QImage::Format_ARGB32_Premultiplied);
        tint_.fill(Qt::transparent);
        // Alpha 150 of 255, premultiplied to suit the tint's format.
        const QRgb on = qPremultiply(qRgba(colour_.red(), colour_.green(), colour_.blue(), 150));
        forEachKeyPixel(keyMap_, key, [&](int x, int y) { tint_.setPixel(x, y, on); });
    }
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
    // A zero or negative ms stops any pending timer, so the mark stays until clear().
    if (ms > 0) off_.start(ms); else off_.stop();
}

void KeyMark::clear() {
    off_.stop();
    hide();
}

void KeyMark::paintEvent(QPaintEvent*) {
    if (!key_) return;
    QPainter p(this);
    // Phone-picture pixels to this widget's, which covers the whole picture at its drawn size.
    p.scale(width() / double(kPhoneWidth), height() / double(kPhoneHeight));
    p.drawImage(QPoint(kKeyMapLeft + key_->box.left, kKeyMapTop + key_->box.top), tint_);
}

}  // namespace kp::ui::practice
