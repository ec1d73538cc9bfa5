// kemro-replay-memory KEYS SCRIPT [--display]: replays KEYS presses of the key script SCRIPT,
// round and round, on a fresh engine, and prints the final text's size and the process's peak
// resident memory (VmHWM). The presses are taken from the short script as they are played, so
// the only memory that grows is the engine's. With --display the host also keeps a copy of the
// display text, as the key-script tool's host does.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/workload.h"

namespace {

long long statusKib(const char* file, const char* field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
    return -1;
}

// VmHWM, the kernel's peak, may lag the exact count by a few hundred KiB (per-CPU counters), so
// the exact resident size, summed page by page in smaps_rollup, is read too while the engine
// still holds the text, and the larger of the two counts.
long long peakResidentBytes() {
    return std::max(statusKib("/proc/self/status", "VmHWM:"), statusKib("/proc/self/smaps_rollup", "Rss:")) * 1024;
}

struct Result {
    std::size_t bytes;
    long long peak;
};

template <class H>
Result replay(long long keys, const std::vector<kp::Press>& script) {
    H host;
    kp::Engine engine(host);
    engine.init();
    for (long long i = 0; i < keys; ++i) kp::play(engine, host, script[static_cast<std::size_t>(i) % script.size()]);
    return {engine.displayText().size(), peakResidentBytes()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kemro-replay-memory KEYS SCRIPT [--display]\n");
        return 2;
    }
    const long long keys = std::atoll(argv[1]);
    const kp::ParsedScript parsed = kp::parseScript(argv[2]);
    if (parsed.error || parsed.presses.empty()) {
        std::fprintf(stderr, "kemro-replay-memory: bad script\n");
        return 2;
    }
    const bool display = argc > 3 && std::strcmp(argv[3], "--display") == 0;
    const Result r = display ? replay<kp::HeadlessHost>(keys, parsed.presses)
                             : replay<kp::NullHost>(keys, parsed.presses);
    std::printf("keys=%lld text_bytes=%zu peak_rss_bytes=%lld\n", keys, r.bytes, r.peak);
    return 0;
}
