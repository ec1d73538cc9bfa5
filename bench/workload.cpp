#include "bench/workload.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "codes/euckr.h"
#include "codes/ks_x_1001.h"

namespace kp::bench {
namespace {

// Written for these benchmarks: a short diary entry, plain everyday Korean.
constexpr std::string_view kText =
    "오늘 아침에 친구와 함께 공원을 걸었습니다 날씨가 맑고 바람이 시원해서 기분이 좋았어요 "
    "우리는 작은 카페에 들어가 따뜻한 커피를 마시며 이야기를 나눴습니다 친구는 요즘 새로운 "
    "언어를 배우고 있다고 말했어요 한글은 소리를 적는 글자라서 배우기 쉽다고 합니다 휴대폰 "
    "자판으로 한글을 빠르게 입력하는 방법도 여러 가지가 있습니다 저녁에는 가족과 함께 맛있는 "
    "된장찌개를 먹었고 동생은 숙제를 끝낸 뒤에 책을 읽었습니다 내일은 비가 온다고 하니 우산을 "
    "꼭 챙겨야겠어요 주말에는 할머니 댁에 가서 김치를 담그고 왜 그렇게 맛있는지 여쭤보려고 해요";

// The part of the engine state that decides what the next keys do while a syllable is typed.
using SearchKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                             std::int16_t, std::string>;

SearchKey searchKey(const Engine& e) {
    const State& s = e.state();
    return {s.cho, s.jung, s.jong, s.stage, s.shift, s.rule, s.full, std::string(e.text().pending())};
}

Press keyPress(KeyCode k) { return *pressOf(k == kZeroKey ? '0' : k == kHashKey ? '#' : k == kStarKey ? '*' : char('0' + k)); }

// For every syllable reachable from start-up within a few keys: the shortest keys (1–10 and "#")
// after which the display shows that syllable alone, pending or already committed.
std::map<std::string, std::vector<Press>> syllableKeys() {
    std::map<std::string, std::vector<Press>> found;
    NullHost host;
    Engine start(host);
    start.init();
    struct Node {
        State state;
        std::string pending;
        std::vector<Press> keys;
    };
    std::deque<Node> queue{{start.state(), std::string(start.text().pending()), {}}};
    std::map<SearchKey, bool> seen{{searchKey(start), true}};
    Engine probe(host);
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        if (node.keys.size() >= 8) continue;
        for (KeyCode k = 1; k <= kHashKey; ++k) {
            if (k == kStarKey) continue;
            probe.restore(node.state, node.pending);
            probe.keyDown(k);
            std::vector<Press> keys = node.keys;
            keys.push_back(keyPress(k));
            const std::string_view committed = probe.text().committed(), pending = probe.text().pending();
            if (!committed.empty()) {  // the key committed: a syllable complete in one step, or the end
                if (pending.empty() && committed.size() == 2 && !found.count(std::string(committed)))
                    found[std::string(committed)] = keys;
                continue;
            }
            if (pending.size() == 2 &&
                ks::isSyllable(static_cast<unsigned char>(pending[0]), static_cast<unsigned char>(pending[1])) &&
                !found.count(std::string(pending)))
                found[std::string(pending)] = keys;
            if (seen.emplace(searchKey(probe), true).second)
                queue.push_back({probe.state(), std::string(pending), std::move(keys)});
        }
    }
    return found;
}

std::string displayOf(const std::vector<Press>& script) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    for (const Press& p : script) play(engine, host, p);
    if (host.text() != engine.displayText()) throw std::runtime_error("the host's text differs from the engine's");
    return std::string(engine.displayText());
}

}  // namespace

std::string_view koreanText() { return kText; }

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int j = 1; j < n && i + j < utf8.size(); ++j) c = (c << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

std::vector<Press> kemroScript(std::string_view utf8) {
    std::optional<CharacterError> error;
    const std::string eucKr = utf8ToEucKr(utf8, &error);
    if (error) throw std::runtime_error("no EUC-KR form for " + error->character);
    static const std::map<std::string, std::vector<Press>> table = syllableKeys();

    // Type one character at a time on a live engine. For each, try the cheapest keys first on a
    // probe that starts from the live engine's state: the syllable's keys alone (the Kemro code
    // ends most syllables by itself), then "*" before them; for a space one "*" or more.
    NullHost host, probeHost;
    Engine live(host), probe(probeHost);
    live.init();
    std::vector<Press> script;
    const Press star = keyPress(kStarKey);
    for (std::size_t i = 0; i < eucKr.size();) {
        const bool space = eucKr[i] == ' ';
        const std::string c = eucKr.substr(i, space ? 1 : 2);
        i += c.size();
        std::vector<std::vector<Press>> candidates;
        if (space) {
            candidates = {{star}, {star, star}, {star, star, star}};
        } else {
            const auto it = table.find(c);
            if (it == table.end()) throw std::runtime_error("no Kemro keys found for " + eucKrToUtf8(c));
            candidates = {it->second, it->second};
            candidates[1].insert(candidates[1].begin(), star);
        }
        const std::string before(live.text().pending());
        bool typed = false;
        for (const auto& keys : candidates) {
            probe.restore(live.state(), before);
            for (const Press& p : keys) play(probe, probeHost, p);
            if (probe.displayText() == before + c) {
                for (const Press& p : keys) play(live, host, p);
                script.insert(script.end(), keys.begin(), keys.end());
                typed = true;
                break;
            }
        }
        if (!typed) throw std::runtime_error("cannot type " + eucKrToUtf8(c) + " after " + eucKrToUtf8(before));
    }
    if (!live.text().pending().empty()) script.push_back(star);
    if (displayOf(script) != eucKr) throw std::runtime_error("the Kemro script does not replay to the text");
    return script;
}

std::string twoSetKeys(std::string_view utf8) {
    // Unicode's order of initials, vowels and finals, each with its keys on the 2-set keyboard.
    static constexpr std::array<const char*, 19> kInitial = {"r", "R", "s", "e", "E", "f", "a", "q", "Q", "t",
                                                             "T", "d", "w", "W", "c", "z", "x", "v", "g"};
    static constexpr std::array<const char*, 21> kVowel = {"k",  "o",  "i",  "O", "j", "p",  "u",
                                                           "P",  "h",  "hk", "ho", "hl", "y", "n",
                                                           "nj", "np", "nl", "b",  "m", "ml", "l"};
    static constexpr std::array<const char*, 28> kFinal = {"",   "r",  "R",  "rt", "s",  "sw", "sg",
                                                           "e",  "f",  "fr", "fa", "fq", "ft", "fx",
                                                           "fv", "fg", "a",  "q",  "qt", "t",  "T",
                                                           "d",  "w",  "c",  "z",  "x",  "v",  "g"};
    std::string keys;
    for (const char32_t c : toUtf32(utf8)) {
        if (c == U' ') {
            keys += ' ';
        } else if (c >= 0xAC00 && c <= 0xD7A3) {
            const unsigned s = c - 0xAC00;
            keys += kInitial[s / (21 * 28)];
            keys += kVowel[s / 28 % 21];
            keys += kFinal[s % 28];
        } else {
            throw std::runtime_error("no 2-set keys for a character of the text");
        }
    }
    return keys;
}

std::vector<Press> hangulHeavyMix() {
    std::vector<Press> mix = kemroScript(koreanText());
    const ParsedScript extra = parseScript(
        "* *"                  // a space
        " M M M M 2 0 2 6 M"   // number mode: 2026, back to Hangul
        " * * M M M 4 4 4 T 3 3 3 T M M"  // small English: "ii" ... then number mode and back
        " 1 3 C C 1 3 * C"     // cancel keys in a syllable and on the committed text
        " * *");
    if (extra.error) throw std::runtime_error("bad key mix");
    mix.insert(mix.end(), extra.presses.begin(), extra.presses.end());
    return mix;
}

}  // namespace kp::bench
