// The libFuzzer target: arbitrary bytes become presses on a fresh phone (see decode), and the
// checker tests the engine's invariants after every press. At exit it reports how many inputs,
// presses and invariant checks it ran.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/engine_checks.h"

namespace {

kp::fuzz::Counters& counters() {
    static kp::fuzz::Counters c;
    return c;
}

void report() {
    const auto& c = counters();
    std::fprintf(stderr, "kemro-fuzz: %llu inputs, %llu presses, %llu invariant checks passed\n",
                 static_cast<unsigned long long>(c.inputs), static_cast<unsigned long long>(c.presses),
                 static_cast<unsigned long long>(c.checks));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kp::fuzz::Checker checker(counters());
    static const bool reporting = (std::atexit(report), true);
    (void)reporting;
    checker.run(kp::fuzz::decode(data, size));
    return 0;
}
