/*
 * Plays the press mix round and round on a fresh engine, so the native and WebAssembly builds time
 * the same work.
 */
#include "bench/replay_loop.h"

#include "engine/engine.h"
#include "engine/headless_host.h"

namespace kp::bench {

std::size_t replayKeys(const std::vector<Press>& mix, long long keys) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    std::size_t next = 0;
    for (long long i = 0; i < keys; ++i) {
        play(engine, host, mix[next]);
        // After the last press, the index wraps back to the mix's first press.
        if (++next == mix.size()) next = 0;
    }
    return host.text().size();
}

}  // namespace kp::bench
