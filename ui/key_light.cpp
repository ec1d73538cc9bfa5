#include "ui/key_light.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>

namespace kp::ui {
namespace {

constexpr int kPad = 4;                        // room round the key for the glow's soft rim
constexpr QRgb kLight = qRgb(255, 186, 32);  // amber, like a lit keypad

// One pass of a 3 × 3 box blur over a w × h field of values.
void blur(std::vector<float>& v, int w, int h) {
    std::vector<float> out(v.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                    sum += v[yy * w + xx];
                }
            out[y * w + x] = sum / 9;
        }
    v.swap(out);
}

}  // namespace

KeyLight::KeyLight(QWidget* phonePicture, const QImage& keyMap)
    : QWidget(phonePicture), keyMap_(keyMap.convertToFormat(QImage::Format_RGB32)) {
    setObjectName(QStringLiteral("KeyLight"));
    // Clicks, moves and hints go to the picture below, as if the light were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    off_.setSingleShot(true);
    off_.setInterval(kDefaultMs);
    connect(&off_, &QTimer::timeout, this, &QWidget::hide);
}

void KeyLight::flash(const KeyRegion& key) {
    const QPixmap& glow = glowOf(key);
    lit_ = &key;
    setGeometry(kKeyMapLeft + key.box.left - kPad, kKeyMapTop + key.box.top - kPad, glow.width(), glow.height());
    update();
    show();
    off_.start();
}

void KeyLight::paintEvent(QPaintEvent*) {
    if (!lit_) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, glowOf(*lit_));
}

// The key's pixels of the key map, blurred at the edge, as a translucent light: strongest in
// the middle of the face, fading out a few pixels beyond its rim.
const QPixmap& KeyLight::glowOf(const KeyRegion& key) {
    const auto index = static_cast<std::size_t>(
        std::find_if(kKeyRegions.begin(), kKeyRegions.end(), [&](const KeyRegion& k) { return k.colour == key.colour; }) -
        kKeyRegions.begin());
    QPixmap& glow = glows_[index];
    if (!glow.isNull()) return glow;

    const Box& b = key.box;
    const int w = b.right - b.left + 1 + 2 * kPad, h = b.bottom - b.top + 1 + 2 * kPad;
    std::vector<float> face(static_cast<std::size_t>(w * h), 0.0f);
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x)
            if (keyMap_.valid(x, y)) {
                const QRgb rgb = keyMap_.pixel(x, y);
                if (colourValue(qRed(rgb), qGreen(rgb), qBlue(rgb)) == key.colour)
                    face[(y - b.top + kPad) * w + (x - b.left + kPad)] = 1.0f;
            }
    std::vector<float> soft = face;
    for (int pass = 0; pass < 3; ++pass) blur(soft, w, h);

    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float middle = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const float a = std::min(1.0f, 0.38f * soft[y * w + x] + 0.17f * face[y * w + x] * middle);
            line[x] = qPremultiply(qRgba(qRed(kLight), qGreen(kLight), qBlue(kLight), static_cast<int>(a * 255 + 0.5f)));
        }
    }
    glow = QPixmap::fromImage(image);
    return glow;
}

}  // namespace kp::ui
