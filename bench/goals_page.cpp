// The page's goals (make web's build-web/): 6 the load to the first press accepted, the bytes,
// a tap and a long ?keys= in headless chromium; 6c the engine's cost per key in WebAssembly
// against native (bench/web_bench.mjs under node).

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/replay_loop.h"

namespace kp::bench {
namespace {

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

// Where the page was built (build-web/, or KEMRO_WEB_BUILD), node, and why the page's goals
// cannot be measured ("" if they can): skipped, not failed, without node or the web build.
struct Web {
    std::string dir, node, missing;
    std::vector<std::string> benchArgs(const Context& context, const char* part) const {
        return {node, KEMRO_SOURCE_DIR "/bench/web_bench.mjs", dir, kp::writeScript(context.mix), std::to_string(kLongReplay),
                part};
    }
};
Web findWeb() {
    const char* dir = std::getenv("KEMRO_WEB_BUILD");
    Web web{dir ? dir : "build-web", onPath("node"), ""};
    if (web.node.empty()) web.missing = "no node";
    else if (access((web.dir + "/kemro-web.js").c_str(), R_OK) != 0)
        web.missing = "no " + web.dir + "/kemro-web.js (emscripten missing?)";
    return web;
}

void skip(const std::string& goal, const std::string& why) {
    std::printf("%-34s skipped: %s\n", goal.c_str(), why.c_str());
    verdicts.push_back({goal, "skipped: " + why, true, true});
}

}  // namespace

// The page in headless chromium: 6a, 6b, 6d, 6e and 6f.
void pageGoals(Context& context) {
    const Web web = findWeb();
    std::printf("\nGoal 6: the page in %s\n", web.dir.c_str());
    const char* goals[] = {"6a page load to first press", "6b page bytes, gzip"};
    const char* more[] = {"6d page load vs a bare page", "6e page tap, 5,000 vs 0 chars", "6f page ?keys= 100,000"};
    if (!web.missing.empty()) {
        for (const char* g : {goals[0], goals[1], more[0], more[1], more[2]}) skip(g, web.missing);
        return;
    }
    const ChildResult page = runChild(web.benchArgs(context, "page"));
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
        report(more[0], format("%.1f vs %.1f ms: %.2fx (limit 2.5x)", page.value("load_ms"), bare, page.value("load_ms") / bare),
               page.value("load_ms") <= 2.5 * bare);
        const double tap0 = page.value("tap_ms_0"), tapLong = page.value("tap_ms_5000");
        std::printf("  a tap (a key's button, the display laid out), median of 200: %.3f ms empty, %.3f ms with %.0f "
                    "characters\n", tap0, tapLong, page.value("tap_chars"));
        report(more[1], format("%.3f vs %.3f ms: %.2f (limit 1.2)", tapLong, tap0, tapLong / tap0), tapLong <= 1.2 * tap0);
        report(more[2], format("median %.0f ms of 3 (limit 2000 ms)", page.value("replay_ms")),
               page.value("replay_ms") <= 2000);
    } else {
        for (const char* g : {goals[0], goals[1], more[0], more[1], more[2]}) skip(g, "no chromium");
    }
}

// The replay loop of goal 1 as WebAssembly under node against the same loop native: 6c.
void wasmGoal(Context& context) {
    const Web web = findWeb();
    const char* goal = "6c per key, WebAssembly vs native";
    if (!web.missing.empty()) {
        skip(goal, web.missing);
        return;
    }
    if (access((web.dir + "/kemro-replay-wasm.js").c_str(), R_OK) != 0) {
        skip(goal, "no " + web.dir + "/kemro-replay-wasm.js (bench/run.sh builds it)");
        return;
    }
    // 31 turns, about 4 s in all: a side's median moves only when the CPU's slow spells (see
    // loopTurns) take more than half its runs, with 31 turns about 2 s of spells, with 15 one.
    constexpr int kRuns = 31;
    const LoopTurns turns = loopTurns(web.benchArgs(context, "engine-paced"), context.mix, kLongReplay, kRuns);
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
    report(goal, format("%.1f ns / %.1f ns = %.2f (limit 2.00)", wasm, nat, wasm / nat), wasm <= 2 * nat);
}

}  // namespace kp::bench
