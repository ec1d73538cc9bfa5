// The engine's goals: 1 the cost per key does not grow with the text, 2 the engine against
// libhangul on the same Korean text (both Google Benchmark, in this process), 3 the peak memory
// of a long replay (kemro-replay-memory, in processes of its own).

#include <benchmark/benchmark.h>
#include <hangul.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/replay_loop.h"
#include "bench/workload.h"
#include "codes/euckr.h"
#include "engine/headless_host.h"

namespace kp::bench {
namespace {

// Keeps the median over the repetitions of the CPU time per iteration, by benchmark name, and
// prints as usual. CPU time, because other work shares the machine's cores.
class Collector : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    // Keeps only the median aggregate of each benchmark, skipping errored runs, keyed by its
    // registered name such as "replay_mix/keys:10000". The CPU time comes in the run's display
    // unit, so dividing by that unit's multiplier gives seconds: 12.5 with kMillisecond
    // (multiplier 1000) becomes 0.0125 s. The runs are then handed on so the console table still
    // prints.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                seconds[r.run_name.function_name] =
                    r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// ---- The workloads, as the benchmarks play them ------------------------------------------

// `keys` presses of the mix on a fresh engine (bench/replay_loop.cpp, which the page's goal 6c
// also runs as WebAssembly).
void replayMix(benchmark::State& st, const std::vector<Press>& mix, long long keys) {
    // Each iteration replays all `keys` presses; DoNotOptimize keeps the result from being dropped
    // as unused.
    for (auto _ : st) benchmark::DoNotOptimize(kp::bench::replayKeys(mix, keys));
    // kIsIterationInvariantRate turns `keys` into keys per second over all iterations, and kInvert
    // flips that to seconds per key.
    st.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// A fresh host and engine on each call, so a timed iteration includes construction and init as
// well as the copy of the text.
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
    // The reset drops any syllable a previous call left open; clearing `out` keeps its capacity
    // for the next run.
    hangul_ic_reset(ic);
    out.clear();
    auto append = [&out](const ucschar* s) {
        for (; s && *s; ++s) out.push_back(static_cast<char32_t>(*s));
    };
    for (const char k : keys) {
        // The commit string is read after every key, since a key can complete the previous
        // syllable.
        const bool taken = hangul_ic_process(ic, k);
        append(hangul_ic_get_commit_string(ic));
        if (!taken) {
            // The pending syllable is flushed before the untaken key is appended, so the space
            // follows the syllable it ends.
            append(hangul_ic_flush(ic));
            out.push_back(static_cast<char32_t>(k));
        }
    }
    // The last syllable is still being composed when the keys run out.
    append(hangul_ic_flush(ic));
}
}  // namespace

void runBenchmarks(Context& context, const std::string& filter, const std::vector<char*>& given) {
    const std::vector<Press>& mix = context.mix;
    // The same Korean text in three forms: the Kemro key script, the 2-set keystrokes, and UTF-32
    // for the comparison.
    const std::vector<Press> textScript = kp::bench::kemroScript(kp::bench::koreanText());
    const std::string twoSet = kp::bench::twoSetKeys(kp::bench::koreanText());
    const std::u32string text32 = kp::bench::toUtf32(kp::bench::koreanText());
    HangulInputContext* ic = hangul_ic_new("2");

    // Both engines type the text exactly, or the comparison means nothing.
    std::u32string typed;
    typeWithLibhangul(ic, twoSet, typed);
    if (typed != text32) throw std::runtime_error("libhangul did not type the text");
    // The host's text is EUC-KR, so it goes through UTF-8 to UTF-32 before it is compared.
    if (kp::bench::toUtf32(kp::eucKrToUtf8(typeWithKemro(textScript))) != text32)
        throw std::runtime_error("the engine did not type the text");
    long long hangulKeys = 0, stars = 0;
    // A bool adds as 0 or 1, so these count the mix's presses that are keys and the script's star
    // presses.
    for (const Press& p : mix) hangulKeys += p.action == kp::Action::Key;
    for (const Press& p : textScript) stars += p.key == kp::kStarKey;

    std::printf("Workloads: the Korean text has %zu characters; its Kemro script %zu keys (%lld of them \"*\": spaces "
                "and syllable ends), its 2-set keystrokes %zu keys.\n"
                "The replay mix repeats %zu presses (%lld of them keys 1-12; the Kemro text plus number mode, "
                "small English and cancel keys).\n\n",
                text32.size(), textScript.size(), stars, twoSet.size(), mix.size(), hangulKeys);

    // The lambdas capture locals and `ic` by reference, which holds because RunSpecifiedBenchmarks
    // runs them before this function returns.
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
    // `out` is reserved once and typeWithLibhangul clears rather than frees it, so the timed loop
    // does not regrow the string.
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
        // Commit strings are never read here, so this measures hangul_ic_process alone.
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
    // given.front() is the program name, which Initialize expects first; the order is then the
    // defaults, the filter, and the caller's own flags.
    std::vector<char*> args{given.front()};
    for (std::string& d : defaults) args.push_back(d.data());
    std::string filterFlag = "--benchmark_filter=" + filter;
    // An empty filter adds no flag, so every registered benchmark runs.
    if (!filter.empty()) args.push_back(filterFlag.data());
    args.insert(args.end(), given.begin() + 1, given.end());
    int n = static_cast<int>(args.size());
    // args points into defaults and filterFlag, which live until this function returns.
    benchmark::Initialize(&n, args.data());
    Collector collector(isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&collector);
    // `ic` is freed only after every benchmark that uses it has run.
    hangul_ic_delete(ic);
    // Benchmarks the filter left out are absent from seconds, and benchmarkSeconds then gives 0,
    // which the goals treat as not measured.
    context.seconds = collector.seconds;
    context.textChars = text32.size();
    context.kemroKeys = textScript.size();
    context.twoSetKeys = twoSet.size();
    std::printf("\n");
}

// Holds when the million-key run costs at most 1.2 times a hundred 10k-key runs: scale is
// 1,000,000 / 10,000 = 100, so with 0.5 ms short and 55 ms long the ratio is 55 / 50 = 1.10 and
// the goal holds.
void costPerKeyGoal(Context& context) {
    const double shortRun = context.benchmarkSeconds("replay_mix/keys:10000");
    const double longRun = context.benchmarkSeconds("replay_mix/keys:1000000");
    if (shortRun <= 0 || longRun <= 0) {
        context.allMeasured = false;
        return;
    }
    const bool freshPages = context.freshPages;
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

// Compares per key, since the two scripts have different key counts: say 20 µs for 400 Kemro keys
// is 50 ns a key and 60 µs for 500 2-set keys is 120 ns, 2.40 times as fast, which holds, while
// per text the ratio is 3.00.
void libhangulGoal(Context& context) {
    const double kemro = context.benchmarkSeconds("korean_text/kemro");
    const double libhangul = context.benchmarkSeconds("korean_text/libhangul_2set");
    if (kemro <= 0 || libhangul <= 0) {
        context.allMeasured = false;
        return;
    }
    const double kemroKey = kemro / static_cast<double>(context.kemroKeys) * 1e9;
    const double hangulKey = libhangul / static_cast<double>(context.twoSetKeys) * 1e9;
    std::printf("\nGoal 2: the Korean text (%zu characters): this engine %.1f ns/key (%zu keys, %.2f us the text); "
                "libhangul 2-set %.1f ns/key (%zu keys, %.2f us the text)\n",
                context.textChars, kemroKey, context.kemroKeys, kemro * 1e6, hangulKey, context.twoSetKeys, libhangul * 1e6);
    report("2 per key vs libhangul", format("%.2f x as fast (limit 2.00; per text %.2f x)", hangulKey / kemroKey,
                                            libhangul / kemro),
           hangulKey >= 2 * kemroKey);
}

void memoryGoal(Context& context) {
    const std::vector<Press>& mix = context.mix;
    const std::string script = kp::writeScript(mix);
    std::vector<double> constant, peak, text, peakDisplay;
    for (int run = 0; run < 3; ++run) {
        // Three rounds of three children each: 0 keys gives the constant cost of the process, the
        // full replay its peak and final text size, and --display a host that keeps its own copy
        // of the display.
        const ChildResult empty = runChild({REPLAY_MEMORY, "0", script});
        const ChildResult full = runChild({REPLAY_MEMORY, std::to_string(kLongReplay), script});
        const ChildResult display = runChild({REPLAY_MEMORY, std::to_string(kLongReplay), script, "--display"});
        // Any failing child aborts the goal with an exception rather than a verdict.
        if (empty.status || full.status || display.status) throw std::runtime_error("kemro-replay-memory failed");
        constant.push_back(empty.value("peak_rss_bytes"));
        peak.push_back(full.value("peak_rss_bytes"));
        text.push_back(full.value("text_bytes"));
        peakDisplay.push_back(display.value("peak_rss_bytes"));
    }
    // Each figure's median is taken on its own, so c, p and t can come from different rounds.
    const double c = median(constant), p = median(peak), t = median(text), pd = median(peakDisplay);
    std::printf("\nGoal 3: replaying %lld keys, peak resident memory (VmHWM), median of 3 processes\n", kLongReplay);
    std::printf("  final text %.0f bytes; peak with 0 keys (the constant) %s; peak with %lld keys %s\n", t, kib(c).c_str(),
                kLongReplay, kib(p).c_str());
    std::printf("  growth %.0f bytes = %.2f x the text (the engine alone)\n", p - c, (p - c) / t);
    std::printf("  with a host that keeps its own copy of the display, as kemro-keys --trace does: growth %.2f x the text\n",
                (pd - c) / t);
    // Holds when p ≤ 2t + c, that is the printed growth (p − c) / t at most 2: with c = 3,000,000,
    // t = 1,000,000 and p = 4,800,000 bytes the growth is 1.80 and the goal holds.
    report("3 memory, 1M keys", format("growth %.2f x text (limit 2.00)", (p - c) / t), p <= 2 * t + c);
}

}  // namespace kp::bench
