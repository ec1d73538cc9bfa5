#pragma once
// Drives a headless phone with presses decoded from arbitrary bytes and checks the engine's
// invariants after every press. Shared by the libFuzzer target and the corpus replay.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_host.h"
#include "core/key_script.h"

namespace kp::fuzz {

// One press: a script press, or a key code outside 1–12 (which must change nothing).
struct FuzzPress {
    Press press;
    bool invalidKey = false;
    KeyCode invalidCode = 0;
};

// Bytes to presses. A key-script character is its press (so that scripts are seeds); white
// space is skipped; any other byte picks one of the 17 kinds by its value: keys 1–12, menu,
// cancel, timer expiry, reset, or a key code outside 1–12.
std::vector<FuzzPress> decode(const std::uint8_t* data, std::size_t size);

struct Counters {
    std::uint64_t inputs = 0;
    std::uint64_t presses = 0;  // presses on the phone under test, cancel drains included
    std::uint64_t checks = 0;   // single invariant checks that passed
};

class Checker {
public:
    explicit Checker(Counters& counters) : counters_(counters) {}

    // Plays the presses on a fresh phone; on a broken invariant prints the script so far and
    // what broke, then aborts.
    void run(const std::vector<FuzzPress>& presses);

private:
    void play(const FuzzPress& p);
    void checkAfter(const FuzzPress& p, const std::string& committedBefore, const std::string& textBefore,
                    const State& stateBefore, bool timerWasRunning);
    void checkCancelProbe();
    void drainWithCancel();
    [[noreturn]] void fail(const std::string& what) const;
    Engine& engine() { return *phone_; }
    const Engine& engine() const { return *phone_; }
    void expect(bool ok, const char* what) {
        if (!ok) fail(what);
        ++counters_.checks;
    }

    Counters& counters_;
    HeadlessHost host_;
    std::optional<Engine> phone_;  // a new one for every input, as at start-up
    HeadlessHost probeHost_;
    Engine probe_{probeHost_};
    std::string script_;  // what was played, for the failure report
};

// Printable ASCII, or two bytes that are a KS X 1001 Hangul syllable or a compatibility jamo.
bool wellFormed(std::string_view eucKr);

}  // namespace kp::fuzz
