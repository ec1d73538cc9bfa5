// "How do I type this?": the key search's scripts type their text from a reset, are as short as
// the help text's, and no script of up to six presses is shorter; what the phone cannot type
// is refused by name and position.

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "codes/euckr.h"
#include "howto/key_search.h"
#include "tests/phone.h"
#include "tests/run_tool.h"

namespace kp::test {
namespace {

// One search for the whole file: it keeps what it learns of the engine between texts.
KeySearch& keySearch() {
    static KeySearch search;
    return search;
}

// What a phone just after start-up shows once it has played the script found for `text`.
std::string roundTrip(std::string_view text) {
    const KeySearchResult found = keySearch().keysFor(text);
    if (found.error) return "cannot type " + found.error->character;
    Phone phone;
    for (const Press& p : found.presses) play(phone.engine, phone.host, p);
    return phone.display();
}

TEST(HowToType, EverySyllable) {
    std::vector<std::string> untypeable;
    int syllables = 0;
    for (int hi = 0xB0; hi <= 0xC8; ++hi) {
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            const std::string syllable =
                eucKrToUtf8(std::string{static_cast<char>(hi), static_cast<char>(lo)});
            ++syllables;
            if (roundTrip(syllable) != syllable) untypeable.push_back(syllable);
        }
    }
    EXPECT_EQ(syllables, 2350);
    EXPECT_EQ(untypeable, std::vector<std::string>{});
}

TEST(HowToType, EveryLoneInitial) {
    for (const char* initial : {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅉ",
                                "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"}) {
        EXPECT_EQ(roundTrip(initial), initial);
        // Twice: the first must be committed before the second begins.
        EXPECT_EQ(roundTrip(std::string(initial) + initial), std::string(initial) + initial);
    }
}

// Each alone and twice over: a repeated letter waits for the timer or is pushed out otherwise.
TEST(HowToType, EveryLetterDigitAndSign) {
    const std::string all = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
    for (char c : all) {
        const std::string once(1, c), twice(2, c);
        EXPECT_EQ(roundTrip(once), once);
        EXPECT_EQ(roundTrip(twice), twice);
    }
}

TEST(HowToType, MixedSentences) {
    for (const char* text : {"안녕하세요 Kemro 123", "Hello World.", "궤도 읽다 빨리 코드", "쏀쓩썅쭁 땅은 없다",
                             "ㄱㄴㄷ 가나다 ABC abc", "010-1234-5678", "QV300 phone. 켐로코드", "  a  b  ",
                             "빨간 zz 사과 Zz. ㅋㅋㅋ", "가가가 각각 깎"}) {
        EXPECT_EQ(roundTrip(text), text);
    }
    EXPECT_TRUE(keySearch().keysFor("").presses.empty());
}

// The help text's words, without their optional keys.
TEST(HowToType, HelpWordsTakeNoMorePressesThanTheHelpText) {
    const std::map<std::string, std::size_t> helpPresses = {{"코드", 6}, {"읽다", 6}, {"빨리", 6}, {"궤도", 7}};
    for (const auto& [word, presses] : helpPresses) {
        const KeySearchResult found = keySearch().keysFor(word);
        EXPECT_LE(keyPressCount(found.presses), presses) << word << ": " << writeScript(found.presses);
        EXPECT_EQ(roundTrip(word), word);
    }
}

// The fewest key presses with which some script of at most `depth` presses leaves each of
// `texts` from a reset, found by trying every script (T counts as a press of the script, not
// as a key press). Committed text only grows, so a script whose committed text begins none of
// the texts is not followed further.
std::map<std::string, std::size_t> fewestPressesByBruteForce(int depth, const std::vector<std::string>& texts) {
    struct Reached {
        State state;
        std::string committed, pending;  // EUC-KR
        bool timer;
        std::size_t keyPresses;

        auto operator<=>(const Reached&) const = default;
    };
    std::map<std::string, std::string> wanted;  // EUC-KR → UTF-8
    std::set<std::string> prefixes;
    for (const std::string& text : texts) {
        const std::string euc = utf8ToEucKr(text, nullptr);
        wanted[euc] = text;
        for (std::size_t i = 0; i <= euc.size(); i += static_cast<unsigned char>(euc[i]) >= 0x80 ? 2 : 1)
            prefixes.insert(euc.substr(0, i));
    }
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    std::vector<Reached> level{{engine.state(), "", "", false, 0}};
    std::set<Reached> seen{level[0]};
    std::map<std::string, std::size_t> fewest;
    for (int d = 0; d < depth; ++d) {
        std::vector<Reached> nextLevel;
        for (const Reached& r : level) {
            for (char token : std::string("1234567890*#MCT")) {
                const Press press = *pressOf(token);
                // The engine below starts from `r` with nothing committed, so the cancel key can
                // only be followed while it acts on the syllable in progress.
                if (press.action == Action::Cancel && r.state.tripleEmpty()) continue;
                if (press.action == Action::Timer && !r.timer) continue;
                host.timerRunning = r.timer;
                engine.restore(r.state, r.pending);
                play(engine, host, press);
                Reached next{engine.state(), r.committed + std::string(engine.text().committed()),
                             std::string(engine.text().pending()), host.timerRunning,
                             r.keyPresses + (press.action == Action::Timer ? 0 : 1)};
                if (!prefixes.count(next.committed)) continue;
                if (const auto w = wanted.find(next.committed + next.pending); w != wanted.end()) {
                    const auto found = fewest.find(w->second);
                    if (found == fewest.end() || found->second > next.keyPresses) fewest[w->second] = next.keyPresses;
                }
                if (seen.insert(next).second) nextLevel.push_back(std::move(next));
            }
        }
        level = std::move(nextLevel);
    }
    return fewest;
}

TEST(HowToType, NoScriptOfUpToSixPressesIsShorter) {
    const std::vector<std::string> texts = {
        "가", "와", "궤", "읽", "닭", "깎", "쏀", "왜", "ㄸ", "ㅋㅋ", "ㄱ가", "가가", "코드", "읽다", "빨리",
        "간기", "가 ", " 가", "  ", "a", "aa", "ad", "Ad", "d.", "Q.", "a ", "1", "12", "1-", "가a",
        "ㄱ1", "A1", "-", ".", "빵", "쭁", "까", "괜", "뒀",
        " K", " 1",  // the cheapest space ("* *") leaves the phone in the wrong mode
    };
    const std::map<std::string, std::size_t> fewest = fewestPressesByBruteForce(6, texts);
    for (const std::string& text : texts) {
        ASSERT_TRUE(fewest.count(text)) << text << " needs more than six presses: take it out of the sample";
        const KeySearchResult found = keySearch().keysFor(text);
        EXPECT_EQ(keyPressCount(found.presses), fewest.at(text)) << text << ": " << writeScript(found.presses);
    }
}

// A long text fed in uneven pieces to a stream that may hold only a few hundred bytes: it hands
// on its presses long before the end, and they are the whole text's script, press for press.
// The text mixes what makes a step depend on the character after it: repeated letters and lone
// consonants, spaces before capitals and digits.
TEST(HowToType, StreamHandsOnTheWholeTextsScriptAsItGoes) {
    std::mt19937 random(7);
    const auto pick = [&](std::string_view from) { return std::string(1, from[random() % from.size()]); };
    const std::string lower = "abcdefghijklmnopqrstuvwxyz", upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", digits = "0123456789";
    std::vector<std::string> chars;  // EUC-KR
    while (chars.size() < 3000) {
        const unsigned r = random() % 10;
        if (r < 5) chars.push_back({static_cast<char>(0xB0 + random() % 25), static_cast<char>(0xA1 + random() % 94)});
        else if (r < 6) chars.push_back(eucKrOfUnicode(U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"[random() % 19]));
        else if (r < 7) chars.insert(chars.end(), 1 + random() % 2, pick(lower + upper));
        else if (r < 8) chars.insert(chars.end(), {" ", pick(upper + digits)});
        else if (r < 9) chars.insert(chars.end(), {pick(upper), pick(lower)});
        else chars.push_back(pick(digits + "-. "));
    }
    std::string text;
    for (const std::string& c : chars) text += c;
    const KeySearchResult whole = keySearch().keysForEucKr(text);
    ASSERT_FALSE(whole.error);

    KeyStream stream(keySearch(), 300);
    std::vector<Press> presses;
    for (std::size_t at = 0; at < chars.size();) {
        std::string piece;
        for (const std::size_t end = std::min(chars.size(), at + 1 + random() % 40); at < end; ++at) piece += chars[at];
        ASSERT_FALSE(stream.feed(piece, presses));
    }
    EXPECT_GT(presses.size(), whole.presses.size() * 9 / 10);
    EXPECT_THROW(keySearch().keysFor("가"), std::logic_error);  // while the stream's text is under way
    ASSERT_FALSE(stream.finish(presses));
    EXPECT_EQ(writeScript(presses), writeScript(whole.presses));

    // The next text starts afresh; a character the phone cannot type is named by its place in
    // the whole text, not in the piece.
    presses.clear();
    ASSERT_FALSE(stream.feed(eucKrOfUnicode(U'코') + "d", presses));
    const std::optional<CharacterError> error = stream.feed("e!", presses);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->character, "!");
    EXPECT_EQ(error->position, 4u);
    EXPECT_TRUE(stream.finish(presses));
    EXPECT_EQ(writeScript(keySearch().keysFor("").presses), "");
}

// Texts whose cheapest ways stay apart for long (a run of one letter or of spaces may be typed
// in more than one way until it ends), with a stream that may hold a few hundred bytes and keep
// a few thousand in memory: the rest of the trail goes to a file and is read back, in parts, and
// the script is still the whole text's, press for press. In the mixed text the ways meet again
// inside what went to the file, after a long run and again after a short one.
TEST(HowToType, StreamReadsBackWhatWentToTheFile) {
    std::string prose;
    for (int i = 0; i < 600; ++i) prose += eucKrOfUnicode(U"한국어 입력"[i % 6]) + "Ab 1";
    const std::string mixed = prose + std::string(9000, 'a') + eucKrOfUnicode(U'가') + prose + std::string(3000, ' ') + "Kemro " +
                              prose + std::string(700, 'b') + "c.";
    const std::string texts[] = {std::string(20000, 'a'), std::string(15000, ' '), mixed};
    for (const std::string& text : texts) {
        const KeySearchResult whole = keySearch().keysForEucKr(text);
        ASSERT_FALSE(whole.error);
        KeyStream stream(keySearch(), 300, 200);
        std::vector<Press> presses, handedOn;
        int parts = 0;
        stream.handOnWith([&] {
            handedOn.insert(handedOn.end(), presses.begin(), presses.end());
            presses.clear();
            ++parts;
        });
        for (std::size_t at = 0, end = 0; at < text.size(); at = end) {  // pieces of about 1000 bytes, whole characters
            while (end < text.size() && end - at < 1000) end += static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1;
            ASSERT_FALSE(stream.feed(text.substr(at, end - at), presses));
        }
        ASSERT_FALSE(stream.finish(presses));
        handedOn.insert(handedOn.end(), presses.begin(), presses.end());
        EXPECT_GT(parts, 3) << text.substr(0, 20);
        EXPECT_EQ(writeScript(handedOn), writeScript(whole.presses)) << text.substr(0, 20);
    }
}

#ifdef __linux__
// A temporary file that cannot be made or written is an error, never a script cut short: one
// larger than a process may write, and one in a TMPDIR that is no folder (which shows that the
// file goes to TMPDIR and not to /tmp).
TEST(HowToType, StreamThatCannotWriteItsFileThrows) {
    struct Case {
        const char* tmpdir;  // null: TMPDIR as it was
        rlim_t fileSize;     // the largest file the process may write; 0: no limit set
        const char* message;
    };
    const std::string notAFolder = std::string(KEMRO_SOURCE_DIR) + "/README.md";
    const char* const tmpdirBefore = std::getenv("TMPDIR");
    const std::string kept = tmpdirBefore ? tmpdirBefore : "";
    for (const Case& c : {Case{nullptr, 1000, "cannot write the temporary file"},
                          Case{"/nonexistent/kemro", 0, "cannot make the temporary file of a long line in /nonexistent/kemro: No such file"},
                          Case{notAFolder.c_str(), 0, "cannot make the temporary file of a long line in "}}) {
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fileSize) {
            rlimit small = before;
            small.rlim_cur = c.fileSize;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        if (c.tmpdir) setenv("TMPDIR", c.tmpdir, 1);
        std::string message;
        {
            KeyStream stream(keySearch(), 300, 4000);
            std::vector<Press> presses;
            try {
                stream.feed(std::string(20000, 'a'), presses);
                stream.finish(presses);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }
        if (tmpdirBefore) setenv("TMPDIR", kept.c_str(), 1);
        else unsetenv("TMPDIR");
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(writeScript(keySearch().keysFor("ab").presses), "M M M 2 T 2 2");  // the search serves again
    }
}
#endif

struct Refusal {
    const char* text;
    const char* character;
    std::size_t position;
};

TEST(HowToType, RefusesWhatThePhoneCannotType) {
    for (const Refusal& r : {Refusal{"가!나", "!", 2}, Refusal{"ㅏ", "ㅏ", 1}, Refusal{"닭ㄳ", "ㄳ", 2},
                             Refusal{"뷁", "뷁", 1}, Refusal{"ab漢", "漢", 3}, Refusal{"a\tb", "\t", 2},
                             Refusal{"가a\n", "\n", 3}, Refusal{"Kemro 😀", "😀", 7}, Refusal{"a\xFF" "b", "\xFF", 2}}) {
        const KeySearchResult found = keySearch().keysFor(r.text);
        ASSERT_TRUE(found.error) << r.text;
        EXPECT_EQ(found.error->character, r.character) << r.text;
        EXPECT_EQ(found.error->position, r.position) << r.text;
        EXPECT_TRUE(found.presses.empty());
    }
}

// kemro-keys --how as a user runs it.

TEST(KemroKeysHow, PrintsAScriptThatTypesTheTextBack) {
    EXPECT_EQ(runKemroKeys("--how 읽다").out, "8 0 4 1 3 3\n");
    const ToolRun back = runKemroKeys("\"$(" KEMRO_KEYS " --how '안녕하세요 Kemro 123')\"");
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, "안녕하세요 Kemro 123\n");
    EXPECT_EQ(runKemroKeys("--how -", "와\\n").out, "8 5 3\n");  // the line end closes the text
}

TEST(KemroKeysHow, StatsCountPressesAndPauses) {
    EXPECT_EQ(runKemroKeys("--how --stats 코드").out,
              "# 4 5 * 3 7\n6 key presses, 0 pauses, 2 characters, 3.00 presses per character\n");
    EXPECT_EQ(runKemroKeys("--stats --how aa").out,
              "M M M 2 T 2\n5 key presses, 1 pause, 2 characters, 2.50 presses per character\n");
}

TEST(KemroKeysHow, NamesTheCharacterItCannotType) {
    const ToolRun r = runKemroKeys("--how '가나!'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "kemro-keys: the phone cannot type U+0021 '!' at line 1, column 3\n");
    EXPECT_EQ(runKemroKeys("--stats 1 3").status, 2);
    EXPECT_EQ(runKemroKeys("--how --trace 가").status, 2);
}

}  // namespace
}  // namespace kp::test
