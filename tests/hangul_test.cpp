// The Kemro code typed in Hangul mode from an empty display: key scripts and what they show.

#include "tests/phone.h"

namespace kp::test {
namespace {

// Each ScriptCase holds a name, a key script and the display expected once that script has been
// typed.
class HangulScript : public ::testing::TestWithParam<ScriptCase> {};

// A fresh Phone per case means every script starts from an empty display in Hangul mode, with no
// shift armed.
TEST_P(HangulScript, ShowsItsText) {
    Phone phone;
    EXPECT_EQ(phone.type(GetParam().keys), GetParam().display);
}

// The help text's words, with and without their optional keys.
INSTANTIATE_TEST_SUITE_P(HelpWords, HangulScript, ::testing::Values(
    ScriptCase{"kodeu", "# 4 5 * 3 7", "코드"},
    ScriptCase{"ilkda", "8 0 4 1 3 3", "읽다"},
    ScriptCase{"ilkda_star", "8 0 4 1 * 3 3", "읽다"},
    ScriptCase{"ppalli", "# 6 3 4 4 0", "빨리"},
    ScriptCase{"ppalli_star", "# 6 3 4 * 4 0", "빨리"},
    ScriptCase{"gwedo", "1 1 # 9 0 3 5", "궤도"},
    ScriptCase{"gwedo_star", "1 1 # 9 0 * 3 5", "궤도"},
    ScriptCase{"wa_hash", "8 5 # 3", "와"},
    ScriptCase{"wa", "8 5 3", "와"},
    ScriptCase{"gangi", "1 3 2 1 0", "간기"},
    ScriptCase{"gangi_star", "1 3 2 * 1 0", "간기"}), caseName);

// "#" before an initial shifts it, so "1" gives ㄱ while "# 1" gives ㄲ. "#" after a lone initial
// removes it, and "# 0" with nothing in progress clears the shift. The dropped cases ("# 3 4", "#
// 3 6", "# 3 8") show nothing at all, and after_dropped_syllable shows that the next keys then
// build a new syllable from scratch.
INSTANTIATE_TEST_SUITE_P(InitialAndVowel, HangulScript, ::testing::Values(
    ScriptCase{"lone_initial", "1", "ㄱ"},
    ScriptCase{"ga", "1 3", "가"},
    ScriptCase{"da", "3 3", "다"},
    ScriptCase{"i", "8 0", "이"},
    ScriptCase{"seu", "7 7", "스"},
    ScriptCase{"shifted_initial", "# 1", "ㄲ"},
    ScriptCase{"ssu", "# 7 1", "쑤"},
    ScriptCase{"jjyeo", "# 9 2", "쪄"},
    ScriptCase{"pa", "# 8 3", "파"},
    ScriptCase{"hash_zero_types_nothing", "# 0", ""},
    ScriptCase{"hash_zero_clears_shift", "# 0 1", "ㄱ"},
    ScriptCase{"hash_drops_lone_initial", "1 #", ""},
    ScriptCase{"hash_drops_lone_shifted_initial", "# 1 #", ""},
    ScriptCase{"fixed_ssyen", "# 7 2", "쏀"},
    ScriptCase{"fixed_ssyen_then_ga", "# 7 2 1 3", "쏀가"},
    ScriptCase{"fixed_ssyung", "# 7 4", "쓩"},
    ScriptCase{"fixed_ssyang", "# 7 6", "썅"},
    ScriptCase{"fixed_jjyong", "# 9 8", "쭁"},
    ScriptCase{"dropped_ttyu", "# 3 4", ""},
    ScriptCase{"dropped_ttya", "# 3 6", ""},
    ScriptCase{"dropped_ttyo", "# 3 8", ""},
    ScriptCase{"after_dropped_syllable", "# 3 4 1 3", "가"},
    ScriptCase{"hash_hash_then_key", "# # 1", "ㄲ"}), caseName);

// A consonant after a vowel becomes a final only if the syllable takes it; otherwise the syllable
// is committed and the key starts the next one. For example, "1 3 0" gives 갛 but "2 6 0" gives 냐ㅎ.
// A "#" after the vowel either combines vowels (1 5 # 3 gives 과) or shifts the final (1 3 # 2
// gives 갗). A rejected shifted final carries its shift into the new syllable (가ㄲ), and "# #"
// throws the whole syllable away.
INSTANTIATE_TEST_SUITE_P(FirstFinalAndCompound, HangulScript, ::testing::Values(
    ScriptCase{"kwa_then_s", "# 4 5 3 7", "콰ㅅ"},
    ScriptCase{"got", "1 5 3", "곧"},
    ScriptCase{"gwa_hash", "1 5 # 3", "과"},
    ScriptCase{"gut", "1 1 9", "궂"},
    ScriptCase{"gwo_hash", "1 1 # 9", "궈"},
    ScriptCase{"kkut", "# 1 1 9", "꿎"},
    ScriptCase{"gah", "1 3 0", "갛"},
    ScriptCase{"gae_hash", "1 3 # 0", "개"},
    ScriptCase{"bae", "6 3 0", "배"},
    ScriptCase{"noh", "2 5 0", "놓"},
    ScriptCase{"goe", "1 5 0", "괴"},
    ScriptCase{"euh", "8 7 0", "읗"},
    ScriptCase{"ttah", "# 3 3 0", "땋"},
    ScriptCase{"tae", "# 5 3 0", "태"},
    ScriptCase{"nyae_rejected_plain_h", "2 6 0", "냐ㅎ"},
    ScriptCase{"rui_rejected", "4 7 0", "르ㅎ"},
    ScriptCase{"kkyae_rejected_switches_plain", "# 1 6 0", "꺄ㅎ"},
    ScriptCase{"ppwa_rejected_plain_d", "# 6 5 3", "뽀ㄷ"},
    ScriptCase{"ppwa_hash_rejected_shifted", "# 6 5 # 3", "뽀ㄸ"},
    ScriptCase{"kkyae_hash_zero_dropped", "# 1 6 # 0", "꺄"},
    ScriptCase{"kkui_hash_zero_dropped", "# 1 7 # 0", "끄"},
    ScriptCase{"shifted_final_ch", "1 3 # 2", "갗"},
    ScriptCase{"shifted_final_ss", "1 3 # 7", "갔"},
    ScriptCase{"kkakk", "# 1 3 # 1", "깎"},
    ScriptCase{"gakk_rejected_shifted", "1 3 # 1", "가ㄲ"},
    ScriptCase{"hash_three_starts_tt", "1 3 # 3", "가ㄸ"},
    ScriptCase{"hash_six_starts_pp", "1 3 # 6", "가ㅃ"},
    ScriptCase{"hash_nine_starts_jj", "1 3 # 9", "가ㅉ"},
    ScriptCase{"gu_then_tt", "1 1 # 3", "구ㄸ"},
    ScriptCase{"hash_hash_discards", "1 3 # #", ""},
    ScriptCase{"hash_zero_without_compound_discards", "1 0 # 0", ""},
    ScriptCase{"gaps", "1 3 6 7", "값"},
    ScriptCase{"galm", "1 3 4 5", "갊"},
    ScriptCase{"ssaks", "# 7 3 1 7", "싻"},
    ScriptCase{"ganj_rejected", "1 3 2 9", "간ㅈ"},
    ScriptCase{"ganh_rejected", "1 3 2 0", "간ㅎ"},
    ScriptCase{"galh_rejected", "1 3 4 0", "갈ㅎ"},
    ScriptCase{"teulg_rejected_plain", "# 5 7 4 1", "틀ㄱ"},
    ScriptCase{"full_m_commits", "1 3 5 1", "감ㄱ"},
    ScriptCase{"no_double_final_gg", "1 3 1 1", "각ㄱ"},
    ScriptCase{"hash_after_full", "1 3 5 # 1", "감ㄲ"},
    ScriptCase{"ttwe", "# 3 1 # 9", "뛔"},
    ScriptCase{"ttwe_then_h", "# 3 1 # 9 0", "뛔ㅎ"},
    ScriptCase{"ttwe_then_kk", "# 3 1 # 9 # 1", "뛔ㄲ"},
    ScriptCase{"shift_family_hash_carries", "# 1 3 4 # 1", "깔ㄲ"},
    ScriptCase{"ilkka", "8 0 4 1 # 1 3", "읽까"},
    ScriptCase{"star_hash_star", "1 3 * # *", "가"}), caseName);

// The same final pair can be taken or refused depending on the rest of the syllable: "0 3 4 # 5"
// gives 핥 but "1 3 4 # 5" gives 갈ㅌ. "4 5 3 # 0" jumps straight to 뢨 while "4 5 3 0" commits 롸,
// matching codes_test, which lists 뢨 with an EUC-KR code and 뢔 without one.
INSTANTIATE_TEST_SUITE_P(CompoundVowelFinals, HangulScript, ::testing::Values(
    ScriptCase{"wan", "8 5 3 2", "완"},
    ScriptCase{"wal", "8 5 3 4", "왈"},
    ScriptCase{"baen", "6 3 0 2", "밴"},
    ScriptCase{"wae", "8 5 3 0", "왜"},
    ScriptCase{"gwe", "1 1 # 9 0", "궤"},
    ScriptCase{"waen", "8 5 3 0 2", "왠"},
    ScriptCase{"wanj_rejected", "8 5 3 2 9", "완ㅈ"},
    ScriptCase{"wanh_rejected", "8 5 3 2 0", "완ㅎ"},
    ScriptCase{"walm_rejected", "8 5 3 4 5", "왈ㅁ"},
    ScriptCase{"gwalm", "1 5 # 3 4 5", "괆"},
    ScriptCase{"gwal_then_g", "1 5 # 3 4 1", "괄ㄱ"},
    ScriptCase{"baeh_rejected_plain_h", "6 3 0 0", "배ㅎ"},
    ScriptCase{"chaeh_rejected_dropped", "# 2 3 # 0 0", "채"},
    ScriptCase{"chaen", "# 2 3 # 0 2", "챈"},
    ScriptCase{"halt", "0 3 4 # 5", "핥"},
    ScriptCase{"eulp", "8 7 4 # 8", "읊"},
    ScriptCase{"galt_rejected", "1 3 4 # 5", "갈ㅌ"},
    ScriptCase{"galp_rejected", "1 3 4 # 8", "갈ㅍ"},
    ScriptCase{"gan_then_t", "1 3 2 # 5", "간ㅌ"},
    ScriptCase{"gal_then_kk", "1 3 4 # 1", "갈ㄲ"},
    ScriptCase{"gal_hash_hash_kk", "1 3 4 # # 1", "갈ㄲ"},
    ScriptCase{"gal_hash_zero", "1 3 4 # 0", "갈"},
    ScriptCase{"wass", "8 5 3 # 7", "왔"},
    ScriptCase{"gaess", "1 3 # 0 # 7", "갰"},
    ScriptCase{"kkwass", "# 1 5 3 # 7", "꽜"},
    ScriptCase{"wakk_rejected_shifted", "8 5 3 # 1", "와ㄲ"},
    ScriptCase{"kkwakk_rejected_shifted", "# 1 5 3 # 1", "꽈ㄲ"},
    ScriptCase{"kkwa_then_tt", "# 1 5 3 # 3", "꽈ㄸ"},
    ScriptCase{"wae_hash", "8 5 3 # 0", "왜"},
    ScriptCase{"gwae", "1 5 # 3 # 0", "괘"},
    ScriptCase{"dwe", "3 1 9 # 0", "뒈"},
    ScriptCase{"rwaess", "4 5 3 # 0", "뢨"},
    ScriptCase{"rwaess_hash", "4 5 # 3 # 0", "뢨"},
    ScriptCase{"rwaess_committed", "4 5 3 # 0 1", "뢨ㄱ"},
    ScriptCase{"rwae_rejected", "4 5 3 0", "롸ㅎ"},
    ScriptCase{"chwae_rejected", "# 2 5 3 0", "촤ㅎ"},
    ScriptCase{"chwae_hash_rejected", "# 2 5 3 # 0", "촤ㅎ"},
    ScriptCase{"wa_hash_hash_discards", "8 5 3 # #", ""},
    ScriptCase{"kkwa_hash_hash_discards", "# 1 5 3 # #", ""},
    ScriptCase{"bae_hash_zero_discards", "6 3 0 # 0", ""},
    ScriptCase{"wal_hash_carries", "8 5 3 4 # 1", "왈ㄲ"},
    ScriptCase{"kkwal_hash_carries", "# 1 5 3 4 # 1", "꽐ㄲ"},
    ScriptCase{"kkwak_full", "# 1 5 3 1 7", "꽉ㅅ"},
    ScriptCase{"chwab_rejected", "# 2 5 3 6", "촤ㅂ"}), caseName);

// Each script here reaches a three-part vowel (ㅙ or ㅞ) and then adds a final or a "#". "#"
// followed by 7 gives ㅆ for 됐 and 뀄 but not for 왜, which commits and shows 왜ㅆ.
INSTANTIATE_TEST_SUITE_P(TripleVowelFinals, HangulScript, ::testing::Values(
    ScriptCase{"dwae", "3 5 # 3 0", "돼"},
    ScriptCase{"dwaess", "3 5 # 3 0 # 7", "됐"},
    ScriptCase{"dwaess_then_g", "3 5 # 3 0 # 7 1", "됐ㄱ"},
    ScriptCase{"waen_then_ga", "8 5 3 0 2 1 3", "왠가"},
    ScriptCase{"gwes", "1 1 # 9 0 7", "궷"},
    ScriptCase{"waekk_rejected", "8 5 3 0 # 1", "왜ㄲ"},
    ScriptCase{"waess_rejected", "8 5 3 0 # 7", "왜ㅆ"},
    ScriptCase{"wae_then_tt", "8 5 3 0 # 3", "왜ㄸ"},
    ScriptCase{"wae_hash_zero", "8 5 3 0 # 0", "왜"},
    ScriptCase{"wae_hash_hash_discards", "8 5 3 0 # #", ""},
    ScriptCase{"wae_star", "8 5 3 0 *", "왜"},
    ScriptCase{"kkwe", "# 1 1 # 9 0", "꿰"},
    ScriptCase{"kkwen", "# 1 1 # 9 0 2", "꿴"},
    ScriptCase{"kkwe_then_d", "# 1 1 # 9 0 3", "꿰ㄷ"},
    ScriptCase{"kkwess", "# 1 1 # 9 0 # 7", "뀄"},
    ScriptCase{"kkwe_then_kk", "# 1 1 # 9 0 # 1", "꿰ㄲ"},
    ScriptCase{"gwe_then_ssyen", "1 1 # 9 0 # 7 2", "궤쏀"}), caseName);

// Where a wrong value would not show yet but would change the next key.
TEST(HangulState, StageRuleFullAndShiftAfterTheKeys) {
    // The stage, shift and full fields use the engine's int16 type so that EXPECT_EQ compares like
    // with like. The rule field is checked through expectRule.
    struct Row {
        const char* keys;
        std::int16_t stage, shift;
        NamedRule rule;
        std::int16_t full;
    };
    // Stage alone does not identify the rule: stage 4 is reached through kCompound, kDoubleFinal,
    // kShiftedFinal and kHashAfterFinal, and stage 3 through three different rules, so both are
    // checked. In these rows, full is 1 only after 읽's double final, 갗's shifted final and the
    // shifted-final row ending "# 7".
    const Row rows[] = {
        {"# 1 3", 2, 1, RULE(kShiftedVowel), 0},
        {"8 5 3", 4, 0, RULE(kCompound), 0},
        {"1 3 #", 3, 0, RULE(kHashAfterVowel), 0},
        {"1 3 4", 3, 0, RULE(kFirstFinal), 0},
        {"8 0 4 1", 4, 0, RULE(kDoubleFinal), 1},
        {"1 3 # 2", 4, 0, RULE(kShiftedFinal), 1},
        {"# 3 1 # 9", 3, 1, RULE(kShiftedCompoundOpen), 0},  // 뛔 stays at stage 3
        {"1 3 4 #", 4, 0, RULE(kHashAfterFinal), 0},           // ㄾ or ㄿ may follow
        {"8 5 3 2", 5, 0, RULE(kCompoundFinal), 0},
        {"8 5 3 0", 6, 0, RULE(kTriple), 0},
        {"8 5 3 0 #", 7, 0, RULE(kHashAfterTriple), 0},
        {"# 1 1 # 9 0 # 7", 8, 1, RULE(kShiftedTripleShiftedFinal), 1},
        {"# 0", 0, 0, RULE(kNone), 0},  // "#" 0 clears the shift
        {"#", 0, 1, RULE(kNone), 0},    // "#" at stage 0 arms the shift
    };
    for (const Row& r : rows) {
        Phone phone;
        phone.type(r.keys);
        // Each field gets its own message carrying the script, so a failure shows which row broke.
        EXPECT_EQ(phone.state().stage, r.stage) << r.keys;
        EXPECT_EQ(phone.state().shift, r.shift) << r.keys;
        expectRule(phone.state(), r.rule, r.keys);
        EXPECT_EQ(phone.state().full, r.full) << r.keys;
    }
}

TEST(HangulState, DroppedAndDiscardedSyllablesLeaveAnEmptyTriple) {
    // These cover one dropped path and three discard paths. Each must clear the triple and the
    // stage, not just the display; the next key must not build on whatever was left behind.
    for (const char* keys : {"# 3 4", "1 3 # #", "8 5 3 0 # #", "1 #"}) {
        Phone phone;
        phone.type(keys);
        EXPECT_TRUE(phone.state().tripleEmpty()) << keys;
        EXPECT_EQ(phone.state().stage, 0) << keys;
        EXPECT_EQ(phone.pending(), "") << keys;
    }
}

// "*" commits 가 as history entry 2. The following "# *" only arms and then clears the shift, so
// with nothing pending it must push no new entry; otherwise one cancel would not remove 가.
TEST(HangulState, SecondMunendOnNothingPendingRecordsNoHistory) {
    Phone phone;
    phone.type("1 3 *");
    EXPECT_EQ(phone.histtop(), 2);
    phone.type("# *");
    EXPECT_EQ(phone.display(), "가");
    EXPECT_EQ(phone.histtop(), 2);
}

// The menu key commits the syllable in progress as exactly one history entry, taking the count
// from 1 to 2.
TEST(HangulState, MenuCommitsTheSyllableInProgress) {
    Phone phone;
    phone.type("1 3 M");
    EXPECT_EQ(phone.committed(), "가");
    EXPECT_EQ(phone.pending(), "");
    EXPECT_EQ(phone.histtop(), 2);

    Phone empty;
    empty.type("M");
    // A count of 1 is the empty starting display, and the menu key does not add an entry on its
    // own.
    EXPECT_EQ(empty.histtop(), 1);  // nothing in progress: nothing committed
}

}  // namespace
}  // namespace kp::test
