// kemro-keys: replays a key script on the engine and prints what the phone's display shows,
// or, with --how, finds a shortest key script that types a text.

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "codes/euckr.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "core/key_script.h"
#include "howto/key_guide.h"
#include "howto/key_search.h"

namespace {

constexpr const char* kUsage = R"usage(Usage: kemro-keys [options] SCRIPT...
       kemro-keys [options] -          (the script from standard input)
       kemro-keys --how [--stats] TEXT...
       kemro-keys --how [--stats] -    (the text from standard input)
       kemro-keys --explain TEXT...

Replays a key script on the Kemro phone, from the state after start-up, and prints the
display text as UTF-8.

Script: one character per press; white space is skipped.
  1-9  the digit keys       0  the "0" key        *  the star key     #  the hash key
  M    the menu key         C  the cancel key     R  the reset button
  T    one second passes without input (the English letter waiting for it is committed)
Several SCRIPT arguments are joined with spaces.

With --how, prints instead a shortest script that types TEXT from the state after a reset:
no script with fewer key presses types it (T, the pause, is not a key press; among the
shortest, one with the fewest pauses is chosen). The phone types the 2,350 KS X 1001
syllables, the consonants ㄱ to ㅎ alone, Latin letters, digits, space, "-" and ".". Several
TEXT arguments are joined with spaces.

Options:
  --how      find a script for TEXT (see above)
  --explain  print for each character of TEXT its keys and what each key did, and the
             form the help teaches where it differs (optional keys in parentheses)
  --stats    with --how, add a line with the key presses, the pauses and the presses per
             character
  --euc-kr   print the display text as raw EUC-KR bytes
  --trace    print one line per press: the press, the display text, the mode label, and
             stage shift rule full cho jung jong histtop starcount tap colour timer
  --help     show this text

Examples: kemro-keys '# 4 5 * 3 7' prints 코드.
          kemro-keys --how 읽다 prints 8 0 4 1 3 3.
          kemro-keys "$(kemro-keys --how '안녕하세요 Kemro 123')" prints the text back.
)usage";

void printTrace(std::ostream& out, char token, const kp::Engine& engine, const kp::HeadlessHost& host) {
    const kp::State& s = engine.state();
    out << token << '\t' << kp::eucKrToUtf8(engine.displayText()) << '\t' << kp::eucKrToUtf8(host.modeLabel)
        << "\tstage=" << s.stage << " shift=" << s.shift << " rule=" << s.rule << " full=" << s.full
        << " cho=" << s.cho << " jung=" << s.jung << " jong=" << s.jong << " histtop=" << engine.text().histtop()
        << " starcount=" << s.starcount << " tap=" << s.tap
        << " colour=" << (host.colour == kp::TextColour::Grey ? "grey" : "black")
        << " timer=" << (host.timerRunning ? "on" : "off") << '\n';
}

// --how: the script on one line; --stats adds the counts on a second.
int printHowToType(const std::string& text, bool stats) {
    const kp::KeySearchResult found = kp::findKeys(text);
    if (found.error) {
        std::cerr << "kemro-keys: the phone cannot type '" << found.error->character << "' (character "
                  << found.error->position << " of the text)\n";
        return 2;
    }
    std::cout << kp::writeScript(found.presses) << '\n';
    if (stats) {
        const std::size_t presses = kp::keyPressCount(found.presses);
        const std::size_t pauses = found.presses.size() - presses;
        const std::size_t chars = kp::countChars(kp::utf8ToEucKr(text, nullptr));
        std::cout << presses << " key presses, " << pauses << (pauses == 1 ? " pause, " : " pauses, ") << chars
                  << (chars == 1 ? " character" : " characters");
        if (chars > 0) {
            std::cout << ", " << std::fixed << std::setprecision(2)
                      << static_cast<double>(presses) / static_cast<double>(chars) << " presses per character";
        }
        std::cout << '\n';
    }
    return 0;
}

// The width of a UTF-8 text on a terminal: Hangul takes two columns.
std::size_t columns(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = std::min(kp::utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        char32_t c = len == 1 ? static_cast<unsigned char>(utf8[i]) : static_cast<unsigned char>(utf8[i]) & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7A3);
        width += wide ? 2 : 1;
        i += len;
    }
    return width;
}

void padTo(std::string& s, std::size_t width) { s.append(width > columns(s) ? width - columns(s) : 0, ' '); }

// --explain: a line per character, its keys and what each did; the help's form below where it differs.
int printExplained(const std::string& text) {
    const std::vector<kp::ExplainedChar> rows = kp::explain(text);
    if (rows.empty()) return printHowToType(text, false);  // names what cannot be typed, or prints the empty script
    std::vector<std::string> keys;
    std::size_t keyWidth = 0;
    for (const kp::ExplainedChar& row : rows) {
        std::string k;
        for (const kp::ExplainedKey& key : row.keys) k += (k.empty() ? "" : " ") + std::string(1, key.key.token);
        keyWidth = std::max(keyWidth, columns(k));
        keys.push_back(std::move(k));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string line = rows[i].character == " " ? "␣" : rows[i].character;
        padTo(line, 4);
        line += keys[i];
        padTo(line, 4 + keyWidth + 3);
        std::string what;
        for (const kp::ExplainedKey& key : rows[i].keys)
            what += (what.empty() ? "" : " · ") + std::string(1, key.key.token) + ' ' + key.what;
        line += what;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << '\n';
        if (!rows[i].taughtForm.empty()) std::cout << "    the help teaches: " << rows[i].taughtForm << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool euckr = false, trace = false, fromStdin = false, how = false, stats = false, explained = false;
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
        } else if (arg == "--how") {
            how = true;
        } else if (arg == "--explain") {
            explained = true;
        } else if (arg == "--stats") {
            stats = true;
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
    if (stats && !how) {
        std::cerr << "kemro-keys: --stats goes with --how (see --help)\n";
        return 2;
    }
    if (how && (trace || euckr)) {
        std::cerr << "kemro-keys: --how prints a script; --trace and --euc-kr go without it (see --help)\n";
        return 2;
    }
    if (fromStdin) {
        if (!script.empty()) script += ' ';
        script.append(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    if (explained) return printExplained(script);
    if (how) {
        if (fromStdin) {  // the line end that closes the text is not part of it
            if (!script.empty() && script.back() == '\n') script.pop_back();
            if (!script.empty() && script.back() == '\r') script.pop_back();
        }
        return printHowToType(script, stats);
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
