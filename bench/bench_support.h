#pragma once
// What every group of kemro-bench's goals shares: the goals' table and their context, child
// processes and their figures, the verdicts, and small helpers for texts and files.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_script.h"

namespace kp::bench {

constexpr long long kShortReplay = 10'000;
constexpr long long kLongReplay = 1'000'000;

// What the goals of one run share.
struct Context {
    std::vector<Press> mix;  // the replay mix of goal 1, which goals 3, 6c and 8 replay too
    bool freshPages = false;  // --fresh-pages: glibc's default allocator settings
    // The median over the repetitions of the CPU seconds per iteration of each in-process
    // benchmark that ran, by name.
    std::map<std::string, double> seconds;
    // The Korean text of goal 2: its characters, its Kemro script's keys and its 2-set keys.
    std::size_t textChars = 0, kemroKeys = 0, twoSetKeys = 0;
    bool allMeasured = true;  // false when an in-process figure that a goal needs is missing
    double benchmarkSeconds(const std::string& name) const {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }
};

// One goal (or group of goals) of kemro-bench: `--only=ID` runs it alone, `--help` lists it.
struct Goal {
    const char* id;
    const char* title;
    // The in-process benchmarks whose figures it reads (a --benchmark_filter), or nullptr.
    const char* benchmarks;
    void (*run)(Context&);
};

// Runs the in-process benchmarks that `filter` selects (all with ""), Google Benchmark's flags
// among `args` passing through, and keeps their figures in `context`.
void runBenchmarks(Context& context, const std::string& filter, const std::vector<char*>& args);

// The goals, by group (goals_*.cpp).
void costPerKeyGoal(Context&);    // 1
void libhangulGoal(Context&);     // 2
void memoryGoal(Context&);        // 3
void windowGoal(Context&);        // 4
void practiceGoal(Context&);      // 5
void pageGoals(Context&);         // 6 but 6c
void wasmGoal(Context&);          // 6c
void howGoals(Context&);          // 7
void replayGoal(Context&);        // 8
void guideGoals(Context&);        // 9
void fcitxGoal(Context&);         // 10

double median(std::vector<double> v);
double cpuNow();
long long monotonicNs();

// ---- Child processes ---------------------------------------------------------------------

struct ChildResult {
    std::map<std::string, std::string> values;  // key=value pairs of its standard output
    long long spawnNs = 0;
    long long peakRssBytes = 0;  // from the kernel's account of the child
    double cpuSeconds = 0;       // user and system
    int status = -1;
    std::string output;
    double value(const std::string& key) const;
};

// The child's figures: the key=value words of its output.
void readValues(ChildResult& child);

// A child started with its standard output and error into one pipe that this process reads
// (the error: Qt's notices too, shown if the child fails). Its standard input is the file
// `input` if given, or with `writable` a pipe that this process writes; else this one's.
struct Spawned {
    pid_t pid = 0;
    int out = -1;  // read the child's output here
    int in = -1;   // write its input here (with `writable`)
    long long spawnNs = 0;
};
Spawned spawnChild(const std::vector<std::string>& args, const char* input, bool writable);

// `input`, if given, is the file the child reads as its standard input; without `keepOutput`, its
// output is read and dropped.
ChildResult runChild(const std::vector<std::string>& args, const char* input = nullptr, bool keepOutput = true);

// ---- Reporting ---------------------------------------------------------------------------

struct Verdict {
    std::string goal;
    std::string figures;
    bool holds;
    bool skipped = false;
};
extern std::vector<Verdict> verdicts;

void report(const std::string& goal, const std::string& figures, bool holds);
std::string format(const char* f, double a = 0, double b = 0, double c = 0, double d = 0);
std::string kib(double bytes);

// ---- Texts and files ---------------------------------------------------------------------

// A text file that bench/run.sh made for these goals (named by an environment variable), or "".
std::string benchText(const char* variable);

// Characters of a UTF-8 text, line ends not counted.
std::size_t utf8Characters(std::string_view text);

// A temporary file written block by block (`next` gives the next block, or false at the end),
// so that this process's own memory stays small: a child's peak memory as wait4 reports it
// (ru_maxrss) is at least this process's own peak when the child was started (the kernel carries
// it over at exec), which would spoil every memory figure measured after it.
std::string temporaryFile(const char* name, const std::function<bool(std::string&)>& next);

}  // namespace kp::bench
