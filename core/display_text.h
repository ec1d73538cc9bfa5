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

class DisplayText {
public:
    static constexpr std::int32_t kSlots = 100;  // history slots 1..100; slot 0 is the text before them

    std::string_view committed() const { return {text_.data(), committed_.bytes}; }
    std::string_view pending() const { return {text_.data() + committed_.bytes, text_.size() - committed_.bytes}; }
    std::string_view text() const { return {text_.data(), text_.size()}; }  // committed + pending
    std::int32_t histtop() const { return histtop_; }
    // The text recorded in history slot `slot` (0..100), if it is still a prefix of the text.
    std::string_view history(std::int32_t slot) const;

    // Empties both strings and the history (histtop 1, slot 0 the empty text).
    void clear();
    // pending := bytes (at most one character is ever pending).
    void setPending(std::string_view bytes);
    // The commit step: committed := committed + pending, pending := empty, and the new
    // `committed` goes into the next history slot. When all 100 slots are used, the oldest
    // entry moves to slot 0 and the others move down one, so the newest is always slot 100.
    void commit();
    // committed := committed + pending, pending := empty, without a history entry.
    void appendPending();
    // The undo: committed := history[histtop − 2], pending := empty, histtop − 1. At histtop 1
    // it restores slot 0 and histtop stays 1.
    void undo();

    // Since the last takeChange(): the unchanged prefix, or nothing if nothing changed.
    bool changed() const { return dirty_.bytes != kClean; }
    TextPrefix takeChange();

private:
    static constexpr std::size_t kClean = static_cast<std::size_t>(-1);
    void touch(TextPrefix from);
    void truncateTo(TextPrefix mark);
    // History slot 0..100. The slots are a ring, so that dropping the oldest entry moves
    // nothing: slot s lies at history_[(first_ + s) modulo (kSlots + 1)].
    static std::int32_t ring(std::int32_t i) { return i > kSlots ? i - (kSlots + 1) : i; }
    TextPrefix& slot(std::int32_t s) { return history_[ring(first_ + s)]; }
    const TextPrefix& slot(std::int32_t s) const { return history_[ring(first_ + s)]; }

    std::vector<char> text_;  // a vector for overwriteFrom
    TextPrefix committed_;  // the end of `committed` within text_
    std::array<TextPrefix, kSlots + 1> history_{};
    std::int32_t first_ = 0;  // where slot 0 lies in history_
    std::int32_t histtop_ = 1;
    TextPrefix dirty_{kClean, kClean};
};

// Characters in an EUC-KR byte string: an ASCII byte or a two-byte code each.
std::size_t countChars(std::string_view eucKr);

// `buffer` becomes its first `at` bytes followed by `tail`. Most keys change a byte or two at
// the end: written in a loop, and a vector's growth by a byte is inline code, where a string's
// replace is a library call and a memcpy (which costs more still in WebAssembly).
inline void overwriteFrom(std::vector<char>& buffer, std::size_t at, std::string_view tail) {
    const std::size_t end = at + tail.size();
    std::size_t i = at;
    for (; i < buffer.size() && i < end; ++i) buffer[i] = tail[i - at];
    if (end < buffer.size()) buffer.resize(end);
    for (; i < end; ++i) buffer.push_back(tail[i - at]);
}

}  // namespace kp
