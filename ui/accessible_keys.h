#pragma once
// The pictured keys for screen readers and the keyboard. Each key of the phone picture is an
// accessible object over its region of the key map: named with the key and its letters
// ("5, ㅁ ㅗ, JKL"), a button, with a press action that presses it as a mouse press on it does.
// With the setting "키보드로 키 누르기" (off by default: the computer keyboard types nothing),
// the picture takes the keyboard focus, Tab and Shift+Tab walk its keys in the phone's order,
// and Space or Enter presses the key with the focus, which a ring shows.

#include <functional>

#include <QObject>
#include <QRect>

#include "phone/keypad_layout.h"

class QKeyEvent;
class QWidget;

namespace kp::ui {

// What the keys need of the window: the picture, where a key lies on it at the window's zoom,
// and a mouse press inside a key.
struct PictureKeys {
    QWidget* picture;
    std::function<QRect(const KeyRegion&)> box;
    std::function<void(const KeyRegion&)> press;
};

class AccessibleKeys : public QObject {
    Q_OBJECT
public:
    AccessibleKeys(QObject* parent, PictureKeys keys);
    ~AccessibleKeys() override;

    static int keyCount();
    void setKeyboardKeys(bool on);
    bool keyboardKeys() const { return keyboardKeys_; }
    int focusedKey() const { return focused_; }  // in the phone's order; -1 without the focus
    QRect keyRect(int index) const;              // on the phone picture, at the window's zoom
    void press(int index);                       // as a mouse press at a point inside the key
    // Called by the window before it drops a typed key: true when the key was for the keys.
    bool handleKey(QObject* receiver, const QKeyEvent& key);

signals:
    void keyboardKeysChanged(bool on);  // the user switched the setting (Ctrl+K)
    void focusMoved(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusKey(int index);

    PictureKeys keys_;
    QWidget* picture_;
    QWidget* ring_;
    bool keyboardKeys_ = false;
    int focused_ = -1;
};

// The setting's name, as the window says it.
inline constexpr char kKeyboardKeysName[] = "키보드로 키 누르기";

}  // namespace kp::ui
