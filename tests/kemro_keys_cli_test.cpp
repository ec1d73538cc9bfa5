// The key-script tool as a user runs it: output, trace format, errors.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/run_tool.h"

using kp::test::ToolRun;
using kp::test::runKemroKeys;

namespace {

ToolRun run(const std::string& args, const std::string& input = "") { return runKemroKeys(args, input); }

TEST(KemroKeys, PrintsTheDisplayText) {
    EXPECT_EQ(run("'# 4 5 * 3 7'").out, "코드\n");
    EXPECT_EQ(run("8 0 4 1 3 3").out, "읽다\n");
    EXPECT_EQ(run("'M M M M 1 2 # 0 C'").out, "12-\n");
    EXPECT_EQ(run("'M M M 2 2 T 2 # 2 T 0 0 3'").out, "bc  d\n");
    EXPECT_EQ(run("-", "8 5\n3").out, "와\n");
}

TEST(KemroKeys, PrintsRawEucKr) { EXPECT_EQ(run("--euc-kr 1 3").out, "\xB0\xA1\n"); }

TEST(KemroKeys, TracesEveryPress) {
    const ToolRun r = run("--trace '8 5 3'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "8\tㅇ\t한글\tstage=1 shift=0 rule=0 full=0 cho=13 jung=2 jong=1 histtop=1 starcount=0 tap=0 colour=black timer=off\n"
              "5\t오\t한글\tstage=2 shift=0 rule=0 full=0 cho=13 jung=13 jong=1 histtop=1 starcount=0 tap=0 colour=black timer=off\n"
              "3\t와\t한글\tstage=4 shift=0 rule=31 full=0 cho=13 jung=14 jong=1 histtop=1 starcount=0 tap=0 colour=black timer=off\n");
    EXPECT_NE(run("--trace 'M M M 2 2 T 2 # 2 T 0 0 3'").out.find("3\tbc  d\t영소\tstage=0 shift=0 rule=0 full=0 cho=1 jung=2 jong=1 histtop=7 starcount=0 tap=1 colour=grey timer=on\n"),
              std::string::npos);
}

TEST(KemroKeys, UnknownKeyNamesItAndItsPosition) {
    const ToolRun r = run("'1 3' 'x'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "kemro-keys: unknown key 'x' at position 5 (see --help)\n");
    EXPECT_EQ(run("'1 가'").out, "kemro-keys: unknown key '가' at position 3 (see --help)\n");
    EXPECT_EQ(run("--bogus").status, 2);
    EXPECT_EQ(run("'1 \001'").out, "kemro-keys: unknown key U+0001 at position 3 (see --help)\n");
}

// A script of a million keys, from standard input in blocks: the text is the same as in one piece.
TEST(KemroKeys, LongScriptFromStandardInput) {
    const ToolRun r = kp::test::runCommand("yes '1 3 2 3 *' | head -c 2000000 | " KEMRO_KEYS " - | wc -c");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1200001\n");  // 200,000 times 가나 (6 bytes of UTF-8), and the line end
}

TEST(KemroKeys, RefusesWhatItCannotDo) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"", "Usage: kemro-keys"}, Case{"-x", "kemro-keys: unknown option '-x' (see --help)"},
                          Case{"--trace --euc-kr 1", "kemro-keys: --trace prints UTF-8; --euc-kr goes without it"},
                          Case{"--skip 1", "kemro-keys: --stats and --skip go with --how"},
                          Case{"--how --explain 가", "kemro-keys: --how and --explain do not go together"}}) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.args << ": " << r.out;
    }
}

TEST(KemroKeys, HelpExplainsTheTokens) {
    const ToolRun r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"M ", "C ", "T ", "R ", "--trace", "--euc-kr"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
