// Practice data: a practice text read as real text, and the progress file: merged between two
// windows, set aside when corrupt or from a newer version, and a folder that cannot be written.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ui/practice/practice_options.h"
#include "ui/practice/progress_store.h"

namespace kp::ui::practice {
namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// A practice text is read as kemro-keys --how reads one: each line not blank one target, every
// place the phone cannot type named, --skip leaving those out but never a byte that is no UTF-8.
TEST(PracticeText, LinesAreTargetsReadAsRealText) {
    struct Case {
        std::string text;
        bool skip;
        QStringList targets, errors;
        QString leftOut;
    };
    const Case cases[] = {
        // a byte order mark, CRLF, blank lines; conjoining jamo composed (ㅋ ㅗ, then 드)
        {"\xEF\xBB\xBF\xE1\x84\x8F\xE1\x85\xA9\xEB\x93\x9C\r\n\n  \n\xEA\xB0\x80 \xEB\x82\x98\n", false,
         {utf8("코드"), utf8("가 나")}, {}, {}},
        {"\xEA\xB0\x80\n\xEB\x82\x98\xEB\xB7\x81", false, {},
         {utf8("the phone cannot type U+BDC1 '뷁' at line 2, column 2")}, {}},
        {"\xEA\xB0\x80\n\xEB\x82\x98\xEB\xB7\x81\xEB\x8B\xA4!\n\xEB\xB7\x81\n", true, {utf8("가"), utf8("나다")}, {},
         utf8("left out 3 characters the phone cannot type: 1 punctuation or symbol, 2 Hangul characters the phone lacks")},
        {"a\tb\x01", false, {},
         {"the phone cannot type U+0009 at line 1, column 2", "the phone cannot type U+0001 at line 1, column 4"}, {}},
        // a byte that is no UTF-8 stops even --skip
        {"ab\n\xFF", true, {}, {"invalid UTF-8: byte 0xFF at line 2, column 1"}, {}},
        {"\n  \n", false, {}, {"the practice text has nothing to type"}, {}},
        {"!?", true, {}, {"the practice text has nothing to type"},
         "left out 2 characters the phone cannot type: 2 punctuation marks and symbols"},
    };
    for (const Case& c : cases) {
        const PracticeText read = practiceTargets(c.text, c.skip);
        EXPECT_EQ(read.targets, c.targets) << c.text;
        EXPECT_EQ(read.errors, c.errors) << c.text;
        EXPECT_EQ(read.leftOut, c.leftOut) << c.text;
    }
    // The first 20 places in full, then how many more.
    const PracticeText many = practiceTargets(std::string(25, '!'), false);
    ASSERT_EQ(many.errors.size(), 21);
    EXPECT_EQ(many.errors[19], "the phone cannot type U+0021 '!' at line 1, column 20");
    EXPECT_EQ(many.errors[20], "and 5 more");

    EXPECT_EQ(joinOptionalValue({"kemro", "--practice", "words-1", "--quit"}),
              (QStringList{"kemro", "--practice=words-1", "--quit"}));
    EXPECT_EQ(joinOptionalValue({"kemro", "--practice", "--quit"}), (QStringList{"kemro", "--practice=", "--quit"}));
}

SessionResult result(const char* lesson, int presses) {
    SessionResult r;
    r.date = QDateTime::currentDateTimeUtc();
    r.lesson = QString::fromUtf8(lesson);
    r.targets = r.done = 2;
    r.characters = 4;
    r.seconds = 6;
    r.presses = presses;
    r.shortest = 8;
    return r;
}

// Two windows, each with its own store on the same folder, keep each other's results.
TEST(ProgressStore, TwoWindowsKeepEachOthersResults) {
    QTemporaryDir dir;
    ProgressStore first(dir.path()), second(dir.path());
    ASSERT_TRUE(first.sessions().empty());
    ASSERT_TRUE(second.sessions().empty());
    EXPECT_TRUE(first.save(result("initials", 10)));
    EXPECT_TRUE(second.save(result("vowels", 12)));
    EXPECT_TRUE(first.save(result("star", 9)));
    const std::vector<SessionResult> all = ProgressStore(dir.path()).sessions();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].lesson, QStringLiteral("vowels"));
    EXPECT_EQ(all[1].presses, 12);
    EXPECT_DOUBLE_EQ(all[1].charsPerMinute(), 40);
    EXPECT_TRUE(first.takeNotice().isEmpty());
}

// A file of version 1 (no right presses yet) is read as it is, its accuracy as then figured
// (shortest ÷ presses), and kept whole when a result of the newer version is added.
TEST(ProgressStore, VersionOneIsReadAndKept) {
    QTemporaryDir dir;
    QFile file(dir.filePath("practice-progress.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "kemro-practice", "version": 1, "sessions": [{"id": "{old}", "date": "2026-12-15T07:00:00Z",
        "lesson": "words-1", "targets": 20, "done": 20, "characters": 52, "seconds": 61.5, "presses": 200,
        "shortest": 170, "errors": 3, "hints": 1}]})");
    file.close();
    ProgressStore store(dir.path());
    SessionResult now = result("vowels", 10);
    now.right = 8;
    now.mends = 2;
    ASSERT_TRUE(store.save(now));
    const std::vector<SessionResult> all = ProgressStore(dir.path()).sessions();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, QStringLiteral("{old}"));
    EXPECT_EQ(all[0].errors, 3);
    EXPECT_EQ(all[0].right, -1);
    EXPECT_DOUBLE_EQ(all[0].accuracy(), 0.85);
    EXPECT_DOUBLE_EQ(all[1].accuracy(), 1.0);  // 8 right of the 10 − 2 that count
    EXPECT_TRUE(store.takeNotice().isEmpty());
}

// A file that is not ours to read is moved aside under a timestamped name, told once, and the
// next save starts a fresh file.
TEST(ProgressStore, UnreadableFilesAreSetAside) {
    const struct { const char* name; QByteArray content; } cases[] = {
        {"truncated", R"({"format": "kemro-practice", "version": 1, "sessions": [{"id": "a", "pre)"},
        {"not JSON", "\x00\x01 binary"},
        {"another format", R"({"format": "something else", "version": 1, "sessions": []})"},
        {"newer version", R"({"format": "kemro-practice", "version": 3, "sessions": []})"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ProgressStore store(dir.path());
        QFile file(store.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EXPECT_TRUE(store.sessions().empty()) << c.name;
        EXPECT_FALSE(store.takeNotice().isEmpty()) << c.name;
        const QStringList aside = QDir(dir.path()).entryList({"practice-progress.json.*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.name;
        QFile kept(dir.filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content) << c.name;
        EXPECT_TRUE(store.save(result("initials", 10))) << c.name;
        EXPECT_EQ(store.sessions().size(), 1u) << c.name;
        EXPECT_TRUE(store.takeNotice().isEmpty()) << c.name << ": told once";
    }
    // One that cannot even be opened (here a folder in its place) is set aside as well, so that
    // the next save does not write over it.
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    ASSERT_TRUE(QDir().mkpath(store.filePath() + "/inside"));
    EXPECT_TRUE(store.sessions().empty());
    EXPECT_FALSE(store.takeNotice().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"practice-progress.json.*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QDir(dir.filePath(aside.front())).exists("inside"));
    EXPECT_TRUE(store.save(result("initials", 10)));
    EXPECT_EQ(store.sessions().size(), 1u);
}

TEST(ProgressStore, FolderThatCannotBeWrittenIsToldOnce) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProgressStore store(dir.filePath("file/progress"));  // a folder under a file cannot be made
    EXPECT_FALSE(store.checkWritable());
    EXPECT_FALSE(store.save(result("initials", 10)));
    EXPECT_TRUE(store.takeNotice().contains(utf8("저장할 수 없어")));
    EXPECT_FALSE(store.save(result("initials", 10)));
    EXPECT_TRUE(store.takeNotice().isEmpty());
}

}  // namespace
}  // namespace kp::ui::practice
