#pragma once
// A tint over one key of the phone picture, in a colour of its own: the next key of a hint, or
// a wrong key, flashed red. The tint covers exactly the key's pixels of the colour key map and
// follows the picture's size, whatever factor the picture is drawn at.

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "phone/keypad_layout.h"

namespace kp::ui::practice {

class KeyMark : public QWidget {
    Q_OBJECT
public:
    KeyMark(QWidget* phonePicture, const QImage& keyMap, QColor colour, const char* name);

    void mark(const KeyRegion& key, int ms = 0);  // 0: until clear()
    void clear();
    const KeyRegion* marked() const { return isVisible() ? key_ : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage keyMap_;
    QColor colour_;
    QImage tint_;  // the key's box in key-map pixels, tinted where the key is
    const KeyRegion* key_ = nullptr;
    QTimer off_;
};

}  // namespace kp::ui::practice
