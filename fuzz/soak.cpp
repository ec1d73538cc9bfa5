// The memory soak: ten million random presses on one headless phone, with the resident set
// sampled as it goes. The presses include the cancel key and, now and then, the reset button,
// so the text stays bounded; once it has stopped growing the resident set must stay flat.
//
//   kemro-soak [PRESSES] [SEED]      (defaults: 10000000 and 1)
//
// Prints a table of samples and the peak; exits 1 if the display ever differs from the
// engine's text or the resident set grows after the warm-up.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "engine/engine.h"
#include "engine/headless_host.h"
#include "core/key_script.h"

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const long presses = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10'000'000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const long samples = 40;
    const long every = presses / samples > 0 ? presses / samples : 1;
    const long warmUp = presses / 10;  // the text has reached its working size by then

    kp::HeadlessHost host;
    kp::Engine engine(host);
    engine.init();

    // Weights: the twelve keys often, cancel and menu now and then, the timer whenever it
    // runs, the reset button rarely (about every 5,000 presses), so texts of some thousands
    // of bytes build up and are thrown away.
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> roll(0, 9999);
    static constexpr char kKeys[] = "1234567890*#";

    long peakText = 0, rssAfterWarmUp = -1, worstGrowth = 0;
    std::printf("%12s %10s %12s %10s\n", "presses", "RSS KiB", "text bytes", "histtop");
    for (long i = 1; i <= presses; ++i) {
        const int r = roll(rng);
        char token;
        if (r < 2) token = 'R';
        else if (r < 1400) token = 'C';
        else if (r < 1900) token = 'M';
        else if (r < 2600) token = 'T';
        else token = kKeys[r % 12];
        kp::play(engine, host, *kp::pressOf(token));
        if (host.text() != engine.displayText()) {
            std::printf("FAIL: after press %ld the display differs from the engine's text\n", i);
            return 1;
        }
        if (static_cast<long>(host.text().size()) > peakText) peakText = static_cast<long>(host.text().size());
        if (i % every == 0) {
            const long rss = statusKiB("VmRSS");
            std::printf("%12ld %10ld %12zu %10d\n", i, rss, engine.displayText().size(), engine.text().histtop());
            if (i >= warmUp) {
                if (rssAfterWarmUp < 0) rssAfterWarmUp = rss;
                else if (rss - rssAfterWarmUp > worstGrowth) worstGrowth = rss - rssAfterWarmUp;
            }
        }
    }
    const long peak = statusKiB("VmHWM");
    std::printf("presses %ld, seed %u, longest text %ld bytes\n", presses, seed, peakText);
    std::printf("peak RSS (VmHWM) %ld KiB; RSS after warm-up %ld KiB, largest growth since %ld KiB\n", peak,
                rssAfterWarmUp, worstGrowth);
    // Flat: the few pages that a longer text or the allocator's slack may take, no more.
    constexpr long kSlackKiB = 256;
    if (worstGrowth > kSlackKiB) {
        std::printf("FAIL: the resident set grew by %ld KiB after the warm-up\n", worstGrowth);
        return 1;
    }
    std::printf("OK: memory flat\n");
    return 0;
}
