// Johab packing and the KS X 1001 syllable table, checked against the C library's own
// JOHAB and EUC-KR conversions.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "codes/euckr.h"
#include "codes/johab.h"

namespace kp {
namespace {

// Converts `in` with iconv; empty when iconv refuses it.
std::string convert(const char* to, const char* from, const std::string& in) {
    // iconv_open reports failure as (iconv_t)-1, and a refused conversion also returns an empty
    // string, so an empty result never tells the two apart.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Four output bytes per input byte plus eight is more than the conversions here can need: two
    // EUC-KR bytes become three UTF-8 bytes, and ASCII stays one byte. One iconv call is therefore
    // enough, with no loop.
    std::string out(in.size() * 4 + 8, '\0');
    // POSIX iconv declares its input as char** but only reads through it, so the const_cast does
    // not let the data be changed.
    char* inp = const_cast<char*>(in.data());
    char* outp = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // A single call with no final flush; iconv returns (size_t)-1 on an invalid or cut-off
    // sequence.
    const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return {};
    // outLeft counts the unused tail of the buffer, so the resize keeps only the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// Values of 0x80 and above become negative chars, but the byte pattern is kept, so comparisons
// with iconv output still match.
std::string bytes(int hi, int lo) { return {static_cast<char>(hi), static_cast<char>(lo)}; }

TEST(SyllableTable, EveryEntryIsTheJohabCodeOfItsEucKrSyllable) {
    for (int i = 0; i < kKsSyllables; ++i) {
        // Syllable entries fill 94-cell rows starting at lead byte 0xB0 and trail byte 0xA1. For
        // example, entry 2,349 gives 2349/94 = 24 and 2349%94 = 93, which is lead 0xC8 and trail
        // 0xFE, the code used for 힝 below.
        const std::string euc = bytes(0xB0 + i / 94, 0xA1 + i % 94);
        const std::uint16_t johab = ksSyllableJohab(i);
        EXPECT_EQ(convert("JOHAB", "EUC-KR", euc), bytes(johab >> 8, johab & 0xFF)) << "entry " << i;
        // The reverse lookup must return the same index, so the table can be searched in both
        // directions.
        EXPECT_EQ(ksSyllableIndex(johab), i);
    }
}

TEST(SyllableTable, EveryJohabSyllableMapsAsIconvSays) {
    // All 11,172 modern syllables: those outside KS X 1001 have no EUC-KR form.
    int found = 0;
    // These loops run over the whole packed field ranges, not just valid jamo values. Any
    // combination that iconv refuses falls to the else branch, and syllable_code must then give hi
    // 0.
    for (int cho = 2; cho <= 20; ++cho)
        for (int jung = 3; jung <= 29; ++jung)
            for (int jong = 1; jong <= 29; ++jong) {
                const SyllableCode johab = johab_code(cho, jung, jong);
                const std::string viaIconv = convert("EUC-KR", "JOHAB", bytes(johab.codehi, johab.codelo));
                const SyllableCode ks = syllable_code(cho, jung, jong);
                // Only a two-byte result with a lead of 0xB0 or above counts as a KS syllable. An
                // empty refusal or a jamo-row code instead requires hi 0.
                if (viaIconv.size() == 2 && static_cast<unsigned char>(viaIconv[0]) >= 0xB0) {
                    ++found;
                    EXPECT_EQ(bytes(ks.codehi, ks.codelo), viaIconv) << cho << ' ' << jung << ' ' << jong;
                } else {
                    EXPECT_EQ(ks.codehi, 0) << cho << ' ' << jung << ' ' << jong;
                }
            }
    // The number of hits must equal the table size, so no KS syllable is missing from
    // syllable_code.
    EXPECT_EQ(found, kKsSyllables);
}

// A johab value of -1 skips the packed-code check, and hi 0 means no EUC-KR code is expected, so
// lo is then ignored.
TEST(SyllableCode, Examples) {
    struct Row {
        int cho, jung, jong;
        int johab;  // packed code
        int hi, lo; // EUC-KR, or hi 0
    };
    const Row rows[] = {
        {2, 3, 1, 0x8861, 0xB0, 0xA1},   // 가, entry 0
        {20, 29, 23, 0xD3B7, 0xC8, 0xFE},  // 힝, entry 2,349
        {13, 14, 1, 0xB5C1, 0xBF, 0xCD},   // 와
        {13, 13, 8, 0xB5A8, 0, 0},         // 옫 is no KS X 1001 syllable
        {12, 5, 1, -1, 0, 0},              // 쌰
        {12, 5, 23, -1, 0xBD, 0xE0},       // 썅
        {7, 15, 1, -1, 0, 0},              // 뢔
        {7, 15, 22, -1, 0xB7, 0xD9},       // 뢨
        {1, 3, 1, 0x8461, 0, 0},           // a lone vowel
        {1, 2, 1, 0x8441, 0, 0},           // the all-fill triple
    };
    for (const Row& r : rows) {
        const SyllableCode johab = johab_code(r.cho, r.jung, r.jong);
        if (r.johab >= 0) {
            // The two bytes rebuild the 16-bit code, which is a top bit followed by three 5-bit
            // fields. For example, 0x8000 | 2<<10 | 3<<5 | 1 = 0x8861 for 가.
            EXPECT_EQ(johab.codehi * 256 + johab.codelo, r.johab);
        }
        const SyllableCode ks = syllable_code(r.cho, r.jung, r.jong);
        EXPECT_EQ(ks.codehi, r.hi) << r.cho << ' ' << r.jung << ' ' << r.jong;
        if (r.hi) {
            EXPECT_EQ(ks.codelo, r.lo);
        }
    }
}

// The input is every EUC-KR string the phone can show: printable ASCII, all of lead row 0xA4, and
// every syllable entry.
TEST(EucKrToUtf8, AgreesWithIconvOnAllThatThePhoneTypes) {
    std::string euc;
    for (int c = 0x20; c < 0x7F; ++c) euc += static_cast<char>(c);
    for (int lo = 0xA1; lo <= 0xFE; ++lo) euc += bytes(0xA4, lo);  // row 4: compatibility jamo
    for (int i = 0; i < kKsSyllables; ++i) euc += bytes(0xB0 + i / 94, 0xA1 + i % 94);
    EXPECT_EQ(eucKrToUtf8(euc), convert("UTF-8", "EUC-KR", euc));

    std::optional<CharacterError> error;
    // Converting back must reproduce the input byte for byte and leave error unset.
    EXPECT_EQ(utf8ToEucKr(convert("UTF-8", "EUC-KR", euc), &error), euc);
    EXPECT_FALSE(error);
}

TEST(EucKrToUtf8, MarksWhatItDoesNotCover) {
    // A two-byte code with no mapping becomes a single U+FFFD, while the ASCII on either side
    // passes through unchanged.
    EXPECT_EQ(eucKrToUtf8("a\xA1\xA1" "b"), "a\xEF\xBF\xBD" "b");  // a symbol of row 1
    EXPECT_EQ(eucKrToUtf8("\xB0"), "\xEF\xBF\xBD");                // a cut-off code
    std::optional<CharacterError> error;
    utf8ToEucKr("가나é다", &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->character, "é");
    // é is the third character. Its byte offset would be 6 in the UTF-8 input or 4 in EUC-KR, so
    // position counts characters, starting from one.
    EXPECT_EQ(error->position, 3u);
}

}  // namespace
}  // namespace kp
