// The window's goals (kemro-window-probe and kemro-bare-window, offscreen): 4 the phone window
// against a bare Qt window, and a click with a long display text; 5 a press on the practice
// panel with a long practice text.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

namespace kp::bench {

#ifdef WINDOW_PROBE
namespace {
// The characters in the display while clicking, and in the practice text.
constexpr int kChars = 100'000;
}  // namespace

void windowGoal(Context&) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("\nGoal 4: the window, platform %s\n", std::getenv("QT_QPA_PLATFORM"));
    constexpr int kRuns = 15;
    // Per program: the start-up times (ms after the spawn) of each phase, the CPU time by the
    // first frame, and the peak memory.
    struct Figures {
        std::map<std::string, std::vector<double>> phases;
        std::vector<double> start, cpu, memory;
    } bare, phone;
    for (int run = -1; run < kRuns; ++run) {  // run -1 warms the caches and is not counted
        for (const bool isBare : {true, false}) {
            const ChildResult r = isBare ? runChild({BARE_WINDOW}) : runChild({WINDOW_PROBE, "startup"});
            if (r.status != 0 || r.value("first_frame_ns") == 0)
                throw std::runtime_error(std::string(isBare ? BARE_WINDOW : WINDOW_PROBE) + " failed: " + r.output);
            if (run < 0) continue;
            Figures& f = isBare ? bare : phone;
            for (const auto& [key, value] : r.values)
                if (key.size() > 3 && key.compare(key.size() - 3, 3, "_ns") == 0 && key != "first_frame_cpu_ns")
                    f.phases[key.substr(0, key.size() - 3)].push_back((std::atof(value.c_str()) - r.spawnNs) / 1e6);
            f.start.push_back((r.value("first_frame_ns") - static_cast<double>(r.spawnNs)) / 1e6);
            f.cpu.push_back(r.value("first_frame_cpu_ns") / 1e6);
            f.memory.push_back(static_cast<double>(r.peakRssBytes));
        }
    }
    const double bs = median(bare.start), ks = median(phone.start), bm = median(bare.memory), km = median(phone.memory);
    std::printf("  start-up to first frame, median of %d (alternating): bare window %.1f ms, phone window %.1f ms; "
                "fastest: %.1f ms, %.1f ms (ratio %.2f)\n",
                kRuns, bs, ks, *std::min_element(bare.start.begin(), bare.start.end()),
                *std::min_element(phone.start.begin(), phone.start.end()),
                *std::min_element(phone.start.begin(), phone.start.end()) /
                    *std::min_element(bare.start.begin(), bare.start.end()));
    std::printf("  CPU time by the first frame: bare window %.1f ms, phone window %.1f ms (ratio %.2f)\n",
                median(bare.cpu), median(phone.cpu), median(phone.cpu) / median(bare.cpu));
    for (const auto* f : {&bare, &phone}) {
        std::vector<std::pair<double, std::string>> order;
        for (const auto& [name, times] : f->phases) order.emplace_back(median(times), name);
        std::sort(order.begin(), order.end());
        std::printf("  %s phases, ms after the spawn:", f == &bare ? "bare window " : "phone window");
        for (const auto& [ms, name] : order) std::printf(" %s %.1f", name.c_str(), ms);
        std::printf("\n");
    }
    std::printf("  peak resident memory, median of %d: bare window %s, phone window %s\n", kRuns, kib(bm).c_str(),
                kib(km).c_str());
    report("4a window start-up", format("%.1f ms / %.1f ms = %.2f (limit 1.15)", ks, bs, ks / bs), ks <= 1.15 * bs);
    report("4b window peak memory", format("%.0f KiB / %.0f KiB = %.2f (limit 1.11)", km / 1024, bm / 1024, km / bm),
           km <= 1.11 * bm);

    constexpr int kClicks = 2000;
    const ChildResult c = runChild({WINDOW_PROBE, "click", std::to_string(kClicks), std::to_string(kChars)});
    if (c.status != 0) throw std::runtime_error(std::string("the click run failed: ") + c.output);
    const double handled = c.value("handled_median_us"), painted = c.value("painted_median_us");
    std::printf("  %.0f clicks on keys with %d characters in the display: median %.1f us to the display updated, "
                "%.1f us with its repaint\n",
                c.value("clicks"), kChars, handled, painted);
    // The same clicks with a short display text, to show what the length costs.
    const ChildResult shortText = runChild({WINDOW_PROBE, "click", "500", "1000"});
    if (shortText.status == 0)
        std::printf("  the same with 1000 characters in the display: median %.1f us, %.1f us with its repaint\n",
                    shortText.value("handled_median_us"), shortText.value("painted_median_us"));
    report("4c click with 100,000 chars", format("median %.3f ms, repainted %.3f ms (limit 1 ms)", handled / 1e3, painted / 1e3),
           painted < 1000);
}

void practiceGoal(Context&) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("\nGoal 5: the practice panel, platform %s\n", std::getenv("QT_QPA_PLATFORM"));
    // The practice panel with a practice text of 100,000 characters (lines of at most 80, one
    // target each): each press is checked against its target and the panel redrawn. The goal is
    // on the 99th percentile of the wall-clock time of a press, within one frame at 60 Hz; the
    // longest press, the presses that end a line and set up the next, and the wrong keys (one in the
    // middle of a line, then the guide's keys back to it) are shown beside it.
    constexpr int kPracticePresses = 3000;
    const ChildResult p = runChild({WINDOW_PROBE, "practice", std::to_string(kPracticePresses), std::to_string(kChars)});
    if (p.status != 0) throw std::runtime_error(std::string("the practice run failed: ") + p.output);
    const double p99 = p.value("p99_us");
    std::printf("  practice panel, a text of %.0f characters in %.0f lines (made and opened in %.1f ms): %.0f presses "
                "over %.0f lines to the display and the panel repainted: median %.1f us, 99th percentile %.1f us, "
                "longest %.1f us; CPU time median %.1f us, 99th percentile %.1f us, longest %.1f us; the presses that "
                "end a line: median %.1f us, longest %.1f us; %.0f wrong keys (one in the middle of a line, marked and "
                "explained): median %.1f us, longest %.1f us (CPU time median %.1f us, longest %.1f us)\n",
                p.value("text_chars"), p.value("lines"), p.value("start_ms"), p.value("presses"), p.value("lines_done"),
                p.value("median_us"), p99, p.value("max_us"), p.value("cpu_median_us"), p.value("cpu_p99_us"),
                p.value("cpu_max_us"), p.value("line_end_median_us"), p.value("line_end_max_us"), p.value("wrong_keys"),
                p.value("wrong_median_us"), p.value("wrong_max_us"), p.value("wrong_cpu_median_us"), p.value("wrong_cpu_max_us"));
    report("5 practice press, 100,000-char text",
           format("99th percentile %.2f ms (limit 16 ms), median %.3f ms, longest %.2f ms", p99 / 1e3,
                  p.value("median_us") / 1e3, p.value("max_us") / 1e3),
           p99 < 16000);
}
#else
void windowGoal(Context&) {
    std::printf("\nGoal 4: skipped, this build has no phone window (ui/) to measure\n");
    verdicts.push_back({"4 window", "not measured: no window in this build", false, true});
}

void practiceGoal(Context&) {
    std::printf("\nGoal 5: skipped, this build has no phone window (ui/) to measure\n");
    verdicts.push_back({"5 practice press", "not measured: no window in this build", false, true});
}
#endif

}  // namespace kp::bench
