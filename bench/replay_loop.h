#pragma once
// The replay loop of the cost-per-key benchmarks, in a file of its own so that the very same code
// is compiled natively (kemro-bench) and to WebAssembly (kemro-replay-wasm, timed under node).

#include <cstddef>
#include <vector>

#include "core/key_script.h"

namespace kp::bench {

// `keys` presses of `mix`, round and round, on a fresh engine whose host applies each change at
// its tail, as a display does. Returns the length of the text shown at the end, which the caller
// keeps (so that no compiler drops the work) and which both builds must agree on.
std::size_t replayKeys(const std::vector<Press>& mix, long long keys);

}  // namespace kp::bench
