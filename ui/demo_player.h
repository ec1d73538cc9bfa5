#pragma once
// The demonstration: a key script played on the window slowly enough to watch, each press a
// real mouse press on the phone picture at the key, as a user's click would be.

#include <vector>

#include <QObject>

#include "core/key_script.h"

class QWidget;

namespace kp::ui {

class DemoPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 400;

    DemoPlayer(QWidget* form, std::vector<Press> presses, int delayMs = kDefaultDelayMs);

    // The first press comes delayMs after the start and each further one delayMs after the
    // one before. T waits until Timer1 has run out and committed the waiting letter; the next
    // press follows delayMs after that. Emits finished() in the handling of the last press,
    // before the event loop turns again (an empty script: on its first turn).
    void start();

signals:
    void finished();

private:
    void playNext();
    void scheduleNext(int ms);

    QWidget* form_;
    std::vector<Press> presses_;
    int delayMs_;
    std::size_t next_ = 0;
};

}  // namespace kp::ui
