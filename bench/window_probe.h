#pragma once
// Shared by the two window programs of the window goals: an application that notes when the
// first frame of its window has been shown, and the figures that the programs print.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Points in time on the way to the first frame (CLOCK_MONOTONIC), printed with the figures.
inline std::vector<std::pair<const char*, long long>>& marks() {
    static std::vector<std::pair<const char*, long long>> m;
    return m;
}
inline void mark(const char* name) { marks().emplace_back(name, monotonicNs()); }

// The first frame is shown when the window's first expose event has been handled: the widgets
// paint into the backing store and flush it to the screen while that event is delivered.
class FirstFrameApplication : public QApplication {
public:
    using QApplication::QApplication;

    void watch(QWidget* window) { window_ = window; }
    long long firstFrameNs() const { return firstFrameNs_; }
    long long firstFrameCpuNs() const { return firstFrameCpuNs_; }  // CPU time used by then
    // Runs once, after the first frame.
    std::function<void()> onFirstFrame;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = QApplication::notify(receiver, event);
        if (firstFrameNs_ == 0 && event->type() == QEvent::Expose && window_ && receiver == window_->windowHandle() &&
            window_->windowHandle()->isExposed()) {
            firstFrameNs_ = monotonicNs();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            firstFrameCpuNs_ = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000'000LL +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1'000LL;
            if (onFirstFrame) QTimer::singleShot(0, onFirstFrame);
        }
        return result;
    }

private:
    QWidget* window_ = nullptr;
    long long firstFrameNs_ = 0;
    long long firstFrameCpuNs_ = 0;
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
    std::printf("first_frame_ns=%lld first_frame_cpu_ns=%lld peak_rss_bytes=%lld", app.firstFrameNs(),
                app.firstFrameCpuNs(), peakResidentBytes());
    for (const auto& [name, ns] : marks()) std::printf(" %s_ns=%lld", name, ns);
    std::printf("\n");
    return app.firstFrameNs() ? status : 1;
}

}  // namespace kp::bench
