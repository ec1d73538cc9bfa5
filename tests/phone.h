#pragma once
// A headless phone for the tests: an engine, what its display shows, and a script player.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codes/euckr.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "core/key_script.h"
#include "hangul/rules.h"

namespace kp::test {

struct Phone {
    HeadlessHost host;
    Engine engine{host};

    Phone() { engine.init(); }

    // Plays a script and returns the display text as UTF-8.
    std::string type(std::string_view script) {
        const ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error) << "bad script " << script;
        for (const Press& p : parsed.presses) play(engine, host, p);
        return display();
    }
    std::string display() const {
        // What the host shows, built from the engine's tail updates, is the engine's text.
        EXPECT_EQ(host.text(), engine.displayText());
        return eucKrToUtf8(engine.displayText());
    }
    const State& state() const { return engine.state(); }
    std::string committed() const { return eucKrToUtf8(engine.text().committed()); }
    std::string pending() const { return eucKrToUtf8(engine.text().pending()); }
    std::int32_t histtop() const { return engine.text().histtop(); }
};

// A row of a script table: a short name, the keys, and the display text afterwards.
struct ScriptCase {
    const char* name;
    const char* keys;
    const char* display;
};

inline std::string caseName(const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; }

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.keys << " -> " << c.display; }

// A rule code with its name, so that a failing check names the rule: RULE(kDoubleFinal).
struct NamedRule {
    rule::Code code;
    const char* name;
};
#define RULE(name) ::kp::test::NamedRule{::kp::rule::name, #name}

// Expects the state's rule code to be `expected`, naming both codes when it is not.
inline void expectRule(const State& state, NamedRule expected, std::string_view keys) {
    EXPECT_EQ(state.rule, expected.code) << keys << ": expected " << expected.name;
}

}  // namespace kp::test
