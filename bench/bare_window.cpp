// kemro-bare-window: the baseline of the window goals. A bare Qt window of the phone window's
// size that shows a picture (the phone picture) and a text pane with a word of Hangul. Started by kemro-bench, it
// prints when its first frame was shown (CLOCK_MONOTONIC) and its peak memory.

#include <functional>

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

#include "bench/window_probe.h"

int main(int argc, char** argv) {
    kp::bench::mark("main");
    kp::bench::FirstFrameApplication app(argc, argv);
    kp::bench::mark("application");
    QWidget window;
    window.resize(211, 658);  // TForm1::kOuterSize; offscreen windows have no frame
    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(QStringLiteral(":/bare/phone.png")));
    picture->setGeometry(2, 8, 197, 618);
    auto* pane = new QPlainTextEdit(&window);
    pane->setGeometry(38, 98, 128, 100);
    // A line of Hangul, as the phone window shows Hangul from the start (its mode label): both
    // windows then load a Korean font.
    pane->setPlainText(QStringLiteral("한글"));
    kp::bench::mark("window");
    return kp::bench::startupRun(app, window);
}
