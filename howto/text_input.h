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
// as one).
void readTextLine(std::string_view utf8, std::size_t lineNumber, std::string& eucKr, TextProblems& problems);

// A text as lines: a byte order mark at its start is dropped, the CR of a CRLF line end is not
// part of the line, and the line end that closes the text starts no empty line after it.
class LineReader {
public:
    // Feeds the next bytes; `line` is called with each complete line and its number.
    template <class OnLine> void feed(std::string_view bytes, OnLine&& line) {
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t end = bytes.find('\n', i);
            if (end == std::string_view::npos) {
                held_.append(bytes.substr(i));
                dropBom();
                return;
            }
            held_.append(bytes.substr(i, end - i));
            dropBom();
            if (!held_.empty() && held_.back() == '\r') held_.pop_back();
            bomChecked_ = true;
            line(std::string_view(held_), ++number_);
            held_.clear();
            i = end + 1;
        }
    }
    // The end of the text: the last line, if it has no line end of its own.
    template <class OnLine> void finish(OnLine&& line) {
        if (!held_.empty()) line(std::string_view(held_), ++number_);
        held_.clear();
    }
    std::size_t lines() const { return number_; }

private:
    void dropBom() {
        if (bomChecked_ || number_ > 0 || held_.size() < 3) return;
        if (held_.compare(0, 3, "\xEF\xBB\xBF") == 0) held_.erase(0, 3);
        bomChecked_ = true;
    }
    std::string held_;
    std::size_t number_ = 0;
    bool bomChecked_ = false;
};

// A whole text for one script (as --demo types it): its lines, each line end between them a
// character the phone cannot type (U+000A).
std::string readText(std::string_view utf8, TextProblems& problems);
// The EUC-KR form of a text that the phone can type whole (one line: a line end is untypeable),
// or nullopt.
std::optional<std::string> typeableText(std::string_view utf8);

}  // namespace kp
