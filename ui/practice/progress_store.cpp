#include "ui/practice/progress_store.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include "practice/practice_texts.h"
#include "ui/data_file.h"

namespace kp::ui::practice {
namespace {

const QString kFormat = QString::fromUtf8(kp::practice::kProgressFormat);
const QString kFileName = QStringLiteral("practice-progress.json");
// A lock whose process has ended is taken over at once (QLockFile asks whether it lives); one
// held longer than this, by anyone, is taken as left behind. A save holds it for milliseconds.
constexpr int kStaleLockMs = 30000;
// A lock held this many tries in a row (the window tries again after growing pauses, the first
// 0.1 s) is worth a word: another window is slow to save, or has hung while saving.
constexpr int kBusyTriesBeforeTelling = 5;

QString utf8(const char* text) { return QString::fromUtf8(text); }

QJsonObject toJson(const SessionResult& r) {
    return {
        {"id", r.id},
        {"date", r.date.toUTC().toString(Qt::ISODate)},
        {"lesson", r.lesson},
        {"targets", r.targets},
        {"done", r.done},
        {"characters", r.characters},
        {"seconds", r.seconds},
        {"presses", r.presses},
        {"shortest", r.shortest},
        {"errors", r.errors},
        {"hints", r.hints},
        {"taught", r.taught},
        {"right", r.right},
        {"mends", r.mends},
    };
}

SessionResult fromJson(const QJsonObject& o) {
    SessionResult r;
    r.id = o.value("id").toString();
    r.date = QDateTime::fromString(o.value("date").toString(), Qt::ISODate);
    r.lesson = o.value("lesson").toString();
    r.targets = o.value("targets").toInt();
    r.done = o.value("done").toInt();
    r.characters = o.value("characters").toInt();
    r.seconds = o.value("seconds").toDouble();
    r.presses = o.value("presses").toInt();
    r.shortest = o.value("shortest").toInt();
    r.errors = o.value("errors").toInt();
    r.hints = o.value("hints").toInt();
    r.taught = o.value("taught").toInt(-1);  // -1: a session of version 1
    r.right = o.value("right").toInt(-1);
    r.mends = o.value("mends").toInt();
    return r;
}

}  // namespace

QString ProgressStore::defaultFolder() {
    const QString fromEnvironment = qEnvironmentVariable("KEMRO_DATA_DIR");
    return fromEnvironment.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : fromEnvironment;
}

ProgressStore::ProgressStore(QString folder) : folder_(std::move(folder)) {}

QString ProgressStore::filePath() const { return QDir(folder_).filePath(kFileName); }

void ProgressStore::tell(const QString& message) {
    if (!notice_.isEmpty()) notice_ += QLatin1Char('\n');
    notice_ += message;
}

void ProgressStore::tellOnce(bool& told, const QString& message) {
    if (!std::exchange(told, true)) tell(message);
}

QString ProgressStore::takeNotice() { return std::exchange(notice_, QString()); }

// Moved, never opened: the file may be a FIFO or a device. A file that cannot be moved is not
// written over either.
bool ProgressStore::setAside(const QString& why) {
    const QString aside = setFileAside(filePath(), filePath());
    if (!aside.isEmpty())
        tell(QStringLiteral("연습 기록 파일을 읽을 수 없어(%1) %2 로 옮겨 두고 새 파일로 시작합니다.")
                 .arg(why, QDir::toNativeSeparators(aside)));
    else
        tell(QStringLiteral("연습 기록 파일을 읽을 수 없고(%1) 옮길 수도 없어 그대로 둡니다: %2. 이번 기록은 저장하지 않습니다.")
                 .arg(why, QDir::toNativeSeparators(filePath())));
    return !aside.isEmpty();
}

ProgressStore::OnFile ProgressStore::readFile() {
    const DataFileRead read = readDataFile(filePath());
    switch (read.result) {
    case DataFileRead::Result::Missing: return {};
    case DataFileRead::Result::NotRegular: return {setAside(utf8(kp::practice::texts::kNotRegular)), {}, {}};
    case DataFileRead::Result::TooLarge: return {setAside(utf8(kp::practice::texts::kTooLarge)), {}, {}};
    case DataFileRead::Result::Unreadable:
        // Set aside too: the next save would otherwise write a fresh file over it.
        return {setAside(QStringLiteral("열 수 없음: %1").arg(read.error)), {}, {}};
    case DataFileRead::Result::Read: break;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {setAside(utf8(kp::practice::texts::kNotJson)), {}, {}};
    const QJsonObject root = doc.object();
    const QJsonValue version = root.value("version");
    if (root.value("format").toString() != kFormat || !root.value("sessions").isArray() || !version.isDouble())
        return {setAside(utf8(kp::practice::texts::kUnknownFormat)), {}, {}};
    // Compared as the number it is: 1.5 or 2^32 is a newer version, not 1 or 0.
    if (version.toDouble() > kVersion) {
        tellOnce(toldNewer_, QStringLiteral("연습 기록 파일이 이 프로그램보다 %1의 것이라 읽지도 고치지도 않습니다: %2. "
                                            "이번 기록은 창을 닫을 때까지만 남습니다.")
                                 .arg(utf8(kp::practice::texts::kNewerVersion).arg(version.toVariant().toString()),
                                      QDir::toNativeSeparators(filePath())));
        return {false, {}, {}};
    }
    if (version.toDouble() < 1 || version.toDouble() != std::floor(version.toDouble()))
        return {setAside(utf8(kp::practice::texts::kUnknownFormat)), {}, {}};
    OnFile out{true, root, {}};
    for (const QJsonValue& v : root.value("sessions").toArray())
        if (v.isObject()) out.sessions.push_back(fromJson(v.toObject()));
    return out;
}

bool ProgressStore::checkWritable() {
    const QFileInfo folder(folder_);
    const bool writable = QDir().mkpath(folder_) && folder.isDir() && folder.isWritable();
    if (!writable) tellUnwritable();
    return writable;
}

void ProgressStore::tellUnwritable() {
    tellOnce(toldUnwritable_, QStringLiteral("연습 기록을 %1 에 저장할 수 없어 이번 기록은 창을 닫을 때까지만 남습니다"
                                                 "(그동안 다시 저장해 봅니다).")
                                  .arg(QDir::toNativeSeparators(folder_)));
}

std::vector<SessionResult> ProgressStore::sessions() {
    std::vector<SessionResult> out = readFile().sessions;
    for (const SessionResult& r : unsaved_)
        if (std::ranges::find(out, r.id, &SessionResult::id) == out.end()) out.push_back(r);
    std::ranges::stable_sort(out, {}, &SessionResult::date);
    return out;
}

void ProgressStore::add(const SessionResult& result) {
    unsaved_.push_back(result);
    if (unsaved_.back().id.isEmpty()) unsaved_.back().id = QUuid::createUuid().toString();
}

SaveState ProgressStore::flush(int lockWaitMs) {
    if (unsaved_.empty()) return SaveState::Saved;
    if (!QDir().mkpath(folder_)) {
        tellUnwritable();
        return SaveState::Failed;
    }
    // One writer at a time: another window's save between our read and our write would be
    // lost. Without the lock nothing is written.
    QLockFile lock(filePath() + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError) {
            if (++busyTries_ >= kBusyTriesBeforeTelling)
                tellOnce(toldBusy_, QStringLiteral("다른 창이 연습 기록 파일을 잠그고 있어 이번 기록 %1개는 창에 두고 "
                                                   "잠시 뒤에 다시 저장합니다.")
                                        .arg(unsaved_.size()));
            return SaveState::Busy;
        }
        tellOnce(toldFailed_, QStringLiteral("연습 기록 파일을 잠글 수 없어(%1) 이번 기록 %2개는 창에 두고 나중에 다시 "
                                             "저장합니다.")
                                  .arg(lock.error() == QLockFile::PermissionError ? QStringLiteral("권한 없음")
                                                                                  : QStringLiteral("알 수 없는 오류"))
                                  .arg(unsaved_.size()));
        return SaveState::Failed;
    }
    busyTries_ = 0;
    const OnFile onFile = readFile();
    if (!onFile.writable) return SaveState::ReadOnly;

    // The file as read, with our sessions added: what we do not know is written back as it was.
    QJsonArray list = onFile.root.value("sessions").toArray();
    for (const SessionResult& r : unsaved_)
        if (std::ranges::find(onFile.sessions, r.id, &SessionResult::id) == onFile.sessions.end())
            list.append(toJson(r));
    QJsonObject root = onFile.root.isEmpty() ? QJsonObject{{"format", kFormat}, {"version", kVersion}} : onFile.root;
    root.insert("sessions", list);
    if (const QString why = writeWhole(filePath(), QJsonDocument(root).toJson(QJsonDocument::Indented)); !why.isEmpty()) {
        tellOnce(toldFailed_, QStringLiteral("연습 기록을 저장하지 못했습니다(%1). 파일은 그대로이고, 이번 기록 %2개는 "
                                             "창에 두고 나중에 다시 저장합니다.")
                                  .arg(why)
                                  .arg(unsaved_.size()));
        return SaveState::Failed;
    }
    if (toldFailed_ || toldBusy_) tell(QStringLiteral("미뤄 둔 연습 기록 %1개를 저장했습니다.").arg(unsaved_.size()));
    unsaved_.clear();
    toldFailed_ = toldBusy_ = false;
    return SaveState::Saved;
}

}  // namespace kp::ui::practice
