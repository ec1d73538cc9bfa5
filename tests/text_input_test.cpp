// Real text in: strict UTF-8, decomposed Hangul composed, line ends, byte order mark, and every
// character the phone cannot type named with its line and column in a form a terminal shows
// safely; and kemro-keys --how on such text, line by line, with and without --skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codes/euckr.h"
#include "codes/hangul_compose.h"
#include "howto/key_search.h"
#include "howto/text_input.h"
#include "tests/phone.h"
#include "tests/run_tool.h"

namespace kp::test {
namespace {

struct Read {
    std::string text;                   // UTF-8 of what the phone would type
    std::vector<std::string> problems;  // the report
};

Read readAll(std::string_view input) {
    TextProblems problems;
    Read r;
    r.text = eucKrToUtf8(readText(input, problems));
    r.problems = problems.report();
    return r;
}

TEST(TextInput, NamesEveryPlaceSafely) {
    struct Case {
        std::string input;
        std::string text;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"안녕, 세계!", "안녕 세계",
         {"the phone cannot type U+002C ',' at line 1, column 3",
          "the phone cannot type U+0021 '!' at line 1, column 7"}},
        {"가\n나?", "가나",
         {"the phone cannot type U+000A at line 1, column 2", "the phone cannot type U+003F '?' at line 2, column 2"}},
        {"가\r\n나\r\n", "가나", {"the phone cannot type U+000A at line 1, column 2"}},  // the CR is the line end's
        {"a\rb", "ab", {"the phone cannot type U+000D at line 1, column 2"}},
        {"\xEF\xBB\xBF" "가", "가", {}},  // a byte order mark at the start
        {"가\xEF\xBB\xBF", "가", {"the phone cannot type U+FEFF at line 1, column 2"}},
        {std::string("a\0b", 3), "ab", {"the phone cannot type U+0000 at line 1, column 2"}},
        {"a\xFF" "b\xC0\xAF", "ab",
         {"invalid UTF-8: byte 0xFF at line 1, column 2", "invalid UTF-8: byte 0xC0 at line 1, column 4",
          "invalid UTF-8: byte 0xAF at line 1, column 5"}},
        {"\xED\xA0\x80", "",  // a surrogate is no UTF-8
         {"invalid UTF-8: byte 0xED at line 1, column 1", "invalid UTF-8: byte 0x80 at line 1, column 3",
          "invalid UTF-8: byte 0xA0 at line 1, column 2"}},
        {"뷁 ㅏ 漢 😀 \u0301", "    ",
         {"the phone cannot type U+BDC1 '뷁' at line 1, column 1", "the phone cannot type U+314F 'ㅏ' at line 1, column 3",
          "the phone cannot type U+6F22 '漢' at line 1, column 5", "the phone cannot type U+1F600 '😀' at line 1, column 7",
          "the phone cannot type U+0301 at line 1, column 9"}},
        {"\u202E" "ab", "ab", {"the phone cannot type U+202E at line 1, column 1"}},  // turns the text around
        // Decomposed Hangul, alone and mixed with composed: 코드 as conjoining jamo, 각 as 가 + final.
        {"\u110F\u1169\u1103\u1173 코드 \uAC00\u11A8", "코드 코드 각", {}},
        {"\u110F", "", {"the phone cannot type U+110F 'ᄏ' at line 1, column 1"}},  // an initial alone is no ㅋ
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const Read r = readAll(c.input);
        EXPECT_EQ(r.text, c.text) << c.input;
        std::vector<std::string> sortedGot = r.problems, sortedWant = c.problems;
        std::sort(sortedGot.begin(), sortedGot.end());
        std::sort(sortedWant.begin(), sortedWant.end());
        EXPECT_EQ(sortedGot, sortedWant) << c.input;
    }
}

TEST(TextInput, NamesTwentyThenCountsAndSumsUpWhatWasLeftOut) {
    TextProblems problems;
    std::string euc;
    readTextLine(std::string(25, '!') + "\t\u200B漢", 3, euc, problems);
    const std::vector<std::string> report = problems.report();
    ASSERT_EQ(report.size(), 21u);
    EXPECT_EQ(report[19], "the phone cannot type U+0021 '!' at line 3, column 20");
    EXPECT_EQ(report[20], "and 8 more");
    EXPECT_EQ(problems.leftOut(), "left out 28 characters the phone cannot type: 1 control character, "
                                  "1 invisible character, 25 punctuation marks and symbols, 1 character of another script");
}

// A long line in pieces: cut only where nothing composes across the cut and no UTF-8 sequence is
// split, its columns counted on from piece to piece, so that reading the pieces one by one
// gives what reading the whole line gives, errors and all.
TEST(TextInput, LongLinesComeInPiecesThatReadAsTheWhole) {
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += "\u110F\u1169\u1103\u1173\uAC00\u11A8 ab";  // 코드각, decomposed
        line += i % 8 == 5 ? "\xFF漢!" : i % 3 == 0 ? "코드 " : "X";
    }
    for (int i = 0; i < 10; ++i) line += "\u1100\u1161\u11A8ㅋ";  // a cut before each ᄀ and ㅋ
    line += "\u1100";
    for (int i = 0; i < 20; ++i) line += "\u1161\u11A8";  // each may join the one before: held on
    line += "끝?";
    const std::string input = "\xEF\xBB\xBF" + line + "\r\n" + "둘째 줄\n";

    struct Piece {
        std::string text;
        std::size_t column;
    };
    std::vector<std::vector<Piece>> lines(1);
    std::string euc;
    TextProblems problems;
    LineReader reader;
    const auto piece = [&](const LinePiece& p) {
        ASSERT_EQ(p.line, lines.size());
        lines.back().push_back({std::string(p.text), p.column});
        readTextLine(p.text, p.line, euc, problems, p.column);
        if (p.lineEnds) lines.emplace_back();
    };
    for (std::size_t at = 0; at < input.size(); at += 7) reader.feedPieces(std::string_view(input).substr(at, 7), piece, 16);
    reader.finishPieces(piece);

    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[1].size(), 1u);
    EXPECT_EQ(lines[1][0].text, "둘째 줄");
    const std::vector<Piece>& pieces = lines[0];
    EXPECT_GT(pieces.size(), 40u);
    std::string joined;
    bool heldLong = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].column, 1 + columnCount(joined)) << i;
        joined += pieces[i].text;
        heldLong = heldLong || pieces[i].text.size() > 60;
        if (i + 1 == pieces.size()) continue;
        // The next piece starts with a whole character that joins nothing before it.
        const std::string& next = pieces[i + 1].text;
        const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(next[k])); };
        const char32_t first = byte(0) < 0x80 ? byte(0)
                               : (byte(0) & 0xF0) == 0xE0 ? (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)
                                                          : 0;  // two- and four-byte characters do not occur here
        EXPECT_TRUE(first != 0 && !composesWithBefore(first)) << "piece " << i + 1 << ": " << quoted(next);
    }
    EXPECT_EQ(joined, line);  // without the byte order mark, the CR gone with the line end
    EXPECT_TRUE(heldLong);

    std::string wholeEuc;
    TextProblems whole;
    readTextLine(line, 1, wholeEuc, whole);
    readTextLine("둘째 줄", 2, wholeEuc, whole);
    EXPECT_EQ(eucKrToUtf8(euc), eucKrToUtf8(wholeEuc));
    EXPECT_EQ(problems.report(), whole.report());
    EXPECT_EQ(problems.report().size(), 21u);  // twenty named, then how many more
}

// kemro-keys --how on text as it comes: one script per line, errors with exit status 2.

TEST(KemroKeysText, OneScriptPerLine) {
    const ToolRun r = runKemroKeys("--how -", "\\357\\273\\277코드\\r\\n\\r\\n읽다\\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "# 4 5 * 3 7\n\n8 0 4 1 3 3\n");
    EXPECT_EQ(runKemroKeys("--how ''").out, "\n");
    // Decomposed 코드 gives the script of the composed one.
    EXPECT_EQ(runKemroKeys("--how \"$(printf '\\341\\204\\217\\341\\205\\251\\341\\204\\203\\341\\205\\263')\"").out,
              "# 4 5 * 3 7\n");
}

TEST(KemroKeysText, ErrorsNameEveryPlaceAndSkipLeavesThemOut) {
    ToolRun r = runKemroKeys("--how -", "가, 나\\n다!\\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "kemro-keys: the phone cannot type U+002C ',' at line 1, column 2\n"
              "kemro-keys: the phone cannot type U+0021 '!' at line 2, column 2\n");
    r = runKemroKeys("--how --skip -", "가, 나\\n다!\\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, runKemroKeys("--how '가 나'").out + runKemroKeys("--how 다").out +
                         "kemro-keys: left out 2 characters the phone cannot type: 2 punctuation marks and symbols\n");
    // Invalid UTF-8 is an error even with --skip, and its byte never reaches the terminal.
    r = runKemroKeys("--how --skip -", "가\\377\\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "kemro-keys: invalid UTF-8: byte 0xFF at line 1, column 2\n");
    r = runKemroKeys("--how --skip '?!'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nkemro-keys: left out 2 characters the phone cannot type: 2 punctuation marks and symbols\n");
}

// A line longer than a piece: its errors named at their columns in the whole line, its script
// with --skip the one of the line without them, the figures of --stats those of that script.
TEST(KemroKeysText, LongLineErrorsAndScriptAcrossPieces) {
    std::string clean, line;  // the line without errors, and with them
    std::size_t columns = 0, half = 0;  // of the clean line, of its first half
    for (int i = 0; i < 7000; ++i) {
        if (i == 3500) half = columns, line += "!";
        const std::string phrase = i % 7 == 3 ? "읽다 Kemro 123 " : "안녕하세요 궤도 ";
        clean += phrase, line += phrase;
        columns += static_cast<std::size_t>(std::count_if(phrase.begin(), phrase.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }
    line += "\xFF";
    ASSERT_GT(line.size(), 2 * LineReader::kPieceBytes);
    const std::string path = ::testing::TempDir() + "long-line.txt";
    std::ofstream(path) << "코드\n" << line << "\n";

    const std::string run = std::string(KEMRO_KEYS) + " --how - < " + path;
    const ToolRun errors = runCommand(run + " 2>&1 >/dev/null");
    EXPECT_EQ(errors.status, 2);
    EXPECT_EQ(errors.out, "kemro-keys: the phone cannot type U+0021 '!' at line 2, column " +
                              std::to_string(half + 1) +
                              "\nkemro-keys: invalid UTF-8: byte 0xFF at line 2, column " + std::to_string(columns + 2) + "\n");

    std::ofstream(path) << "코드\n" << line.substr(0, line.size() - 1) << "\n";
    const ToolRun skipped = runCommand(run + " --skip --stats 2>&1");
    EXPECT_EQ(skipped.status, 0);
    std::vector<Press> presses;
    for (const char* text : {"코드", clean.c_str()}) {
        const std::vector<Press> script = findKeys(text).presses;
        presses.insert(presses.end(), script.begin(), script.end());
    }
    const std::size_t keys = keyPressCount(presses), chars = columns + 2;
    char figures[160];
    std::snprintf(figures, sizeof figures, "%zu key presses, %zu pauses, %zu characters, %.2f presses per character\n", keys,
                  presses.size() - keys, chars, static_cast<double>(keys) / static_cast<double>(chars));
    const std::string want = writeScript(findKeys("코드").presses) + "\n" + writeScript(findKeys(clean).presses) + "\n" +
                             figures + "kemro-keys: left out 1 character the phone cannot type: 1 punctuation or symbol\n";
    EXPECT_TRUE(skipped.out == want) << "got " << skipped.out.size() << " bytes, ending " << skipped.out.substr(skipped.out.size() - std::min<std::size_t>(skipped.out.size(), 200));
}

// Prose made from the word list, many lines: each script line types its line back.
TEST(KemroKeysText, ProseRoundTrip) {
    const std::string prose = runCommand("python3 " KEMRO_SOURCE_DIR "/words/make-prose.py 3000 11").out;
    ASSERT_GT(prose.size(), 3000u);
    const std::string path = ::testing::TempDir() + "prose.txt";
    std::ofstream(path) << prose;
    const ToolRun scripts = runCommand(std::string(KEMRO_KEYS) + " --how - < " + path);
    ASSERT_EQ(scripts.status, 0);
    std::istringstream lines(prose), scriptLines(scripts.out);
    std::string line, script;
    int count = 0;
    while (std::getline(lines, line)) {
        ASSERT_TRUE(std::getline(scriptLines, script)) << "no script for line " << count + 1;
        Phone phone;
        EXPECT_EQ(phone.type(script), line) << script;
        ++count;
    }
    EXPECT_FALSE(std::getline(scriptLines, script));
    EXPECT_GT(count, 10);
}

// The shipped Korean texts and the prose generator: every character typeable, the word list in
// order, the sentences short, the prose deterministic and of the asked length (words/check.py).
TEST(KoreanTexts, WordListSentencesAndProseCheck) {
    const ToolRun check = runCommand("python3 " KEMRO_SOURCE_DIR "/words/check.py 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
}

// One line of a million characters: its script, replayed, types the line back.
TEST(KemroKeysText, MillionCharacterLineRoundTrip) {
    const std::string path = ::testing::TempDir() + "million.txt";
    ASSERT_EQ(runCommand("python3 " KEMRO_SOURCE_DIR "/words/make-prose.py 1000001 4 | python3 -c 'import sys; "
                         "sys.stdout.write(sys.stdin.read().replace(chr(10), chr(32)).strip() + chr(10))' > " + path)
                  .status,
              0);
    const ToolRun back = runCommand(std::string(KEMRO_KEYS) + " --how - < " + path + " | " + KEMRO_KEYS + " - | cmp - " + path +
                                    " && wc -m < " + path);
    EXPECT_EQ(back.status, 0) << back.out;
    EXPECT_EQ(back.out, "1000001\n");  // the line and its line end
}

}  // namespace
}  // namespace kp::test
