// The kemro program from its command line, on the offscreen platform.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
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


// --help and --version answer, and a bad command line is refused, before any window system is
// touched: here none can be reached, and touching it would abort the program.
TEST(Program, HelpVersionAndErrorsNeedNoDisplay) {
    const ProgramRun help = kemro({"--help"}, {}, true);
    EXPECT_EQ(help.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: kemro [options]")) << help.out.toStdString();
    const ProgramRun all = kemro({"--help-all"}, {}, true);
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_TRUE(all.out.contains("-platform <name>"));
    const ProgramRun version = kemro({"--version"}, {}, true);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("kemro " KEMRO_VERSION "\n"));
    const ProgramRun bad = kemro({"--keys", "1 x"}, {}, true);
    EXPECT_EQ(bad.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("'x' at position 3")) << bad.err.toStdString();
}

// Each of these command lines is refused with a message that names the fault, exit status 2,
// before the window opens.
TEST(Program, UnusableCommandLinesAreRefused) {
    QTemporaryDir dir;
    const QString aFile = dir.filePath("a-file");
    QFile(aFile).open(QIODevice::WriteOnly);
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString longLine = QString::fromUtf8("가").repeated(10001);
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--screenshot", ""}, "--screenshot: the file name is empty"},
        {{"--screenshot", dir.filePath("missing/shot.png")}, "does not exist"},
        {{"--screenshot", aFile + "/shot.png"}, "does not exist"},  // its folder is a file
        {{"--screenshot", dir.path()}, "is a folder"},
        {{"--screenshot", fifo}, "is no regular file"},  // it would wait for a reader for ever
        {{"--demo", longLine}, "--demo: line 1 is longer than 10000 characters"},
        {{"--practice-text", "가\n" + longLine}, "--practice-text: line 2 is longer than 10000 characters"},
        {{"--keys", "1", "--keys", "2"}, "--keys is given more than once"},
        {{"--quit", "--print-text", "--quit"}, "--quit is given more than once"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = kemro(c.arguments + QStringList{"--quit"}, {}, true);
        const std::string line = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << line;
        EXPECT_EQ(run.exitCode, 2) << line;
        EXPECT_TRUE(run.err.contains(c.message)) << line << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << line;
    }
}

// What cannot be written to standard output (here a full disk) is an error with a message, as
// with GNU tools, never a quiet success.
TEST(Program, StandardOutputThatCannotBeWrittenIsAnError) {
    const QStringList cases[] = {
        {"--keys", "# 4 5 * 3 7", "--print-text", "--quit"},
        {"--practice-text", QString::fromUtf8("가"), "--keys", "1 3", "--print-practice", "--quit"},
        {"--version"},
    };
    for (const QStringList& arguments : cases) {
        QTemporaryDir data;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KEMRO_DATA_DIR", data.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" > /dev/full", KEMRO_BIN} + arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("kemro: cannot write standard output: No space left on device"))
            << arguments.join(' ').toStdString();
    }
}

// FIFOs in place of settings.ini and the progress file: the window starts, opens the practice
// panel and ends without waiting on either, each set aside with a word.
TEST(Program, FifoDataFilesDoNotHangTheWindow) {
    QTemporaryDir data;
    for (const char* name : {"settings.ini", "practice-progress.json"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(data.filePath(name)).constData(), 0600), 0) << name;
    const ProgramRun run = kemro({"--practice", "--quit"}, {}, false, {"KEMRO_DATA_DIR=" + data.path()});
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("are no regular file; they are kept as")) << run.err.toStdString();
    EXPECT_EQ(QDir(data.path()).entryList({"practice-progress.json.*"}, QDir::System).size(), 1);
}

// A byte that is no UTF-8 in an argument is named and refused, never typed or written as U+FFFD.
// QProcess passes only strings, so the shell's printf makes the byte.
TEST(Program, ArgumentThatIsNotUtf8IsRefused) {
    for (const char* option : {"--demo", "--practice-text", "--screenshot"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start("/bin/sh", {"-c", QString("exec \"$0\" %1 \"$(printf '가\\377')\" --quit").arg(option), KEMRO_BIN});
        ASSERT_TRUE(process.waitForFinished(60000)) << option;
        EXPECT_EQ(process.exitCode(), 2) << option;
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
                  "kemro: argument 2: invalid UTF-8: byte 0xFF at column 2\n")
            << option;
    }
}

// Qt's own options still reach the application: they are passed over, not refused.
TEST(Program, QtOptionsStillWork) {
    const ProgramRun run = kemro({"-platform", "offscreen", "--keys", "1", "-style=fusion", "--print-text", "--quit"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8("ㄱ\n"));
}

}  // namespace
