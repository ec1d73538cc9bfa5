// kemro-bench: the performance goals of the engine, the window, the page, kemro-keys and the input
// method, side by side in one run. Prints each goal's figures, its ratio and whether it holds, then
// a summary; exits 1 if a goal does not hold. The goals are the rows of `kGoals` below, which
// --help lists and --only=ID picks from; each group of goals lives in a goals_*.cpp of its own.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/workload.h"

namespace {

using kp::bench::Context;
using kp::bench::Goal;

// Every goal, in the order they run: the in-process and memory figures first, the window and the
// page last. `benchmarks` names the in-process benchmarks whose figures a goal reads; a run of one
// goal runs only those.
constexpr Goal kGoals[] = {
    {"1", "cost per key does not grow with the text (Google Benchmark, in this process)", "replay_mix",
     kp::bench::costPerKeyGoal},
    {"2", "the engine against libhangul on the same Korean text (Google Benchmark, in this process)", "korean_text",
     kp::bench::libhangulGoal},
    {"3", "peak memory of a long replay (kemro-replay-memory, in processes of its own)", nullptr, kp::bench::memoryGoal},
    {"7", "kemro-keys --how and --explain on long texts: speed and peak memory", nullptr, kp::bench::howGoals},
    {"8", "kemro-keys replaying a million presses against libhangul's bare engine", "korean_text/libhangul_bare",
     kp::bench::replayGoal},
    {"9", "the guide (KeyGuide): a call and a line's set-up, in this process", nullptr, kp::bench::guideGoals},
    {"10", "a keypad key through the Fcitx addon (kemro-fcitx-bench)", nullptr, kp::bench::fcitxGoal},
    {"4", "the window against a bare Qt window, and a click (kemro-window-probe, kemro-bare-window, offscreen)", nullptr,
     kp::bench::windowGoal},
    {"5", "a press on the practice panel with a 100,000-character text (kemro-window-probe)", nullptr,
     kp::bench::practiceGoal},
    {"6", "the page (make web's build-web/) in headless chromium: load, bytes, a tap, ?keys= (bench/web_bench.mjs)",
     nullptr, kp::bench::pageGoals},
    {"6c", "the engine's cost per key in WebAssembly under node against native (bench/web_bench.mjs)", nullptr,
     kp::bench::wasmGoal},
};

// Whether --only=`only` picks `goal`: its id, or a number and its lettered parts (6: 6 and 6c).
bool picks(const std::string& only, const Goal& goal) {
    const std::string id = goal.id;
    if (id == only) return true;
    if (only.empty() || only.find_first_not_of("0123456789") != std::string::npos) return false;
    return id.compare(0, only.size(), only) == 0 && id.size() > only.size() &&
           std::strchr("abcdefghijklmnopqrstuvwxyz", id[only.size()]);
}

void printHelp() {
    std::printf("Usage: kemro-bench [--only=ID] [--fresh-pages] [--print-mix] [--figures=FILE] [Google Benchmark's flags]\n"
                "Measures the performance goals and prints each one's figures, its limit and whether it holds, then a\n"
                "summary; exits 1 if a goal does not hold, 2 on an error. make bench (bench/run.sh) builds and runs it.\n\n"
                "Goals, in the order they run:\n");
    for (const Goal& g : kGoals) std::printf("  %-4s %s\n", g.id, g.title);
    std::printf("\nOptions:\n"
                "  --only=ID       that goal alone; a number takes its lettered parts too (--only=6: 6 and 6c)\n"
                "  --fresh-pages   leave glibc's allocator settings as they are (by default freed memory is kept for\n"
                "                  the next iteration, for the long replays as for the short ones)\n"
                "  --print-mix     print the replayed key pattern and stop, for profiling with kemro-replay-memory\n"
                "  --figures=FILE  also write every goal's figure, limit and verdict, the date and the machine's load\n"
                "                  to FILE as Markdown (make bench writes docs/performance-figures.md)\n"
                "Google Benchmark's own flags pass through (e.g. --benchmark_repetitions=15); by default every benchmark\n"
                "is repeated 9 times, the repetitions interleaved at random, and the medians of the CPU time compared.\n");
}

// The load average over 1, 5 and 15 minutes, as the kernel tells it.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(in >> one >> five >> fifteen)) return "unknown";
    return one + ", " + five + ", " + fifteen;
}

// Prints every verdict; the exit status: 0 if every goal holds and `all` (the in-process figures
// were all measured).
int summary(bool all) {
    std::printf("\nSummary\n");
    for (const kp::bench::Verdict& v : kp::bench::verdicts) {
        std::printf("  %-34s %-60s %s\n", v.goal.c_str(), v.figures.c_str(),
                    v.skipped ? "SKIPPED" : v.holds ? "HOLDS" : "DOES NOT HOLD");
        all = all && v.holds;  // a goal skipped for want of a tool (the page's) holds; the window's does not
    }
    return all ? 0 : 1;
}

// The limit that a verdict's figures name ("... (limit 1.15)" gives "1.15"), or "".
std::string limitOf(const std::string& figures) {
    const std::size_t at = figures.find("limit ");
    if (at == std::string::npos) return {};
    const std::size_t from = at + 6;
    return figures.substr(from, figures.find_first_of(");", from) - from);
}

// The verdicts as a Markdown page, written whole (a temporary file renamed over `path`) or not at all.
void writeFigures(const std::string& path, const std::string& started, const std::string& loadBefore) {
    std::string page =
        "<!-- Generated by `make bench` (bench/run.sh runs kemro-bench --figures=...): do not edit, the next run "
        "overwrites it. -->\n"
        "# Performance figures\n\n"
        "The figures of the last `make bench`, one row per goal: the figure, its limit and the verdict. What each goal "
        "measures: `kemro-bench --help` and the goals' sources in `bench/`.\n\n";
    page += "Measured from " + started + " to " + [] {
        char s[64];
        const std::time_t now = std::time(nullptr);
        std::strftime(s, sizeof s, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
        return std::string(s);
    }() + " on " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs; load average (1, 5, 15 minutes) " +
            loadBefore + " at the start, " + loadAverage() + " at the end.\n\n";
    page += "| Goal | Figure | Limit | Verdict |\n|---|---|---|---|\n";
    for (const kp::bench::Verdict& v : kp::bench::verdicts) {
        const std::string limit = limitOf(v.figures);
        page += "| " + v.goal + " | " + v.figures + " | " + (limit.empty() ? "-" : limit) + " | " +
                (v.skipped ? "skipped" : v.holds ? "holds" : "DOES NOT HOLD") + " |\n";
    }
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    const bool written = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
    }
    std::printf("\nThe figures are in %s\n", path.c_str());
}

int run(int argc, char** argv) {
    bool freshPages = false;
    std::string only, figures;
    std::vector<char*> passed{argv[0]};  // Google Benchmark's flags and the rest
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--fresh-pages") == 0) freshPages = true;
        else if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        else if (std::strncmp(argv[i], "--figures=", 10) == 0) figures = argv[i] + 10;
        else passed.push_back(argv[i]);
    }
    std::vector<const Goal*> goals;
    for (const Goal& g : kGoals)
        if (only.empty() || picks(only, g)) goals.push_back(&g);
    if (goals.empty()) {
        std::string ids;
        for (const Goal& g : kGoals) {
            if (!ids.empty()) ids += ", ";
            ids += g.id;
        }
        throw std::runtime_error("--only takes one of " + ids + ", not " + only);
    }
    // The allocator keeps freed memory for the next iteration, for the long replays as it does
    // for the short ones: otherwise each 1M-key iteration grows its text (about 600 KB, twice:
    // the engine's and the display's copy) in pages that the kernel must zero-fill anew, which
    // costs several ns per key that no engine work causes. --fresh-pages leaves glibc's default.
    if (!freshPages) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
    Context context;
    context.mix = kp::bench::hangulHeavyMix();
    context.freshPages = freshPages;
    if (argc > 1 && std::strcmp(argv[1], "--print-mix") == 0) {  // for profiling: the replayed pattern
        std::printf("%s\n", kp::writeScript(context.mix).c_str());
        return 0;
    }
    char started[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    const std::string loadBefore = loadAverage();

    // The in-process benchmarks, in one run so that their repetitions interleave: all of them for
    // every goal, else those of the goals picked.
    std::string filter;
    bool anyBenchmarks = false;
    for (const Goal* g : goals)
        if (g->benchmarks) {
            if (anyBenchmarks) filter += '|';
            filter += g->benchmarks;
            anyBenchmarks = true;
        }
    if (anyBenchmarks) kp::bench::runBenchmarks(context, only.empty() ? "" : filter, passed);

    for (const Goal* g : goals) g->run(context);
    const int status = summary(context.allMeasured);
    if (!figures.empty()) writeFigures(figures, started, loadBefore);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kemro-bench: %s\n", e.what());
        return 2;
    }
}
