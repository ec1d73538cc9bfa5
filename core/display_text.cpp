#include "core/display_text.h"

#include <algorithm>

namespace kp {

std::size_t countChars(std::string_view eucKr) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < eucKr.size(); ++chars) {
        i += (static_cast<unsigned char>(eucKr[i]) >= 0x80 && i + 1 < eucKr.size()) ? 2 : 1;
    }
    return chars;
}

std::string_view DisplayText::history(std::int32_t slot) const {
    if (slot < 0 || slot > kSlots) return {};
    return std::string_view(text_).substr(0, std::min(history_[slot].bytes, committed_.bytes));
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
    history_[0] = {};
    histtop_ = 1;
}

void DisplayText::setPending(std::string_view bytes) {
    if (pending() == bytes) return;
    touch(committed_);
    text_.resize(committed_.bytes);
    text_.append(bytes);
}

void DisplayText::appendPending() {
    committed_.chars += countChars(pending());
    committed_.bytes = text_.size();
}

void DisplayText::commit() {
    appendPending();
    if (histtop_ > kSlots) {  // all 100 slots used: drop the oldest
        std::move(history_.begin() + 1, history_.end(), history_.begin());
        histtop_ = kSlots;
    }
    history_[histtop_] = committed_;
    ++histtop_;
}

void DisplayText::undo() {
    const std::int32_t slot = std::max(histtop_ - 2, 0);
    truncateTo(history_[slot]);
    if (histtop_ > 1) --histtop_;
}

TextPrefix DisplayText::takeChange() {
    const TextPrefix unchanged = dirty_;
    dirty_ = {kClean, kClean};
    return unchanged;
}

}  // namespace kp
