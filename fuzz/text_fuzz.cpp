// The libFuzzer target of the text path of kemro-keys --how: any byte string, fed in pieces of
// any size, is read line by line; every line must come out as characters the phone types, the
// report must name places in printable text only, and the script found for a line must type it.
// Read again with long lines in small pieces, it must give the same characters and the same report.
//
// Long lines: an input whose third byte is 'L' stands for its bytes from the fifth on, repeated
// until the text passes the 64 KiB pieces in which kemro-keys reads a long line (by up to 16 KiB
// more, as the fourth byte says). Such a text is also read as kemro-keys --how reads it: in
// pieces at the cuts where a line may be cut, each line's script found as it streams (with a
// stream that keeps little, so that its trail goes to the file and is read back in parts), and
// the script of a line the phone can type must type it on the engine.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless_host.h"
#include "howto/key_search.h"
#include "howto/text_input.h"
#include "howto/typeable.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Printable UTF-8 without control characters: what may reach a terminal.
bool printable(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    kp::TextProblems probe;
    std::string ignored;
    kp::readTextLine(s, 1, ignored, probe);
    return !probe.invalidUtf8();
}

// The text an input stands for: itself, or (third byte 'L') its tail repeated past the pieces
// of a long line.
std::string_view textOf(const std::uint8_t* data, std::size_t size, std::string& grown) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (size < 5 || data[2] != 'L') return input;
    const std::string_view tail = input.substr(4);
    const std::size_t length = kp::LineReader::kPieceBytes + 1 + std::size_t{data[3]} * 64;
    grown.clear();
    while (grown.size() < length) grown.append(tail);
    return grown;
}

// Reads the text as kemro-keys --how does: lines in pieces, each line's script streamed; the
// script of every line without problems must type that line.
void streamScripts(std::string_view input) {
    static kp::KeySearch search;
    kp::KeyStream stream(search, 512, 4096);
    std::vector<kp::Press> presses;
    stream.handOnWith([] {});  // the parts are kept here: the check replays the whole line
    kp::TextProblems problems;  // the line's
    std::string line;           // the line's characters, EUC-KR
    bool typeable = true;
    const auto piece = [&](const kp::LinePiece& p) {
        std::string euc;
        kp::readTextLine(p.text, p.line, euc, problems, p.column);
        typeable = typeable && !problems.any();
        if (typeable) {
            check(!stream.feed(euc, presses));
            line += euc;
        }
        if (!p.lineEnds) return;
        if (typeable) {
            check(!stream.finish(presses));
            kp::NullHost host;
            kp::Engine engine(host);
            engine.init();
            for (const kp::Press& press : presses) kp::play(engine, host, press);
            check(engine.displayText() == line);
        } else {
            stream.finish(presses);  // the line's end all the same: the next starts afresh
        }
        presses.clear(), line.clear();
        typeable = true;
        problems = {};
    };
    kp::LineReader reader;
    for (std::size_t i = 0; i < input.size(); i += 1 << 16) reader.feedPieces(input.substr(i, 1 << 16), piece);
    reader.finishPieces(piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kp::KeySearch search;
    std::string grown;
    const std::string_view input = textOf(data, size, grown);
    if (!grown.empty()) streamScripts(input);
    // The first byte chooses the piece size, as standard input may arrive in any blocks.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    kp::TextProblems problems;
    kp::LineReader reader;
    std::size_t lines = 0;
    std::string whole;  // every line's characters, each line closed by a line end
    const auto line = [&](std::string_view text, std::size_t number) {
        check(number == ++lines);
        check(text.find('\n') == std::string_view::npos);
        std::string euc;
        kp::readTextLine(text, number, euc, problems);
        whole += euc + '\n';
        check(euc.size() <= text.size() * 2);
        for (std::size_t i = 0; i < euc.size();) {
            const std::size_t len = static_cast<unsigned char>(euc[i]) >= 0x80 ? 2 : 1;
            check(i + len <= euc.size() && kp::phoneCanType(euc.substr(i, len)));
            i += len;
        }
        if (kp::countChars(euc) > 24) return;  // the search's own tests cover long texts
        const kp::KeySearchResult found = search.keysForEucKr(euc);
        check(!found.error);
        kp::HeadlessHost host;
        kp::Engine engine(host);
        engine.init();
        for (const kp::Press& p : found.presses) kp::play(engine, host, p);
        check(engine.displayText() == euc);
    };
    for (std::size_t i = 0; i < input.size(); i += piece) reader.feed(input.substr(i, piece), line);
    reader.finish(line);

    kp::TextProblems pieceProblems;
    kp::LineReader pieceReader;
    std::string pieces;
    const auto takePiece = [&](const kp::LinePiece& p) {
        kp::readTextLine(p.text, p.line, pieces, pieceProblems, p.column);
        if (p.lineEnds) pieces += '\n';
    };
    const std::size_t pieceBytes = size > 1 ? 1 + data[1] % 16 : 1;
    for (std::size_t i = 0; i < input.size(); i += piece) pieceReader.feedPieces(input.substr(i, piece), takePiece, pieceBytes);
    pieceReader.finishPieces(takePiece);
    check(pieces == whole && pieceProblems.report() == problems.report() && pieceProblems.leftOut() == problems.leftOut());
    for (const std::string& message : problems.report()) check(printable(message));
    check(printable(problems.leftOut()));
    check(printable(kp::quoted(input.substr(0, 16))));
    return 0;
}
