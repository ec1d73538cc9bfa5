/*
 * Shared helpers for the benchmark goals: clocks and a median, child processes and their figures,
 * the verdict list, and text and file utilities. spawnChild starts a program with its standard
 * output and error on one pipe; runChild reads that pipe to its end, reaps the child with wait4
 * for its peak memory and CPU time, then readValues turns the key=value words of the output into
 * values, which ChildResult::value reads as numbers. report prints a verdict line and also appends
 * it to the global verdicts.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kp::bench {

// Takes a copy, so sorting leaves the caller's vector alone; empty gives 0. {3,1,2} gives 2;
// {4,1,3,2} gives (2+3)/2 = 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// CPU time of the whole process, all its threads together.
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

// A missing key and a value that atof cannot read both give 0.
double ChildResult::value(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? 0 : std::atof(it->second.c_str());
}

// Splits at the first '=', so "a=b=c" gives key "a" with value "b=c"; words without '=' are
// skipped, and a repeated key keeps its last value.
void readValues(ChildResult& child) {
    std::istringstream words(child.output);
    for (std::string w; words >> w;)
        if (const auto eq = w.find('='); eq != std::string::npos) child.values[w.substr(0, eq)] = w.substr(eq + 1);
}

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
    // The parent's copies of the child's ends must close, or reading out[0] would never see end of
    // file while this process still holds a write end.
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

ChildResult runChild(const std::vector<std::string>& args, const char* input, bool keepOutput) {
    ChildResult result;
    const Spawned child = spawnChild(args, input, false);
    result.spawnNs = child.spawnNs;
    char buffer[4096];
    // Reads to end of file before waiting, so a child that fills the pipe is not left blocked
    // while this process waits for it.
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;)
        if (keepOutput) result.output.append(buffer, static_cast<std::size_t>(n));
    close(child.out);
    rusage usage{};
    int status = 0;
    wait4(child.pid, &status, 0, &usage);
    // A child ended by a signal counts as status 128.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    // ru_maxrss is in KiB on Linux.
    result.peakRssBytes = usage.ru_maxrss * 1024LL;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    readValues(result);
    return result;
}

std::vector<Verdict> verdicts;

void report(const std::string& goal, const std::string& figures, bool holds) {
    verdicts.push_back({goal, figures, holds});
    std::printf("%-34s %s  %s\n", goal.c_str(), figures.c_str(), holds ? "HOLDS" : "DOES NOT HOLD");
}

std::string format(const char* f, double a, double b, double c, double d) {
    char s[512];
    std::snprintf(s, sizeof s, f, a, b, c, d);
    return s;
}

std::string kib(double bytes) { return format("%.0f KiB", bytes / 1024); }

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

// Counts bytes that are neither UTF-8 continuation bytes (10xxxxxx) nor '\n': "한글\n" is 7 bytes
// and 2 characters.
std::size_t utf8Characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80 && c != '\n'; }));
}

std::string temporaryFile(const char* name, const std::function<bool(std::string&)>& next) {
    std::string path = std::string("/tmp/kemro-bench-") + name + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    bool written = true;
    // Stops at the first short write without asking next for more; the partial file is then
    // removed before throwing.
    for (std::string block; written && next(block);)
        written = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    close(fd);
    if (!written) {
        unlink(path.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

}  // namespace kp::bench
