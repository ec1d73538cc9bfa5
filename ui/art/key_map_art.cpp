// The key map: the flat colour of every key over the greys of the phone's keypad.

#include <QColor>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/art/key_outlines.h"
#include "ui/art/phone_art.h"

namespace kp::ui::art {
namespace {

QColor rgbOf(ColourValue v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }

}  // namespace

QImage paintKeyMap(double zoom) {
    const auto scaled = [zoom](int v) { return static_cast<int>(std::lround(v * zoom)); };
    QImage img(scaled(kKeyMapWidth), scaled(kKeyMapHeight), QImage::Format_RGB32);
    img.fill(QColor(238, 238, 238));  // the phone's silver
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // Key-map coordinates at the zoom, from the phone picture's rounded offset of the key map.
    p.translate(kKeyMapLeft * zoom - scaled(kKeyMapLeft), kKeyMapTop * zoom - scaled(kKeyMapTop));
    p.scale(zoom, zoom);

    // The dark mat around the keys, the navigation well and the ring: greys, as on the phone.
    p.setBrush(QColor(72, 72, 72));
    p.drawPath(matPath());
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(ellipse(kNavCentre, {kNavClear.x - 1, kNavClear.y - 1}));
    p.setBrush(QColor(200, 200, 200));
    p.drawPath(ellipse(kNavCentre, kRingOuter).subtracted(ellipse(kNavCentre, kRingInner)));
    p.setBrush(QColor(96, 96, 96));
    p.drawPath(ellipse(kNavCentre, {kCentreKey.x + 2, kCentreKey.y + 2}));

    // Every key in its own flat colour. At the unzoomed size no two may share a pixel, which
    // the generator checks; at a zoom a later key paints over a pixel it shares.
    QImage owner(img.size(), QImage::Format_Grayscale8);
    owner.fill(0);
    for (const PaintedKey& key : paintedKeys()) {
        if (zoom == 1) {
            QImage mask(img.size(), QImage::Format_Grayscale8);
            mask.fill(0);
            {
                QPainter mp(&mask);
                mp.setRenderHint(QPainter::Antialiasing, false);
                mp.setPen(Qt::NoPen);
                mp.setBrush(Qt::white);
                mp.drawPath(key.outline);
            }
            for (int y = 0; y < img.height(); ++y) {
                const uchar* in = mask.constScanLine(y);
                uchar* owned = owner.scanLine(y);
                for (int x = 0; x < img.width(); ++x) {
                    if (!in[x]) continue;
                    if (owned[x]) {
                        std::fprintf(stderr, "phone art: key %s overlaps another at (%d, %d)\n", key.name, x, y);
                        std::abort();
                    }
                    owned[x] = 255;
                }
            }
        }
        p.setBrush(rgbOf(key.colour));
        p.drawPath(key.outline);
    }
    return img;
}

}  // namespace kp::ui::art
