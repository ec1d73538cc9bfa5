// kemro-keys: replays a key script on the engine and prints what the phone's display shows.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "codes/euckr.h"
#include "core/engine.h"
#include "core/headless_host.h"
#include "core/key_script.h"

namespace {

constexpr const char* kUsage = R"(Usage: kemro-keys [options] SCRIPT...
       kemro-keys [options] -          (the script from standard input)

Replays a key script on the Kemro phone, from the state after start-up, and prints the
display text as UTF-8.

Script: one character per press; white space is skipped.
  1-9  the digit keys       0  the "0" key        *  the star key     #  the hash key
  M    the menu key         C  the cancel key     R  the reset button
  T    one second passes without input (the English letter waiting for it is committed)
Several SCRIPT arguments are joined with spaces.

Options:
  --euc-kr   print the display text as raw EUC-KR bytes
  --trace    print one line per press: the press, the display text, the mode label, and
             stage shift rule full cho jung jong histtop starcount tap colour timer
  --help     show this text

Example: kemro-keys '# 4 5 * 3 7' prints 코드.
)";

void printTrace(std::ostream& out, char token, const kp::Engine& engine, const kp::HeadlessHost& host) {
    const kp::State& s = engine.state();
    out << token << '\t' << kp::eucKrToUtf8(engine.displayText()) << '\t' << kp::eucKrToUtf8(host.modeLabel)
        << "\tstage=" << s.stage << " shift=" << s.shift << " rule=" << s.rule << " full=" << s.full
        << " cho=" << s.cho << " jung=" << s.jung << " jong=" << s.jong << " histtop=" << engine.text().histtop()
        << " starcount=" << s.starcount << " tap=" << s.tap
        << " colour=" << (host.colour == kp::TextColour::Grey ? "grey" : "black")
        << " timer=" << (host.timerRunning ? "on" : "off") << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    bool euckr = false, trace = false, fromStdin = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--euc-kr") {
            euckr = true;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "-") {
            fromStdin = true;
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            std::cerr << "kemro-keys: unknown option " << arg << " (see --help)\n";
            return 2;
        } else {
            if (!script.empty()) script += ' ';
            script += arg;
        }
    }
    if (fromStdin) {
        if (!script.empty()) script += ' ';
        script.append(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    const kp::ParsedScript parsed = kp::parseScript(script);
    if (parsed.error) {
        std::cerr << "kemro-keys: unknown key '" << parsed.error->character << "' at position "
                  << parsed.error->position << " (see --help)\n";
        return 2;
    }

    kp::HeadlessHost host;
    kp::Engine engine(host);
    engine.init();
    std::ostringstream traceOut;
    for (const kp::Press& press : parsed.presses) {
        kp::play(engine, host, press);
        if (trace) printTrace(traceOut, press.token, engine, host);
    }
    if (trace) {
        std::cout << traceOut.str();
    } else if (euckr) {
        std::cout << engine.displayText() << '\n';
    } else {
        std::cout << kp::eucKrToUtf8(engine.displayText()) << '\n';
    }
    return 0;
}
