// Practice data: a practice text read as real text, and the user's data files: the progress file
// merged between two windows, set aside when corrupt, left alone when from a newer version, a
// folder that cannot be written; saves on a full disk or under another window's lock that
// destroy nothing and lose nothing; FIFOs, devices and huge files in place of the progress file
// or settings.ini.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>

#include "ui/practice/practice_options.h"
#include "ui/practice/progress_store.h"
#include "ui/settings.h"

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

// A file that is not ours to read (one of a newer version is left alone) is moved aside under a timestamped name, told once, and the
// next save starts a fresh file.
TEST(ProgressStore, UnreadableFilesAreSetAside) {
    const struct { const char* name; QByteArray content; } cases[] = {
        {"truncated", R"({"format": "kemro-practice", "version": 1, "sessions": [{"id": "a", "pre)"},
        {"not JSON", "\x00\x01 binary"},
        {"another format", R"({"format": "something else", "version": 1, "sessions": []})"},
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

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList keptCopies(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

// KEMRO_DATA_DIR for one test, put back after it.
class DataDirectory {
public:
    explicit DataDirectory(const QString& folder) : before_(qgetenv("KEMRO_DATA_DIR")) {
        qputenv("KEMRO_DATA_DIR", folder.toUtf8());
    }
    ~DataDirectory() { qputenv("KEMRO_DATA_DIR", before_); }

private:
    QByteArray before_;
};

// A folder on a disk that can be filled: a 64 KiB tmpfs where this process may mount one (as
// root), else a limit on the size of the files this process writes.
class SmallDisk {
public:
    SmallDisk() : folder_(dir_.filePath("disk")) {
        QDir().mkpath(folder_);
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=64k") == 0;
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    }
    ~SmallDisk() {
        room();
        if (mounted_) ::umount(QFile::encodeName(folder_).constData());
        std::signal(SIGXFSZ, previousHandler_);
    }
    const QString& folder() const { return folder_; }
    // Leaves no room for any file larger than `largest` bytes: on the tmpfs, one page (4 KiB)
    // free when `largest` is more than that (room for a lock file and a part of the file), else
    // none.
    void fill(rlim_t largest) {
        if (!mounted_) {
            rlimit tight = limit_;
            tight.rlim_cur = largest;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
            return;
        }
        QFile filler(filler_);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {}
        if (largest > 4096) filler.resize(filler.size() - filler.size() % 4096 - 4096);
    }
    void room() {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        QFile::remove(filler_);
    }
    bool mounted() const { return mounted_; }

private:
    QTemporaryDir dir_;
    QString folder_;
    QString filler_ = folder_ + QStringLiteral("/filler");
    bool mounted_ = false;
    rlimit limit_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A save on a full disk leaves the old file byte for byte as it was and keeps what it was to
// save; with room again, it is saved. The progress file and settings.ini alike.
TEST(DataFiles, SaveOnAFullDiskDestroysNothing) {
    SmallDisk disk;
    const DataDirectory data(disk.folder());
    ProgressStore store(disk.folder());
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.save(result("words-1", 100 + i)));
    ASSERT_TRUE(rememberZoom(1).isEmpty());
    const QByteArray progressBefore = contentOf(store.filePath()), settingsBefore = contentOf(settingsFile());
    ASSERT_GT(progressBefore.size(), 4096) << "the new file must not fit in the room left";

    disk.fill(progressBefore.size());
    EXPECT_FALSE(store.save(result("vowels", 7))) << (disk.mounted() ? "tmpfs" : "file size limit");
    EXPECT_EQ(contentOf(store.filePath()), progressBefore);
    EXPECT_EQ(store.sessions().size(), 41u) << "the unsaved session is still shown";
    const QString notice = store.takeNotice();
    EXPECT_TRUE(notice.contains(QString::fromUtf8("저장하지 못했습니다"))) << notice.toStdString();
    EXPECT_EQ(store.flush(), SaveState::Failed);
    EXPECT_TRUE(store.takeNotice().isEmpty()) << "told once";
    disk.fill(settingsBefore.size());
    EXPECT_FALSE(rememberZoom(1.25).isEmpty());
    EXPECT_EQ(contentOf(settingsFile()), settingsBefore);

    disk.room();
    EXPECT_EQ(store.flush(), SaveState::Saved);
    EXPECT_TRUE(store.takeNotice().contains(QString::fromUtf8("저장했습니다")));
    const std::vector<SessionResult> all = ProgressStore(disk.folder()).sessions();
    ASSERT_EQ(all.size(), 41u);
    EXPECT_EQ(all.back().lesson, QStringLiteral("vowels"));
    EXPECT_TRUE(rememberZoom(1.25).isEmpty());
    EXPECT_EQ(rememberedZoom().zoom, 1.25);
}

// While another window holds the lock nothing is written; once it lets go, the result waiting
// is saved with the other window's. A lock left by a process that has ended is taken over.
TEST(DataFiles, LockIsHonoured) {
    QTemporaryDir dir;
    ProgressStore store(dir.path()), other(dir.path());
    ASSERT_TRUE(other.save(result("initials", 10)));
    const QByteArray before = contentOf(store.filePath());
    {
        QLockFile held(store.filePath() + ".lock");
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_FALSE(store.save(result("vowels", 12)));
        EXPECT_EQ(store.flush(200), SaveState::Busy);
        EXPECT_EQ(contentOf(store.filePath()), before) << "written without the lock";
        EXPECT_TRUE(store.takeNotice().isEmpty()) << "a lock held a moment is not worth a word";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(store.flush(), SaveState::Busy);
        EXPECT_TRUE(store.takeNotice().contains(QString::fromUtf8("잠그고 있어"))) << "told when it lasts";
        EXPECT_EQ(store.sessions().size(), 2u);
    }
    EXPECT_EQ(store.flush(), SaveState::Saved);
    EXPECT_EQ(ProgressStore(dir.path()).sessions().size(), 2u);

    // A child takes the lock and dies holding it.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(store.filePath() + ".lock");
        ::_exit(lock.tryLock(0) ? 0 : 1);  // no destructor: the lock file stays
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(store.filePath() + ".lock"));
    EXPECT_TRUE(store.save(result("star", 9)));
    EXPECT_EQ(ProgressStore(dir.path()).sessions().size(), 3u);
}

// What is not a regular file of a sane size in place of the progress file or settings.ini is
// never opened for reading (a FIFO would hang the window, /dev/zero fill its memory): it is set
// aside with a word, and a fresh file is started.
TEST(DataFiles, OddFilesAreSetAsideUnread) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"device", [](const QString& path) {  // as root; else a link to one
             return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
                    QFile::link("/dev/null", path);
         }},
        {"link to nowhere", [](const QString& path) { return QFile::link("/nonexistent/file", path); }},
        {"over 64 MiB", [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024 + 1);  // sparse
         }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const DataDirectory data(dir.path());
        ProgressStore store(dir.path());
        ASSERT_TRUE(c.make(store.filePath())) << c.name;
        ASSERT_TRUE(c.make(settingsFile())) << c.name;

        EXPECT_TRUE(store.sessions().empty()) << c.name;
        EXPECT_FALSE(store.takeNotice().isEmpty()) << c.name;
        EXPECT_EQ(keptCopies(dir.path(), "practice-progress.json.*").size(), 1) << c.name;
        EXPECT_TRUE(store.save(result("initials", 10))) << c.name;
        EXPECT_EQ(ProgressStore(dir.path()).sessions().size(), 1u) << c.name;

        const RememberedZoom zoom = rememberedZoom();
        EXPECT_EQ(zoom.zoom, std::nullopt) << c.name;
        EXPECT_TRUE(zoom.warning.contains("settings.ini.unreadable.")) << c.name << ": " << zoom.warning.toStdString();
        EXPECT_EQ(keptCopies(dir.path(), "settings.ini.unreadable.*").size(), 1) << c.name;
        // Made again in place of the file (as with --zoom, which reads no settings): not written.
        ASSERT_TRUE(c.make(settingsFile())) << c.name;
        EXPECT_FALSE(rememberZoom(2).isEmpty()) << c.name;
    }
}

// A file of this version keeps, through a save, all that this program does not know: fields,
// sessions of other kinds, numbers out of its range. A newer one is neither read nor written;
// its sessions wait in memory. Copies of bad files are each kept under a name of their own.
TEST(DataFiles, FilesOfOtherVersionsAreKept) {
    QTemporaryDir dir;
    ProgressStore store(dir.path());
    const QByteArray known = R"({"format": "kemro-practice", "version": 1, "device": {"name": "x"},
        "sessions": [{"id": "a", "date": "2026-12-15T07:00:00Z", "lesson": "initials", "targets": 2, "done": 2,
                      "characters": 2, "seconds": 3, "presses": 1e12, "shortest": -5, "errors": 0, "hints": 0,
                      "keyboard": "qwerty"},
                     "a session of some later kind",
                     {"kind": "game", "score": 12}]})";
    writeFile(store.filePath(), known);
    ASSERT_TRUE(store.save(result("vowels", 12)));
    const QJsonObject before = QJsonDocument::fromJson(known).object();
    const QJsonObject after = QJsonDocument::fromJson(contentOf(store.filePath())).object();
    EXPECT_EQ(after.value("device"), before.value("device"));
    const QJsonArray sessions = after.value("sessions").toArray();
    ASSERT_EQ(sessions.size(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sessions[i], before.value("sessions").toArray()[i]) << i;
    EXPECT_EQ(sessions[3].toObject().value("lesson").toString(), QStringLiteral("vowels"));

    for (const char* version : {"3", "2.5", "4294967297"}) {
        QTemporaryDir newer;
        ProgressStore store(newer.path());
        const QByteArray content = QByteArray(R"({"format": "kemro-practice", "version": )") + version +
                                   R"(, "sessions": [{"id": "b", "lesson": "initials"}]})";
        writeFile(store.filePath(), content);
        EXPECT_EQ(store.sessions().size(), 0u) << version;
        EXPECT_TRUE(store.takeNotice().contains(version)) << version;
        EXPECT_FALSE(store.save(result("vowels", 12))) << version;
        EXPECT_EQ(store.flush(), SaveState::ReadOnly) << version;
        EXPECT_EQ(contentOf(store.filePath()), content) << version;
        EXPECT_EQ(store.sessions().size(), 1u) << version << ": the new one, in memory";
        EXPECT_TRUE(keptCopies(newer.path(), "practice-progress.json.*").isEmpty()) << version;
    }

    // Two bad files one after the other: both kept.
    const DataDirectory data(dir.path());
    for (const QByteArray& bad : {QByteArray("{ not json"), QByteArray("[1, 2]")}) {
        writeFile(store.filePath(), bad);
        writeFile(settingsFile(), "[window]\nzoom=9\n" + bad);
        EXPECT_TRUE(store.sessions().empty());
        EXPECT_FALSE(rememberedZoom().warning.isEmpty());
    }
    for (const char* pattern : {"practice-progress.json.*", "settings.ini.unreadable.*"}) {
        const QStringList kept = keptCopies(dir.path(), pattern);
        ASSERT_EQ(kept.size(), 2) << pattern;
        EXPECT_TRUE(contentOf(dir.filePath(kept[0])).endsWith("{ not json")) << pattern;
        EXPECT_TRUE(contentOf(dir.filePath(kept[1])).endsWith("[1, 2]")) << pattern;
    }
    // A newer settings.ini is left as it is, and no zoom written into it.
    writeFile(settingsFile(), "format=1.5\n[window]\nzoom=2\n");
    EXPECT_EQ(rememberedZoom().zoom, std::nullopt);
    EXPECT_TRUE(rememberedZoom().warning.contains("later version"));
    EXPECT_FALSE(rememberZoom(3).isEmpty());
    EXPECT_EQ(contentOf(settingsFile()), "format=1.5\n[window]\nzoom=2\n");
}

// Remembering the zoom changes its own two lines and keeps every other line of settings.ini.
TEST(DataFiles, SettingsKeepWhatTheyDoNotKnow) {
    const struct {
        QByteArray before, after;
    } cases[] = {
        {"", "format=1\n\n[window]\nzoom=2\n"},
        {"[General]\nformat=1\nmine=x\n\n[window]\nzoom=1\nother=3\n",
         "[General]\nformat=1\nmine=x\n\n[window]\nzoom=2\nother=3\n"},
        {"; a comment\n[window]\nwidth = 5\n\n[later]\nzoom=1\n",
         "; a comment\nformat=1\n[window]\nwidth = 5\nzoom=2\n\n[later]\nzoom=1\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const DataDirectory data(dir.path());
        if (!c.before.isEmpty()) writeFile(settingsFile(), c.before);
        ASSERT_TRUE(rememberZoom(2).isEmpty()) << c.before.constData();
        EXPECT_EQ(contentOf(settingsFile()), c.after);
        EXPECT_EQ(rememberedZoom().zoom, 2) << c.before.constData();
    }
}

}  // namespace
}  // namespace kp::ui::practice
