#pragma once
// The window's zoom. By default the window is drawn in screen pixels, unscaled; a user may
// enlarge it by one of a few factors. Every size of the window scales by the one rule here:
// places, sizes and fonts of the controls (ZoomedLayout), the pictures painted at the factor,
// the key map lookup and the points at which a script presses the keys.

#include <optional>
#include <vector>

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace kp::ui {

// The factors a user may choose, smallest first.
inline constexpr double kZoomSteps[] = {1, 1.25, 1.5, 2, 3};

// "1", "1.25", … "3": the factor; anything else: none.
std::optional<double> zoomOf(const QString& text);
// One step up (+1) or down (−1) from `zoom`, staying at the ends.
double stepZoom(double zoom, int steps);

// The zoom of a first start, with none remembered, from the screen: as dense as the screen's
// pixels (device pixels to the logical one, logical DPI against 96) or as large as its height
// asks (a free area of 1000 rows takes zoom 1, one of 2000 zoom 2), whichever is larger, but never
// so large that the window, `outerHeight` rows at zoom 1, is taller than the free area.
double zoomForScreen(double devicePixelRatio, double logicalDpi, int availableHeight, int outerHeight);

class Zoom {
public:
    explicit Zoom(double factor = 1) : factor_(factor) {}
    double factor() const { return factor_; }
    bool operator==(const Zoom&) const = default;

    int px(int unzoomed) const;                // a length or a coordinate, rounded
    QSize size(QSize unzoomed) const;
    QRect box(QRect unzoomed) const;           // by its edges, so that neighbours stay neighbours
    QPoint pixel(QPoint unzoomedPixel) const;  // the zoomed pixel at the middle of an unzoomed one
    QFont font(QFont unzoomed) const;          // a pixel-sized font, its size scaled

private:
    double factor_;
};

// The controls of a window with their unzoomed boxes and fonts. Each is put at the current
// zoom when it is added, and again at every change of the zoom.
class ZoomedLayout {
public:
    const Zoom& zoom() const { return zoom_; }
    void setZoom(Zoom zoom);

    template <class W>
    W* place(W* widget, QRect box) {
        add({widget, box, Fit::Box, {}});
        return widget;
    }
    void fixSize(QWidget* widget, QSize size);       // a fixed size, as of a scroll area's content
    void sizeToText(QWidget* widget, QPoint at);      // a label that is as large as its text
    void setFont(QWidget* widget, const QFont& font);

private:
    enum class Fit { Box, FixedSize, Text, Font };
    struct Entry {
        QPointer<QWidget> widget;
        QRect box;
        Fit fit;
        QFont font;
    };
    void add(Entry entry);
    void apply(const Entry& entry) const;

    Zoom zoom_;
    std::vector<Entry> entries_;
};

}  // namespace kp::ui
