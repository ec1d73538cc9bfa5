#include "ui/data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace kp::ui {
namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

DataFileRead readDataFile(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT) {
            // A dangling link is not "no file": writing through it would put the file elsewhere.
            struct stat link {};
            if (::lstat(name.constData(), &link) == 0) return {DataFileRead::Result::NotRegular, {}, {}};
            return {};
        }
        return {DataFileRead::Result::Unreadable, {}, systemError(errno)};
    }
    if (!S_ISREG(info.st_mode)) return {DataFileRead::Result::NotRegular, {}, {}};
    if (info.st_size > limit) return {DataFileRead::Result::TooLarge, {}, {}};

    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {DataFileRead::Result::Unreadable, {}, systemError(errno)};
    DataFileRead out{DataFileRead::Result::Read, {}, {}};
    // Checked again on what was opened: the name may have been given to something else since.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.result = DataFileRead::Result::NotRegular;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                out = {DataFileRead::Result::Unreadable, {}, systemError(errno)};
                break;
            }
            if (got == 0) break;
            if (out.bytes.size() + got > limit) {  // grew since it was looked at
                out = {DataFileRead::Result::TooLarge, {}, {}};
                break;
            }
            out.bytes.append(buffer, got);
        }
    }
    ::close(fd);
    return out;
}

QString setFileAside(const QString& path, const QString& keptName) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString to = keptName + QLatin1Char('.') + stamp + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray target = QFile::encodeName(to);
        struct stat taken {};
        if (::lstat(target.constData(), &taken) == 0) continue;
        // link() would refuse a name taken meanwhile, but not every file can be linked (a
        // folder); the name was free a moment ago, and a kept copy is only ever made here.
        if (::rename(from.constData(), target.constData()) == 0) return to;
        return {};
    }
    return {};
}

QString writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a buffered write counts bytes that reach the disk only in commit(), whose
    // failure to write them there it does not always see (it then puts a cut file in place).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? QStringLiteral("the data was not all written") : why;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace kp::ui
