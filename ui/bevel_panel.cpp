#include "ui/bevel_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kp::ui {
namespace {

const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

// One bevel along the edge of `r`: light top and left, dark bottom and right when raised.
void drawBevel(QPainter& p, const QRect& r, Bevel bevel) {
    if (bevel == Bevel::None) return;
    const QColor& topLeft = bevel == Bevel::Raised ? kHighlight : kShadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? kShadow : kHighlight;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent, QColor colour, Bevel outer, Bevel inner)
    : QWidget(parent), colour_(colour), outer_(outer), inner_(inner) {}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
    QRect r = rect();
    drawBevel(p, r, outer_);
    if (outer_ != Bevel::None) r.adjust(1, 1, -1, -1);
    drawBevel(p, r, inner_);
}

void BevelPanel::mousePressEvent(QMouseEvent* event) {
    // A press inside a child's box reaches the panel only because the child ignored it. A click
    // is the left button's; the others leave the panel alone.
    pressedOnSurface_ = event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
    event->accept();
}

void BevelPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressedOnSurface_ && rect().contains(event->position().toPoint());
    pressedOnSurface_ = false;
    event->accept();
    if (click) emit surfaceClicked();
}

}  // namespace kp::ui
