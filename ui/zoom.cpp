/*
 * Turns zoom factors from the fixed kZoomSteps list into zoomed lengths, boxes, pixels and fonts,
 * and keeps a window's controls placed at the current zoom. ZoomedLayout records each control with
 * how it fits, applies it at once, and applies every entry again through Zoom on setZoom.
 */
#include "ui/zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kp::ui {

std::optional<double> zoomOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // Compares exactly, so "1.250" matches 1.25 but "1.3" matches no step.
    for (const double step : kZoomSteps)
        if (value == step) return step;
    return std::nullopt;
}

double stepZoom(double zoom, int steps) {
    // A zoom between steps starts from the next larger one: 1.1 with steps −1 finds 1.25 (index 1)
    // and lands on 1; the clamp keeps the ends.
    const auto* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom);
    const auto index = std::clamp<std::ptrdiff_t>(at - std::begin(kZoomSteps) + steps, 0, std::size(kZoomSteps) - 1);
    return kZoomSteps[index];
}

double zoomForScreen(double devicePixelRatio, double logicalDpi, int availableHeight, int outerHeight) {
    // Example: ratio 1, DPI 96 and height 1400 want 1.4; with outerHeight 600, step 1.25 fits (750
    // ≤ 1400) but 1.5 exceeds 1.4, so 1.25.
    const double wanted = std::max(devicePixelRatio * logicalDpi / 96, availableHeight / 1000.0);
    // Stays 1 even when no step fits the height.
    double zoom = kZoomSteps[0];
    for (const double step : kZoomSteps)
        if (step <= wanted + 1e-9 && step * outerHeight <= availableHeight) zoom = step;
    return zoom;
}

int Zoom::px(int unzoomed) const { return static_cast<int>(std::lround(unzoomed * factor_)); }

QSize Zoom::size(QSize unzoomed) const { return {px(unzoomed.width()), px(unzoomed.height())}; }

QRect Zoom::box(QRect unzoomed) const {
    const int left = px(unzoomed.left()), top = px(unzoomed.top());
    // Width and height come from zoomed edges, so boxes sharing an edge still share it: at 1.25,
    // left 1 width 1 gives left 1, width 2.
    return {left, top, px(unzoomed.left() + unzoomed.width()) - left, px(unzoomed.top() + unzoomed.height()) - top};
}

QPoint Zoom::pixel(QPoint unzoomedPixel) const {
    // At 1.5, pixel 1 maps to floor(2.25) = 2.
    return {static_cast<int>(std::floor((unzoomedPixel.x() + 0.5) * factor_)),
            static_cast<int>(std::floor((unzoomedPixel.y() + 0.5) * factor_))};
}

QFont Zoom::font(QFont unzoomed) const {
    // A point-sized font (pixel size −1) keeps its size.
    if (unzoomed.pixelSize() > 0) unzoomed.setPixelSize(px(unzoomed.pixelSize()));
    return unzoomed;
}

void ZoomedLayout::setZoom(Zoom zoom) {
    zoom_ = zoom;
    // Drops controls already destroyed, which QPointer reports as null.
    std::erase_if(entries_, [](const Entry& e) { return e.widget.isNull(); });
    for (const Entry& e : entries_) apply(e);
}

void ZoomedLayout::fixSize(QWidget* widget, QSize size) { add({widget, QRect(QPoint(), size), Fit::FixedSize, {}}); }

void ZoomedLayout::sizeToText(QWidget* widget, QPoint at) { add({widget, QRect(at, QSize()), Fit::Text, {}}); }

void ZoomedLayout::setFont(QWidget* widget, const QFont& font) { add({widget, {}, Fit::Font, font}); }

void ZoomedLayout::add(Entry entry) {
    apply(entry);
    entries_.push_back(std::move(entry));
}

// Fonts before sizes: a label sized to its text is sized in its zoomed font.
void ZoomedLayout::apply(const Entry& e) const {
    if (!e.widget) return;
    switch (e.fit) {
    case Fit::Box: e.widget->setGeometry(zoom_.box(e.box)); break;
    case Fit::FixedSize: e.widget->setFixedSize(zoom_.size(e.box.size())); break;
    case Fit::Text:
        e.widget->move(zoom_.box(e.box).topLeft());
        e.widget->adjustSize();
        break;
    case Fit::Font: e.widget->setFont(zoom_.font(e.font)); break;
    }
}

}  // namespace kp::ui
