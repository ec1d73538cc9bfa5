#pragma once
// Shared by the two window programs of the window goals: an application that notes when the
// first frame of its window has been shown, and the figures that the programs print.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kp::bench {

inline long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

inline long long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// The first frame is shown when the window's first expose event has been handled: the widgets
// paint into the backing store and flush it to the screen while that event is delivered.
class FirstFrameApplication : public QApplication {
public:
    using QApplication::QApplication;

    void watch(QWidget* window) { window_ = window; }
    long long firstFrameNs() const { return firstFrameNs_; }
    // Runs once, after the first frame.
    std::function<void()> onFirstFrame;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = QApplication::notify(receiver, event);
        if (firstFrameNs_ == 0 && event->type() == QEvent::Expose && window_ && receiver == window_->windowHandle() &&
            window_->windowHandle()->isExposed()) {
            firstFrameNs_ = monotonicNs();
            if (onFirstFrame) QTimer::singleShot(0, onFirstFrame);
        }
        return result;
    }

private:
    QWidget* window_ = nullptr;
    long long firstFrameNs_ = 0;
};

// The start-up run: show the first frame, let the window settle for a moment, print and end.
inline int startupRun(FirstFrameApplication& app, QWidget& window) {
    app.watch(&window);
    app.onFirstFrame = [&app] { QTimer::singleShot(300, &app, [] { QApplication::exit(0); }); };
    window.show();
    const int status = QApplication::exec();
    // For finding what the memory is: KEMRO_BENCH_SMAPS=FILE copies the process's memory map,
    // with the resident size of every mapping, to FILE.
    if (const char* file = std::getenv("KEMRO_BENCH_SMAPS")) {
        std::ifstream in("/proc/self/smaps");
        std::ofstream(file) << in.rdbuf();
    }
    std::printf("first_frame_ns=%lld peak_rss_bytes=%lld\n", app.firstFrameNs(), peakResidentBytes());
    return app.firstFrameNs() ? status : 1;
}

}  // namespace kp::bench
