#pragma once
// The display text: `committed` followed by `pending`, held as one EUC-KR byte buffer, and the
// edit history of the commit step.
//
// Commits only append to `committed` and the undo only goes back to an earlier entry, so every
// history entry is a prefix of the current `committed`: a slot records the prefix's length,
// not a copy. Changes happen at the tail, and the buffer remembers from where, so that a host
// can redraw only what changed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace kp {

// Characters in an EUC-KR byte string: an ASCII byte or a two-byte code each.
std::size_t countChars(std::string_view eucKr);

// A byte buffer that changes at its tail: most keys write a byte or two at the end. Its own
// size beside a vector's storage, which the slow path leaves at least two bytes longer than
// the text: a write of a character or less is then one check of the room and two stores. A
// vector's resize and push_back are loops and library calls (a memcpy, which costs more still
// in WebAssembly), and a byte written through a vector reloads its size on every step.
class TailBuffer {
public:
    std::string_view view() const { return {bytes_.data(), size_}; }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return size_; }
    // The buffer becomes its first `at` bytes (at most size()) followed by `tail`, which may
    // lie in the buffer itself.
    void overwriteFrom(std::size_t at, std::string_view tail) {
        const std::size_t n = tail.size();
        if (n > 2 || at + 2 > bytes_.size()) return overwriteFromSlow(at, tail);
        const char first = n > 0 ? tail[0] : '\0', second = n > 1 ? tail[1] : '\0';
        char* const out = bytes_.data() + at;
        out[0] = first;
        out[1] = second;
        size_ = at + n;
    }

private:
    void overwriteFromSlow(std::size_t at, std::string_view tail);

    std::vector<char> bytes_;  // the text, then room
    std::size_t size_ = 0;
};

class DisplayText {
public:
    static constexpr std::int32_t kSlots = 100;  // history slots 1..100; slot 0 is the text before them

    std::string_view committed() const { return {text_.data(), committed_.bytes}; }
    std::string_view pending() const { return {text_.data() + committed_.bytes, text_.size() - committed_.bytes}; }
    std::string_view text() const { return text_.view(); }  // committed + pending
    std::int32_t histtop() const { return histtop_; }
    // The text recorded in history slot `slot` (0..100), if it is still a prefix of the text.
    std::string_view history(std::int32_t slot) const;

    // Empties both strings and the history (histtop 1, slot 0 the empty text).
    void clear();
    // pending := bytes (at most one character is ever pending). Called for nearly every key
    // with one character: compared first (one character is two bytes at most), and the text is
    // left alone when it is the same.
    void setPending(std::string_view bytes) {
        const std::string_view current = pending();
        if (bytes.size() == current.size() && bytes.size() <= 2 &&
            (bytes.empty() || (bytes[0] == current[0] && (bytes.size() == 1 || bytes[1] == current[1]))))
            return;
        touch(committed_);
        text_.overwriteFrom(committed_.bytes, bytes);
    }
    // The commit step: committed := committed + pending, pending := empty, and the new
    // `committed` goes into the next history slot. When all 100 slots are used, the oldest
    // entry moves to slot 0 and the others move down one, so the newest is always slot 100.
    void commit();
    // committed := committed + pending, pending := empty, without a history entry.
    void appendPending() {
        const std::string_view p = pending();
        // A two-byte code or a single byte, as nearly always; else counted.
        committed_.chars += p.size() == 2 && static_cast<unsigned char>(p[0]) >= 0x80 ? 1
                            : p.size() <= 1                                          ? p.size()
                                                                                     : countChars(p);
        committed_.bytes = text_.size();
    }
    // The undo: committed := history[histtop − 2], pending := empty, histtop − 1. At histtop 1
    // it restores slot 0 and histtop stays 1.
    void undo();

    // Since the last takeChange(): the unchanged prefix, or nothing if nothing changed.
    bool changed() const { return dirty_.bytes != kClean; }
    TextPrefix takeChange();

private:
    static constexpr std::size_t kClean = static_cast<std::size_t>(-1);
    // Marks the text changed from `from` on (kClean is above every length).
    void touch(TextPrefix from) {
        if (from.bytes < dirty_.bytes) dirty_ = from;
    }
    void truncateTo(TextPrefix mark);
    // History slot 0..100. The slots are a ring, so that dropping the oldest entry moves
    // nothing: slot s lies at history_[(first_ + s) modulo (kSlots + 1)].
    static std::int32_t ring(std::int32_t i) { return i > kSlots ? i - (kSlots + 1) : i; }
    TextPrefix& slot(std::int32_t s) { return history_[ring(first_ + s)]; }
    const TextPrefix& slot(std::int32_t s) const { return history_[ring(first_ + s)]; }

    TailBuffer text_;
    TextPrefix committed_;  // the end of `committed` within text_
    std::array<TextPrefix, kSlots + 1> history_{};
    std::int32_t first_ = 0;  // where slot 0 lies in history_
    std::int32_t histtop_ = 1;
    TextPrefix dirty_{kClean, kClean};
};

}  // namespace kp
