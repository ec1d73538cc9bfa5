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

std::string_view DisplayText::history(std::int32_t s) const {
    if (s < 0 || s > kSlots) return {};
    return committed().substr(0, std::min(slot(s).bytes, committed_.bytes));
}

void DisplayText::touch(TextPrefix from) {
    if (dirty_.bytes == kClean || from.bytes < dirty_.bytes) dirty_ = from;
}

void DisplayText::truncateTo(TextPrefix mark) {
    // A history mark is a prefix of the text by construction; never cut beyond the text.
    if (mark.bytes > committed_.bytes) mark = committed_;
    touch(mark);
    text_.resize(mark.bytes);
    committed_ = mark;
}

void DisplayText::clear() {
    truncateTo({});
    slot(0) = {};
    histtop_ = 1;
}

void DisplayText::setPending(std::string_view bytes) {
    // Called for nearly every key with one character: compared, and written from the first
    // byte that differs. Bytes taken from this text itself are copied first: growing the text
    // would move them.
    const std::less<const char*> before;
    if (!bytes.empty() && !before(bytes.data(), text_.data()) && before(bytes.data(), text_.data() + text_.size()))
        return setPending(std::string(bytes));
    const std::string_view current = pending();
    const std::size_t both = std::min(current.size(), bytes.size());
    std::size_t i = 0;
    while (i < both && current[i] == bytes[i]) ++i;
    if (i == bytes.size() && i == current.size()) return;
    touch(committed_);
    overwriteFrom(text_, committed_.bytes + i, bytes.substr(i));
}

void DisplayText::appendPending() {
    committed_.chars += countChars(pending());
    committed_.bytes = text_.size();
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
