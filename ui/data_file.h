#pragma once
// The user's data files (the progress file, settings.ini): read only when they are regular
// files of a sane size, moved aside without being opened, written whole or not at all.

#include <QByteArray>
#include <QString>

namespace kp::ui {

// No data file of ours comes near this; a larger one is not read.
inline constexpr qint64 kDataFileLimit = 64 * 1024 * 1024;

struct DataFileRead {
    enum class Result {
        Missing,     // no file: a fresh start
        Read,        // `bytes` holds it
        NotRegular,  // a folder, FIFO, device or socket, or a link to one: never opened for reading
        TooLarge,    // over kDataFileLimit
        Unreadable,  // could not be opened or read; `error` says why
    };
    Result result = Result::Missing;
    QByteArray bytes;
    QString error;
};

// Reads `path` when it is a regular file (a link to one is followed) of at most `limit` bytes.
// The file is opened without blocking and checked again once open, so a FIFO or a device put in
// its place at that moment is neither waited on nor read.
DataFileRead readDataFile(const QString& path, qint64 limit = kDataFileLimit);

// Moves `path` (a link: the link itself) to `keptName` + "." + the UTC time, with "-2", "-3" …
// when that name is taken: a copy kept earlier is never replaced. The file is not opened.
// Returns the new name, or an empty string when it could not be moved.
QString setFileAside(const QString& path, const QString& keptName);

// Writes `bytes` to `path` through a temporary file renamed over it only when every byte was
// written and the file was closed without error: on any failure the old file is left as it was. Returns
// an empty string, or why it could not be written.
QString writeWhole(const QString& path, const QByteArray& bytes);

}  // namespace kp::ui
