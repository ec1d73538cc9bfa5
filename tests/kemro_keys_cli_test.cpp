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
                          Case{"--how --explain 가", "kemro-keys: --how and --explain do not go together"},
                          // A text both as arguments and from standard input: neither is dropped unsaid.
                          Case{"--how 가 -", "kemro-keys: a text comes either as arguments or from standard input (-), not both"},
                          Case{"--explain - 가", "kemro-keys: a text comes either as arguments or from standard input (-), not both"}}) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.args << ": " << r.out;
    }
}

// Output that cannot be written and input that cannot be read are errors with a message and
// exit status 1, in every mode: never a silent success, never an empty text.
TEST(KemroKeys, FailedWritesAndReadsAreErrors) {
    struct Case {
        const char* command;  // kemro-keys's arguments and redirections; standard error is read
        const char* message;
    };
    const std::string full = "kemro-keys: cannot write standard output: No space left on device\n";
    const std::string folder = "kemro-keys: cannot read standard input: Is a directory\n";
    const std::string closed = "kemro-keys: cannot write standard output: Bad file descriptor\n";
    const std::string pipe = "kemro-keys: cannot write standard output: Broken pipe\n";
    for (const Case& c : {Case{"'1 3' >/dev/full", full.c_str()}, Case{"--euc-kr '1 3' >/dev/full", full.c_str()},
                          Case{"--trace '8 5 3' >/dev/full", full.c_str()}, Case{"--how 읽다 >/dev/full", full.c_str()},
                          Case{"--how --stats - >/dev/full <<< 가", full.c_str()}, Case{"--explain 읽다 >/dev/full", full.c_str()},
                          Case{"--help >/dev/full", full.c_str()},
                          // More than the buffers hold: the error comes while writing, not at the close.
                          Case{"--trace - >/dev/full < <(yes '1 3 *' 2>/dev/null | head -c 300000 2>/dev/null)", full.c_str()},
                          Case{"- </", folder.c_str()}, Case{"--how - </", folder.c_str()}, Case{"--explain - </", folder.c_str()},
                          Case{"'1 3' >&-", closed.c_str()}, Case{"--how 가 >&-", closed.c_str()},
                          Case{"- <&- >/dev/null", "kemro-keys: cannot read standard input: Bad file descriptor\n"},
                          // A reader that went away, with SIGPIPE ignored (else it ends the process, as it should).
                          Case{"--trace - < <(yes '1 3 *' 2>/dev/null | head -c 300000 2>/dev/null) | true; exit ${PIPESTATUS[0]}", pipe.c_str()}}) {
        const ToolRun r = kp::test::runCommand(std::string("bash -c 'trap \"\" PIPE; ") + KEMRO_KEYS + " " + [&] {
            std::string quoted;  // the command inside single quotes
            for (const char* p = c.command; *p; ++p) quoted += *p == '\'' ? std::string("'\\''") : std::string(1, *p);
            return quoted;
        }() + "' 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_EQ(r.out, c.message) << c.command;
    }
}

// --explain: a row per character; every line of the text explained, an empty line between.
TEST(KemroKeys, ExplainsEveryLine) {
    const std::string waIlkda = "와  8 5 3 *   8 ㅇ · 5 ㅗ · 3 ㅏ → ㅘ · * ends 와\n"
                                "    the help teaches: 8 5 (#) 3 *\n"
                                "␣   *         * space\n"
                                "읽  8 0 4 1   8 ㅇ · 0 ㅣ · 4 final ㄹ · 1 final ㄹ → ㄺ\n"
                                "    the help teaches: 8 0 4 1 (*)\n"
                                "다  3 3       3 ends 읽, ㄷ · 3 ㅏ\n";
    EXPECT_EQ(run("--explain '와 읽다'").out, waIlkda);
    EXPECT_EQ(run("--explain -", "와 읽다\\r\\n").out, waIlkda);
    const ToolRun lines = run("--explain -", "가\\n\\n나a\\n");
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.out, "가  1 3   1 ㄱ · 3 ㅏ\n"
                         "\n"
                         "\n"
                         "나  2 3 M   2 ㄴ · 3 ㅏ · M menu: 기호, 나 stays\n"
                         "a   M M 2   M menu: 영대 · M menu: 영소 · 2 a\n");
    const ToolRun bad = run("--explain -", "가\\n나!\\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("U+0021 '!' at line 2, column 2"), std::string::npos) << bad.out;
}

TEST(KemroKeys, HelpExplainsTheTokens) {
    const ToolRun r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"M ", "C ", "T ", "R ", "--trace", "--euc-kr"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
