/*
 * Builds the painted key outlines from one table of rows, each giving a key's form, corner points
 * and radii. Each row is matched to its key-map region by kind and code, or by name for the keys
 * that mean nothing. paintedKeys joins every row once with its region's colour and box and turns
 * the geometry into a path; the navigation-ring quarters use that box as their clip. matPath grows
 * the outlines into the dark mat and relies on paintedKeys keeping the table's order, index for
 * index. A row with no region stops the program with a message.
 */
#include "ui/art/key_outlines.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ui/art/phone_art.h"

namespace kp::ui::art {
namespace {

// The phone is symmetric about x = 76 (picture x = 100): the right-hand keys mirror the
// left-hand ones through x ↦ 152 − x.
constexpr double kAxis2 = 152;  // twice the axis of symmetry
// Mirrors a point across the axis. A mirrored quad also swaps its corners pairwise so they stay
// TL, TR, BR, BL: key 3 is m(k1[1]), m(k1[0]), m(k1[3]), m(k1[2]).
constexpr P m(P p) { return {kAxis2 - p.x, p.y}; }

// The twelve keys, left column (right column mirrored). Columns [4, 48), [51, 101), [104, 148);
// rows follow the keypad's smile: the side keys sit higher at the phone's edge.
constexpr P k1[4] = {{4, 114}, {48, 124.5}, {48, 147.5}, {4, 143}};
constexpr P k4[4] = {{4, 146}, {48, 150.5}, {48, 180}, {4, 175.5}};
constexpr P k7[4] = {{4, 178.5}, {48, 183}, {48, 211.5}, {4, 207}};
constexpr P kS[4] = {{7, 210}, {48, 214.5}, {55, 246}, {14, 242}};
// The 0 key keeps three pixels from the slanted inner sides of * and #.
constexpr double kZeroTop = 216, kZeroBottom = 244;
// The x of the star key's slanted right side at height y, interpolated between its corners (48,
// 214.5) and (55, 246). At the 0 key's top, y = 216, it is 48 + 7·1.5/31.5 ≈ 48.33, so the 0 key
// starts at about 51.33 and, mirrored, ends at 152 − 51.33 ≈ 100.67.
constexpr double starEdgeAt(double y) { return 48 + (55 - 48) * (y - 214.5) / (246 - 214.5); }

constexpr std::array<double, 4> kKeyR{5, 5, 5, 5};

// Rows must keep this order, because paintedKeys copies it and matPath reads kTable[i] beside
// paintedKeys()[i]. In a Quad row c holds the four corners and r their radii. Pill, Oval and
// Corner use c[0] and c[1], and NavPart uses r as its two angles in degrees.
const KeyRow kTable[] = {
    // The twelve keys.
    {"1", {KeyKind::Key, 1}, Form::Quad, {k1[0], k1[1], k1[2], k1[3]}, {7, 4, 4, 5}, Face::Digit, "1"},
    {"2", {KeyKind::Key, 2}, Form::Quad, {P{51, 127}, P{101, 127}, P{101, 149}, P{51, 149}}, kKeyR,
     Face::Digit, "2"},
    {"3", {KeyKind::Key, 3}, Form::Quad, {m(k1[1]), m(k1[0]), m(k1[3]), m(k1[2])}, {4, 7, 5, 4}, Face::Digit, "3"},
    {"4", {KeyKind::Key, 4}, Form::Quad, {k4[0], k4[1], k4[2], k4[3]}, kKeyR, Face::Digit, "4"},
    {"5", {KeyKind::Key, 5}, Form::Quad, {P{51, 152}, P{101, 152}, P{101, 182}, P{51, 182}}, kKeyR,
     Face::Digit, "5"},
    {"6", {KeyKind::Key, 6}, Form::Quad, {m(k4[1]), m(k4[0]), m(k4[3]), m(k4[2])}, kKeyR, Face::Digit, "6"},
    {"7", {KeyKind::Key, 7}, Form::Quad, {k7[0], k7[1], k7[2], k7[3]}, kKeyR, Face::Digit, "7"},
    {"8", {KeyKind::Key, 8}, Form::Quad, {P{51, 185}, P{101, 185}, P{101, 213}, P{51, 213}}, kKeyR,
     Face::Digit, "8"},
    {"9", {KeyKind::Key, 9}, Form::Quad, {m(k7[1]), m(k7[0]), m(k7[3]), m(k7[2])}, kKeyR, Face::Digit, "9"},
    {"0", {KeyKind::Key, kZeroKey}, Form::Quad,
     {P{starEdgeAt(kZeroTop) + 3, kZeroTop}, P{kAxis2 - starEdgeAt(kZeroTop) - 3, kZeroTop},
      P{kAxis2 - starEdgeAt(kZeroBottom) - 3, kZeroBottom}, P{starEdgeAt(kZeroBottom) + 3, kZeroBottom}},
     kKeyR, Face::Digit, "0", nullptr, nullptr, "+"},
    {"*", {KeyKind::Key, kStarKey}, Form::Quad, {kS[0], kS[1], kS[2], kS[3]}, {5, 4, 4, 12}, Face::Star,
     "*", "/☎"},
    {"#", {KeyKind::Key, kHashKey}, Form::Quad, {m(kS[1]), m(kS[0]), m(kS[3]), m(kS[2])}, {4, 5, 12, 4},
     Face::Hash, "#", "♪", "Shift"},
    // The menu and cancel keys.
    {"menu", {KeyKind::Menu, 0}, Form::Corner, {P{3, 3}, P{47, 49}}, {8}, Face::Label, "메뉴", {}, {}, {},
     {22, 24}},
    {"cancel", {KeyKind::Cancel, 0}, Form::Pill, {P{55, 94}, P{97, 109}}, {0}, Face::Label, "취소", {}, {}, {},
     {76, 101.5}},
    // The keys that mean nothing.
    {"camera", {KeyKind::Key, 0, "camera key"}, Form::Pill, {P{50, 1}, P{102, 18}}, {0}, Face::Camera},
    {"OK", {KeyKind::Key, 0, "OK key"}, Form::Corner, {m(P{47, 3}), m(P{3, 49})}, {8}, Face::Label, "확인", {},
     {}, {}, m(P{22, 24})},
    {"nav up", {KeyKind::Key, 0, "navigation pad, up"}, Form::NavPart, {}, {45, 135}, Face::Ring},
    {"nav left", {KeyKind::Key, 0, "navigation pad, left"}, Form::NavPart, {}, {135, 225}, Face::Ring},
    {"nav right", {KeyKind::Key, 0, "navigation pad, right"}, Form::NavPart, {}, {-45, 45}, Face::Ring},
    {"nav centre", {KeyKind::Key, 0, "navigation pad, centre"}, Form::Oval, {kNavCentre, kCentreKey}, {},
     Face::Centre},
    {"nav down", {KeyKind::Key, 0, "navigation pad, down"}, Form::NavPart, {}, {225, 315}, Face::Ring},
    {"call", {KeyKind::Key, 0, "call key"}, Form::Corner, {P{3, 53}, P{52, 106}}, {8}, Face::Call, "통화", {},
     {}, {}, {21, 90}},
    {"end", {KeyKind::Key, 0, "end key"}, Form::Corner, {m(P{52, 53}), m(P{3, 106})}, {8}, Face::End, "종료", {},
     {}, {}, m(P{21, 90})},
};


// Walks the corners and then once more to the first. The first pass only moves to where corner 0's
// rounding ends, and the last pass (i == n) rounds corner 0 and closes the path. Each radius is
// clamped to half of both adjacent edges, so neighbouring roundings cannot overlap: key 1's first
// corner, radius 7 against edges of 29 and about 45.2, keeps 7.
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

QPainterPath pill(P a, P b, double radius) {
    QPainterPath path;
    // With radius 0 the ends are half circles: the cancel key, 15 pixels high, gets 7.5.
    const double rad = radius > 0 ? radius : (b.y - a.y) / 2;
    path.addRoundedRect(QRectF(q(a), q(b)), rad, rad);
    return path;
}

QRectF boxRect(const Box& box) {
    // Box edges are inclusive pixels, so a box from 10 to 19 is 10 wide.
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

// Cuts one quarter of the ring with a fan from the centre reaching three outer radii out, so it
// spans the ring's full width. The fan is sampled every 5°, with a small tolerance so the end
// angle itself is included. Angles are elliptic, so 45° points along (42, −30), the same direction
// as the diagonal seams; the region's box clips what is left.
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

QPainterPath outlineOf(const KeyRow& row, const Box& box) {
    switch (row.form) {
    case Form::Quad: return roundedPolygon(row.c.data(), row.r.data(), 4);
    case Form::Pill: return pill(row.c[0], row.c[1], row.r[0]);
    case Form::Oval: return ellipse(row.c[0], row.c[1]);
    case Form::NavPart: return navPart(row.r[0], row.r[1], box);
    case Form::Corner: {
        QPainterPath rect;
        // normalized keeps the rectangle valid whichever way round its two corners are given.
        rect.addRoundedRect(QRectF(q(row.c[0]), q(row.c[1])).normalized(), row.r[0], row.r[0]);
        return rect.subtracted(cornerClearance());
    }
    }
    return {};
}

// A stroke of width 2·by is centred on the outline, so uniting it with the path grows the shape by
// `by` on every side; round joins keep the grown corners round.
QPainterPath grown(const QPainterPath& path, double by) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * by);
    stroker.setJoinStyle(Qt::RoundJoin);
    return path.united(stroker.createStroke(path)).simplified();
}

// The key map's region of a row, joined by the key.
template <class Regions, class Match>
const auto& regionOf(const Regions& regions, const char* row, Match match) {
    // Aborts rather than paint a key with no colour, since the table and the key map's regions
    // must name the same keys.
    const auto found = std::ranges::find_if(regions, match);
    if (found == regions.end()) {
        std::fprintf(stderr, "phone art: the key map has no region for the key %s\n", row);
        std::abort();
    }
    return *found;
}

}  // namespace

std::span<const KeyRow> keyRows() { return kTable; }

QPointF q(P p) { return {p.x, p.y}; }

QPainterPath ellipse(P centre, P radii) {
    QPainterPath path;
    path.addEllipse(q(centre), radii.x, radii.y);
    return path;
}

const std::vector<PaintedKey>& paintedKeys() {
    // Built on the first call only and kept for the program's life, in the table's order.
    static const std::vector<PaintedKey> keys = [] {
        std::vector<PaintedKey> out;
        for (const KeyRow& row : kTable) {
            PaintedKey key;
            key.name = row.name;
            const Region& r = row.region;
            if (r.dead) {
                const DeadRegion& d = regionOf(kDeadRegions, row.name,
                                               [&](const DeadRegion& d) { return std::string_view(d.name) == r.dead; });
                key.colour = d.colour;
                key.box = d.box;
            } else {
                const KeyRegion& k = regionOf(kKeyRegions, row.name,
                                              [&](const KeyRegion& k) { return k.kind == r.kind && k.code == r.code; });
                key.colour = k.colour;
                key.box = k.box;
            }
            key.outline = outlineOf(row, key.box);
            out.push_back(key);
        }
        return out;
    }();
    return keys;
}

// Quad keys are grown from their unrounded corners, so that where three keys meet at rounded
// corners the 2.5-pixel growth still covers the hole between them. The other forms grow from their
// painted outlines.
QPainterPath matPath() {
    QPainterPath mat;
    const auto& keys = paintedKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const KeyRow& row = kTable[i];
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

}  // namespace kp::ui::art
