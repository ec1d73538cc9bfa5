// The libFuzzer target of the text path of kemro-keys --how: any byte string, fed in pieces of
// any size, is read line by line; every line must come out as characters the phone types, the
// report must name places in printable text only, and the script found for a line must type it.
// Read again with long lines in small pieces, it must give the same characters and the same report.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kp::KeySearch search;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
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
