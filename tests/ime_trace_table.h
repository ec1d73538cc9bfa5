#pragma once
// The input method's behaviour as key scripts, each press with what it commits and what stays in
// composition: `commit[composition]`, with `>` where the key went on to the program. The input
// session's tests and the Fcitx addon's tests play the same rows. Besides the key-script
// language: X a key of no phone key (Enter), F focus out (the composition kept, the focus back
// at once), D focus out with the composition dropped.

#include <ostream>

namespace kp::test {

struct TraceCase {
    const char* name;
    const char* keys;
    const char* trace;
};

inline void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.keys << " -> " << c.trace; }

inline const TraceCase kModeTraces[] = {
    TraceCase{"syllable_grows", "8 3 2", "[ㅇ] | [아] | [안]"},
    TraceCase{"star_commits", "8 3 2 *", "[ㅇ] | [아] | [안] | 안[]"},
    TraceCase{"shifted_word", "# 4 5 * 3 7", "[] | [ㅋ] | [코] | 코[] | [ㄷ] | [드]"},
    TraceCase{"key_commits_and_starts_the_next", "8 3 2 2 2 8", "[ㅇ] | [아] | [안] | 안[ㄴ] | [녀] | [녕]"},
    TraceCase{"star_star_space", "8 3 * *", "[ㅇ] | [아] | 아[] |  []"},
    TraceCase{"menu_commits_the_syllable", "8 3 M", "[ㅇ] | [아] | 아[]"},
    TraceCase{"symbol_mode_types_nothing", "M 1 # *", "[] | [] | [] | []"},
    TraceCase{"capital_letters", "M M 5 5 T", "[] | [] | [J] | [K] | K[]"},
    TraceCase{"small_letters_next_key_commits", "M M M 2 3", "[] | [] | [] | [a] | a[d]"},
    // "0" commits the letter; its space waits for the next key, as on the phone.
    TraceCase{"english_zero_commits_and_spaces", "M M M 2 0 0", "[] | [] | [] | [a] | a[ ] |  [ ]"},
    TraceCase{"english_star_commits_the_letter", "M M M 2 *", "[] | [] | [] | [a] | a[]"},
    TraceCase{"numbers_commit_at_once", "M M M M 1 2 # 0", "[] | [] | [] | [] | 1[] | 2[] | -[] | 0[]"},
    TraceCase{"number_mode_back_to_hangul", "M M M M 1 M 8", "[] | [] | [] | [] | 1[] | [] | [ㅇ]"},
    TraceCase{"reset_drops_the_composition", "M M M 2 R 8", "[] | [] | [] | [a] | [] | [ㅇ]"},
};

inline const TraceCase kCancelTraces[] = {
    TraceCase{"jamo_by_jamo", "8 3 2 C C C", "[ㅇ] | [아] | [안] | [아] | [ㅇ] | []"},
    TraceCase{"double_final_as_a_whole", "8 0 4 1 C", "[ㅇ] | [이] | [일] | [읽] | [이]"},
    TraceCase{"then_typed_on", "8 3 2 C 4", "[ㅇ] | [아] | [안] | [아] | [알]"},
    TraceCase{"empty_composition_goes_on", "8 3 * C", "[ㅇ] | [아] | 아[] | []>"},
    TraceCase{"on_nothing_at_all", "C", "[]>"},
    TraceCase{"number_mode_goes_on", "M M M M 1 C", "[] | [] | [] | [] | 1[] | []>"},
    // The phone would also take back the committed "a": that is the program's now.
    TraceCase{"waiting_letter_only", "M M M 2 T 2 2 C", "[] | [] | [] | [a] | a[] | [a] | [b] | []"},
    TraceCase{"after_the_letter_same_key_starts_at_a", "M M M 2 2 C 2", "[] | [] | [] | [a] | [b] | [] | [a]"},
};

inline const TraceCase kOtherKeyTraces[] = {
    TraceCase{"other_key_commits_and_goes_on", "8 3 X", "[ㅇ] | [아] | 아[]>"},
    TraceCase{"other_key_on_nothing_goes_on", "X", "[]>"},
    TraceCase{"other_key_commits_the_letter", "M M M 2 2 X 2", "[] | [] | [] | [a] | [b] | b[]> | [a]"},
    TraceCase{"focus_out_commits", "8 3 F 2", "[ㅇ] | [아] | 아[] | [ㄴ]"},
    TraceCase{"focus_out_drops", "8 3 D 2", "[ㅇ] | [아] | [] | [ㄴ]"},
    TraceCase{"focus_out_keeps_the_mode", "M M M 2 F 2", "[] | [] | [] | [a] | a[] | [a]"},
    TraceCase{"focus_out_forgets_a_hash", "# F 4", "[] | [] | [ㄹ]"},
    TraceCase{"focus_out_on_nothing", "F D", "[] | []"},
};

}  // namespace kp::test
