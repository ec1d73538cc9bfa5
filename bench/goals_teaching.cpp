// The teaching goals: 7 kemro-keys --how and --explain on long texts, 8 kemro-keys replaying a
// million presses against libhangul (in processes of their own), 9 the guide (KeyGuide, in this
// process).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "codes/euckr.h"
#include "engine/headless_host.h"
#include "howto/key_guide.h"

namespace kp::bench {
namespace {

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
}  // namespace

void howGoals(Context&) {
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
void replayGoal(Context& context) {
    const double libhangulBareSeconds = context.benchmarkSeconds("korean_text/libhangul_bare");
    if (libhangulBareSeconds <= 0) return;  // its baseline was not measured
    const std::vector<Press>& mix = context.mix;
    const std::size_t libhangulKeys = context.twoSetKeys;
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

namespace {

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
}  // namespace

void guideGoals(Context&) {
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

}  // namespace kp::bench
