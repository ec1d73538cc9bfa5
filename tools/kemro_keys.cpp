// kemro-keys: replays a key script on the engine and prints what the phone's display shows;
// with --how, finds a shortest key script for each line of a text; with --explain, tells what
// each key of it does.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "codes/euckr.h"
#include "core/key_script.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "howto/explain.h"
#include "howto/key_guide.h"
#include "howto/key_search.h"
#include "howto/text_input.h"

namespace {

constexpr const char* kUsage = R"usage(Usage: kemro-keys [--trace | --euc-kr] SCRIPT...
       kemro-keys [--trace | --euc-kr] -          (the script from standard input)
       kemro-keys --how [--stats] [--skip] TEXT...
       kemro-keys --how [--stats] [--skip] -      (the text from standard input)
       kemro-keys --explain TEXT...
       kemro-keys --explain -                     (the text from standard input)

Replays a key script on the Kemro phone, from the state after start-up, and prints the
display text as UTF-8.

Script: one character per press; white space is skipped.
  1-9  the digit keys       0  the "0" key        *  the star key     #  the hash key
  M    the menu key         C  the cancel key     R  the reset button
  T    one second passes without input (the English letter waiting for it is committed)
Several SCRIPT arguments are joined with spaces.

With --how, prints instead a shortest script that types TEXT from the state after a reset:
no script with fewer key presses types it (T, the pause, is not a key press; among the
shortest, one with the fewest pauses is chosen). Each line of TEXT gives one line of output,
its script. The phone types the 2,350 KS X 1001 syllables, the consonants ㄱ to ㅎ alone,
Latin letters, digits, space, "-" and "."; decomposed Hangul (conjoining jamo) is composed
first. Every character it cannot type is named with its line and column (exit status 2),
and so is every byte that is not UTF-8. Several TEXT arguments are joined with spaces.

Options:
  --how      find a script for each line of TEXT (see above)
  --stats    with --how, add a line with the key presses, the pauses and the presses per
             character of the whole text
  --skip     with --how, leave out the characters the phone cannot type and say on standard
             error how many of which kinds were left out (invalid UTF-8 is still an error)
  --explain  print for each character of TEXT its keys and what each key did, and the
             form the help teaches where it differs (optional keys in parentheses); every
             line of TEXT, an empty line between
  --euc-kr   print the display text as raw EUC-KR bytes
  --trace    print one line per press: the press, the display text, the mode label, and
             stage shift rule full cho jung jong histtop starcount tap colour timer
  --help     show this text

Exit status: 0 done, 1 standard output or input failed (a full disk, a closed pipe, a folder
as input) or the temporary file of a long line did, 2 a bad script, text or option.

Examples: kemro-keys '# 4 5 * 3 7' prints 코드.
          kemro-keys --how 읽다 prints 8 0 4 1 3 3.
          kemro-keys "$(kemro-keys --how '안녕하세요 Kemro 123')" prints the text back.
)usage";
// Standard output or input failed: the message names which and what the system said.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failed(const char* what) {
    throw StreamError(std::string("cannot ") + what + ": " + std::strerror(errno != 0 ? errno : EIO));
}

// Standard output through one buffer, written in large blocks. A block that cannot be written
// (a full disk, a closed pipe) stops the program with an error.
class Output {
public:
    ~Output() {
        try {
            flush();
        } catch (const StreamError&) {  // only while another error leaves: that one is told
        }
    }
    void put(std::string_view s) {
        buffer_.append(s);
        if (buffer_.size() >= kBlock) flush();
    }
    void put(char c) {
        buffer_ += c;
        if (buffer_.size() >= kBlock) flush();
    }
    void flush() {
        errno = 0;
        const bool written = buffer_.empty() || std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size();
        buffer_.clear();
        if (!written || std::fflush(stdout) != 0) failed("write standard output");
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::string buffer_;
};

// Reads standard input in blocks and hands each to `take`; a read error (standard input a
// folder, a failing disk) is an error, not the end of the text.
template <class Take> void readStandardInput(Take&& take) {
    std::vector<char> block(1 << 16);
    std::size_t n;
    errno = 0;
    while ((n = std::fread(block.data(), 1, block.size(), stdin)) > 0) take(std::string_view(block.data(), n));
    if (std::ferror(stdin)) failed("read standard input");
}

void printError(const std::string& message) { std::fprintf(stderr, "kemro-keys: %s\n", message.c_str()); }

void printTrace(Output& out, char token, const kp::Engine& engine, const kp::HeadlessHost& host) {
    const kp::State& s = engine.state();
    std::ostringstream line;
    line << token << '\t' << kp::eucKrToUtf8(engine.displayText()) << '\t' << kp::eucKrToUtf8(host.modeLabel)
         << "\tstage=" << s.stage << " shift=" << s.shift << " rule=" << s.rule << " full=" << s.full
         << " cho=" << s.cho << " jung=" << s.jung << " jong=" << s.jong << " histtop=" << engine.text().histtop()
         << " starcount=" << s.starcount << " tap=" << s.tap
         << " colour=" << (host.colour == kp::TextColour::Grey ? "grey" : "black")
         << " timer=" << (host.timerRunning ? "on" : "off") << '\n';
    out.put(line.str());
}

std::string fixed2(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

void printExplainedBlock(Output& out, std::vector<kp::ExplainedChar>& rows);

// --how and --explain: read the text line by line and print each line's script, or its
// explanation, as it is found, so that memory does not grow with the text: a long line comes in
// pieces, and its presses are printed as soon as what follows can no longer change them (an
// explanation in blocks of rows, see ExplainStream; an empty line between the lines' rows). Once
// a character cannot be typed (without --skip) or a byte is no UTF-8, nothing more is printed (a
// line's script cut short ends there), but the rest is still read to name the others.
int printHowToType(const std::string& arguments, bool fromStdin, bool stats, bool skip, bool explained) {
    Output out;
    // What the search learns is left to the end of the process, which frees it faster than the
    // search's own destructor would, piece by piece.
    static kp::KeySearch& search = *new kp::KeySearch;
    kp::KeyStream stream(search);
    kp::ExplainStream explainer(kp::Language::English, [&](std::vector<kp::ExplainedChar>& rows) { printExplainedBlock(out, rows); });
    kp::TextProblems problems;
    std::string euc, script;
    std::vector<kp::Press> fixed;  // presses found and not yet printed
    std::size_t presses = 0, pauses = 0, chars = 0;
    bool failed = false;
    bool lineStarted = false;  // whether a press of the line's script is printed
    const auto print = [&] {
        if (fixed.empty()) return;
        if (explained) {
            explainer.feed({}, fixed);
            fixed.clear();
            return;
        }
        script.clear();
        if (lineStarted) script += ' ';
        kp::appendScript(fixed, script);
        out.put(script);
        lineStarted = true;
        if (stats) {
            const std::size_t keys = kp::keyPressCount(fixed);
            presses += keys, pauses += fixed.size() - keys;
        }
        fixed.clear();
    };
    stream.handOnWith(print);  // a long script is printed in parts as it is read back
    const auto piece = [&](const kp::LinePiece& p) {
        euc.clear();
        kp::readTextLine(p.text, p.line, euc, problems, p.column);
        failed = failed || problems.refused(skip);
        if (failed) return;
        if (explained) {
            if (p.line > 1 && p.column == 1) out.put('\n');
            explainer.feed(euc, {});  // the characters before the presses that type them
        }
        if (stream.feed(euc, fixed) || (p.lineEnds && stream.finish(fixed))) {
            // Cannot happen: every character left is one the phone types.
            printError("no script found for line " + std::to_string(p.line));
            failed = true;
            return;
        }
        print();
        if (stats) chars += kp::countChars(euc);
        if (!p.lineEnds) return;
        if (explained) explainer.finish();
        else out.put('\n');
        lineStarted = false;
    };
    kp::LineReader reader;
    if (fromStdin) readStandardInput([&](std::string_view block) { reader.feedPieces(block, piece); });
    else if (arguments.empty()) piece(kp::LinePiece{{}, 1, 1, true});  // an empty text: its script is empty
    else reader.feedPieces(arguments, piece);
    reader.finishPieces(piece);
    if (failed) {
        if (lineStarted) out.put('\n');  // a long line's script cut short ends its line all the same
        out.flush();
        for (const std::string& message : problems.report()) printError(message);
        return 2;
    }
    if (stats) {
        out.put(std::to_string(presses) + " key presses, " + std::to_string(pauses) + (pauses == 1 ? " pause, " : " pauses, ") +
                std::to_string(chars) + (chars == 1 ? " character" : " characters"));
        if (chars > 0)
            out.put(", " + fixed2(static_cast<double>(presses) / static_cast<double>(chars)) + " presses per character");
        out.put('\n');
    }
    out.flush();
    if (skip && problems.any()) printError(problems.leftOut());
    return 0;
}

// A script: replayed as it is read, the presses never stored, the text printed once at the end
// from the engine. Only a trace reads what the host keeps (mode label, colour, timer); without
// one the host keeps the timer alone (NullHost), since a copy of the display would cost about
// as much per key as the engine's own step and nobody would read it.
template <class ReplayHost>
int replayOn(ReplayHost& host, const std::string& arguments, bool fromStdin, bool euckr) {
    constexpr bool kTrace = std::is_same_v<ReplayHost, kp::HeadlessHost>;
    kp::Engine engine(host);
    engine.init();
    Output out;
    std::size_t position = 0;  // in characters of the script
    bool bad = false;
    std::string partial;  // a UTF-8 character split between two blocks
    const auto take = [&](std::string_view block) {
        std::string joined;
        if (!partial.empty()) {
            joined = partial;
            joined.append(block);
            block = joined;
            partial.clear();
        }
        for (std::size_t i = 0; i < block.size() && !bad;) {
            const auto c = static_cast<unsigned char>(block[i]);
            if (c < 0x80) {
                ++position, ++i;
                if (const kp::Press* press = kp::scriptPress(static_cast<char>(c))) {
                    kp::play(engine, host, *press);
                    if constexpr (kTrace) printTrace(out, press->token, engine, host);
                } else if (!kp::isScriptSpace(static_cast<char>(c))) {
                    bad = true;
                    printError("unknown key " + kp::quoted(block.substr(i - 1, 1)) + " at position " +
                               std::to_string(position) + " (see --help)");
                }
                continue;
            }
            const std::size_t len = kp::utf8Length(c);
            if (i + len > block.size() && block.size() - i < 4 && len > 1) {
                partial.assign(block.substr(i));
                return;
            }
            ++position;
            bad = true;
            printError("unknown key " + kp::quoted(block.substr(i, std::min(len, block.size() - i))) +
                       " at position " + std::to_string(position) + " (see --help)");
        }
    };
    if (!arguments.empty()) take(arguments);
    if (fromStdin) {
        if (!arguments.empty()) take(" ");
        readStandardInput([&](std::string_view block) {
            if (!bad) take(block);
        });
    }
    if (!partial.empty() && !bad) {
        ++position;
        printError("unknown key " + kp::quoted(partial) + " at position " + std::to_string(position) + " (see --help)");
        bad = true;
    }
    if (bad) return 2;
    if (!kTrace) {
        out.put(euckr ? std::string(engine.displayText()) : kp::eucKrToUtf8(engine.displayText()));
        out.put('\n');
    }
    out.flush();
    return 0;
}

int replay(const std::string& arguments, bool fromStdin, bool trace, bool euckr) {
    if (trace) {
        kp::HeadlessHost host;
        return replayOn(host, arguments, fromStdin, euckr);
    }
    kp::NullHost host;
    return replayOn(host, arguments, fromStdin, euckr);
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

// --explain: a line per character, its keys and what each did; the help's form below where it
// differs. The keys are aligned within the block.
void printExplainedBlock(Output& out, std::vector<kp::ExplainedChar>& rows) {
    std::vector<std::string> keys;
    std::size_t keyWidth = 0;
    for (const kp::ExplainedChar& row : rows) {
        std::string k;
        for (const kp::ExplainedKey& key : row.keys) {
            if (!k.empty()) k += ' ';
            k += key.key.token;
        }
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
        out.put(line);
        out.put('\n');
        if (!rows[i].taughtForm.empty()) out.put("    the help teaches: " + rows[i].taughtForm + "\n");
    }
}

bool inputClosed = false;  // standard input was closed at the start (and is now held open on nothing)

// The options, then the work they ask for.
int run(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool euckr = false, trace = false, fromStdin = false, how = false, stats = false, explained = false, skip = false;
    bool textGiven = false;
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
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
        } else if (arg == "--skip") {
            skip = true;
        } else if (arg == "-") {
            fromStdin = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            printError("unknown option " + kp::quoted(arg) + " (see --help)");
            return 2;
        } else {
            if (!text.empty()) text += ' ';
            text += arg;
            textGiven = true;
        }
    }
    const auto refuse = [](const char* message) {
        printError(std::string(message) + " (see --help)");
        return 2;
    };
    if ((stats || skip) && !how) return refuse("--stats and --skip go with --how");
    if (how && explained) return refuse("--how and --explain do not go together");
    if ((how || explained) && (trace || euckr)) return refuse("--trace and --euc-kr go with a script, not with --how or --explain");
    if (trace && euckr) return refuse("--trace prints UTF-8; --euc-kr goes without it");
    if ((how || explained) && fromStdin && textGiven)
        return refuse("a text comes either as arguments or from standard input (-), not both");
    if (fromStdin && inputClosed) {
        errno = EBADF;
        failed("read standard input");
    }
    if (how || explained) return printHowToType(text, fromStdin, stats, skip, explained);
    return replay(text, fromStdin, trace, euckr);
}

}  // namespace

int main(int argc, char** argv) {
    // Standard output closed: nothing could be printed, and a file opened later (the key search's
    // temporary file) would take its place.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        printError(std::string("cannot write standard output: ") + std::strerror(EBADF));
        return 1;
    }
    // Standard input closed: it is held open on nothing, for the same reason; reading it is an error.
    inputClosed = ::fcntl(STDIN_FILENO, F_GETFD) == -1;
    if (inputClosed && ::open("/dev/null", O_RDONLY) != STDIN_FILENO) return 1;
    int status;
    try {
        status = run(argc, argv);
    } catch (const std::runtime_error& e) {  // standard output or input, or the temporary file of a long line
        printError(e.what());
        return 1;
    }
    // Whatever is still buffered, and the close itself, may fail (a full disk, NFS).
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
        printError(std::string("cannot write standard output: ") + std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return status;
}
