// The input method's goal: 10 a keypad key through the Fcitx addon (kemro-fcitx-bench, in a
// process of its own, where the addon is built).

#include <cstdio>
#include <stdexcept>

#include "bench/bench_support.h"

namespace kp::bench {

void fcitxGoal(Context&) {
#ifdef FCITX_BENCH
    std::printf("\nGoal 10: a keypad key (pressed and let go) through the Fcitx addon and Fcitx's test front end, "
                "against the same press on the engine alone; CPU time of the thread, median of 5 runs\n");
    const ChildResult child = runChild({FCITX_BENCH});
    if (child.status != 0) throw std::runtime_error("kemro-fcitx-bench failed: " + child.output);
    const double addon = child.value("addon_ns"), engine = child.value("engine_ns");
    std::printf("  %.0f ns a key through the addon, %.1f ns the engine alone\n", addon, engine);
    report("10 key through the Fcitx addon",
           format("%.2f us added a key (%.0f ns vs %.0f ns; limit 5 us)", (addon - engine) / 1e3, addon, engine),
           addon - engine < 5000);
#else
    std::printf("\nGoal 10: skipped, this build has no Fcitx addon\n");
    verdicts.push_back({"10 key through the Fcitx addon", "skipped: no Fcitx 5 development files", true, true});
#endif
}

}  // namespace kp::bench
