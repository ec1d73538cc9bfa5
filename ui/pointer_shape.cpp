#include "ui/pointer_shape.h"

#include <QCursor>
#include <QGuiApplication>

namespace kp::ui {

// Realised as the application's override cursor, which Qt shows over every widget.
void PointerShape::set(Pointer shape) {
    if (shape == current_) return;
    if (shape == Pointer::None) {
        QGuiApplication::restoreOverrideCursor();
    } else {
        const QCursor cursor(shape == Pointer::Hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
        if (current_ == Pointer::None)
            QGuiApplication::setOverrideCursor(cursor);
        else
            QGuiApplication::changeOverrideCursor(cursor);
    }
    current_ = shape;
}

}  // namespace kp::ui
