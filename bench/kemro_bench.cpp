// kemro-bench: the performance goals of the engine and the window, side by side in one run. Prints each goal's
// figures, its ratio and whether it holds, then a summary; exits 1 if a goal does not hold.
//
//   1  cost per key does not grow with the text (Google Benchmark, in this process)
//   2  the engine against libhangul on the same Korean text (Google Benchmark, in this process)
//   3  peak memory of a long replay (kemro-replay-memory, in processes of its own)
//   4  the window against a bare Qt window (kemro-window-probe, kemro-bare-window, offscreen)
//   6  the page (make web's build-web/): load to the first press accepted and bytes in headless
//      chromium, the engine's cost per key in WebAssembly against native (bench/web_bench.mjs)
//
// Options: --fresh-pages (see run()); --only=2 runs goal 2 alone (the Korean text's benchmarks),
// --only=6c the comparison of WebAssembly and native alone, --only=10 the Fcitx addon's key alone, --only=7 the goals of kemro-keys --how and --explain
// alone; --print-mix prints the replayed key pattern, for profiling with kemro-replay-memory. Google Benchmark's own flags pass through (e.g.
// --benchmark_repetitions=15); by default every benchmark is repeated 9 times, the repetitions
// interleaved at random, and the medians of the CPU time are compared.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <hangul.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/replay_loop.h"
#include "bench/workload.h"
#include "codes/euckr.h"
#include "engine/headless_host.h"
#include "howto/key_guide.h"

extern char** environ;

namespace {

using kp::Press;

constexpr long long kShortReplay = 10'000;
constexpr long long kLongReplay = 1'000'000;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Keeps the median over the repetitions of the CPU time per iteration, by benchmark name, and
// prints as usual. CPU time, because other work shares the machine's cores.
class Collector : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                seconds[r.run_name.function_name] =
                    r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    double medianSeconds(const std::string& name) const {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }
    std::map<std::string, double> seconds;
};

// ---- The workloads, as the benchmarks play them ------------------------------------------

// `keys` presses of the mix on a fresh engine (bench/replay_loop.cpp, which the page's goal 6c
// also runs as WebAssembly).
void replayMix(benchmark::State& st, const std::vector<Press>& mix, long long keys) {
    for (auto _ : st) benchmark::DoNotOptimize(kp::bench::replayKeys(mix, keys));
    st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

std::string typeWithKemro(const std::vector<Press>& script) {
    kp::HeadlessHost host;
    kp::Engine engine(host);
    engine.init();
    for (const Press& p : script) kp::play(engine, host, p);
    return std::string(host.text());
}

// libhangul as an application drives it: each key to hangul_ic_process; what it commits is
// appended to the text; a key that it does not take (the space) ends the syllable and is typed.
void typeWithLibhangul(HangulInputContext* ic, const std::string& keys, std::u32string& out) {
    hangul_ic_reset(ic);
    out.clear();
    auto append = [&out](const ucschar* s) {
        for (; s && *s; ++s) out.push_back(static_cast<char32_t>(*s));
    };
    for (const char k : keys) {
        const bool taken = hangul_ic_process(ic, k);
        append(hangul_ic_get_commit_string(ic));
        if (!taken) {
            append(hangul_ic_flush(ic));
            out.push_back(static_cast<char32_t>(k));
        }
    }
    append(hangul_ic_flush(ic));
}

// ---- Child processes ---------------------------------------------------------------------

struct ChildResult {
    std::map<std::string, std::string> values;  // key=value pairs of its standard output
    long long spawnNs = 0;
    long long peakRssBytes = 0;  // from the kernel's account of the child
    double cpuSeconds = 0;       // user and system
    int status = -1;
    std::string output;
    double value(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? 0 : std::atof(it->second.c_str());
    }
};

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// The child's figures: the key=value words of its output.
void readValues(ChildResult& child) {
    std::istringstream words(child.output);
    for (std::string w; words >> w;)
        if (const auto eq = w.find('='); eq != std::string::npos) child.values[w.substr(0, eq)] = w.substr(eq + 1);
}

// A child started with its standard output and error into one pipe that this process reads
// (the error: Qt's notices too, shown if the child fails). Its standard input is the file
// `input` if given, or with `writable` a pipe that this process writes; else this one's.
struct Spawned {
    pid_t pid = 0;
    int out = -1;  // read the child's output here
    int in = -1;   // write its input here (with `writable`)
    long long spawnNs = 0;
};
Spawned spawnChild(const std::vector<std::string>& args, const char* input, bool writable) {
    // Close-on-exec: the child keeps only what it is given as 0, 1 and 2.
    int out[2], in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (writable && pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (writable) posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else if (input) posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Spawned child;
    child.spawnNs = monotonicNs();
    const int err = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (writable) close(in[0]);
    if (err != 0) {
        close(out[0]);
        if (writable) close(in[1]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    child.out = out[0];
    child.in = in[1];
    return child;
}

// `input`, if given, is the file the child reads as its standard input; without `keepOutput`, its
// output is read and dropped.
ChildResult runChild(const std::vector<std::string>& args, const char* input = nullptr, bool keepOutput = true) {
    ChildResult result;
    const Spawned child = spawnChild(args, input, false);
    result.spawnNs = child.spawnNs;
    char buffer[4096];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;)
        if (keepOutput) result.output.append(buffer, static_cast<std::size_t>(n));
    close(child.out);
    rusage usage{};
    int status = 0;
    wait4(child.pid, &status, 0, &usage);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    result.peakRssBytes = usage.ru_maxrss * 1024LL;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    readValues(result);
    return result;
}

// ---- Reporting ---------------------------------------------------------------------------

struct Verdict {
    std::string goal;
    std::string figures;
    bool holds;
    bool skipped = false;
};
std::vector<Verdict> verdicts;

void report(const std::string& goal, const std::string& figures, bool holds) {
    verdicts.push_back({goal, figures, holds});
    std::printf("%-34s %s  %s\n", goal.c_str(), figures.c_str(), holds ? "HOLDS" : "DOES NOT HOLD");
}

std::string format(const char* f, double a = 0, double b = 0, double c = 0, double d = 0) {
    char s[512];
    std::snprintf(s, sizeof s, f, a, b, c, d);
    return s;
}

std::string kib(double bytes) { return format("%.0f KiB", bytes / 1024); }

// ---- Goals 3 and 4 -----------------------------------------------------------------------

void memoryGoal(const std::vector<Press>& mix) {
    const std::string script = kp::writeScript(mix);
    std::vector<double> constant, peak, text, peakDisplay;
    for (int run = 0; run < 3; ++run) {
        const ChildResult empty = runChild({REPLAY_MEMORY, "0", script});
        const ChildResult full = runChild({REPLAY_MEMORY, std::to_string(kLongReplay), script});
        const ChildResult display = runChild({REPLAY_MEMORY, std::to_string(kLongReplay), script, "--display"});
        if (empty.status || full.status || display.status) throw std::runtime_error("kemro-replay-memory failed");
        constant.push_back(empty.value("peak_rss_bytes"));
        peak.push_back(full.value("peak_rss_bytes"));
        text.push_back(full.value("text_bytes"));
        peakDisplay.push_back(display.value("peak_rss_bytes"));
    }
    const double c = median(constant), p = median(peak), t = median(text), pd = median(peakDisplay);
    std::printf("\nGoal 3: replaying %lld keys, peak resident memory (VmHWM), median of 3 processes\n", kLongReplay);
    std::printf("  final text %.0f bytes; peak with 0 keys (the constant) %s; peak with %lld keys %s\n", t, kib(c).c_str(),
                kLongReplay, kib(p).c_str());
    std::printf("  growth %.0f bytes = %.2f x the text (the engine alone)\n", p - c, (p - c) / t);
    std::printf("  with a host that keeps its own copy of the display, as kemro-keys --trace does: growth %.2f x the text\n",
                (pd - c) / t);
    report("3 memory, 1M keys", format("growth %.2f x text (limit 2.00)", (p - c) / t), p <= 2 * t + c);
}

#ifdef WINDOW_PROBE
void windowGoals() {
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

    constexpr int kClicks = 2000, kChars = 100'000;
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
#endif


// ---- Goal 6: the page -------------------------------------------------------------------

// The full path of a program on PATH, or "".
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

// The CPU time of the calling thread, in seconds.
double threadCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The replay loop natively and as WebAssembly (bench/web_bench.mjs engine-paced under node),
// taking turns run by run, `keys` presses each on a fresh engine, after runs to warm up (one
// native; five in the child, until V8 has compiled the loop's code to its optimised tier): per
// key, in ns, the CPU time of the thread that runs the loop on each side (this one; node's main
// thread), not of the process, which under node adds V8's compiler and collector threads.
// Both sides run on one CPU, this thread's (node inherits the affinity), and take turns, so
// that a change in that CPU's speed falls on both alike. On the shared virtual machine this was
// written on, the loop (either build) runs up to twice as slow in spells of a few hundred ms
// while plain arithmetic and memory sweeps keep their speed; left to the scheduler, the two
// processes could also sit on different CPUs for a whole set, one side slowed throughout.
// `wasmOther` is what node's other threads used during each WebAssembly run; `child` gets the
// child's other figures.
struct LoopTurns {
    std::vector<double> native, wasm, wasmOther;
    double nativeText = 0;
    bool oneCpu = false;  // both sides pinned to one CPU
    ChildResult child;
};

// This thread on one CPU, its own, for as long as it lives; then the CPUs it had before, also
// when the measurement throws.
class PinnedToThisCpu {
public:
    PinnedToThisCpu() {
        const int cpu = sched_getcpu();
        if (cpu < 0 || sched_getaffinity(0, sizeof all_, &all_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToThisCpu() {
        if (pinned_) sched_setaffinity(0, sizeof all_, &all_);
    }
    PinnedToThisCpu(const PinnedToThisCpu&) = delete;
    PinnedToThisCpu& operator=(const PinnedToThisCpu&) = delete;
    bool pinned() const { return pinned_; }

private:
    cpu_set_t all_{};
    bool pinned_ = false;
};
LoopTurns loopTurns(const std::vector<std::string>& args, const std::vector<Press>& mix, long long keys, int runs) {
    LoopTurns turns;
    auto nativeRun = [&] {
        const double start = threadCpuNow();
        turns.nativeText = static_cast<double>(kp::bench::replayKeys(mix, keys));
        return (threadCpuNow() - start) * 1e9 / static_cast<double>(keys);
    };
    const PinnedToThisCpu pin;
    turns.oneCpu = pin.pinned();
    const Spawned child = spawnChild(args, nullptr, true);
    // A child that ends early makes the next "run" fail with EPIPE, reported below, instead of
    // a SIGPIPE that would end this process without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* out = fdopen(child.out, "r");
    std::string line;
    auto readLine = [&] {
        line.clear();
        for (int c; (c = std::fgetc(out)) != EOF && c != '\n';) line += static_cast<char>(c);
        turns.child.output += line + "\n";
        return !line.empty() || !std::feof(out);
    };
    bool ok = true;
    while ((ok = readLine()) && line != "ready") {}
    auto wasmRun = [&] {
        ok = write(child.in, "run\n", 4) == 4;
        while (ok && (ok = readLine()) && line.rfind("ns ", 0) != 0) {}
        double ns = 0, other = 0;
        if (ok && (ok = std::sscanf(line.c_str(), "ns %lf other %lf", &ns, &other) == 2)) {
            turns.wasm.push_back(ns);
            turns.wasmOther.push_back(other);
        }
    };
    if (ok) nativeRun();  // to warm up
    // Native first in even turns, WebAssembly first in odd ones (ABBA), so that neither side is
    // the one that a slow spell reaches first or leaves last.
    for (int run = 0; ok && run < runs; ++run) {
        if (run % 2 == 0) turns.native.push_back(nativeRun());
        wasmRun();
        if (ok && run % 2 == 1) turns.native.push_back(nativeRun());
    }
    close(child.in);
    while (readLine()) {}
    std::fclose(out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    turns.child.status = ok && WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    readValues(turns.child);
    return turns;
}

// The page built by make web (build-web/, or KEMRO_WEB_BUILD), in headless chromium, and the
// engine's replay loop as WebAssembly under node against the same loop native, on the mix of
// goal 1 (with `wasmOnly`, that comparison alone). Skipped, not failed, without node, the web
// build or chromium.
void webGoals(const std::vector<Press>& mix, bool wasmOnly) {
    const char* dir = std::getenv("KEMRO_WEB_BUILD");
    const std::string web = dir ? dir : "build-web";
    const std::string node = onPath("node");
    std::printf("\nGoal 6: the page in %s\n", web.c_str());
    auto skip = [](const std::string& goal, const std::string& why) {
        std::printf("%-34s skipped: %s\n", goal.c_str(), why.c_str());
        verdicts.push_back({goal, "skipped: " + why, true, true});
    };
    const char* goals[] = {"6a page load to first press", "6b page bytes, gzip", "6c per key, WebAssembly vs native"};
    const char* pageGoals[] = {"6d page load vs a bare page", "6e page tap, 5,000 vs 0 chars", "6f page ?keys= 100,000"};
    if (node.empty() || access((web + "/kemro-web.js").c_str(), R_OK) != 0) {
        const std::string why = node.empty() ? "no node" : "no " + web + "/kemro-web.js (emscripten missing?)";
        for (int g = wasmOnly ? 2 : 0; g < 3; ++g) skip(goals[g], why);
        if (!wasmOnly)
            for (const char* g : pageGoals) skip(g, why);
        return;
    }
    auto webBenchArgs = [&](const char* part) -> std::vector<std::string> {
        return {node, KEMRO_SOURCE_DIR "/bench/web_bench.mjs", web, kp::writeScript(mix), std::to_string(kLongReplay), part};
    };

    if (!wasmOnly) {
        const ChildResult page = runChild(webBenchArgs("page"));
        if (page.status != 0) throw std::runtime_error("bench/web_bench.mjs failed: " + page.output);
        if (page.values.count("load_ms")) {
            std::printf("  navigation to the first key press accepted (?keys=5 shown), median of %.0f new tabs: %.1f ms "
                        "from a local web server with gzip (fastest %.1f, slowest %.1f), %.1f ms from the disk\n",
                        page.value("load_runs"), page.value("load_ms"), page.value("load_ms_min"), page.value("load_ms_max"),
                        page.value("load_file_ms"));
            std::printf("  the page's main thread by then (from the server): %.1f ms CPU time, median\n", page.value("load_cpu_ms"));
            std::printf("  transferred for the whole page: %.0f bytes gzip, %.0f bytes unpacked\n", page.value("bytes_gzip"),
                        page.value("bytes"));
            report(goals[0], format("median %.1f ms (limit 300 ms)", page.value("load_ms")), page.value("load_ms") <= 300);
            report(goals[1], format("%.0f KiB desktop, %.0f KiB phone (limit 400 KiB desktop)", page.value("bytes_gzip") / 1024,
                                    page.value("bytes_gzip_phone") / 1024),
                   page.value("bytes_gzip") <= 400 * 1024);
            const double bare = page.value("bare_ms");
            std::printf("  a bare page with the phone picture, the same way: %.1f ms\n", bare);
            report(pageGoals[0], format("%.1f vs %.1f ms: %.2fx (limit 2.5x)", page.value("load_ms"), bare, page.value("load_ms") / bare),
                   page.value("load_ms") <= 2.5 * bare);
            const double tap0 = page.value("tap_ms_0"), tapLong = page.value("tap_ms_5000");
            std::printf("  a tap (a key's button, the display laid out), median of 200: %.3f ms empty, %.3f ms with %.0f "
                        "characters\n", tap0, tapLong, page.value("tap_chars"));
            report(pageGoals[1], format("%.3f vs %.3f ms: %.2f (limit 1.2)", tapLong, tap0, tapLong / tap0), tapLong <= 1.2 * tap0);
            report(pageGoals[2], format("median %.0f ms of 3 (limit 2000 ms)", page.value("replay_ms")),
                   page.value("replay_ms") <= 2000);
        } else {
            for (const char* g : {goals[0], goals[1], pageGoals[0], pageGoals[1], pageGoals[2]}) skip(g, "no chromium");
        }
    }

    if (access((web + "/kemro-replay-wasm.js").c_str(), R_OK) != 0) {
        skip(goals[2], "no " + web + "/kemro-replay-wasm.js (bench/run.sh builds it)");
        return;
    }
    // 31 turns, about 4 s in all: a side's median moves only when the CPU's slow spells (see
    // loopTurns) take more than half its runs, with 31 turns about 2 s of spells, with 15 one.
    constexpr int kRuns = 31;
    const LoopTurns turns = loopTurns(webBenchArgs("engine-paced"), mix, kLongReplay, kRuns);
    const ChildResult& engine = turns.child;
    if (engine.status != 0 || turns.wasm.size() != kRuns)
        throw std::runtime_error("bench/web_bench.mjs engine-paced failed: " + engine.output);
    if (engine.value("wasm_loop_text_bytes") != turns.nativeText)
        throw std::runtime_error(format("the replay loop ends with %.0f bytes of text as WebAssembly, %.0f native",
                                        engine.value("wasm_loop_text_bytes"), turns.nativeText));
    const double wasm = median(turns.wasm), nat = median(turns.native);
    const auto [wasmMin, wasmMax] = std::minmax_element(turns.wasm.begin(), turns.wasm.end());
    const auto [natMin, natMax] = std::minmax_element(turns.native.begin(), turns.native.end());
    double other = 0;
    for (const double o : turns.wasmOther) other += o / kRuns;
    std::printf("  the replay loop of goal 1 (bench/replay_loop.cpp), %lld keys of its mix on a fresh engine, per key "
                "the CPU time of the thread running it, %d runs each, native and WebAssembly taking turns%s: "
                "WebAssembly under node median %.1f ns (fastest %.1f, slowest %.1f), native median %.1f ns (fastest "
                "%.1f, slowest %.1f); fastest against fastest %.2f; node's other threads meanwhile %.2f ns per key\n",
                kLongReplay, kRuns, turns.oneCpu ? " on one CPU" : " (not pinned: the CPU affinity could not be set)",
                wasm, *wasmMin, *wasmMax, nat, *natMin, *natMax, *wasmMin / *natMin, other);
    if (engine.value("wasm_loop_thread_clock") == 0)
        std::printf("  (no /proc/thread-self/schedstat here: the WebAssembly side counted node's whole process, "
                    "its compiler and collector threads too)\n");
    // Run by run, to show the CPU's slow spells falling on both sides.
    const std::pair<const char*, const std::vector<double>*> sides[] = {
        {"native", &turns.native}, {"WebAssembly", &turns.wasm}, {"node's other threads", &turns.wasmOther}};
    for (const auto& [name, runs] : sides) {
        std::printf("    %s, run by run:", name);
        for (const double ns : *runs) std::printf(" %.1f", ns);
        std::printf("\n");
    }
    std::printf("  the same presses one call each from JavaScript into the page's module: %.1f ns per key (median of "
                "9, fastest %.1f)\n",
                engine.value("wasm_calls_ns_per_key"), engine.value("wasm_calls_ns_per_key_min"));
    report(goals[2], format("%.1f ns / %.1f ns = %.2f (limit 2.00)", wasm, nat, wasm / nat), wasm <= 2 * nat);
}

// ---- The teaching goals: --how, the replay by kemro-keys, the guide ----------------------

// A text file that bench/run.sh made for these goals (named by an environment variable), or "".
std::string benchText(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return {};
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return {};
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Characters of a UTF-8 text, line ends not counted.
std::size_t utf8Characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80 && c != '\n'; }));
}

// A temporary file written block by block (`next` gives the next block, or false at the end),
// so that this process's own memory stays small: a child's peak memory as wait4 reports it
// (ru_maxrss) is at least this process's own peak when the child was started (the kernel carries
// it over at exec), which would spoil every memory figure measured after it.
std::string temporaryFile(const char* name, const std::function<bool(std::string&)>& next) {
    std::string path = std::string("/tmp/kemro-bench-") + name + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    bool written = true;
    for (std::string block; written && next(block);)
        written = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    close(fd);
    if (!written) {
        unlink(path.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

// kemro-keys --how on a file, three times (or `runs`): the median CPU seconds and peak memory.
struct HowRun {
    double cpuSeconds = 0, peakBytes = 0;
};
HowRun howRun(const char* path, int runs = 3, const char* mode = "--how") {
    std::vector<double> cpu, peak;
    for (int run = 0; run < runs; ++run) {
        // Its output read and let go: the script of a long line, kept, would raise this process's
        // peak memory, which every child started later starts from.
        const ChildResult r = runChild({KEMRO_KEYS, mode, "-"}, path, false);
        if (r.status != 0) throw std::runtime_error(std::string("kemro-keys ") + mode + " failed on " + path);
        cpu.push_back(r.cpuSeconds);
        peak.push_back(static_cast<double>(r.peakRssBytes));
    }
    return {median(cpu), median(peak)};
}

void howGoals() {
    const std::string prose = benchText("KEMRO_BENCH_PROSE"), line = benchText("KEMRO_BENCH_LINE");
    if (prose.empty() || line.empty()) {
        std::printf("\nGoal 7: skipped, no texts (bench/run.sh makes them with words/make-prose.py)\n");
        verdicts.push_back({"7 --how", "not measured: no texts", false, true});
        return;
    }
    const std::size_t proseChars = utf8Characters(prose), lineChars = utf8Characters(line);
    const HowRun p = howRun(std::getenv("KEMRO_BENCH_PROSE")), l = howRun(std::getenv("KEMRO_BENCH_LINE"));
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("\nGoal 7: kemro-keys --how, median of 3 processes (CPU time, user and system; peak resident memory)\n");
    std::printf("  prose, %zu characters (line ends not counted) in %zu lines: %.3f s, %.0f characters per CPU second, "
                "peak %.1f MiB\n",
                proseChars,
                static_cast<std::size_t>(std::count(prose.begin(), prose.end(), '\n')), p.cpuSeconds,
                proseChars / p.cpuSeconds, p.peakBytes / kMiB);
    std::printf("  one line of %zu characters: %.3f s, %.0f characters per CPU second, peak %.1f MiB\n", lineChars,
                l.cpuSeconds, lineChars / l.cpuSeconds, l.peakBytes / kMiB);
    report("7a --how speed, prose", format("%.0f chars per CPU s (limit 1,000,000)", proseChars / p.cpuSeconds),
           proseChars / p.cpuSeconds >= 1e6);
    report("7b --how memory, prose", format("peak %.1f MiB (limit 100)", p.peakBytes / kMiB), p.peakBytes <= 100 * kMiB);
    report("7c --how memory, 1M-char line", format("peak %.1f MiB (limit 100)", l.peakBytes / kMiB), l.peakBytes <= 100 * kMiB);

    // --explain on one line of 10 MB (the line of prose again and again, joined by spaces):
    // explained in blocks as its script is found, so memory stays flat.
    constexpr std::size_t kExplainBytes = 10'000'000;
    const std::string_view proseLine = std::string_view(line).substr(0, line.find_last_not_of('\n') + 1);
    std::size_t explainBytes = 0;
    const std::string explainPath = temporaryFile("explain", [&](std::string& block) {
        if (explainBytes >= kExplainBytes) return false;
        block.assign(explainBytes == 0 ? "" : " ");
        block.append(proseLine);
        explainBytes += block.size();
        if (explainBytes >= kExplainBytes) block += '\n';
        return true;
    });
    const HowRun e = howRun(explainPath.c_str(), 1, "--explain");
    unlink(explainPath.c_str());
    std::printf("  --explain, one line of %zu bytes: %.3f s, peak %.1f MiB\n", explainBytes, e.cpuSeconds, e.peakBytes / kMiB);
    report("7e --explain memory, 10 MB line", format("peak %.1f MiB (limit 100)", e.peakBytes / kMiB), e.peakBytes <= 100 * kMiB);

    // One line of random text, where the cheapest ways stay apart longer than in prose: 80 % KS X
    // 1001 syllables, 10 % Latin letters, 10 % digits and spaces. One process: it takes a while.
    std::mt19937 random(3);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    constexpr std::size_t kRandomChars = 5'000'000;
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", others = "0123456789 ";
    std::size_t made = 0;
    std::string euc;
    const std::string path = temporaryFile("line", [&](std::string& block) {
        if (made == kRandomChars) return false;
        euc.clear();
        for (const std::size_t end = std::min(kRandomChars, made + 65536); made < end; ++made) {
            const unsigned r = below(10);
            if (r < 8) euc += {static_cast<char>(0xB0 + below(25)), static_cast<char>(0xA1 + below(94))};
            else euc += r == 8 ? letters[below(static_cast<unsigned>(letters.size()))] : others[below(static_cast<unsigned>(others.size()))];
        }
        block = kp::eucKrToUtf8(euc);
        if (made == kRandomChars) block += '\n';
        return true;
    });
    const HowRun r = howRun(path.c_str(), 1);
    unlink(path.c_str());
    std::printf("  one line of %zu random characters: %.3f s, %.0f characters per CPU second, peak %.1f MiB\n", kRandomChars,
                r.cpuSeconds, kRandomChars / r.cpuSeconds, r.peakBytes / kMiB);
    report("7d --how memory, 5M random chars", format("peak %.1f MiB (limit 100)", r.peakBytes / kMiB), r.peakBytes <= 100 * kMiB);

    // One line of one letter, whose cheapest ways stay apart to its end: the search's trail
    // beyond a few MiB goes to a temporary file and is read back from there.
    constexpr std::size_t kRunChars = 4'000'000;
    std::size_t run = 0;
    const std::string runPath = temporaryFile("run", [&](std::string& block) {
        if (run == kRunChars) return false;
        const std::size_t n = std::min<std::size_t>(kRunChars - run, 65536);
        block.assign(n, 'a');
        run += n;
        if (run == kRunChars) block += '\n';
        return true;
    });
    const HowRun a = howRun(runPath.c_str(), 1);
    unlink(runPath.c_str());
    std::printf("  one line of %zu 'a': %.3f s, %.0f characters per CPU second, peak %.1f MiB\n", kRunChars, a.cpuSeconds,
                kRunChars / a.cpuSeconds, a.peakBytes / kMiB);
    report("7d --how memory, 4M 'a' line", format("peak %.1f MiB (limit 100)", a.peakBytes / kMiB), a.peakBytes <= 100 * kMiB);
}

// kemro-keys replaying a million presses of the mix from standard input (parse, engine and
// output, the whole process), against libhangul's bare hangul_ic_process per key.
void replayGoal(const std::vector<Press>& mix, double libhangulBareSeconds, std::size_t libhangulKeys) {
    std::string script;
    for (long long i = 0; i < kLongReplay; ++i) {
        script += mix[static_cast<std::size_t>(i) % mix.size()].token;
        script += ' ';
    }
    script += '\n';
    bool given = false;
    const std::string path = temporaryFile("script", [&](std::string& block) {
        if (given) return false;
        block = script;
        return given = true;
    });
    std::vector<double> cpu;
    for (int run = 0; run < 5; ++run) {
        const ChildResult r = runChild({KEMRO_KEYS, "-"}, path.c_str());
        if (r.status != 0) break;
        cpu.push_back(r.cpuSeconds);
    }
    unlink(path.c_str());
    if (cpu.size() < 5) throw std::runtime_error("kemro-keys failed to replay the script");
    const double perKey = median(cpu) / static_cast<double>(kLongReplay) * 1e9;
    const double bare = libhangulBareSeconds / static_cast<double>(libhangulKeys) * 1e9;
    std::printf("\nGoal 8: kemro-keys - replaying %lld presses (a script of %zu bytes), median of 5 processes: %.1f ms CPU, "
                "%.1f ns/key; libhangul's bare hangul_ic_process on the Korean text: %.1f ns/key\n",
                kLongReplay, script.size(), median(cpu) * 1e3, perKey, bare);
    report("8 replay 1M keys vs libhangul bare", format("%.1f / %.1f ns/key = %.2f (limit 1.00)", perKey, bare, perKey / bare),
           perKey <= bare);
}

// Lines of at most `width` characters, broken between words.
std::vector<std::string> shortLines(const std::string& text, std::size_t width, std::size_t count) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; out.size() < count && std::getline(in, line);) {
        std::string cut;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            if (utf8Characters(cut) + 1 + utf8Characters(w) > width) break;
            cut += (cut.empty() ? "" : " ") + w;
        }
        if (!cut.empty()) out.push_back(cut);
    }
    return out;
}

// The presses a learner who follows the hints makes, and the position before each.
std::vector<kp::Position> followHints(kp::KeyGuide& guide) {
    kp::HeadlessHost host;
    kp::Engine engine(host);
    engine.init();
    std::vector<kp::Position> seen;
    for (;;) {
        seen.push_back(kp::positionOf(engine, host.timerRunning));
        const std::optional<Press> next = guide.nextKey(seen.back());
        if (!next) break;
        kp::play(engine, host, *next);
    }
    return seen;
}

// CPU seconds per call, asking nextKey, leadsToTarget and remainingPresses at each position
// once warm.
double guideCall(kp::KeyGuide& guide, const std::vector<kp::Position>& positions) {
    int sink = 0;
    const double start = cpuNow();
    for (int round = 0; round < 20; ++round)
        for (const kp::Position& p : positions) {
            const std::optional<Press> next = guide.nextKey(p);
            sink += next && guide.leadsToTarget(p, *next);
            sink += guide.remainingPresses(p);
        }
    benchmark::DoNotOptimize(sink);
    return (cpuNow() - start) / (20.0 * 3.0 * static_cast<double>(positions.size()));
}

void guideGoals() {
    const std::string prose = benchText("KEMRO_BENCH_PROSE");
    if (prose.empty()) {
        verdicts.push_back({"9 guide", "not measured: no texts", false, true});
        return;
    }
    // Set-up: a guide per 80-character line and its first answer, from the reset, as the
    // practice panel asks it; the first of the process learns the engine.
    const std::vector<std::string> lines = shortLines(prose, 80, 41);
    std::vector<double> setUp;
    for (const std::string& line : lines) {
        const double start = cpuNow();
        kp::KeyGuide guide(line);
        benchmark::DoNotOptimize(guide.remainingPresses(kp::startPosition()));
        setUp.push_back((cpuNow() - start) * 1e3);
    }
    const double first = setUp.front();
    setUp.erase(setUp.begin());
    const double slowest = *std::max_element(setUp.begin(), setUp.end());

    // Calls: on 80-character lines, and on one line of 2,000 characters, so that the text typed
    // so far is long.
    std::vector<double> shortCalls;
    for (std::size_t i = 0; i < 5 && i < lines.size(); ++i) {
        kp::KeyGuide guide(lines[i]);
        const std::vector<kp::Position> positions = followHints(guide);
        shortCalls.push_back(guideCall(guide, positions));
    }
    std::string longLine;
    for (const std::string& line : lines) {
        if (utf8Characters(longLine) + 1 + utf8Characters(line) > 2000) break;
        longLine += (longLine.empty() ? "" : " ") + line;
    }
    kp::KeyGuide longGuide(longLine);
    const std::vector<kp::Position> longPositions = followHints(longGuide);
    const double longCall = guideCall(longGuide, longPositions);
    const double shortCall = median(shortCalls);
    std::printf("\nGoal 9: the guide (KeyGuide), CPU time\n");
    std::printf("  set-up for an 80-character line and its first answer, %zu lines: median %.2f ms, slowest %.2f ms; "
                "the first of the process %.1f ms\n",
                setUp.size(), median(setUp), slowest, first);
    std::printf("  a warm call (nextKey, leadsToTarget, remainingPresses) along the hints: %.2f us on 80-character lines, "
                "%.2f us on a line of %zu characters\n",
                shortCall * 1e6, longCall * 1e6, utf8Characters(longLine));
    report("9a guide call, warm", format("%.2f us, %.2f us on 2,000 chars (limit 5 us)", shortCall * 1e6, longCall * 1e6),
           std::max(shortCall, longCall) <= 5e-6);
    report("9b guide set-up, 80-char line", format("median %.2f ms, slowest %.1f ms (limit 5 ms)", median(setUp), slowest),
           median(setUp) <= 5);
}
}  // namespace

// ---- Goal 10: a key through the Fcitx addon --------------------------------------------

void fcitxGoal() {
#ifdef FCITX_BENCH
    std::printf("\nGoal 10: a keypad key (pressed and let go) through the Fcitx addon and Fcitx's test front end, "
                "against the same press on the engine alone; CPU time of the thread, median of 5 runs\n");
    const ChildResult child = runChild({FCITX_BENCH});
    if (child.status != 0) throw std::runtime_error("kemro-fcitx-bench failed: " + child.output);
    const double addon = child.value("addon_ns"), engine = child.value("engine_ns");
    std::printf("  %.0f ns a key through the addon, %.1f ns the engine alone\n", addon, engine);
    report("10 key through the Fcitx addon",
           format("%.2f us added a key (%.0f ns vs %.0f ns; limit 5 us)", (addon - engine) / 1e3, addon, engine),
           addon - engine < 5000);
#else
    std::printf("\nGoal 10: skipped, this build has no Fcitx addon\n");
    verdicts.push_back({"10 key through the Fcitx addon", "skipped: no Fcitx 5 development files", true, true});
#endif
}

// Prints every verdict; the exit status: 0 if every goal holds and `all` (the in-process figures
// were all measured).
int summary(bool all) {
    std::printf("\nSummary\n");
    for (const Verdict& v : verdicts) {
        std::printf("  %-34s %-60s %s\n", v.goal.c_str(), v.figures.c_str(),
                    v.skipped ? "SKIPPED" : v.holds ? "HOLDS" : "DOES NOT HOLD");
        all = all && v.holds;  // a goal skipped for want of a tool (the page's) holds; the window's does not
    }
    return all ? 0 : 1;
}

int run(int argc, char** argv) {
    // The allocator keeps freed memory for the next iteration, for the long replays as it does
    // for the short ones: otherwise each 1M-key iteration grows its text (about 600 KB, twice:
    // the engine's and the display's copy) in pages that the kernel must zero-fill anew, which
    // costs several ns per key that no engine work causes. --fresh-pages leaves glibc's default.
    bool freshPages = false;
    std::string only;  // --only=2 or --only=6c: that goal alone
    for (int i = 1; i < argc; ++i) {
        freshPages |= std::strcmp(argv[i], "--fresh-pages") == 0;
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    }
    if (!only.empty() && only != "2" && only != "6c" && only != "7" && only != "10")
        throw std::runtime_error("--only takes 2, 6c, 7 or 10, not " + only);
    if (!freshPages) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
    const std::vector<Press> mix = kp::bench::hangulHeavyMix();
    if (argc > 1 && std::strcmp(argv[1], "--print-mix") == 0) {  // for profiling: the replayed pattern
        std::printf("%s\n", kp::writeScript(mix).c_str());
        return 0;
    }
    if (only == "6c") {
        webGoals(mix, true);
        return summary(true);
    }
    if (only == "7") {
        howGoals();
        return summary(true);
    }
    if (only == "10") {
        fcitxGoal();
        return summary(true);
    }
    const std::vector<Press> textScript = kp::bench::kemroScript(kp::bench::koreanText());
    const std::string twoSet = kp::bench::twoSetKeys(kp::bench::koreanText());
    const std::u32string text32 = kp::bench::toUtf32(kp::bench::koreanText());
    HangulInputContext* ic = hangul_ic_new("2");

    // Both engines type the text exactly, or the comparison means nothing.
    std::u32string typed;
    typeWithLibhangul(ic, twoSet, typed);
    if (typed != text32) throw std::runtime_error("libhangul did not type the text");
    if (kp::bench::toUtf32(kp::eucKrToUtf8(typeWithKemro(textScript))) != text32)
        throw std::runtime_error("the engine did not type the text");
    long long hangulKeys = 0, stars = 0;
    for (const Press& p : mix) hangulKeys += p.action == kp::Action::Key;
    for (const Press& p : textScript) stars += p.key == kp::kStarKey;

    std::printf("Workloads: the Korean text has %zu characters; its Kemro script %zu keys (%lld of them \"*\": spaces "
                "and syllable ends), its 2-set keystrokes %zu keys.\n"
                "The replay mix repeats %zu presses (%lld of them keys 1-12; the Kemro text plus number mode, "
                "small English and cancel keys).\n\n",
                text32.size(), textScript.size(), stars, twoSet.size(), mix.size(), hangulKeys);

    benchmark::RegisterBenchmark("replay_mix/keys:10000", [&](benchmark::State& st) { replayMix(st, mix, kShortReplay); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("replay_mix/keys:1000000", [&](benchmark::State& st) { replayMix(st, mix, kLongReplay); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("korean_text/kemro", [&](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(typeWithKemro(textScript));
        st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(textScript.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("korean_text/libhangul_2set", [&](benchmark::State& st) {
        std::u32string out;
        out.reserve(text32.size());
        for (auto _ : st) {
            typeWithLibhangul(ic, twoSet, out);
            benchmark::DoNotOptimize(out.data());
        }
        st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(twoSet.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    })->Unit(benchmark::kMicrosecond);

    // libhangul's engine alone: hangul_ic_process on each key, nothing taken from it; the
    // baseline of the replay by kemro-keys.
    benchmark::RegisterBenchmark("korean_text/libhangul_bare", [&](benchmark::State& st) {
        for (auto _ : st) {
            hangul_ic_reset(ic);
            for (const char k : twoSet) benchmark::DoNotOptimize(hangul_ic_process(ic, k));
        }
        st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(twoSet.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    })->Unit(benchmark::kMicrosecond);

    // Defaults first, so that flags given on the command line win. Repetitions interleaved at
    // random, so that a burst of other work on the machine does not fall on one side of a
    // comparison only.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_display_aggregates_only=true",
                              "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2"};
    std::vector<char*> args{argv[0]};
    for (std::string& d : defaults) args.push_back(d.data());
    std::string onlyText = "--benchmark_filter=korean_text";
    if (only == "2") args.push_back(onlyText.data());
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--fresh-pages") != 0 && std::strncmp(argv[i], "--only=", 7) != 0)
            args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Collector collector(isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&collector);
    hangul_ic_delete(ic);

    const double shortRun = collector.medianSeconds("replay_mix/keys:10000");
    const double longRun = collector.medianSeconds("replay_mix/keys:1000000");
    const double kemro = collector.medianSeconds("korean_text/kemro");
    const double libhangul = collector.medianSeconds("korean_text/libhangul_2set");
    const bool haveAll = (only == "2" || (shortRun > 0 && longRun > 0)) && kemro > 0 && libhangul > 0;

    {
        std::printf("\n");
        if (shortRun > 0 && longRun > 0) {
            const double scale = static_cast<double>(kLongReplay) / kShortReplay;
            std::printf("Goal 1: %lld keys %.1f ms (%.1f ns/key); %.0f x %lld keys %.1f ms (%.1f ns/key)\n", kLongReplay,
                        longRun * 1e3, longRun / kLongReplay * 1e9, scale, kShortReplay, scale * shortRun * 1e3,
                        shortRun / kShortReplay * 1e9);
            report("1 cost per key, 1M vs 100x10k", format("ratio %.3f (limit 1.200)", longRun / (scale * shortRun)),
                   longRun <= 1.2 * scale * shortRun);
            std::printf(freshPages ? "  (--fresh-pages: every 1M-key run grows its text in pages fresh from the kernel, "
                                     "while the 10k-key runs reuse freed memory)\n"
                                   : "  (the allocator keeps freed memory between iterations for both sizes; "
                                     "--fresh-pages leaves glibc's default)\n");
        }
        if (kemro > 0 && libhangul > 0) {
            const double kemroKey = kemro / static_cast<double>(textScript.size()) * 1e9;
            const double hangulKey = libhangul / static_cast<double>(twoSet.size()) * 1e9;
            std::printf("\nGoal 2: the Korean text (%zu characters): this engine %.1f ns/key (%zu keys, %.2f us the text); "
                        "libhangul 2-set %.1f ns/key (%zu keys, %.2f us the text)\n",
                        text32.size(), kemroKey, textScript.size(), kemro * 1e6, hangulKey, twoSet.size(), libhangul * 1e6);
            report("2 per key vs libhangul", format("%.2f x as fast (limit 2.00; per text %.2f x)", hangulKey / kemroKey,
                                                    libhangul / kemro),
                   hangulKey >= 2 * kemroKey);
        }
        if (only == "2") return summary(haveAll);
        memoryGoal(mix);
        howGoals();
        if (const double bare = collector.medianSeconds("korean_text/libhangul_bare"); bare > 0)
            replayGoal(mix, bare, twoSet.size());
        guideGoals();
        fcitxGoal();
#ifdef WINDOW_PROBE
        windowGoals();
#else
        std::printf("\nGoal 4: skipped, this build has no phone window (ui/) to measure\n");
        verdicts.push_back({"4 window", "not measured: no window in this build", false, true});
#endif
        webGoals(mix, false);
    }
    return summary(haveAll);
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kemro-bench: %s\n", e.what());
        return 2;
    }
}
