#pragma once
// Plays a key script on the window as a user would: each key is a mouse press and release at
// a point inside the key on the phone picture, delivered to whatever control lies there.

#include <vector>

#include <QObject>
#include <QPoint>

#include "core/key_script.h"

class QTimer;
class QWidget;

namespace kp::ui {

class KeyScriptPlayer : public QObject {
    Q_OBJECT
public:
    KeyScriptPlayer(QWidget* form, std::vector<Press> presses);

    // Plays the presses one per turn of the event loop; T waits until Timer1 runs out, if it
    // is running. Emits finished() after the last.
    void start();
    // Opens the help notebook with a click on the help button and one on the tab (1–3).
    void openHelp(int tab);

signals:
    void finished();

private:
    void playNext();

    QWidget* form_;
    std::vector<Press> presses_;
    std::size_t next_ = 0;
};

// One press of a script on the window: a key, the menu or the cancel key is a click on the
// phone picture, R a click on the reset button. For T it returns Timer1 if it is running, so
// that the caller waits for it; otherwise nothing.
QTimer* pressOnWindow(QWidget* form, const Press& press);

// A left click at a point of `control`, delivered to the topmost control under that point.
void clickAt(QWidget* control, QPoint point);

// The point of the phone picture at which a key script presses this key.
QPoint pressPoint(const Press& press);

}  // namespace kp::ui
