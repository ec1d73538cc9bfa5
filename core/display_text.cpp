#include "core/display_text.h"

#include <algorithm>
#include <functional>
#include <string>

namespace kp {

std::size_t countChars(std::string_view eucKr) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < eucKr.size(); ++chars) {
        i += (static_cast<unsigned char>(eucKr[i]) >= 0x80 && i + 1 < eucKr.size()) ? 2 : 1;
    }
    return chars;
}

void TailBuffer::overwriteFromSlow(std::size_t at, std::string_view tail) {
    // Bytes taken from this buffer itself are copied first: the write may cover them, and
    // growing the buffer moves them.
    const std::less<const char*> before;
    if (!tail.empty() && !before(tail.data(), bytes_.data()) && before(tail.data(), bytes_.data() + bytes_.size()))
        return overwriteFromSlow(at, std::string(tail));
    const std::size_t end = at + tail.size();
    if (end + 2 > bytes_.size()) bytes_.resize(std::max(end + 2, 2 * bytes_.size()));
    std::copy(tail.begin(), tail.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    size_ = end;
}

std::string_view DisplayText::history(std::int32_t s) const {
    if (s < 0 || s > kSlots) return {};
    return committed().substr(0, std::min(slot(s).bytes, committed_.bytes));
}

void DisplayText::truncateTo(TextPrefix mark) {
    // A history mark is a prefix of the text by construction; never cut beyond the text.
    if (mark.bytes > committed_.bytes) mark = committed_;
    touch(mark);
    text_.overwriteFrom(mark.bytes, {});
    committed_ = mark;
}

void DisplayText::clear() {
    truncateTo({});
    slot(0) = {};
    histtop_ = 1;
}

void DisplayText::commit() {
    appendPending();
    if (histtop_ > kSlots) {  // all 100 slots used: drop the oldest; slot 100 becomes free
        first_ = ring(first_ + 1);
        histtop_ = kSlots;
    }
    slot(histtop_) = committed_;
    ++histtop_;
}

void DisplayText::undo() {
    truncateTo(slot(std::max(histtop_ - 2, 0)));
    if (histtop_ > 1) --histtop_;
}

TextPrefix DisplayText::takeChange() {
    const TextPrefix unchanged = dirty_;
    dirty_ = {kClean, kClean};
    return unchanged;
}

}  // namespace kp
