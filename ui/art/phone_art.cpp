#include "ui/art/phone_art.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace kp::ui::art {
namespace {

// ---------------------------------------------------------------------------------------------
// The key table. Coordinates are continuous key-map coordinates: pixel (x, y) is the square
// [x, x + 1) × [y, y + 1), and a pixel belongs to an outline when its centre lies inside.
// The phone is symmetric about x = 76 (picture x = 100): the right-hand keys mirror the
// left-hand ones through x ↦ 152 − x.
// ---------------------------------------------------------------------------------------------

struct P { double x, y; };

enum class Form : unsigned char {
    Quad,     // four corners TL, TR, BR, BL, each with its own rounding radius
    Pill,     // rectangle a–b with round ends (radius r[0], or half the height when 0)
    Oval,     // ellipse, centre a, radii b
    NavPart,  // a quarter of the navigation ring between angles r[0] and r[1], clipped to its box
    Corner,   // rounded rectangle a–b (radius r[0]) with the navigation pad's clearance cut out
};

enum class Face : unsigned char { Digit, Label, Camera, Ring, Centre };

struct Row {
    const char* name;
    bool live;       // true: kKeyRegions[index]; false: kDeadRegions[index]
    int index;
    Form form;
    std::array<P, 4> c;
    std::array<double, 4> r;
    Face face;
    // Marks: for the twelve keys the digit, the consonant and vowel beside it (for * and # a
    // slash and small symbols), the upper mark and the lower mark; for the labelled function
    // keys the label in `digit`.
    const char* digit = nullptr;
    const char* beside = nullptr;
    const char* upper = nullptr;
    const char* lower = nullptr;
    P label{};  // where a function key's label is centred
};

constexpr double kAxis2 = 152;  // twice the axis of symmetry
constexpr P m(P p) { return {kAxis2 - p.x, p.y}; }

// The navigation pad: a ring about (76, 54.5) with a round centre key; the keys around it keep
// clear of the ring's outer ellipse grown by four pixels.
constexpr P kNavCentre{76, 54.5};
constexpr P kRingOuter{42, 30}, kRingInner{21, 14}, kCentreKey{16, 10}, kNavClear{46, 34};

// The twelve keys, left column (right column mirrored). Columns [4, 48), [51, 101), [104, 148);
// rows follow the keypad's smile: the side keys sit higher at the phone's edge.
constexpr P k1[4] = {{4, 114}, {48, 124.5}, {48, 147.5}, {4, 143}};
constexpr P k4[4] = {{4, 146}, {48, 150.5}, {48, 180}, {4, 175.5}};
constexpr P k7[4] = {{4, 178.5}, {48, 183}, {48, 211.5}, {4, 207}};
constexpr P kS[4] = {{7, 210}, {48, 214.5}, {55, 246}, {14, 242}};
// The 0 key keeps three pixels from the slanted inner sides of * and #.
constexpr double kZeroTop = 216, kZeroBottom = 244;
constexpr double starEdgeAt(double y) { return 48 + (55 - 48) * (y - 214.5) / (246 - 214.5); }

constexpr std::array<double, 4> kKeyR{5, 5, 5, 5};

const Row kTable[] = {
    // The twelve keys.
    {"1", true, 0, Form::Quad, {k1[0], k1[1], k1[2], k1[3]}, {7, 4, 4, 5}, Face::Digit,
     "1", "ㄱㅜ", "ㄲ", ". Q Z"},
    {"2", true, 1, Form::Quad, {P{51, 127}, P{101, 127}, P{101, 149}, P{51, 149}}, kKeyR,
     Face::Digit, "2", "ㄴㅕ", "ㅊ", "A B C"},
    {"3", true, 2, Form::Quad, {m(k1[1]), m(k1[0]), m(k1[3]), m(k1[2])}, {4, 7, 5, 4},
     Face::Digit, "3", "ㄷㅏ", "ㄸ", "D E F"},
    {"4", true, 3, Form::Quad, {k4[0], k4[1], k4[2], k4[3]}, kKeyR, Face::Digit,
     "4", "ㄹㅠ", "ㅋ", "G H I"},
    {"5", true, 4, Form::Quad, {P{51, 152}, P{101, 152}, P{101, 182}, P{51, 182}}, kKeyR,
     Face::Digit, "5", "ㅁㅗ", "ㅌ", "J K L"},
    {"6", true, 5, Form::Quad, {m(k4[1]), m(k4[0]), m(k4[3]), m(k4[2])}, kKeyR, Face::Digit,
     "6", "ㅂㅑ", "ㅃ", "M N O"},
    {"7", true, 6, Form::Quad, {k7[0], k7[1], k7[2], k7[3]}, kKeyR, Face::Digit,
     "7", "ㅅㅡ", "ㅆ", "P R S"},
    {"8", true, 7, Form::Quad, {P{51, 185}, P{101, 185}, P{101, 213}, P{51, 213}}, kKeyR,
     Face::Digit, "8", "ㅇㅛ", "ㅍ", "T U V"},
    {"9", true, 8, Form::Quad, {m(k7[1]), m(k7[0]), m(k7[3]), m(k7[2])}, kKeyR, Face::Digit,
     "9", "ㅈㅓ", "ㅉ", "W X Y"},
    {"0", true, 9, Form::Quad,
     {P{starEdgeAt(kZeroTop) + 3, kZeroTop}, P{kAxis2 - starEdgeAt(kZeroTop) - 3, kZeroTop},
      P{kAxis2 - starEdgeAt(kZeroBottom) - 3, kZeroBottom}, P{starEdgeAt(kZeroBottom) + 3, kZeroBottom}},
     kKeyR, Face::Digit, "0", "ㅎㅣ", nullptr, "+"},
    {"*", true, 10, Form::Quad, {kS[0], kS[1], kS[2], kS[3]}, {5, 4, 4, 12}, Face::Digit,
     "*", "/☎"},
    {"#", true, 11, Form::Quad, {m(kS[1]), m(kS[0]), m(kS[3]), m(kS[2])}, {4, 5, 12, 4},
     Face::Digit, "#", "♪", "Shift"},
    // The menu and cancel keys.
    {"menu", true, 12, Form::Corner, {P{3, 3}, P{47, 49}}, {8}, Face::Label, "메뉴", {}, {}, {},
     {22, 24}},
    {"cancel", true, 13, Form::Pill, {P{55, 94}, P{97, 109}}, {0}, Face::Label, "취소", {}, {}, {},
     {76, 101.5}},
    // The keys that mean nothing.
    {"camera", false, 0, Form::Pill, {P{50, 1}, P{102, 18}}, {0}, Face::Camera},
    {"OK", false, 1, Form::Corner, {m(P{47, 3}), m(P{3, 49})}, {8}, Face::Label, "확인", {}, {}, {},
     m(P{22, 24})},
    {"nav up", false, 2, Form::NavPart, {}, {45, 135}, Face::Ring},
    {"nav left", false, 3, Form::NavPart, {}, {135, 225}, Face::Ring},
    {"nav right", false, 4, Form::NavPart, {}, {-45, 45}, Face::Ring},
    {"nav centre", false, 5, Form::Oval, {kNavCentre, kCentreKey}, {}, Face::Centre},
    {"nav down", false, 6, Form::NavPart, {}, {225, 315}, Face::Ring},
    {"call", false, 7, Form::Corner, {P{3, 53}, P{52, 106}}, {8}, Face::Label, "통화", {}, {}, {},
     {21, 90}},
    {"end", false, 8, Form::Corner, {m(P{52, 53}), m(P{3, 106})}, {8}, Face::Label, "종료", {}, {}, {},
     m(P{21, 90})},
};

// ---------------------------------------------------------------------------------------------
// Outlines
// ---------------------------------------------------------------------------------------------

QPointF q(P p) { return {p.x, p.y}; }

QPainterPath roundedPolygon(const P* pts, const double* radii, int n) {
    QPainterPath path;
    for (int i = 0; i <= n; ++i) {
        const QPointF prev = q(pts[(i + n - 1) % n]), cur = q(pts[i % n]), next = q(pts[(i + 1) % n]);
        const QPointF toPrev = prev - cur, toNext = next - cur;
        const double lp = std::hypot(toPrev.x(), toPrev.y()), ln = std::hypot(toNext.x(), toNext.y());
        const double rad = std::min({radii[i % n], lp / 2, ln / 2});
        const QPointF a = cur + toPrev * (rad / lp), b = cur + toNext * (rad / ln);
        if (i == 0) {
            path.moveTo(b);
            continue;
        }
        path.lineTo(a);
        // A circular-looking corner: the control points pulled 55 % of the way to the corner.
        path.cubicTo(a + (cur - a) * 0.55, b + (cur - b) * 0.55, b);
    }
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(P centre, P radii) {
    QPainterPath path;
    path.addEllipse(q(centre), radii.x, radii.y);
    return path;
}

QPainterPath pill(P a, P b, double radius) {
    QPainterPath path;
    const double rad = radius > 0 ? radius : (b.y - a.y) / 2;
    path.addRoundedRect(QRectF(q(a), q(b)), rad, rad);
    return path;
}

QRectF boxRect(const Box& box) {
    return QRectF(box.left, box.top, box.right + 1 - box.left, box.bottom + 1 - box.top);
}

// The clearance that the corner keys keep: the navigation ring, the camera key and the cancel
// key, each grown by three or four pixels.
QPainterPath cornerClearance() {
    QPainterPath clear = ellipse(kNavCentre, kNavClear);
    clear = clear.united(pill({47, -2}, {105, 21}, 11.5));
    clear = clear.united(pill({52, 91}, {100, 112}, 10.5));
    return clear.simplified();
}

QPainterPath navPart(double fromDeg, double toDeg, const Box& box) {
    QPainterPath ring = ellipse(kNavCentre, kRingOuter).subtracted(ellipse(kNavCentre, kRingInner));
    // The wedge between the two angles, in the ring's own (elliptic) angle; y grows downwards.
    QPolygonF wedge;
    wedge << q(kNavCentre);
    for (double a = fromDeg; a <= toDeg + 0.01; a += 5) {
        const double rad = a * M_PI / 180;
        wedge << QPointF(kNavCentre.x + 3 * kRingOuter.x * std::cos(rad),
                         kNavCentre.y - 3 * kRingOuter.y * std::sin(rad));
    }
    QPainterPath wedgePath;
    wedgePath.addPolygon(wedge);
    wedgePath.closeSubpath();
    // Seams of three pixels along the ring's diagonals.
    QPainterPath diagonals;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            diagonals.moveTo(q(kNavCentre));
            diagonals.lineTo(kNavCentre.x + 2 * sx * kRingOuter.x, kNavCentre.y + 2 * sy * kRingOuter.y);
        }
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    QPainterPath clip;
    clip.addRect(boxRect(box));
    return ring.intersected(wedgePath).subtracted(stroker.createStroke(diagonals)).intersected(clip);
}

QPainterPath outlineOf(const Row& row, const Box& box) {
    switch (row.form) {
    case Form::Quad: return roundedPolygon(row.c.data(), row.r.data(), 4);
    case Form::Pill: return pill(row.c[0], row.c[1], row.r[0]);
    case Form::Oval: return ellipse(row.c[0], row.c[1]);
    case Form::NavPart: return navPart(row.r[0], row.r[1], box);
    case Form::Corner: {
        QPainterPath rect;
        rect.addRoundedRect(QRectF(q(row.c[0]), q(row.c[1])).normalized(), row.r[0], row.r[0]);
        return rect.subtracted(cornerClearance());
    }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Colours and small painting helpers
// ---------------------------------------------------------------------------------------------

QColor rgbOf(ColourValue v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }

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

QPainterPath grown(const QPainterPath& path, double by) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * by);
    stroker.setJoinStyle(Qt::RoundJoin);
    return path.united(stroker.createStroke(path)).simplified();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

const std::vector<PaintedKey>& paintedKeys() {
    static const std::vector<PaintedKey> keys = [] {
        std::vector<PaintedKey> out;
        for (const Row& row : kTable) {
            PaintedKey key;
            key.name = row.name;
            if (row.live) {
                key.colour = kKeyRegions[row.index].colour;
                key.box = kKeyRegions[row.index].box;
            } else {
                key.colour = kDeadRegions[row.index].colour;
                key.box = kDeadRegions[row.index].box;
            }
            key.outline = outlineOf(row, key.box);
            out.push_back(key);
        }
        return out;
    }();
    return keys;
}

namespace {

// The dark mat the keys sit in: every key grown by two and a half pixels, the twelve keys from
// their sharp corners so that the mat closes where three of them meet.
QPainterPath matPath() {
    QPainterPath mat;
    const auto& keys = paintedKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const Row& row = kTable[i];
        QPainterPath base = keys[i].outline;
        if (row.form == Form::Quad) {
            QPolygonF corners;
            for (const P& c : row.c) corners << q(c);
            base = QPainterPath();
            base.addPolygon(corners);
            base.closeSubpath();
        }
        mat = mat.united(grown(base, 2.5));
    }
    return mat.simplified();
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

// ---------------------------------------------------------------------------------------------
// The key map
// ---------------------------------------------------------------------------------------------

QImage paintKeyMap() {
    QImage img(kKeyMapWidth, kKeyMapHeight, QImage::Format_RGB32);
    img.fill(QColor(238, 238, 238));  // the phone's silver
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);

    // The dark mat around the keys, the navigation well and the ring: greys, as on the phone.
    p.setBrush(QColor(72, 72, 72));
    p.drawPath(matPath());
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(ellipse(kNavCentre, {kNavClear.x - 1, kNavClear.y - 1}));
    p.setBrush(QColor(200, 200, 200));
    p.drawPath(ellipse(kNavCentre, kRingOuter).subtracted(ellipse(kNavCentre, kRingInner)));
    p.setBrush(QColor(96, 96, 96));
    p.drawPath(ellipse(kNavCentre, {kCentreKey.x + 2, kCentreKey.y + 2}));

    // Every key in its own flat colour; no two may share a pixel.
    QImage owner(img.size(), QImage::Format_Grayscale8);
    owner.fill(0);
    for (const PaintedKey& key : paintedKeys()) {
        QImage mask(img.size(), QImage::Format_Grayscale8);
        mask.fill(0);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing, false);
            mp.setPen(Qt::NoPen);
            mp.setBrush(Qt::white);
            mp.drawPath(key.outline);
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (!mask.pixelColor(x, y).value()) continue;
                if (owner.pixelColor(x, y).value()) {
                    std::fprintf(stderr, "phone art: key %s overlaps another at (%d, %d)\n", key.name, x, y);
                    std::abort();
                }
                owner.setPixelColor(x, y, Qt::white);
            }
        p.setBrush(rgbOf(key.colour));
        p.drawPath(key.outline);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The phone picture
// ---------------------------------------------------------------------------------------------

namespace {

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
    p.drawImage(bounds.topLeft(), brushedStreaks(int(bounds.width()) + 1, int(bounds.height()) + 1));
    p.restore();
    // A bright bevel just inside the rim, brighter along the top.
    p.save();
    p.setClipPath(shell);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.6));
    p.drawPath(shell.translated(0, 1.2));
    p.setPen(QPen(QColor(0, 0, 0, 40), 1.4));
    p.drawPath(shell.translated(0, -1.4));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(96, 100, 108), 1.0));
    p.drawPath(shell);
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
    p.save();
    p.setClipPath(face);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.4));
    p.drawPath(face.translated(0, 0.9));
    p.setPen(QPen(QColor(0, 0, 0, 40), 1.2));
    p.drawPath(face.translated(0, -1.0));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 94, 102, 200), 0.8));
    p.drawPath(face);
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

QPointF faceCentre(const Row& row, const QPainterPath& face) {
    if (row.form != Form::Quad) return face.boundingRect().center();
    QPointF sum;
    for (const P& c : row.c) sum += q(c);
    return sum / 4;
}

void paintDigitFace(QPainter& p, const Row& row, const QPainterPath& face) {
    const QPointF c = faceCentre(row, face);
    const QString digit = QString::fromUtf8(row.digit);
    const QFont big = font("NanumBarunGothic", 15, QFont::Bold);
    if (digit == "*") {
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
    if (digit == "#") {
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
    const QString up = row.upper ? QString::fromUtf8(row.upper) : QString();
    const QString low = row.lower ? QString::fromUtf8(row.lower) : QString();
    // The consonant and the vowel, each set by its own ink and kept apart so that they do not
    // read as a syllable.
    constexpr double kJamoGap = 3;
    const QString beside = QString::fromUtf8(row.beside);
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
        const Row& row = kTable[i];  // paintedKeys() follows the table's order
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
        case Face::Label: {
            paintCap(p, key.outline, QColor(252, 252, 253), QColor(196, 200, 208));
            const QString label = QString::fromUtf8(row.digit);
            QColor colour = kInk;
            const bool call = row.name == std::string_view("call"), end = row.name == std::string_view("end");
            if (call) colour = QColor(0, 140, 60);
            if (end) colour = QColor(206, 30, 36);
            drawCentred(p, label, font("NanumGothic", 11, QFont::Bold), q(row.label), colour);
            if (call || end) drawHandset(p, q(row.label) + QPointF(0, -14), colour, end);
            break;
        }
        case Face::Digit:
            paintCap(p, key.outline, QColor(253, 253, 254), QColor(206, 210, 218));
            paintDigitFace(p, row, key.outline);
            break;
        }
    }
    p.restore();
}

}  // namespace

QImage paintPhone() {
    QImage img(kPhoneWidth, kPhoneHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintBody(p);
    paintLid(p);
    paintHinge(p);
    paintKeypad(p);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// The window icon: the open phone drawn pixel by pixel in the sixteen colours of the classic
// palette, a ㄱ and a ㅏ on its screen.
// ---------------------------------------------------------------------------------------------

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

}  // namespace

QImage paintIcon(int size) {
    const char* const* rows = size <= 16 ? kIcon16 : kIcon32;
    const int n = size <= 16 ? 16 : 32;
    QImage img(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) img.setPixel(x, y, iconColour(rows[y][x]));
    return img;
}

}  // namespace kp::ui::art
