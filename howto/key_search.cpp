// The search tries every key on the engine and remembers what each key does in each situation,
// so the rules of the phone live only in the engine. It goes character by character: from every
// way found of showing the first k characters it finds the cheapest ways of showing k + 1, and
// keeps those that cost at most one key press more than the cheapest, because a dearer way may
// leave the phone better placed for what follows (a space typed as M M 0 rather than * * leaves
// it in capital mode, ready for " K").
//
// One such step depends only on the ways it starts from (their situations and what each costs
// more than the cheapest) and on the character, so it is worked out once and remembered: prose
// repeats its characters, and the same few ways to start from come back again and again. A line
// keeps, for each character, only its step's ways in a few bytes (where each came from and its
// presses), and reads the script back from them; whenever all the ways it keeps go back to one,
// the script up to there is fixed and handed on, and those bytes let go (see Walk). What is
// remembered is forgotten when it grows too large, also in the middle of a line, so memory stays
// bounded whatever the length of a line.

#include "howto/key_search.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include "codes/euckr.h"
#include "howto/search/characters.h"
#include "howto/search/set_steps.h"
#include "howto/search/situations.h"
#include "howto/search/steps.h"
#include "howto/search/walk.h"
#include "howto/typeable.h"

namespace kp {
using namespace keysearch;

// A search's situations and remembered steps, kept from one text to the next.
struct KeySearch::Impl {
    Situations situations;
    SetSteps steps{situations};
    std::vector<std::uint8_t> spareTrail;  // a walk's trail, kept for the next (see Walk)

    KeySearchResult search(const std::vector<CharCode>& text, const SearchStart& start);
    bool streaming = false;  // a KeyStream's text is under way: its walk holds a set of `steps`
    void refuseWhileStreaming() const {
        if (streaming) throw std::logic_error("key search: another search while a text is fed");
    }
};

namespace {
// Each character of an EUC-KR text, as its code, to `take` while it returns true; or the first
// that the phone cannot type, numbered on from `before` characters.
template <class Take> std::optional<CharacterError> forEachCode(std::string_view eucKr, std::size_t before, Take&& take) {
    for (std::size_t i = 0, count = before; i < eucKr.size(); ++count) {
        const std::size_t len = static_cast<unsigned char>(eucKr[i]) >= 0x80 && i + 1 < eucKr.size() ? 2 : 1;
        const std::string_view c = eucKr.substr(i, len);
        if (!phoneCanType(c)) return CharacterError{eucKrToUtf8(c), count + 1};
        if (!take(codeOf(c))) break;
        i += len;
    }
    return std::nullopt;
}
}  // namespace

KeySearchResult KeySearch::Impl::search(const std::vector<CharCode>& text, const SearchStart& start) {
    const auto n = static_cast<std::int32_t>(text.size());
    if (start.committed < 0 || start.committed > n) throw std::invalid_argument("key search: no such start");
    const Situation first = Situations::situationOf(start.state, start.pending, start.timer);
    const bool startShows = start.committed < n && !start.pending.empty() && codeOf(start.pending) == text[start.committed];
    const std::int32_t k0 = start.committed + (startShows ? 1 : 0);
    const auto unreachable = [&](std::int32_t k) {
        return KeySearchResult{{}, CharacterError{eucKrToUtf8(textOf(text[std::min(k, n - 1)])), static_cast<std::size_t>(k) + 1}};
    };
    if (k0 == n && start.committed == n && !start.pending.empty()) return unreachable(n - 1);
    const bool exhaustive = start.ways == SearchWays::Every || start.ways == SearchWays::EveryToFirst;
    if (!exhaustive && !startShows && start.committed < n && !start.pending.empty()) {
        const std::string wanted = textOf(text[start.committed]);
        if (!mayBecome(start.pending.size(), initialOf(start.pending), wanted.size(), initialOf(wanted))) return unreachable(k0);
    }

    const Rules rules = exhaustive                                     ? Rules::Exhaustive
                        : start.ways == SearchWays::PrunedWithoutCancel ? Rules::PrunedWithoutCancel
                                                                        : Rules::Pruned;
    KeySearchResult result;
    // The whole script is held in `result` anyway, so the trail is never written to a file:
    // the searches of the window, the guide and the explanations cannot fail on one.
    Walk walk(steps, spareTrail, situations.idOf(first), startShows ? -1 : 0, rules, start.ways == SearchWays::EveryToFirst, KeyStream::kHeldBytes,
              std::numeric_limits<std::size_t>::max(), static_cast<std::size_t>(start.committed));
    if (startShows) walk.see(text[start.committed]);
    for (std::int32_t k = k0; k < n; ++k) {
        walk.see(text[k]);
        if (!walk.step(text[k], k + 1 == n ? kEnd : text[k + 1], result.presses)) {
            // Pruned after the first character, a way may have been left for hopeless: then
            // every way all along.
            if (start.ways == SearchWays::EveryToFirst && k > k0) {
                SearchStart everyWay = start;
                everyWay.ways = SearchWays::Every;
                return search(text, everyWay);
            }
            return unreachable(k);
        }
    }
    walk.finishText(result.presses);
    return result;
}

// A KeyStream's text: its walk, and the character whose step waits for the next.
struct KeyStream::Text {
    Text(KeySearch::Impl& impl, std::size_t heldBytes, std::size_t spillBytes, const std::function<void()>& handOn)
        : impl(busy(impl)),
          walk(impl.steps, impl.spareTrail, impl.situations.idOf(Situations::situationOf(impl.situations.reset(), {}, false)), 0, Rules::Pruned, false, heldBytes, spillBytes, 0) {
        impl.streaming = true;
        walk.handOn = &handOn;
    }
    static KeySearch::Impl& busy(KeySearch::Impl& impl) {
        impl.refuseWhileStreaming();
        return impl;
    }
    ~Text() { impl.streaming = false; }
    KeySearch::Impl& impl;
    Walk walk;
    CharCode waiting = kEnd;  // kEnd: none yet
    std::size_t count = 0;    // characters taken
    std::optional<CharacterError> error;
};

KeyStream::KeyStream(KeySearch& search, std::size_t heldBytes, std::size_t spillBytes)
    : search_(search), heldBytes_(heldBytes), spillBytes_(spillBytes) {}
KeyStream::~KeyStream() = default;

std::optional<CharacterError> KeyStream::feed(std::string_view eucKr, std::vector<Press>& presses) {
    if (!text_) text_ = std::make_unique<Text>(*search_.impl_, heldBytes_, spillBytes_, handOn_);
    // A walk that threw is left half way: the text is dropped, and its search free again.
    try {
        return feedText(eucKr, presses);
    } catch (...) {
        text_.reset();
        throw;
    }
}

std::optional<CharacterError> KeyStream::feedText(std::string_view eucKr, std::vector<Press>& presses) {
    Text& t = *text_;
    if (t.error) return t.error;
    const std::optional<CharacterError> untypeable = forEachCode(eucKr, t.count, [&](CharCode code) {
        t.walk.see(code);
        if (t.waiting != kEnd && !t.walk.step(t.waiting, code, presses))
            t.error = CharacterError{eucKrToUtf8(textOf(t.waiting)), t.count};
        t.waiting = code;
        ++t.count;
        return !t.error;
    });
    if (!t.error) t.error = untypeable;
    return t.error;
}

std::optional<CharacterError> KeyStream::finish(std::vector<Press>& presses) {
    if (!text_) text_ = std::make_unique<Text>(*search_.impl_, heldBytes_, spillBytes_, handOn_);  // an empty text
    const std::unique_ptr<Text> t = std::move(text_);  // gone however this ends
    std::optional<CharacterError> error = t->error;
    if (!error && t->waiting != kEnd && !t->walk.step(t->waiting, kEnd, presses))
        error = CharacterError{eucKrToUtf8(textOf(t->waiting)), t->count};
    if (!error) t->walk.finishText(presses);
    return error;
}

KeySearch::KeySearch() : impl_(std::make_unique<Impl>()) {}
KeySearch::~KeySearch() = default;

namespace {

// The characters of an EUC-KR text, or the first the phone cannot type.
std::optional<CharacterError> codesOf(std::string_view eucKr, std::vector<CharCode>& codes) {
    return forEachCode(eucKr, 0, [&](CharCode code) {
        codes.push_back(code);
        return true;
    });
}

}  // namespace

KeySearchResult KeySearch::keysFor(std::string_view utf8) {
    impl_->refuseWhileStreaming();
    const TypeableText text = splitTypeable(utf8);
    if (text.error) return {{}, text.error};
    std::vector<CharCode> codes;
    for (const std::string& c : text.chars) codes.push_back(codeOf(c));
    return impl_->search(codes, SearchStart{impl_->situations.reset(), {}, false, 0, SearchWays::Pruned});
}

KeySearchResult KeySearch::keysForEucKr(std::string_view eucKr) {
    impl_->refuseWhileStreaming();
    std::vector<CharCode> codes;
    if (auto error = codesOf(eucKr, codes)) return {{}, std::move(error)};
    return impl_->search(codes, SearchStart{impl_->situations.reset(), {}, false, 0, SearchWays::Pruned});
}

KeySearchResult KeySearch::keysFrom(const std::vector<std::string>& eucKrChars, const SearchStart& start) {
    impl_->refuseWhileStreaming();
    std::vector<CharCode> codes;
    for (const std::string& c : eucKrChars) {
        if (c.empty() || c.size() > 2) throw std::invalid_argument("key search: not one EUC-KR character");
        codes.push_back(codeOf(c));
    }
    return impl_->search(codes, start);
}

KeySearchResult findKeys(std::string_view utf8) {
    KeySearch search;
    return search.keysFor(utf8);
}

std::size_t keyPressCount(const std::vector<Press>& presses) {
    return static_cast<std::size_t>(
        std::count_if(presses.begin(), presses.end(), [](const Press& p) { return p.action != Action::Timer; }));
}

SharedSearch& sharedSearch() {
    static SharedSearch shared;
    return shared;
}

}  // namespace kp
