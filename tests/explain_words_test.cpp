// The explained form in each language: the same presses given to the same characters, only the
// words differ; the English words are those of kemro-keys --explain.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "howto/explain.h"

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

}  // namespace
}  // namespace kp::test
