// kemro-fcitx-bench: the cost of a key through the Fcitx addon, for goal 10. A real Fcitx instance
// with the test front end and the addon from the build (build/fcitx5), one program's input
// context with a preedit of its own; the keypad keys of a Hangul-heavy script, each pressed and
// let go, against the same presses on the engine alone. Prints key=value figures (CPU time of
// this thread, per key).

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fcitx-utils/capabilityflags.h>
#include <fcitx-utils/event.h>
#include <fcitx-utils/key.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/testing.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/instance.h>
#include <testfrontend_public.h>

#include "core/key_script.h"
#include "engine/engine.h"
#include "engine/headless_host.h"

namespace {

// 안녕하세요 켐로 코드 and more Hangul, its syllables ended by "*", as typed on the keypad.
constexpr const char* kScript = "8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 * * # 4 9 0 5 4 5 * * # 4 5 * 3 7 * * 8 0 4 1 3 3 * *";
constexpr long long kKeys = 100000;
constexpr int kRuns = 5;

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

fcitx::Key keypadKey(char token) {
    switch (token) {
    case '*': return fcitx::Key(FcitxKey_KP_Multiply);
    case '#': return fcitx::Key(FcitxKey_KP_Divide);
    default: return fcitx::Key(static_cast<fcitx::KeySym>(FcitxKey_KP_0 + (token - '0')));
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    // The test UI prints every update on standard output: that goes to /dev/null, the figures to
    // the saved output.
    const int out = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);

    fcitx::setupTestingEnvironment(KEMRO_FCITX_BUILD_DIR, {"."}, {"data"});
    fcitx::Log::setLogRule("*=1");
    char arg0[] = "kemro-fcitx-bench", arg1[] = "--disable=all", arg2[] = "--enable=testim,testfrontend,kemro";
    char* argv[] = {arg0, arg1, arg2};
    fcitx::Instance instance(3, argv);
    instance.addonManager().registerDefaultLoader(nullptr);

    std::vector<fcitx::Key> keys;
    std::vector<kp::Press> presses;
    for (const char* c = kScript; *c; ++c) {
        if (kp::isScriptSpace(*c)) continue;
        keys.push_back(keypadKey(*c));
        presses.push_back(*kp::pressOf(*c));
    }
    std::vector<double> addon, engine;
    std::string error;
    auto start = instance.eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC), 0, [&](fcitx::EventSourceTime*, std::uint64_t) {
        if (!instance.addonManager().addon("kemro", true)) {
            error = "the addon did not load";
            instance.exit();
            return true;
        }
        auto group = instance.inputMethodManager().currentGroup();
        group.inputMethodList().clear();
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("keyboard-us"));
        group.inputMethodList().push_back(fcitx::InputMethodGroupItem("kemro"));
        group.setDefaultInputMethod("");
        instance.inputMethodManager().setGroup(group);
        auto* frontend = instance.addonManager().addon("testfrontend");
        const auto uuid = frontend->call<fcitx::ITestFrontend::createInputContext>("bench");
        fcitx::InputContext* ic = instance.inputContextManager().findByUUID(uuid);
        ic->setCapabilityFlags(fcitx::CapabilityFlag::Preedit);
        ic->focusIn();
        instance.setCurrentInputMethod(ic, "kemro", true);

        for (int run = 0; run <= kRuns; ++run) {  // run 0 warms up
            const double t0 = threadCpu();
            for (long long i = 0; i < kKeys; ++i) {
                const fcitx::Key& key = keys[static_cast<std::size_t>(i) % keys.size()];
                fcitx::KeyEvent down(ic, key, false);
                ic->keyEvent(down);
                fcitx::KeyEvent up(ic, key, true);
                ic->keyEvent(up);
            }
            const double t1 = threadCpu();
            kp::NullHost host;
            kp::Engine alone(host);
            alone.init();
            for (long long i = 0; i < kKeys; ++i) kp::play(alone, host, presses[static_cast<std::size_t>(i) % presses.size()]);
            const double t2 = threadCpu();
            if (run > 0) {
                addon.push_back((t1 - t0) / kKeys * 1e9);
                engine.push_back((t2 - t1) / kKeys * 1e9);
            }
        }
        frontend->call<fcitx::ITestFrontend::destroyInputContext>(uuid);
        instance.exit();
        return true;
    });
    instance.exec();
    dup2(out, 1);
    if (!error.empty() || addon.empty()) {
        std::printf("kemro-fcitx-bench: %s\n", error.empty() ? "nothing measured" : error.c_str());
        return 1;
    }
    std::printf("keys=%lld runs=%d addon_ns=%.1f engine_ns=%.1f\n", kKeys, kRuns, median(addon), median(engine));
    return 0;
}
