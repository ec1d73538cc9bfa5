#include "ui/key_light.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>

#include "ui/key_map.h"

namespace kp::ui {
namespace {

constexpr int kPad = 4;                       // room round the key for the glow's soft rim
constexpr QRgb kLight = qRgb(255, 186, 32);  // amber, like a lit keypad

// One pass of a 3 × 3 box blur over a w × h field of values, in rows and then in columns;
// beyond the edge the field counts as 0.
void blur(std::vector<float>& v, int w, int h) {
    std::vector<float> rows(v.size());
    for (int y = 0; y < h; ++y) {
        const float* in = &v[static_cast<std::size_t>(y * w)];
        float* out = &rows[static_cast<std::size_t>(y * w)];
        for (int x = 0; x < w; ++x) out[x] = (x > 0 ? in[x - 1] : 0) + in[x] + (x + 1 < w ? in[x + 1] : 0);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            v[i] = ((y > 0 ? rows[i - w] : 0) + rows[i] + (y + 1 < h ? rows[i + w] : 0)) / 9;
        }
}

std::size_t indexOf(const KeyRegion& key) {
    const auto* found =
        std::find_if(kKeyRegions.begin(), kKeyRegions.end(), [&](const KeyRegion& k) { return k.colour == key.colour; });
    return static_cast<std::size_t>(found - kKeyRegions.begin());
}

}  // namespace

KeyLight::KeyLight(QWidget* phonePicture, const QPixmap& phone, const KeyMap& keyMap) : QWidget(phonePicture) {
    setPictures(phone, keyMap);
    setObjectName(QStringLiteral("KeyLight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks, moves and hints reach the picture
    // The light carries the picture under it, so nothing below needs painting while it shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    hide();
    off_.setSingleShot(true);
    off_.setInterval(kDefaultMs);
    connect(&off_, &QTimer::timeout, this, &QWidget::hide);
}

void KeyLight::setPictures(const QPixmap& phone, const KeyMap& keyMap) {
    putOut();
    phonePixmap_ = phone;
    phone_ = QImage();
    keyMap_ = keyMap.picture();
    zoom_ = keyMap.zoom();
    lit_pictures_ = {};
}

// The key's box with the room for the glow, in phone-picture coordinates at the zoom.
QRect KeyLight::areaOf(const KeyRegion& key) const {
    return zoom_.box(QRect(kKeyMapLeft + key.box.left - kPad, kKeyMapTop + key.box.top - kPad,
                           key.box.right - key.box.left + 1 + 2 * kPad, key.box.bottom - key.box.top + 1 + 2 * kPad));
}

void KeyLight::flash(const KeyRegion& key) {
    const std::size_t index = indexOf(key);
    if (index == kKeyRegions.size()) return;
    litPicture(index);
    if (lit_ != &kKeyRegions[index] || !isVisible()) {
        lit_ = &kKeyRegions[index];
        setGeometry(areaOf(*lit_));
        update();
        show();
    }
    off_.start();
}

void KeyLight::putOut() {
    off_.stop();
    hide();
}

void KeyLight::paintEvent(QPaintEvent*) {
    if (!lit_) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, litPicture(static_cast<std::size_t>(lit_ - kKeyRegions.data())));
}

// The key's pixels of the key map, blurred at the edge, as a translucent light over the
// picture: strongest in the middle of the face, fading out a few pixels beyond its rim.
const QPixmap& KeyLight::litPicture(std::size_t index) {
    QPixmap& lit = lit_pictures_[index];
    if (!lit.isNull()) return lit;

    const KeyRegion& key = kKeyRegions[index];
    const QRect area = areaOf(key);
    const int w = area.width(), h = area.height();
    std::vector<float> face(static_cast<std::size_t>(w * h), 0.0f);
    // The key's pixels of the key map, which lies at its offset on the picture.
    const QPoint at = keyBox(key, zoom_).topLeft() - (area.topLeft() - QPoint(zoom_.px(kKeyMapLeft), zoom_.px(kKeyMapTop)));
    forEachKeyPixel(
        keyMap_, key, [&](int x, int y) { face[static_cast<std::size_t>((y + at.y()) * w + x + at.x())] = 1.0f; }, zoom_);
    // The soft rim as wide at a zoom as the key is larger.
    std::vector<float> soft = face;
    for (int pass = 0, passes = std::max(3, int(std::lround(3 * zoom_.factor()))); pass < passes; ++pass)
        blur(soft, w, h);

    if (phone_.isNull()) phone_ = phonePixmap_.toImage().convertToFormat(QImage::Format_RGB32);
    QImage picture(w, h, QImage::Format_RGB32);
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
    const auto over = [](int light, int under, float a) { return static_cast<int>(light * a + under * (1 - a) + 0.5f); };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const int py = area.top() + y;
        const auto* phoneLine = py >= 0 && py < phone_.height() ? reinterpret_cast<const QRgb*>(phone_.constScanLine(py)) : nullptr;
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float middle = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            const float a = std::min(1.0f, 0.38f * soft[i] + 0.17f * face[i] * middle);
            const int px = area.left() + x;
            const QRgb under = phoneLine && px >= 0 && px < phone_.width() ? phoneLine[px] : qRgb(0, 0, 0);
            line[x] = qRgb(over(qRed(kLight), qRed(under), a), over(qGreen(kLight), qGreen(under), a),
                           over(qBlue(kLight), qBlue(under), a));
        }
    }
    lit = QPixmap::fromImage(std::move(picture));
    return lit;
}

}  // namespace kp::ui
