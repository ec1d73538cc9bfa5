// The icon: the open phone in the sixteen colours of the classic palette, a ㄱ and a ㅏ on its
// screen. At 16 and 32 pixels (the window icon) it is drawn pixel by pixel; at the other sizes
// that menus use it is laid out afresh for each size on whole pixels, so that no size is a
// scaled copy of another and every edge stays sharp.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/art/phone_art.h"

namespace kp::ui::art {
namespace {

constexpr const char* kIcon32[32] = {
    ".........KKKKKKKKKKKKKK.........",
    "........KsWWWWWWWWWWWWsK........",
    "........KWsssskkkksssskK........",
    "........KWsKKKKKKKKKKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKBWWWBcBBKskK........",
    "........KWsKBBBWBccBKskK........",
    "........KWsKBBBWBcBBKskK........",
    "........KWsKBBBBBcBBKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKKKKKKKKKKskK........",
    "........KssssskkkksssskK........",
    ".........KKKKKKKKKKKKKK.........",
    "..........KksWWWWWWskK..........",
    "..........KksssssssskK..........",
    "..........KkkkkkkkkkkK..........",
    ".........KKKKKKKKKKKKKK.........",
    "........KsWWWWWWWWWWWWsK........",
    "........KWWssKKKKKKssWkK........",
    "........KgWsKWWkkWWKsrkK........",
    "........KsssKWWkkWWKsskK........",
    "........KWWssKKKKKKssWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    ".........KKKKKKKKKKKKKK.........",
};
constexpr const char* kIcon16[16] = {
    ".....KKKKKK.....",
    "....KsBBBBsK....",
    "....KsBWcBsK....",
    "....KsBBBBsK....",
    "....KssssskK....",
    ".....KKKKKK.....",
    "......kssk......",
    ".....KKKKKK.....",
    "....KgsWWsrK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    ".....KKKKKK.....",
};

QRgb iconColour(char c) {
    switch (c) {
    case 'K': return qRgb(0, 0, 0);
    case 'k': return qRgb(128, 128, 128);
    case 's': return qRgb(192, 192, 192);
    case 'W': return qRgb(255, 255, 255);
    case 'B': return qRgb(0, 0, 128);
    case 'c': return qRgb(0, 255, 255);
    case 'g': return qRgb(0, 128, 0);
    case 'r': return qRgb(255, 0, 0);
    default: return qRgba(0, 0, 0, 0);
    }
}

QColor colour(char c) { return QColor::fromRgba(iconColour(c)); }

// A shell: a dark outline t thick around a face, rounded at r when r > 0, shaded from top to
// bottom when `shaded`.
void paintShell(QPainter& p, const QRect& box, int t, int r, bool shaded) {
    QLinearGradient shade(box.topLeft(), box.bottomLeft() + QPoint(0, 1));
    shade.setColorAt(0, colour('W'));
    shade.setColorAt(1, colour('s'));
    const QBrush face = shaded ? QBrush(shade) : QBrush(colour('s'));
    if (r <= 0) {
        p.fillRect(box, colour('K'));
        p.fillRect(box.adjusted(t, t, -t, -t), face);
        return;
    }
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(box), r, r);
    inner.addRoundedRect(QRectF(box.adjusted(t, t, -t, -t)), r - t, r - t);
    p.fillPath(outer, colour('K'));
    p.fillPath(inner, face);
}

// A key: light along its top and left, dark along its bottom and right, e thick; flat when too
// small for that.
void paintIconKey(QPainter& p, const QRect& box, int e, char face) {
    if (box.width() <= 2 * e + 1 || box.height() <= 2 * e) e = 0;
    p.fillRect(box, colour('k'));
    p.fillRect(box.adjusted(0, 0, -e, -e), colour('W'));
    p.fillRect(box.adjusted(e, e, -e, -e), colour(face));
}

// The icon at a size between or above the drawings. Below 32 pixels it is flat like them; above,
// the shells are rounded and shaded.
QImage paintSized(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const bool flat = size < 32;
    p.setRenderHint(QPainter::Antialiasing, !flat);

    // Every measure in whole pixels.
    const int t = std::max(1, size / 32);                  // outline
    const int g = std::max(1, size / 64);                  // gap between keys
    const int e = std::max(1, size / 64);                  // a key's light and dark edges
    const int pad = size / 32;
    const int height = size - 2 * pad;
    const int rows = flat ? 3 : 4;                         // digit rows under the call row
    const int hinge = std::max(1, (height * 5 + 50) / 100);
    int base = (height * 52 + 50) / 100;
    int keypad = base - 2 * t - (rows + 3) * g;            // key heights, gaps taken out
    const int keyHeight = std::max(1, keypad * 10 / (10 * rows + 13));
    if (keypad - rows * keyHeight < keyHeight) {           // the call row is at least a row high
        base += keyHeight - (keypad - rows * keyHeight);
        keypad = (rows + 1) * keyHeight;
    }
    const int callHeight = keypad - rows * keyHeight;
    const int lidHeight = height - base - hinge;
    const int pitch = ((size * 56 + 50) / 100 - 2 * t - g) / 3;  // three key columns fit exactly
    const int keyWidth = pitch - g;
    const int width = 3 * pitch + g + 2 * t;
    const int x0 = (size - width) / 2;
    const int r = flat ? 0 : width / 8;

    const QRect lid(x0, pad, width, lidHeight), body(x0, pad + lidHeight + hinge, width, base);

    // The hinge, a cylinder narrower than the shells, behind them.
    const int hingeWidth = width - 2 * std::max(1, width / 8);
    const QRect roll(x0 + (width - hingeWidth) / 2, lid.bottom() + 1 - t, hingeWidth, hinge + 2 * t);
    QLinearGradient cylinder(roll.topLeft(), roll.bottomLeft() + QPoint(0, 1));
    cylinder.setColorAt(0, colour('k'));
    cylinder.setColorAt(0.35, colour('W'));
    cylinder.setColorAt(1, colour('k'));
    p.fillRect(roll, colour('K'));
    p.fillRect(roll.adjusted(t, 0, -t, 0), flat ? QBrush(colour('s')) : QBrush(cylinder));
    paintShell(p, lid, t, r, !flat);
    paintShell(p, body, t, r, !flat);

    // The screen, navy in a dark frame, a ㄱ and a ㅏ on it as on the drawings.
    const int m = std::max(1, width / 12);
    const QRect screen = lid.adjusted(t + m, t + m, -(t + m), -(t + m));
    p.fillRect(screen, colour('K'));
    const QRect glass = screen.adjusted(t, t, -t, -t);
    p.fillRect(glass, colour('B'));
    const int u = std::max(1, std::min(glass.width() / 8, glass.height() * 2 / 11));  // a stroke
    const int gx = glass.x() + (glass.width() - 6 * u) / 2, gy = glass.y() + (glass.height() - 4 * u) / 2;
    const struct { int column, row, columns, rows; char colour; } strokes[] = {
        {0, 0, 3, 1, 'W'},  // ㄱ: the bar
        {2, 1, 1, 2, 'W'},  //     and the leg
        {4, 0, 1, 4, 'c'},  // ㅏ: the stem
        {5, 1, 1, 1, 'c'},  //     and the stroke to the right
    };
    for (const auto& s : strokes)
        p.fillRect(gx + s.column * u, gy + s.row * u, s.columns * u, s.rows * u, colour(s.colour));

    // The keypad: call (green), the navigation key, end (red); then the digit keys.
    const int kx = body.x() + t + g;
    int y = body.y() + t + g;
    const char callRow[] = {'g', 's', 'r'};
    for (int col = 0; col < 3; ++col)
        paintIconKey(p, QRect(kx + col * pitch, y, keyWidth, callHeight), e, callRow[col]);
    if (!flat) {  // the round navigation key
        const double in = 2 * e + 0.5;
        const QRectF ring = QRectF(kx + pitch, y, keyWidth, callHeight).adjusted(in, in, -in, -in);
        p.setPen(QPen(colour('k'), e));
        p.setBrush(colour('W'));
        p.drawEllipse(ring);
    }
    y += callHeight + g;
    for (int row = 0; row < rows; ++row, y += keyHeight + g)
        for (int col = 0; col < 3; ++col) paintIconKey(p, QRect(kx + col * pitch, y, keyWidth, keyHeight), e, 'W');
    p.end();
    return img;
}

}  // namespace

QImage paintIcon(int size) {
    if (size != 16 && size != 32) return paintSized(size);
    const char* const* rows = size == 16 ? kIcon16 : kIcon32;
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.setPixel(x, y, iconColour(rows[y][x]));
    return img;
}

}  // namespace kp::ui::art
