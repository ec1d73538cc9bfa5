#pragma once
// Saved practice results: one JSON file in the user's data folder (KEMRO_DATA_DIR overrides
// it), written atomically. Before each save the file is read again and merged by session id,
// so two windows open at once keep each other's results. A file that cannot be read, is not
// JSON of this format, or comes from a newer version is set aside under a timestamped name,
// the user is told once, and practice goes on with a fresh file.
//
// The format (version 2):
//   { "format": "kemro-practice", "version": 2,
//     "sessions": [ { "id": "{uuid}", "date": "2026-12-15T07:00:00Z", "lesson": "words-1",
//                     "targets": 20, "done": 20, "characters": 52, "seconds": 61.5,
//                     "presses": 190, "shortest": 170, "errors": 3, "hints": 1,
//                     "taught": 180, "right": 185, "mends": 3 } ] }
// Readers ignore fields they do not know; a higher "version" is not read. A session of version 1
// has no "taught", "right" and "mends" (read as -1, -1, 0; written back so).

#include <vector>

#include <QDateTime>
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

class ProgressStore {
public:
    static constexpr int kVersion = kp::practice::kProgressVersion;

    // The folder: KEMRO_DATA_DIR if set, else QStandardPaths::AppDataLocation.
    static QString defaultFolder();
    explicit ProgressStore(QString folder = defaultFolder());

    QString filePath() const;
    // The results on file now (read again at each call).
    std::vector<SessionResult> sessions();
    // Adds a result: re-reads the file, merges, writes. False when it could not be written.
    bool save(const SessionResult& result);

    // What the user should be told, once each: a file set aside, a folder that cannot be
    // written. Empty when there is nothing to tell; taking it empties it.
    QString takeNotice();
    // Whether results can be kept; tells the user once when they cannot.
    bool checkWritable();

private:
    std::vector<SessionResult> readFile();
    void setAside(const QString& why);
    void tell(const QString& message);
    void tellUnwritable();

    QString folder_;
    QString notice_;
    bool toldUnwritable_ = false;
};

}  // namespace kp::ui::practice
