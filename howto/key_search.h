#pragma once
// "How do I type this?": a shortest key script that types a text on the phone from the state
// after a reset, found by trying keys on the engine itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "engine/engine.h"
#include "howto/typeable.h"

namespace kp {

struct KeySearchResult {
    std::vector<Press> presses;       // empty when `error` is set
    std::optional<CharacterError> error;  // the first character the phone cannot type
};

// Presses that count as key presses: every one but T, the pause that lets the English letter
// waiting for the timer be committed.
std::size_t keyPressCount(const std::vector<Press>& presses);

// Which ways a search follows.
enum class SearchWays : std::uint8_t {
    // Every press, the ways that look hopeless left: for a script from a reset.
    Pruned,
    // For guidance, but pruned as keysFor is: no cancel key, and the ways that look hopeless are
    // left. Much faster; a way it finds is a way, but "none" may be wrong.
    PrunedWithoutCancel,
    // For guidance: no cancel key at all, and every way is followed, also those that only look
    // hopeless (a consonant in progress that "#" may still drop, a character shown that a later
    // key may take back), so that "no way" is exact.
    Every,
    // As Every, but only to the first character not yet shown; from there on pruned as
    // PrunedWithoutCancel, and only where that finds no way is every way followed all along. For
    // a position after a wrong key, whose repair may look hopeless while the rest of the text is
    // ordinary.
    EveryToFirst,
};

// Where a search starts: an engine state with the first `committed` characters of the text
// committed and `pending` (EUC-KR) in progress.
struct SearchStart {
    State state;
    std::string_view pending;
    bool timer = false;
    std::int32_t committed = 0;
    SearchWays ways = SearchWays::Pruned;
};

// Searches keep what they learn of the engine, so one KeySearch serves many texts faster.
class KeySearch {
public:
    KeySearch();
    ~KeySearch();
    KeySearch(const KeySearch&) = delete;
    KeySearch& operator=(const KeySearch&) = delete;

    // A script with the fewest key presses, then the fewest pauses, whose replay from a reset
    // leaves exactly `utf8` on the display. It uses no reset, never takes back a character it
    // has shown, and for each character follows the ways at most one press dearer than the
    // cheapest. Checked against every script of up to six presses.
    KeySearchResult keysFor(std::string_view utf8);
    // The same for a text of EUC-KR characters that the phone types (see typeable.h).
    KeySearchResult keysForEucKr(std::string_view eucKr);
    // The same from another start, for a text given as EUC-KR characters: the script that leads
    // from `start` to the display showing the whole text, without the cancel key or a reset
    // taking back anything committed. An error names the first character it cannot reach.
    KeySearchResult keysFrom(const std::vector<std::string>& eucKrChars, const SearchStart& start);

private:
    friend class KeyStream;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The script of keysForEucKr for a text read a piece at a time, so that a long line takes little
// memory: each press is handed on as soon as no character still to come can
// change it, and of the characters seen only those whose presses are still open are kept (those
// behind about `heldBytes` of the search's trail, for most text). For text whose cheapest ways
// stay apart for long, what the trail holds beyond `spillBytes` goes to a temporary file (in
// TMPDIR, else /tmp; removed from the folder as soon as it is made) and is read back from there;
// an error making, writing or reading it throws std::runtime_error.
// While a text is fed, its KeySearch serves no other search.
class KeyStream {
public:
    static constexpr std::size_t kHeldBytes = std::size_t{256} << 10;
    static constexpr std::size_t kSpillBytes = std::size_t{8} << 20;
    explicit KeyStream(KeySearch& search, std::size_t heldBytes = kHeldBytes, std::size_t spillBytes = kSpillBytes);
    ~KeyStream();
    KeyStream(const KeyStream&) = delete;
    KeyStream& operator=(const KeyStream&) = delete;

    // The next characters of the text, EUC-KR (whole characters); appends to `presses` those
    // now fixed. An error names the first character the phone cannot type (its place counted
    // from the start of the text); once there is one, the text takes nothing more.
    std::optional<CharacterError> feed(std::string_view eucKr, std::vector<Press>& presses);
    // The end of the text: appends the last presses. Then the next feed starts a new text.
    std::optional<CharacterError> finish(std::vector<Press>& presses);
    // Called while feed() or finish() fixes a long script, after each part of it (of about
    // `spillBytes` of the held steps) is appended to `presses`: it is to take them out, so that
    // they are not all held at once. Set before a text's first feed.
    void handOnWith(std::function<void()> handOn) { handOn_ = std::move(handOn); }

private:
    struct Text;
    std::optional<CharacterError> feedText(std::string_view eucKr, std::vector<Press>& presses);
    KeySearch& search_;
    std::size_t heldBytes_, spillBytes_;
    std::function<void()> handOn_;
    std::unique_ptr<Text> text_;  // the text under way, from its first feed to finish()
};

// One search, for a single text.
KeySearchResult findKeys(std::string_view utf8);

// The one search that every guide and every explanation asks, with what it has learnt (each
// keeps its own would learn the same engine twice); hold `lock` while using `search`.
struct SharedSearch {
    std::mutex lock;
    KeySearch search;
};
SharedSearch& sharedSearch();

}  // namespace kp
