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

class TForm1;

class KeyScriptPlayer : public QObject {
    Q_OBJECT
public:
    // delayMs 0 plays one press per turn of the event loop, as fast as the window can go; the
    // demonstration plays slowly enough to watch.
    KeyScriptPlayer(TForm1& form, std::vector<Press> presses, int delayMs = 0);

    // The first press comes delayMs after the start and each further one delayMs after the
    // one before. T waits until Timer1 has run out and committed the waiting letter, if it is
    // running; the next press follows delayMs after that. Emits finished() in the handling of
    // the last press, before the event loop turns again (an empty script: on its first turn).
    void start();

    // For a demonstration one watches: hold before the next press, go on, play one press now
    // (while held), or end without further presses (finished() is not emitted).
    void pause();
    void resume();
    void step();
    void stop();
    bool paused() const { return paused_; }
    bool atEnd() const { return next_ == presses_.size(); }

signals:
    void finished();

private:
    void playNext();
    void scheduleNext(int ms);

    TForm1& form_;
    std::vector<Press> presses_;
    int delayMs_;
    std::size_t next_ = 0;
    QTimer* nextPress_;
    bool paused_ = false;
    bool stopped_ = false;
};

// One press of a script on the window: a key, the menu or the cancel key is a click on the
// phone picture, R a click on the reset button. For T it returns Timer1 if it is running, so
// that the caller waits for it; otherwise nothing.
QTimer* pressOnWindow(TForm1& form, const Press& press);

// Opens the help notebook with a click on the help button and one on the tab (1–3).
void openHelp(TForm1& form, int tab);

// A left click at a point of `control`, delivered to the topmost control under that point.
void clickAt(QWidget* control, QPoint point);

// The point of the unzoomed phone picture at which a key script presses this key; at a zoom,
// the window's zoom gives the pixel in the middle of it.
QPoint pressPoint(const Press& press);

}  // namespace kp::ui
