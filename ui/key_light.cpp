#include "ui/key_light.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>

namespace kp::ui {
namespace {

constexpr int kPad = 4;                       // room round the key for the glow's soft rim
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

// The key's box with the room for the glow, in phone-picture coordinates.
QRect areaOf(const KeyRegion& key) {
    return QRect(kKeyMapLeft + key.box.left - kPad, kKeyMapTop + key.box.top - kPad,
                 key.box.right - key.box.left + 1 + 2 * kPad, key.box.bottom - key.box.top + 1 + 2 * kPad);
}

std::size_t indexOf(const KeyRegion& key) {
    const auto* found =
        std::find_if(kKeyRegions.begin(), kKeyRegions.end(), [&](const KeyRegion& k) { return k.colour == key.colour; });
    return static_cast<std::size_t>(found - kKeyRegions.begin());
}

}  // namespace

KeyLight::KeyLight(QWidget* phonePicture, const QPixmap& phone, const QImage& keyMap)
    : QWidget(phonePicture), phone_(phone), keyMap_(keyMap.convertToFormat(QImage::Format_RGB32)) {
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
    const Box& b = key.box;
    const QRect area = areaOf(key);
    const int w = area.width(), h = area.height();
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

    QImage glow(w, h, QImage::Format_ARGB32_Premultiplied);
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float middle = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const float a = std::min(1.0f, 0.38f * soft[y * w + x] + 0.17f * face[y * w + x] * middle);
            line[x] = qPremultiply(qRgba(qRed(kLight), qGreen(kLight), qBlue(kLight), static_cast<int>(a * 255 + 0.5f)));
        }
    }
    QImage picture = phone_.copy(area).toImage().convertToFormat(QImage::Format_RGB32);
    QPainter(&picture).drawImage(0, 0, glow);
    lit = QPixmap::fromImage(picture);
    return lit;
}

}  // namespace kp::ui
