// The guide toward a text: following its hints types the text in exactly as many presses as the
// search's script; what it says of a position agrees with a brute-force search of the presses
// from there; a press that leaves the target is told as such.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codes/euckr.h"
#include "howto/key_guide.h"
#include "howto/key_search.h"
#include "howto/text_input.h"
#include "tests/phone.h"

namespace kp::test {
namespace {

constexpr std::string_view kTokens = "1234567890*#MT";  // every press but the cancel key and reset

// Follows the guide's hints from a reset; every hint must lead to the target, and the presses
// left must fall by one with each key press.
std::string followHints(KeyGuide& guide, std::size_t& keyPresses) {
    Phone phone;
    keyPresses = 0;
    int left = guide.remainingPresses(positionOf(phone.engine, phone.host.timerRunning));
    for (int step = 0; step < 1000; ++step) {
        const Position at = positionOf(phone.engine, phone.host.timerRunning);
        const std::optional<Press> next = guide.nextKey(at);
        if (!next) break;
        EXPECT_TRUE(guide.leadsToTarget(at, *next)) << next->token;
        play(phone.engine, phone.host, *next);
        if (next->action != Action::Timer) ++keyPresses, --left;
        EXPECT_EQ(guide.remainingPresses(positionOf(phone.engine, phone.host.timerRunning)), left);
    }
    EXPECT_TRUE(guide.done(positionOf(phone.engine, phone.host.timerRunning)));
    return phone.display();
}

TEST(KeyGuide, HintsTypeTheTargetAsShortlyAsTheSearch) {
    KeySearch search;
    for (const char* text : {"와", "코드", "읽다 빨리", "궤도 Kemro 123", "aa bb", "ㅋㅋ 가가", "010-1234 Hello.", ""}) {
        KeyGuide guide(text);
        ASSERT_TRUE(guide.typeable()) << text;
        EXPECT_EQ(guide.remainingPresses(startPosition()),
                  static_cast<int>(keyPressCount(search.keysFor(text).presses))) << text;
        std::size_t presses = 0;
        EXPECT_EQ(followHints(guide, presses), text);
        EXPECT_EQ(static_cast<int>(presses), guide.remainingPresses(startPosition())) << text;
    }
}

// From every position along the search's own script for a line of prose, the guide counts the
// presses left of that script (no fewer: the script is shortest) and its hints from there type
// the line in as many.
TEST(KeyGuide, FromEveryPointOfTheSearchsScriptHintsFinishAsShortly) {
    KeySearch search;
    for (const char* text : {"오늘 날씨가 좋네요.", "Debian 12 설치 파일을 열어 보세요", "ㅋㅋ 2026-12-15 PC"}) {
        KeyGuide guide(text);
        const std::vector<Press> script = search.keysFor(text).presses;
        ASSERT_FALSE(script.empty()) << text;
        int left = static_cast<int>(keyPressCount(script));
        Phone phone;
        for (std::size_t i = 0; i <= script.size(); ++i) {
            const Position at = positionOf(phone.engine, phone.host.timerRunning);
            ASSERT_EQ(guide.remainingPresses(at), left) << text << " after " << i << " presses";
            if (i % 5 == 2) {  // from here on, the hints alone
                Phone hinted;
                for (std::size_t j = 0; j < i; ++j) play(hinted.engine, hinted.host, script[j]);
                int presses = 0;
                for (std::optional<Press> next; (next = guide.nextKey(positionOf(hinted.engine, hinted.host.timerRunning)));) {
                    play(hinted.engine, hinted.host, *next);
                    presses += next->action != Action::Timer;
                    ASSERT_LE(presses, left) << text << " after " << i << " presses";
                }
                EXPECT_EQ(hinted.display(), text) << "after " << i << " presses";
                EXPECT_EQ(presses, left) << text << " after " << i << " presses";
            }
            if (i == script.size()) break;
            play(phone.engine, phone.host, script[i]);
            if (script[i].action != Action::Timer) --left;
        }
        EXPECT_TRUE(guide.done(positionOf(phone.engine, phone.host.timerRunning)));
    }
}

// The fewest key presses, without the cancel key or reset, that take a phone from `start` to
// showing `target` (EUC-KR), trying every press up to `depth`; -1 if none does within it.
int fewestByBruteForce(const Position& start, const std::string& target, int depth) {
    struct Node {
        State state;
        std::string text;
        std::size_t pendingBytes;
        bool timer;
        auto operator<=>(const Node&) const = default;
    };
    std::map<Node, int> best{{Node{start.state, start.text, start.pendingBytes, start.timerRunning}, 0}};
    std::vector<std::pair<Node, int>> frontier{{best.begin()->first, 0}};
    int found = start.text == target ? 0 : -1;
    HeadlessHost host;
    Engine engine(host);
    for (int d = 0; d < depth && !frontier.empty(); ++d) {
        std::vector<std::pair<Node, int>> next;
        for (const auto& [node, cost] : frontier) {
            for (char token : kTokens) {
                const Press press = *pressOf(token);
                if (press.action == Action::Timer && !node.timer) continue;
                host.timerRunning = node.timer;
                const std::string committed = node.text.substr(0, node.text.size() - node.pendingBytes);
                engine.restore(node.state, std::string_view(node.text).substr(committed.size()));
                play(engine, host, press);
                Node to{engine.state(), committed + std::string(engine.text().text()), engine.text().pending().size(),
                        host.timerRunning};
                if (target.compare(0, to.text.size() - to.pendingBytes, to.text, 0, to.text.size() - to.pendingBytes) != 0)
                    continue;  // committed text that the target does not begin with stays
                const int c = cost + (press.action == Action::Timer ? 0 : 1);
                if (to.text == target && (found < 0 || c < found)) found = c;
                const auto [it, fresh] = best.try_emplace(to, c);
                if (!fresh && it->second <= c) continue;
                it->second = c;
                next.emplace_back(to, c);
            }
        }
        frontier = std::move(next);
    }
    return found;
}

// From positions reached by random presses (most of them mistakes), the guide's count of the
// presses left agrees with trying every press, and so does its answer for each single key.
TEST(KeyGuide, AgreesWithBruteForceFromRandomPositions) {
    std::mt19937 random(7);
    const std::vector<std::string> targets = {"와", "각", "가나", "ㄱ가", "a b", "왜", "1-"};
    constexpr int kDepth = 5;
    int checked = 0;
    for (const std::string& text : targets) {
        KeyGuide guide(text);
        const std::string target = utf8ToEucKr(text, nullptr);
        for (int trial = 0; trial < 12; ++trial) {
            Phone phone;
            const int presses = static_cast<int>(random() % 4);
            std::string script;
            for (int i = 0; i < presses; ++i) {
                const char token = kTokens[random() % kTokens.size()];
                script += token;
                play(phone.engine, phone.host, *pressOf(token));
            }
            const Position at = positionOf(phone.engine, phone.host.timerRunning);
            const int guided = guide.remainingPresses(at);
            const int brute = fewestByBruteForce(at, target, kDepth);
            if (brute >= 0) EXPECT_EQ(guided, brute) << text << " after " << script;
            else EXPECT_TRUE(guided < 0 || guided > kDepth) << text << " after " << script << ": " << guided;
            EXPECT_EQ(guide.nextKey(at).has_value(), guided > 0 || (guided == 0 && !guide.done(at))) << script;
            for (char token : kTokens) {
                Phone after;
                after.type(script);
                play(after.engine, after.host, *pressOf(token));
                const bool leads = guide.remainingPresses(positionOf(after.engine, after.host.timerRunning)) >= 0;
                EXPECT_EQ(guide.leadsToTarget(at, *pressOf(token)), leads) << text << " after " << script << " " << token;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 84);
}

TEST(KeyGuide, WrongKeysAndUntypeableTargets) {
    KeyGuide guide("가");
    Phone phone;
    phone.type("2 3");  // 나 in progress: "*" would commit it, which no key but the cancel key takes back
    const Position wrong = positionOf(phone.engine, phone.host.timerRunning);
    EXPECT_FALSE(guide.leadsToTarget(wrong, *pressOf('*')));
    phone.type("*");
    const Position committed = positionOf(phone.engine, phone.host.timerRunning);
    EXPECT_EQ(guide.remainingPresses(committed), -1);
    EXPECT_FALSE(guide.nextKey(committed));
    EXPECT_TRUE(guide.leadsToTarget(startPosition(), *pressOf('1')));
    EXPECT_FALSE(guide.leadsToTarget(startPosition(), *pressOf('C')));
    EXPECT_FALSE(guide.leadsToTarget(startPosition(), *pressOf('R')));
    Phone typed;
    typed.type("1 3");
    EXPECT_TRUE(guide.done(positionOf(typed.engine, typed.host.timerRunning)));
    EXPECT_EQ(guide.remainingPresses(positionOf(typed.engine, typed.host.timerRunning)), 0);

    KeyGuide bang("가!");
    EXPECT_FALSE(bang.typeable());
    EXPECT_EQ(bang.remainingPresses(startPosition()), -1);
    EXPECT_FALSE(bang.nextKey(startPosition()));
}

// One search serves the explanations (the cancel key allowed) and the guide (no cancel key): what
// it learns for one must never be handed to the other. From starts a key or two into a wrong
// character, a search that first looked with the cancel key gives, without it, the same scripts as
// a search that never did, and none with the cancel key.
TEST(KeySearch, StepsLearntWithTheCancelKeyNeverServeASearchWithout) {
    KeySearch mixed, withoutOnly;
    const std::string_view keys = "1234567890*#";
    int compared = 0;
    for (const char* target : {"닭", "읽다", "값 2"}) {
        std::vector<std::string> chars;
        const std::string euc = *typeableText(target);
        for (std::size_t i = 0; i < euc.size(); i += chars.back().size())
            chars.push_back(euc.substr(i, static_cast<unsigned char>(euc[i]) >= 0x80 ? 2 : 1));
        for (const char a : keys)
            for (const char b : keys) {
                Phone phone;
                phone.type(std::string{a, ' ', b});
                if (!phone.engine.text().committed().empty()) continue;
                const std::string pending(phone.engine.text().pending());
                const SearchStart with{phone.state(), pending, phone.host.timerRunning, 0, SearchWays::Pruned};
                SearchStart without = with;
                without.ways = SearchWays::PrunedWithoutCancel;
                mixed.keysFrom(chars, with);
                const KeySearchResult got = mixed.keysFrom(chars, without), clean = withoutOnly.keysFrom(chars, without);
                const std::string where = std::string(target) + " after " + a + ' ' + b;
                ASSERT_EQ(got.error.has_value(), clean.error.has_value()) << where;
                EXPECT_EQ(writeScript(got.presses), writeScript(clean.presses)) << where;
                EXPECT_EQ(writeScript(got.presses).find('C'), std::string::npos) << where;
                ++compared;
            }
    }
    EXPECT_GT(compared, 100);
}

// The help notebook's words, explained: every press in words from what the engine did, and the
// taught form beside the shortest where they differ (optional keys in parentheses).
TEST(Explain, HelpWordsKeyByKey) {
    // Each character as {character, "token what · token what …", taught form}.
    const auto rowsOf = [](const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        for (const ExplainedChar& c : explain(text)) {
            std::string keys;
            for (const ExplainedKey& k : c.keys) keys += (keys.empty() ? "" : " · ") + std::string(1, k.key.token) + ' ' + k.what;
            rows.push_back({c.character, keys, c.taughtForm});
        }
        return rows;
    };
    const std::map<std::string, std::vector<std::vector<std::string>>> expected = {
        {"와", {{"와", "8 ㅇ · 5 ㅗ · 3 ㅏ → ㅘ", "8 5 (#) 3"}}},
        {"코드", {{"코", "# shifts the initial · 4 ㅋ · 5 ㅗ · * ends 코", ""}, {"드", "3 ㄷ · 7 ㅡ", ""}}},
        {"읽다", {{"읽", "8 ㅇ · 0 ㅣ · 4 final ㄹ · 1 final ㄹ → ㄺ", "8 0 4 1 (*)"}, {"다", "3 ends 읽, ㄷ · 3 ㅏ", ""}}},
        {"빨리", {{"빨", "# shifts the initial · 6 ㅃ · 3 ㅏ · 4 final ㄹ", "# 6 3 4 (*)"}, {"리", "4 ends 빨, ㄹ · 0 ㅣ", ""}}},
        {"궤도", {{"궤", "1 ㄱ · 1 ㅜ · # joins the vowels · 9 ㅓ → ㅝ · 0 ㅣ → ㅞ", "1 1 # 9 0 (*)"},
                 {"도", "3 ends 궤, ㄷ · 5 ㅗ", ""}}},
        {"aa 1", {{"a", "M menu: 기호 · M menu: 영대 · M menu: 영소 · 2 a · T pause: a stays", ""},
                  {"a", "2 a", ""},
                  {" ", "0 a stays, space · M menu: 숫자, space stays", ""},
                  {"1", "1 1", ""}}},
    };
    for (const auto& [text, rows] : expected) EXPECT_EQ(rowsOf(text), rows) << text;
    EXPECT_TRUE(explain("가!").empty());
    EXPECT_TRUE(explain("").empty());
}

}  // namespace
}  // namespace kp::test
