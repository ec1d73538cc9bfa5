// The phone picture: the open phone in brushed silver, its screen, hinge and keypad, each key
// with its face and, for the keys of the method, the legends taken from the engine's tables.

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "ui/art/key_legends.h"
#include "ui/art/key_outlines.h"
#include "ui/art/phone_art.h"

namespace kp::ui::art {
namespace {

const QPointF kKeyMapAt(kKeyMapLeft, kKeyMapTop);

QFont font(const char* family, double px, int weight = QFont::Normal) {
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Draws `text` with its ink centred on `centre`.
void drawCentred(QPainter& p, const QString& text, const QFont& f, QPointF centre, QColor colour) {
    QPainterPath glyphs;
    glyphs.addText(0, 0, f, text);
    const QRectF ink = glyphs.boundingRect();
    const QPointF origin(std::round(centre.x() - ink.center().x()), std::round(centre.y() - ink.center().y()));
    p.save();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(origin, text);
    p.restore();
}

}  // namespace

bool loadFonts() {
    bool ok = true;
    for (const char* file : {"NanumGothic.ttf", "NanumGothicBold.ttf", "NanumBarunGothic.ttf",
                             "NanumBarunGothicBold.ttf", "NanumSquareR.ttf", "NanumSquareB.ttf"}) {
        const QString path = QStringLiteral("/usr/share/fonts/truetype/nanum/") + QString::fromUtf8(file);
        if (QFontDatabase::addApplicationFont(path) < 0) ok = false;
    }
    return ok;
}

namespace {

// The edges of a shape: inside it, a light line shifted down along its top and a shade shifted
// up along its bottom; then its rim.
struct ShiftedPen {
    QPen pen;
    double shift;
};
void paintEdges(QPainter& p, const QPainterPath& shape, const ShiftedPen& light, const ShiftedPen& shade,
                const QPen& rim) {
    p.save();
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(light.pen);
    p.drawPath(shape.translated(0, light.shift));
    p.setPen(shade.pen);
    p.drawPath(shape.translated(0, -shade.shift));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(rim);
    p.drawPath(shape);
}

// Brushed silver across the phone's width: dark at the rounded sides, bright just inside them.
QLinearGradient silverAcross(double left, double right) {
    QLinearGradient g(left, 0, right, 0);
    // A touch of blue in the grey, as on painted metal.
    auto c = [](int v) { return QColor::fromRgb(v, std::min(255, v + 2), std::min(255, v + 6)); };
    g.setColorAt(0.00, c(120));
    g.setColorAt(0.04, c(176));
    g.setColorAt(0.11, c(236));
    g.setColorAt(0.22, c(214));
    g.setColorAt(0.50, c(222));
    g.setColorAt(0.78, c(208));
    g.setColorAt(0.89, c(232));
    g.setColorAt(0.96, c(168));
    g.setColorAt(1.00, c(112));
    return g;
}

// Fine lengthwise streaks of brushed metal, the same on every run: a fixed-seed generator whose
// numbers the standard defines exactly.
QImage brushedStreaks(int width, int height) {
    std::minstd_rand random(20061107);
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    std::vector<int> column(width);
    int drift = 0;
    for (int x = 0; x < width; ++x) {
        drift = (drift + int(random() % 49) - 24) / 2;
        column[x] = drift;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = column[x] + int(random() % 7) - 3;
            const int alpha = std::min(12, std::abs(v) * 2 / 3);
            img.setPixel(x, y, v > 0 ? qPremultiply(qRgba(255, 255, 255, alpha)) : qPremultiply(qRgba(0, 0, 0, alpha)));
        }
    return img;
}

// A shell's light and shade: a vertical gradient of translucent stops laid over it.
void shadeTopToBottom(QPainter& p, const QPainterPath& shell, double top, double bottom, const QGradientStops& stops) {
    QLinearGradient g(0, top, 0, bottom);
    g.setStops(stops);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shell);
}

void paintShell(QPainter& p, const QPainterPath& shell, double left, double right) {
    p.setPen(Qt::NoPen);
    // A soft shadow on the white ground, below and to the right.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawPath(shell.translated(i * 0.5, i * 0.9));
    }
    p.setBrush(silverAcross(left, right));
    p.drawPath(shell);
    p.save();
    p.setClipPath(shell);
    const QRectF bounds = shell.boundingRect();
    const int w = int(bounds.width()) + 1, h = int(bounds.height()) + 1;
    const double zoom = p.transform().m11();
    if (zoom == 1) {
        p.drawImage(bounds.topLeft(), brushedStreaks(w, h));
    } else {  // streaks as fine at a zoom as unzoomed, not enlarged
        p.drawImage(QRectF(bounds.topLeft(), QSizeF(w, h)),
                    brushedStreaks(int(std::ceil(w * zoom)), int(std::ceil(h * zoom))));
    }
    p.restore();
    // A bright bevel just inside the rim, brighter along the top.
    paintEdges(p, shell, {QPen(QColor(255, 255, 255, 170), 1.6), 1.2}, {QPen(QColor(0, 0, 0, 40), 1.4), 1.4},
               QPen(QColor(96, 100, 108), 1.0));
}

void paintLid(QPainter& p) {
    QPainterPath shell;
    shell.addRoundedRect(QRectF(10, 3, 180, 266), 28, 26);
    paintShell(p, shell, 10, 190);

    // Light from above: the top of the lid a little brighter, its foot a little darker.
    shadeTopToBottom(p, shell, 3, 269, {{0, QColor(255, 255, 255, 90)}, {0.15, QColor(255, 255, 255, 0)},
                                        {0.85, QColor(0, 0, 0, 0)}, {1, QColor(0, 0, 0, 40)}});

    // The black glass that carries the screen.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(21, 33, 158, 222), 15, 15);
    p.setBrush(QColor(150, 154, 160));
    p.drawPath(glass.translated(0, -0.8));
    QLinearGradient black(0, 33, 0, 255);
    black.setColorAt(0, QColor(46, 48, 54));
    black.setColorAt(0.5, QColor(18, 19, 23));
    black.setColorAt(1, QColor(34, 36, 42));
    p.setBrush(black);
    p.drawPath(glass);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawRoundedRect(QRectF(22, 34, 156, 220), 14, 14);
    // The room's light on the glass: a broad soft band from the upper left.
    p.save();
    p.setClipPath(glass);
    QLinearGradient band(21, 33, 120, 150);
    band.setColorAt(0.0, QColor(255, 255, 255, 0));
    band.setColorAt(0.30, QColor(255, 255, 255, 22));
    band.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(glass);
    p.restore();

    // The earpiece.
    QPainterPath slot;
    slot.addRoundedRect(QRectF(84, 50, 32, 5), 2.5, 2.5);
    p.setPen(QPen(QColor(120, 124, 130), 1));
    p.setBrush(QColor(8, 8, 10));
    p.drawPath(slot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 72, 78));
    for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(88 + i * 4, 52.5), 0.8, 0.8);

    // The screen: a thin bright bezel and the dark panel behind the controls.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 90, 98));
    p.drawRect(QRectF(35, 66, 131, 148));
    QLinearGradient screen(37, 68, 163, 212);
    screen.setColorAt(0, QColor(36, 44, 60));
    screen.setColorAt(1, QColor(10, 12, 20));
    p.setBrush(screen);
    p.drawRect(QRectF(37, 68, 127, 144));
    QPainterPath glare;
    glare.moveTo(37, 68);
    glare.lineTo(112, 68);
    glare.lineTo(37, 150);
    glare.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawPath(glare);

    // The model name under the screen.
    QFont f = font("NanumSquare", 11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    drawCentred(p, "QV300", f, {100, 233}, QColor(188, 192, 200));
}

void paintHinge(QPainter& p) {
    const QRectF barrel(44, 261, 112, 46);
    QLinearGradient g(0, barrel.top(), 0, barrel.bottom());
    g.setColorAt(0.00, QColor(112, 116, 122));
    g.setColorAt(0.18, QColor(206, 210, 216));
    g.setColorAt(0.38, QColor(250, 251, 252));
    g.setColorAt(0.62, QColor(196, 200, 206));
    g.setColorAt(0.88, QColor(128, 132, 138));
    g.setColorAt(1.00, QColor(92, 96, 102));
    QPainterPath path;
    path.addRoundedRect(barrel, 14, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawPath(path.translated(0.6, 1.2));
    p.setBrush(g);
    p.drawPath(path);
    // The end faces of the barrel, a little darker.
    for (double x : {44.0, 156.0}) {
        QRadialGradient cap(QPointF(x, barrel.center().y() - 6), 20);
        cap.setColorAt(0, QColor(0, 0, 0, 0));
        cap.setColorAt(1, QColor(0, 0, 0, 50));
        p.setBrush(cap);
        p.save();
        p.setClipPath(path);
        p.drawRect(QRectF(x < 100 ? x : x - 12, barrel.top(), 12, barrel.height()));
        p.restore();
    }
    // Three knuckles: the body's at the ends, the lid's in the middle.
    p.setPen(QPen(QColor(70, 74, 80), 1));
    for (double x : {73.5, 126.5}) p.drawLine(QPointF(x, barrel.top() + 2), QPointF(x, barrel.bottom() - 2));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (double x : {74.5, 127.5}) p.drawLine(QPointF(x, barrel.top() + 3), QPointF(x, barrel.bottom() - 3));
    p.setPen(QPen(QColor(80, 84, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void paintBody(QPainter& p) {
    // Where the phone stands on the ground.
    QRadialGradient ground(QPointF(100, 612), 92);
    ground.setColorAt(0, QColor(0, 0, 0, 70));
    ground.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.scale(1, 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QPointF(100, 612 / 0.08), 92, 60 / 0.08);
    p.restore();

    // The volume keys on the left side, standing a pixel proud of the shell.
    QPainterPath volume;
    volume.addRoundedRect(QRectF(8.2, 338, 4, 40), 1.6, 3);
    QLinearGradient vg(8, 0, 12, 0);
    vg.setColorAt(0, QColor(120, 124, 130));
    vg.setColorAt(0.5, QColor(210, 213, 218));
    vg.setColorAt(1, QColor(160, 164, 170));
    p.setPen(QPen(QColor(96, 100, 108), 0.8));
    p.setBrush(vg);
    p.drawPath(volume);
    p.setPen(QPen(QColor(90, 94, 100), 0.8));
    p.drawLine(QPointF(8.6, 358), QPointF(11, 358));

    QPainterPath shell;
    shell.addRoundedRect(QRectF(10, 297, 180, 316), 24, 30);
    paintShell(p, shell, 10, 190);
    shadeTopToBottom(p, shell, 297, 613, {{0, QColor(0, 0, 0, 40)}, {0.05, QColor(0, 0, 0, 0)},
                                          {0.9, QColor(0, 0, 0, 0)}, {1, QColor(0, 0, 0, 50)}});
    // The microphone.
    p.setBrush(QColor(40, 42, 46));
    p.drawEllipse(QPointF(100, 598), 1.6, 1.6);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QPointF(100.4, 599.4), 1.0, 0.6);
}

// A key cap: shadow, silver face, a bright upper edge and a darker rim.
void paintCap(QPainter& p, const QPainterPath& face, QColor top, QColor bottom) {
    const QRectF r = face.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(face.translated(0, 1.0));
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.drawPath(face);
    // A soft sheen over the upper half.
    QLinearGradient sheen(0, r.top(), 0, r.bottom());
    sheen.setColorAt(0, QColor(255, 255, 255, 120));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 30));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(face);
    // Highlight along the top.
    paintEdges(p, face, {QPen(QColor(255, 255, 255, 200), 1.4), 0.9}, {QPen(QColor(0, 0, 0, 40), 1.2), 1.0},
               QPen(QColor(90, 94, 102, 200), 0.8));
}

const QColor kInk(28, 30, 36), kBlue(24, 88, 190), kGrey(84, 88, 96), kVowel(176, 44, 28);

// A telephone handset about 13 pixels wide: lifted for the call key, laid down for the end key.
void drawHandset(QPainter& p, QPointF centre, QColor colour, bool laidDown) {
    p.save();
    p.translate(centre);
    p.rotate(laidDown ? 0 : -28);
    QPainterPath grip;
    grip.moveTo(-5, 0);
    grip.quadTo(0, -4.5, 5, 0);
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(-5.4, 1.0), 2.4, 1.8);
    p.drawEllipse(QPointF(5.4, 1.0), 2.4, 1.8);
    if (laidDown) p.drawRoundedRect(QRectF(-6, 4.2, 12, 1.6), 0.8, 0.8);
    p.restore();
}

// The ink of `text` when drawn with its origin at (0, 0).
QRectF inkOf(const QString& text, const QFont& f) {
    QPainterPath glyphs;
    glyphs.addText(0, 0, f, text);
    return glyphs.boundingRect();
}

// Draws `text` with the top left of its ink at `at`, snapped to whole pixels.
void drawInkAt(QPainter& p, const QString& text, const QFont& f, QPointF at, QColor colour) {
    const QRectF ink = inkOf(text, f);
    p.save();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QPointF(std::round(at.x() - ink.left()), std::round(at.y() - ink.top())), text);
    p.restore();
}

// A small padlock, its body's top left at `at`.
void drawLock(QPainter& p, QPointF at, QColor colour) {
    p.save();
    p.setPen(QPen(colour, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(at.x() + 0.8, at.y() - 3.5, 3.6, 6), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(at.x(), at.y(), 5.2, 4), 0.8, 0.8);
    p.restore();
}

QPointF faceCentre(const KeyRow& row, const QPainterPath& face) {
    if (row.form != Form::Quad) return face.boundingRect().center();
    QPointF sum;
    for (const P& c : row.c) sum += q(c);
    return sum / 4;
}

void paintDigitFace(QPainter& p, const KeyRow& row, const QPainterPath& face) {
    const QPointF c = faceCentre(row, face);
    const QString digit = QString::fromUtf8(row.digit);
    const QFont big = font("NanumBarunGothic", 15, QFont::Bold);
    if (row.face == Face::Star) {
        // A star, a slash and a small telephone.
        const QFont star = font("NanumBarunGothic", 24, QFont::Bold);
        const QFont slash = font("NanumBarunGothic", 13, QFont::Bold);
        const QFont sym = font("NanumGothic", 10, QFont::Bold);
        const QString beside = QString::fromUtf8(row.beside);
        const QString slashMark = beside.left(1), symbol = beside.mid(1);
        const QRectF a = inkOf(digit, star), b = inkOf(slashMark, slash), d = inkOf(symbol, sym);
        const double width = a.width() + 2 + b.width() + 2 + d.width();
        const double x = c.x() - width / 2 + 2;
        drawInkAt(p, digit, star, {x, c.y() - a.height() / 2 - 1}, kInk);
        drawInkAt(p, slashMark, slash, {x + a.width() + 2, c.y() - b.height() / 2}, kGrey);
        drawInkAt(p, symbol, sym, {x + a.width() + b.width() + 4, c.y() - d.height() / 2 + 1}, kBlue);
        return;
    }
    if (row.face == Face::Hash) {
        // "Shift" with a lock above; the # sign and a small note.
        const QFont shift = font("NanumBarunGothic", 9, QFont::Bold);
        const QFont sym = font("NanumGothic", 10, QFont::Bold);
        const QString word = QString::fromUtf8(row.upper), symbol = QString::fromUtf8(row.beside);
        const QRectF s = inkOf(word, shift), h = inkOf(digit, big), n = inkOf(symbol, sym);
        const double top = c.y() - (s.height() + 3 + h.height()) / 2;
        const double sx = c.x() - (s.width() + 7) / 2;
        drawInkAt(p, word, shift, {sx, top}, kBlue);
        drawLock(p, {sx + s.width() + 2, top + s.height() - 4}, kBlue);
        const double hx = c.x() - (h.width() + 2 + n.width()) / 2;
        drawInkAt(p, digit, big, {hx, top + s.height() + 3}, kInk);
        drawInkAt(p, symbol, sym, {hx + h.width() + 2, top + s.height() + 3 + h.height() - n.height()}, kGrey);
        return;
    }
    const QFont jamo = font("NanumBarunGothic", 13, QFont::Bold);
    const QFont upper = font("NanumBarunGothic", 11, QFont::Bold);
    const QFont latin = font("NanumBarunGothic", 8, QFont::Bold);
    // The legends from the engine's tables; "0" shows its own mark where it has no letters.
    const KeyLegend legend = legendOf(row.region.code);
    const QString up = legend.shifted;
    const QString low = legend.letters.isEmpty() && row.lower ? QString::fromUtf8(row.lower) : legend.letters;
    // The consonant and the vowel, each set by its own ink and kept apart so that they do not
    // read as a syllable.
    constexpr double kJamoGap = 3;
    const QString& beside = legend.jamo;
    std::vector<std::pair<QString, QRectF>> marks;
    double jamoW = 0, jamoH = 0;
    for (QChar ch : beside) {
        const QRectF ink = inkOf(ch, jamo);
        marks.push_back({ch, ink});
        jamoW += ink.width() + (marks.size() > 1 ? kJamoGap : 0);
        jamoH = std::max(jamoH, ink.height());
    }
    const QRectF d = inkOf(digit, big);
    const QRectF u = up.isEmpty() ? QRectF() : inkOf(up, upper);
    const QRectF l = low.isEmpty() ? QRectF() : inkOf(low, latin);
    // The upper mark stands raised after the consonant and vowel, like a superscript.
    const double lineH = std::max(d.height(), jamoH);
    const double raise = up.isEmpty() ? 0 : std::max(0.0, u.height() - 5);
    constexpr double kLetterGap = 1.5;  // between the digit line and the Latin letters
    const double blockH = raise + lineH + (low.isEmpty() ? 0 : kLetterGap + l.height());
    const double top = std::round(c.y() - blockH / 2);
    const double lineTop = top + raise, lineMid = lineTop + lineH / 2;
    const double width = d.width() + 1.5 + jamoW + (up.isEmpty() ? 0 : 1.5 + u.width());
    double x = std::round(c.x() - width / 2);
    drawInkAt(p, digit, big, {x, lineMid - d.height() / 2}, kInk);
    x += d.width() + 1.5;
    bool vowel = false;
    for (const auto& [ch, ink] : marks) {
        // The consonant in black, the vowel in red.
        drawInkAt(p, ch, jamo, {x, lineMid - ink.height() / 2}, vowel ? kVowel : kInk);
        vowel = true;
        x += ink.width() + kJamoGap;
    }
    if (!up.isEmpty()) drawInkAt(p, up, upper, {x, top}, kBlue);
    if (!low.isEmpty())
        drawInkAt(p, low, latin, {std::round(c.x() - l.width() / 2), lineTop + lineH + kLetterGap}, kGrey);
}

void paintKeypad(QPainter& p) {
    p.save();
    p.translate(kKeyMapAt);
    const auto& keys = paintedKeys();

    // The dark rubber mat the keys sit in.
    const QPainterPath mat = matPath();
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mat.translated(0, 0.8));
    QLinearGradient matFill(0, 0, 0, kKeyMapHeight);
    matFill.setColorAt(0, QColor(58, 60, 66));
    matFill.setColorAt(1, QColor(40, 42, 48));
    p.setPen(QPen(QColor(70, 74, 80), 0.8));
    p.setBrush(matFill);
    p.drawPath(mat);

    // The navigation well, ring and centre key.
    QRadialGradient well(q(kNavCentre), kNavClear.x);
    well.setColorAt(0, QColor(20, 20, 24));
    well.setColorAt(1, QColor(44, 46, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawPath(ellipse(kNavCentre, {kNavClear.x - 1, kNavClear.y - 1}));
    // A chrome lip round the well.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.9));
    p.drawPath(ellipse({kNavCentre.x, kNavCentre.y + 0.6}, {kNavClear.x - 0.6, kNavClear.y - 0.6}));
    const QPainterPath ring = ellipse(kNavCentre, kRingOuter).subtracted(ellipse(kNavCentre, kRingInner));
    paintCap(p, ring, QColor(250, 251, 252), QColor(186, 190, 198));
    // The groove round the centre key.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 42, 48));
    p.drawPath(ellipse(kNavCentre, {kCentreKey.x + 2.5, kCentreKey.y + 2.5}));
    // Arrows on the ring.
    p.setBrush(QColor(70, 74, 82));
    auto arrow = [&](QPointF tip, QPointF dir) {
        const QPointF side(-dir.y(), dir.x());
        QPolygonF tri;
        tri << tip << tip - dir * 4.5 + side * 4 << tip - dir * 4.5 - side * 4;
        p.drawPolygon(tri);
    };
    const QPointF nc = q(kNavCentre);
    arrow(nc + QPointF(0, -24), {0, -1});
    arrow(nc + QPointF(0, 24.5), {0, 1});
    arrow(nc + QPointF(-35.5, 0), {-1, 0});
    arrow(nc + QPointF(35.5, 0), {1, 0});

    for (size_t i = 0; i < keys.size(); ++i) {
        const PaintedKey& key = keys[i];
        const KeyRow& row = keyRows()[i];  // paintedKeys() follows the table's order
        switch (row.face) {
        case Face::Ring: break;  // painted with the whole ring
        case Face::Centre: {
            paintCap(p, key.outline, QColor(255, 255, 255), QColor(186, 190, 198));
            // A domed face: a soft light above the middle.
            QRadialGradient dome(q(kNavCentre) + QPointF(-3, -4), kCentreKey.x);
            dome.setColorAt(0, QColor(255, 255, 255, 200));
            dome.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(dome);
            p.drawPath(key.outline);
            break;
        }
        case Face::Camera: {
            paintCap(p, key.outline, QColor(250, 251, 252), QColor(190, 194, 202));
            const QPointF c = key.outline.boundingRect().center();
            p.setPen(QPen(kGrey, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 4, 14, 9), 1.5, 1.5);
            p.drawEllipse(c + QPointF(0, 0.5), 2.4, 2.4);
            p.setPen(Qt::NoPen);
            p.setBrush(kGrey);
            p.drawRect(QRectF(c.x() - 3, c.y() - 6, 5, 2));
            break;
        }
        case Face::Label:
        case Face::Call:
        case Face::End: {
            paintCap(p, key.outline, QColor(252, 252, 253), QColor(196, 200, 208));
            const QString label = QString::fromUtf8(row.digit);
            const bool call = row.face == Face::Call, end = row.face == Face::End;
            const QColor colour = call ? QColor(0, 140, 60) : end ? QColor(206, 30, 36) : kInk;
            drawCentred(p, label, font("NanumGothic", 11, QFont::Bold), q(row.label), colour);
            if (call || end) drawHandset(p, q(row.label) + QPointF(0, -14), colour, end);
            break;
        }
        case Face::Digit:
        case Face::Star:
        case Face::Hash:
            paintCap(p, key.outline, QColor(253, 253, 254), QColor(206, 210, 218));
            paintDigitFace(p, row, key.outline);
            break;
        }
    }
    p.restore();
}

}  // namespace

QImage paintPhone(double zoom) {
    QImage img(int(std::lround(kPhoneWidth * zoom)), int(std::lround(kPhoneHeight * zoom)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(zoom, zoom);
    paintBody(p);
    paintLid(p);
    paintHinge(p);
    paintKeypad(p);
    p.end();
    return img;
}

}  // namespace kp::ui::art
