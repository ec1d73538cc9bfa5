#pragma once
// Saved practice results: one JSON file in the user's data folder (KEMRO_DATA_DIR overrides
// it). Before each save the file is read again under a lock and merged by session id, so two
// windows open at once keep each other's results. A save is written whole or not at all: when
// it cannot be (a full disk, the lock held by another window), the file stays as it was and
// the results wait in memory for the next try. A file that cannot be read, is not JSON of this
// format, is no regular file or is over 64 MiB is set aside under a timestamped name that no
// later one replaces; one from a newer version is read by nobody here and never rewritten. The
// user is told once of each.
//
// The format (version 2):
//   { "format": "kemro-practice", "version": 2,
//     "sessions": [ { "id": "{uuid}", "date": "2026-12-15T07:00:00Z", "lesson": "words-1",
//                     "targets": 20, "done": 20, "characters": 52, "seconds": 61.5,
//                     "presses": 190, "shortest": 170, "errors": 3, "hints": 1,
//                     "taught": 180, "right": 185, "mends": 3 } ] }
// Readers ignore fields they do not know and a writer keeps them: a save changes nothing of the
// file but adding its own sessions. A higher "version" is not read. A session of version 1 has
// no "taught", "right" and "mends" (read as -1, -1, 0; written back so).

#include <vector>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "practice/practice_run.h"
#include "practice/practice_texts.h"

namespace kp::ui::practice {

struct SessionResult {
    QString id;          // unique; the key of the merge
    QDateTime date;      // UTC, when the lesson ended
    QString lesson;      // lesson name, or "text" for one's own text
    int targets = 0;
    int done = 0;
    int characters = 0;  // of the targets done
    double seconds = 0;  // from the first press of each target done to its last
    int presses = 0;
    int shortest = 0;
    int errors = 0;
    int hints = 0;
    int taught = -1;     // the help's form's presses; -1 in a session of version 1
    int right = -1;      // presses on an accepted way; -1 in a session of version 1
    int mends = 0;       // cancel presses that took back a slip

    double charsPerMinute() const { return kp::practice::charsPerMinute(characters, seconds); }
    // Right presses ÷ the presses that count; a session of version 1 as it was figured then.
    double accuracy() const {
        return right >= 0 ? kp::practice::accuracy(right, presses - mends) : kp::practice::accuracy(shortest, presses);
    }
};

// How a save went. Whatever it was, no result is lost while the program runs.
enum class SaveState {
    Saved,     // every result is on file
    Busy,      // another window holds the lock: try again soon
    Failed,    // the file could not be written (the reason told): try again later
    ReadOnly,  // the file is not ours to write (from a newer version): the results stay in memory
};

class ProgressStore {
public:
    static constexpr int kVersion = kp::practice::kProgressVersion;

    // The folder: KEMRO_DATA_DIR if set, else QStandardPaths::AppDataLocation.
    static QString defaultFolder();
    explicit ProgressStore(QString folder = defaultFolder());

    QString filePath() const;
    // The results on file now (read again at each call) and those still waiting to be written.
    std::vector<SessionResult> sessions();
    // Adds a result and saves. True when it is on file.
    bool save(const SessionResult& result) { add(result); return flush() == SaveState::Saved; }
    void add(const SessionResult& result);
    // Writes the results waiting, waiting at most `lockWaitMs` for another window's lock.
    SaveState flush(int lockWaitMs = 0);
    bool hasUnsaved() const { return !unsaved_.empty(); }
    std::size_t unsavedCount() const { return unsaved_.size(); }

    // What the user should be told, once each: a file set aside, a save that failed, a folder
    // that cannot be written. Empty when there is nothing to tell; taking it empties it.
    QString takeNotice();
    // Whether results can be kept; tells the user once when they cannot.
    bool checkWritable();

private:
    struct OnFile {
        bool writable = true;  // false: not ours to replace
        QJsonObject root;      // as read, unknown fields and all
        std::vector<SessionResult> sessions;
    };
    OnFile readFile();
    bool setAside(const QString& why);  // false: it could not be moved
    void tell(const QString& message);
    void tellOnce(bool& told, const QString& message);
    void tellUnwritable();

    QString folder_;
    QString notice_;
    std::vector<SessionResult> unsaved_;
    int busyTries_ = 0;
    bool toldUnwritable_ = false;
    bool toldFailed_ = false;
    bool toldBusy_ = false;
    bool toldNewer_ = false;
};

}  // namespace kp::ui::practice
