#pragma once
// A flat panel of one colour with up to two one-pixel bevels, outer and inner, each raised or
// lowered: the background panel, the status strip, the battery, the signal bars, the legend.

#include <QColor>
#include <QWidget>

namespace kp::ui {

enum class Bevel { None, Raised, Lowered };

class BevelPanel : public QWidget {
    Q_OBJECT
public:
    BevelPanel(QWidget* parent, QColor colour, Bevel outer, Bevel inner = Bevel::None);

signals:
    // Press and release of the left button on the panel's own surface, not inside a child's box.
    void surfaceClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor colour_;
    Bevel outer_, inner_;
    bool pressedOnSurface_ = false;
};

}  // namespace kp::ui
