// The kemro program from its command line, on the offscreen platform.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "program_run.h"

namespace {


TEST(Program, TypesAWordAndPrintsIt) {
    const ProgramRun run = kemro({"--keys", "# 4 5 * 3 7", "--print-text", "--quit"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8("코드\n"));
}

// T waits for the English commit timer, shortened here so that the test runs fast.
TEST(Program, TimerCommitsTheWaitingLetter) {
    const ProgramRun run = kemro({"--keys", "M M 2 2 T 3 T R 1", "--print-text", "--quit"}, "20");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8("ㄱ\n"));
    const ProgramRun english = kemro({"--keys", "M M 2 2 T 3 T", "--print-text", "--quit"}, "20");
    EXPECT_EQ(english.out, QString::fromUtf8("BD\n"));
}

TEST(Program, BadScriptNamesTheCharacter) {
    const ProgramRun run = kemro({"--keys", "1 x 2", "--quit"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("'x' at position 3")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(kemro({"--no-such-option", "--quit"}).exitCode, 2);
}

TEST(Program, ScreenshotOfTheWindow) {
    QTemporaryDir dir;
    const QString file = dir.filePath("shot.png");
    const ProgramRun run = kemro({"--keys", "M", "--screenshot", file, "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(file);
    // The client area: the outer 211 × 658 less the frame that the platform draws.
    EXPECT_LE(shot.width(), 211);
    EXPECT_LE(shot.height(), 658);
    EXPECT_GE(shot.width(), 201);
    EXPECT_GE(shot.height(), 621);
}

}  // namespace
