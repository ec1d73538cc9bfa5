// The replay loop compiled to WebAssembly, for bench/web_bench.mjs: the script reads the mix
// once, then times kemro_bench_replay with node's CPU clock, as kemro-bench times the native
// build of the same loop.

#include <emscripten/emscripten.h>

#include <vector>

#include "bench/replay_loop.h"

namespace {
std::vector<kp::Press> mix;
}

extern "C" {

// Reads the mix (a key script, UTF-8); the number of presses, or -1 for a script with an error.
EMSCRIPTEN_KEEPALIVE int kemro_bench_mix(const char* script) {
    kp::ParsedScript parsed = kp::parseScript(script);
    if (parsed.error || parsed.presses.empty()) return -1;
    mix = std::move(parsed.presses);
    return static_cast<int>(mix.size());
}

// `keys` presses of the mix on a fresh engine; the length of the text shown at the end.
EMSCRIPTEN_KEEPALIVE double kemro_bench_replay(double keys) {
    return static_cast<double>(kp::bench::replayKeys(mix, static_cast<long long>(keys)));
}

}
