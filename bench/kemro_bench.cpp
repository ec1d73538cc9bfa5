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
// Options: --fresh-pages (see run()); --print-mix prints the replayed key pattern, for
// profiling with kemro-replay-memory. Google Benchmark's own flags pass through (e.g.
// --benchmark_repetitions=15); by default every benchmark is repeated 9 times, the repetitions
// interleaved at random, and the medians of the CPU time are compared.

#include <benchmark/benchmark.h>
#include <hangul.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/workload.h"
#include "codes/euckr.h"
#include "engine/headless_host.h"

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

// `keys` presses of the mix, round and round, on a fresh engine whose host applies each change
// at its tail, as a display does.
void replayMix(benchmark::State& st, const std::vector<Press>& mix, long long keys) {
    for (auto _ : st) {
        kp::HeadlessHost host;
        kp::Engine engine(host);
        engine.init();
        std::size_t next = 0;
        for (long long i = 0; i < keys; ++i) {
            kp::play(engine, host, mix[next]);
            if (++next == mix.size()) next = 0;
        }
        benchmark::DoNotOptimize(host.text.data());
    }
    st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

std::string typeWithKemro(const std::vector<Press>& script) {
    kp::HeadlessHost host;
    kp::Engine engine(host);
    engine.init();
    for (const Press& p : script) kp::play(engine, host, p);
    return host.text;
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
    int status = -1;
    std::string output;
    double value(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? 0 : std::atof(it->second.c_str());
    }
};

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

ChildResult runChild(const std::vector<std::string>& args) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);  // Qt's notices too, shown if the child fails
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    result.spawnNs = monotonicNs();
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    result.peakRssBytes = usage.ru_maxrss * 1024LL;
    std::istringstream words(result.output);
    for (std::string w; words >> w;)
        if (const auto eq = w.find('='); eq != std::string::npos) result.values[w.substr(0, eq)] = w.substr(eq + 1);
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
    std::printf("  with a host that keeps its own copy of the display, as kemro-keys does: growth %.2f x the text\n",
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
    // longest press and the presses that end a line and set up the next are shown beside it.
    constexpr int kPracticePresses = 3000;
    const ChildResult p = runChild({WINDOW_PROBE, "practice", std::to_string(kPracticePresses), std::to_string(kChars)});
    if (p.status != 0) throw std::runtime_error(std::string("the practice run failed: ") + p.output);
    const double p99 = p.value("p99_us");
    std::printf("  practice panel, a text of %.0f characters in %.0f lines (made and opened in %.1f ms): %.0f presses "
                "over %.0f lines to the display and the panel repainted: median %.1f us, 99th percentile %.1f us, "
                "longest %.1f us; CPU time median %.1f us, 99th percentile %.1f us, longest %.1f us; the presses that "
                "end a line: median %.1f us, longest %.1f us\n",
                p.value("text_chars"), p.value("lines"), p.value("start_ms"), p.value("presses"), p.value("lines_done"),
                p.value("median_us"), p99, p.value("max_us"), p.value("cpu_median_us"), p.value("cpu_p99_us"),
                p.value("cpu_max_us"), p.value("line_end_median_us"), p.value("line_end_max_us"));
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

// The page built by make web (build-web/, or KEMRO_WEB_BUILD), in headless chromium and under
// node, beside the native cost per key of goal 1 (`nativeNsPerKey`, the same mix). Skipped,
// not failed, without node, the web build or chromium.
void webGoals(const std::vector<Press>& mix, double nativeNsPerKey) {
    const char* dir = std::getenv("KEMRO_WEB_BUILD");
    const std::string web = dir ? dir : "build-web";
    const std::string node = onPath("node");
    std::printf("\nGoal 6: the page in %s\n", web.c_str());
    auto skip = [](const std::string& goal, const std::string& why) {
        std::printf("%-34s skipped: %s\n", goal.c_str(), why.c_str());
        verdicts.push_back({goal, "skipped: " + why, true, true});
    };
    const char* goals[] = {"6a page load to first press", "6b page bytes, gzip", "6c per key, WebAssembly vs native"};
    if (node.empty() || access((web + "/kemro-web.js").c_str(), R_OK) != 0) {
        for (const char* g : goals) skip(g, node.empty() ? "no node" : "no " + web + "/kemro-web.js (emscripten missing?)");
        return;
    }
    const ChildResult r = runChild({node, KEMRO_SOURCE_DIR "/bench/web_bench.mjs", web, kp::writeScript(mix),
                                    std::to_string(kLongReplay)});
    if (r.status != 0) throw std::runtime_error("bench/web_bench.mjs failed: " + r.output);
    if (r.values.count("load_ms")) {
        std::printf("  navigation to the first key press accepted (?keys=5 shown), median of %.0f new tabs: %.1f ms "
                    "from a local web server with gzip (fastest %.1f, slowest %.1f), %.1f ms from the disk\n",
                    r.value("load_runs"), r.value("load_ms"), r.value("load_ms_min"), r.value("load_ms_max"),
                    r.value("load_file_ms"));
        std::printf("  transferred for the whole page: %.0f bytes gzip, %.0f bytes unpacked\n", r.value("bytes_gzip"),
                    r.value("bytes"));
        report(goals[0], format("median %.1f ms (limit 300 ms)", r.value("load_ms")), r.value("load_ms") <= 300);
        report(goals[1], format("%.0f KiB (limit 1024 KiB)", r.value("bytes_gzip") / 1024),
               r.value("bytes_gzip") <= 1024 * 1024);
    } else {
        skip(goals[0], "no chromium");
        skip(goals[1], "no chromium");
    }
    const double wasm = r.value("wasm_ns_per_key");
    std::printf("  the replay mix, %lld keys from a fresh engine, CPU time per key: WebAssembly (node, the page's calls) "
                "%.1f ns (median of 9, fastest %.1f), native %.1f ns (goal 1's median)\n",
                kLongReplay, wasm, r.value("wasm_ns_per_key_min"), nativeNsPerKey);
    if (nativeNsPerKey > 0)
        report(goals[2], format("%.1f ns / %.1f ns = %.2f (limit 2.00)", wasm, nativeNsPerKey, wasm / nativeNsPerKey),
               wasm <= 2 * nativeNsPerKey);
    else
        skip(goals[2], "goal 1 did not run");
}
}  // namespace

int run(int argc, char** argv) {
    // The allocator keeps freed memory for the next iteration, for the long replays as it does
    // for the short ones: otherwise each 1M-key iteration grows its text (about 600 KB, twice:
    // the engine's and the display's copy) in pages that the kernel must zero-fill anew, which
    // costs several ns per key that no engine work causes. --fresh-pages leaves glibc's default.
    bool freshPages = false;
    for (int i = 1; i < argc; ++i) freshPages |= std::strcmp(argv[i], "--fresh-pages") == 0;
    if (!freshPages) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
    const std::vector<Press> mix = kp::bench::hangulHeavyMix();
    if (argc > 1 && std::strcmp(argv[1], "--print-mix") == 0) {  // for profiling: the replayed pattern
        std::printf("%s\n", kp::writeScript(mix).c_str());
        return 0;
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

    // Defaults first, so that flags given on the command line win. Repetitions interleaved at
    // random, so that a burst of other work on the machine does not fall on one side of a
    // comparison only.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_display_aggregates_only=true",
                              "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2"};
    std::vector<char*> args{argv[0]};
    for (std::string& d : defaults) args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--fresh-pages") != 0) args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Collector collector(isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&collector);
    hangul_ic_delete(ic);

    const double shortRun = collector.medianSeconds("replay_mix/keys:10000");
    const double longRun = collector.medianSeconds("replay_mix/keys:1000000");
    const double kemro = collector.medianSeconds("korean_text/kemro");
    const double libhangul = collector.medianSeconds("korean_text/libhangul_2set");
    const bool haveAll = shortRun > 0 && longRun > 0 && kemro > 0 && libhangul > 0;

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
        memoryGoal(mix);
#ifdef WINDOW_PROBE
        windowGoals();
#else
        std::printf("\nGoal 4: skipped, this build has no phone window (ui/) to measure\n");
        verdicts.push_back({"4 window", "not measured: no window in this build", false, true});
#endif
        webGoals(mix, longRun > 0 ? longRun / kLongReplay * 1e9 : 0);
    }

    std::printf("\nSummary\n");
    bool all = haveAll;
    for (const Verdict& v : verdicts) {
        std::printf("  %-34s %-60s %s\n", v.goal.c_str(), v.figures.c_str(),
                    v.skipped ? "SKIPPED" : v.holds ? "HOLDS" : "DOES NOT HOLD");
        all = all && v.holds;  // a goal skipped for want of a tool (the page's) holds; the window's does not
    }
    return all ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kemro-bench: %s\n", e.what());
        return 2;
    }
}
