#pragma once
// Real text in: UTF-8 read strictly, Hangul conjoining jamo composed (NFC), and every character
// the phone cannot type named with its line and column, shown so that a terminal prints it safely.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kp {

// What a text holds that the phone cannot type, as the tools report it: the first kNamed places
// in full, then how many more; and how many of each kind, for a summary of what was left out.
class TextProblems {
public:
    static constexpr std::size_t kNamed = 20;
    enum class Kind { Control, Invisible, Punctuation, Hangul, Other };

    void untypeable(char32_t c, std::size_t line, std::size_t column);
    void invalidByte(unsigned char byte, std::size_t line, std::size_t column);

    bool any() const { return untypeable_ + invalid_ > 0; }
    bool invalidUtf8() const { return invalid_ > 0; }
    // Whether the text is refused: always for invalid UTF-8; for a character the phone cannot type
    // unless such characters are left out (--skip).
    bool refused(bool skip) const { return invalid_ > 0 || (!skip && untypeable_ > 0); }
    std::size_t untypeableCount() const { return untypeable_; }
    // One line per place named ("the phone cannot type U+0021 '!' at line 1, column 3", "invalid
    // UTF-8: byte 0xFF at line 2, column 1"), then "and N more" when there were more.
    std::vector<std::string> report() const;
    // "left out 3 characters the phone cannot type: 2 punctuation and symbols, 1 control character"
    std::string leftOut() const;

private:
    std::vector<std::string> named_;
    std::size_t untypeable_ = 0, invalid_ = 0;
    std::array<std::size_t, 5> kinds_{};
};

TextProblems::Kind kindOf(char32_t c);
// "U+0021 '!'" for a character a terminal shows; "U+000A" alone for a control, invisible or
// combining character.
std::string safeName(char32_t c);

// The first byte of `bytes` that starts no strict UTF-8 sequence, with its column (1-based, in
// characters; an invalid byte counts as one), or nullopt when all of it is UTF-8.
struct InvalidByte {
    unsigned char byte;
    std::size_t column;
};
std::optional<InvalidByte> firstInvalidByte(std::string_view bytes);

// A piece of text for a message: 'x' when a terminal shows all of it, else each character as
// U+XXXX and each byte that is no UTF-8 as byte 0xFF.
std::string quoted(std::string_view utf8);

// Appends the EUC-KR form of one line (UTF-8, without its line end) to `eucKr`: strict UTF-8,
// conjoining jamo composed, each character the phone cannot type left out and reported at
// `lineNumber` and its column (1-based, in characters of the line as given; an invalid byte counts
// as one). For a piece of a line (see LinePiece), `firstColumn` is the column of its first
// character. Returns the column after its last.
std::size_t readTextLine(std::string_view utf8, std::size_t lineNumber, std::string& eucKr, TextProblems& problems,
                         std::size_t firstColumn = 1);

// Columns in the sense of readTextLine.
std::size_t columnCount(std::string_view utf8);
// The last place of `utf8` after its start where a line may be cut without changing what
// readTextLine makes of it, or 0 when there is none: before any whole UTF-8 character but a
// conjoining vowel or final (which may compose with the character before). Only places from
// `from` on are looked at.
std::size_t lastSafeCut(std::string_view utf8, std::size_t from = 0);

// A line, or a piece of a long one (see LineReader::feedPieces).
struct LinePiece {
    std::string_view text;
    std::size_t line;      // the line's number, from 1
    std::size_t column;    // the column of its first character in the line, from 1
    bool lineEnds;         // whether the line ends with it
};

// A text as lines: a byte order mark at its start is dropped, the CR of a CRLF line end is not
// part of the line, and the line end that closes the text starts no empty line after it.
class LineReader {
public:
    static constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

    // Feeds the next bytes; `line` is called with each complete line and its number.
    template <class OnLine> void feed(std::string_view bytes, OnLine&& line) {
        feedPieces(bytes, [&](const LinePiece& p) { line(p.text, p.line); }, 0);
    }
    // The end of the text: the last line, if it has no line end of its own.
    template <class OnLine> void finish(OnLine&& line) {
        finishPieces([&](const LinePiece& p) { line(p.text, p.line); });
    }
    // The same, but a line of more than `pieceBytes` is handed on in pieces as it comes (as
    // pieceBytes 0 never does): each ends where the line may be cut safely (see lastSafeCut()),
    // and the line is held on while it has no such place.
    template <class OnPiece> void feedPieces(std::string_view bytes, OnPiece&& piece, std::size_t pieceBytes = kPieceBytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t end = bytes.find('\n', i);
            if (end == std::string_view::npos) {
                held_.append(bytes.substr(i));
                dropBom();
                if (pieceBytes > 0 && held_.size() > pieceBytes) handOnPiece(piece);
                return;
            }
            held_.append(bytes.substr(i, end - i));
            dropBom();
            if (!held_.empty() && held_.back() == '\r') held_.pop_back();
            bomChecked_ = true;
            piece(LinePiece{held_, ++number_, column_, true});
            held_.clear();
            column_ = 1, looked_ = 0;
            i = end + 1;
        }
    }
    template <class OnPiece> void finishPieces(OnPiece&& piece) {
        if (!held_.empty() || column_ > 1) piece(LinePiece{held_, ++number_, column_, true});
        held_.clear();
        column_ = 1, looked_ = 0;
    }
    std::size_t lines() const { return number_; }

private:
    template <class OnPiece> void handOnPiece(OnPiece&& piece) {
        // The last bytes may be the start of a CRLF line end or of a character still coming.
        const std::size_t cut = lastSafeCut(std::string_view(held_).substr(0, held_.size() - 1), looked_);
        looked_ = held_.size() > 4 ? held_.size() - 4 : 0;  // no place before these has to be looked at again
        if (cut == 0) return;
        const std::string_view text = std::string_view(held_).substr(0, cut);
        piece(LinePiece{text, number_ + 1, column_, false});
        column_ += columnCount(text);
        held_.erase(0, cut);
        looked_ = looked_ > cut ? looked_ - cut : 0;
    }
    void dropBom() {
        if (bomChecked_ || number_ > 0 || held_.size() < 3) return;
        if (held_.compare(0, 3, "\xEF\xBB\xBF") == 0) held_.erase(0, 3);
        bomChecked_ = true;
    }
    std::string held_;
    std::size_t number_ = 0;
    std::size_t column_ = 1;  // of the first character held, in its line
    std::size_t looked_ = 0;  // no safe cut before this in held_
    bool bomChecked_ = false;
};

// A whole text for one script (as --demo types it): its lines, each line end between them a
// character the phone cannot type (U+000A).
std::string readText(std::string_view utf8, TextProblems& problems);
// The EUC-KR form of a text that the phone can type whole (one line: a line end is untypeable),
// or nullopt.
std::optional<std::string> typeableText(std::string_view utf8);

}  // namespace kp
