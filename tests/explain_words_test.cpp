// The explained form in each language: the same presses given to the same characters, only the
// words differ; the English words are those of kemro-keys --explain.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "howto/explain.h"
#include "howto/key_search.h"
#include "howto/text_input.h"

namespace kp::test {
namespace {

// Each character as "character: token what · token what …".
std::vector<std::string> rowsOf(const std::string& text, Language language) {
    std::vector<std::string> rows;
    for (const ExplainedChar& c : explain(text, language)) {
        std::string row = c.character + ":";
        for (const ExplainedKey& k : c.keys) row += (row.back() == ':' ? " " : " · ") + std::string(1, k.key.token) + ' ' + k.what;
        rows.push_back(row);
    }
    return rows;
}

TEST(ExplainWords, KoreanWordsForTheSamePresses) {
    const std::map<std::string, std::vector<std::string>> korean = {
        {"코드", {"코: # 초성 시프트 · 4 ㅋ · 5 ㅗ · * 코 완성", "드: 3 ㄷ · 7 ㅡ"}},
        {"읽다", {"읽: 8 ㅇ · 0 ㅣ · 4 받침 ㄹ · 1 받침 ㄹ → ㄺ", "다: 3 읽 완성, ㄷ · 3 ㅏ"}},
        {"궤", {"궤: 1 ㄱ · 1 ㅜ · # 모음 합성 · 9 ㅓ → ㅝ · 0 ㅣ → ㅞ"}},
        {"aa 1", {"a: M 메뉴: 기호 · M 메뉴: 영대 · M 메뉴: 영소 · 2 a · T 기다림: a 확정", "a: 2 a",
                  " : 0 a 확정, 빈칸 · M 메뉴: 숫자, 빈칸 확정", "1: 1 1"}},
    };
    for (const auto& [text, rows] : korean) {
        EXPECT_EQ(rowsOf(text, Language::Korean), rows) << text;
        // The same presses as in English, and the one-argument form is the English one.
        const std::vector<ExplainedChar> ko = explain(text, Language::Korean), en = explain(text);
        ASSERT_EQ(ko.size(), en.size()) << text;
        for (std::size_t i = 0; i < ko.size(); ++i) {
            ASSERT_EQ(ko[i].keys.size(), en[i].keys.size()) << text;
            for (std::size_t k = 0; k < ko[i].keys.size(); ++k) EXPECT_EQ(ko[i].keys[k].key, en[i].keys[k].key) << text;
            EXPECT_EQ(ko[i].taughtForm, en[i].taughtForm) << text;
        }
    }
    EXPECT_EQ(rowsOf("코", Language::English), (std::vector<std::string>{"코: # shifts the initial · 4 ㅋ · 5 ㅗ"}));
    EXPECT_TRUE(explain("가!", Language::Korean).empty());
}

// A line explained in blocks, as its script is found a piece at a time: the same rows, key for
// key and word for word, as the whole line explained at once ("#" at a block's end worded by the
// key after it), handed on a block at a time; and the next line starts from a reset.
TEST(ExplainWords, BlocksOfALongLineHaveTheWholeLinesRows) {
    const std::string line = "코드 읽다 aa 1 궤도 Kemro 123 와 앉다 abc 값 ZZ 끝 . 다시 한 번 xyz 9 뜻";
    const std::vector<ExplainedChar> whole = explain(line, Language::English);
    ASSERT_FALSE(whole.empty());
    const std::optional<std::string> euc = typeableText(line);
    ASSERT_TRUE(euc);
    for (const std::size_t blockChars : {1u, 3u, 7u}) {
        std::vector<ExplainedChar> rows;
        std::vector<std::size_t> blocks;
        ExplainStream explainer(
            Language::English,
            [&](std::vector<ExplainedChar>& block) {
                blocks.push_back(block.size());
                rows.insert(rows.end(), block.begin(), block.end());
            },
            blockChars);
        KeySearch search;
        KeyStream stream(search, 64, 1 << 20);
        for (int round = 0; round < 2; ++round) {
            rows.clear(), blocks.clear();
            std::vector<Press> presses;
            for (std::size_t at = 0, end = 0; at < euc->size(); at = end) {  // pieces of five bytes, whole characters
                while (end < euc->size() && end - at < 5) end += static_cast<unsigned char>((*euc)[end]) >= 0x80 ? 2 : 1;
                explainer.feed(euc->substr(at, end - at), {});
                ASSERT_FALSE(stream.feed(euc->substr(at, end - at), presses));
                explainer.feed({}, presses);
                presses.clear();
            }
            ASSERT_FALSE(stream.finish(presses));
            explainer.feed({}, presses);
            explainer.finish();
            ASSERT_EQ(rows.size(), whole.size()) << blockChars;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].character, whole[i].character) << blockChars << " " << i;
                ASSERT_EQ(rows[i].keys.size(), whole[i].keys.size()) << blockChars << " " << rows[i].character;
                for (std::size_t k = 0; k < rows[i].keys.size(); ++k) {
                    EXPECT_EQ(rows[i].keys[k].key, whole[i].keys[k].key) << blockChars << " " << rows[i].character;
                    EXPECT_EQ(rows[i].keys[k].what, whole[i].keys[k].what) << blockChars << " " << rows[i].character;
                }
            }
            for (std::size_t b = 0; b + 1 < blocks.size(); ++b) EXPECT_EQ(blocks[b], blockChars);
        }
    }
}

}  // namespace
}  // namespace kp::test
