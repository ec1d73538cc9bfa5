#include "ui/practice/progress_store.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include "practice/practice_texts.h"

namespace kp::ui::practice {
namespace {

const QString kFormat = QString::fromUtf8(kp::practice::kProgressFormat);
const QString kFileName = QStringLiteral("practice-progress.json");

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

QString ProgressStore::takeNotice() { return std::exchange(notice_, QString()); }

void ProgressStore::setAside(const QString& why) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString aside = filePath() + QStringLiteral(".") + stamp;
    if (QFile::rename(filePath(), aside))
        tell(QStringLiteral("연습 기록 파일을 읽을 수 없어(%1) %2 로 옮겨 두고 새 파일로 시작합니다.")
                 .arg(why, QDir::toNativeSeparators(aside)));
    else
        tell(QStringLiteral("연습 기록 파일을 읽을 수 없습니다(%1): %2").arg(why, QDir::toNativeSeparators(filePath())));
}

std::vector<SessionResult> ProgressStore::readFile() {
    QFile file(filePath());
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        // Set aside too: the next save would otherwise write a fresh file over it.
        setAside(QStringLiteral("열 수 없음: %1").arg(file.errorString()));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        setAside(QString::fromUtf8(kp::practice::texts::kNotJson));
        return {};
    }
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != kFormat || !root.value("sessions").isArray() ||
        !root.value("version").isDouble()) {
        setAside(QString::fromUtf8(kp::practice::texts::kUnknownFormat));
        return {};
    }
    if (root.value("version").toInt() > kVersion) {
        setAside(QString::fromUtf8(kp::practice::texts::kNewerVersion).arg(root.value("version").toInt()));
        return {};
    }
    std::vector<SessionResult> out;
    for (const QJsonValue& v : root.value("sessions").toArray())
        if (v.isObject()) out.push_back(fromJson(v.toObject()));
    return out;
}

bool ProgressStore::checkWritable() {
    const QFileInfo folder(folder_);
    const bool writable = QDir().mkpath(folder_) && folder.isDir() && folder.isWritable();
    if (!writable) tellUnwritable();
    return writable;
}

void ProgressStore::tellUnwritable() {
    if (std::exchange(toldUnwritable_, true)) return;
    tell(QStringLiteral("연습 기록을 %1 에 저장할 수 없어 이번 기록은 남지 않습니다.")
             .arg(QDir::toNativeSeparators(folder_)));
}

std::vector<SessionResult> ProgressStore::sessions() {
    std::vector<SessionResult> out = readFile();
    std::ranges::stable_sort(out, {}, &SessionResult::date);
    return out;
}

bool ProgressStore::save(const SessionResult& result) {
    SessionResult added = result;
    if (added.id.isEmpty()) added.id = QUuid::createUuid().toString();
    // One writer at a time: another window's save between our read and our write would be lost.
    QDir().mkpath(folder_);
    QLockFile lock(filePath() + QStringLiteral(".lock"));
    lock.tryLock(5000);
    std::vector<SessionResult> all = readFile();
    if (std::ranges::find(all, added.id, &SessionResult::id) == all.end()) all.push_back(added);

    QJsonArray list;
    for (const SessionResult& r : all) list.append(toJson(r));
    const QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"sessions", list}};

    QSaveFile file(filePath());
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) >= 0 && file.commit();
    if (!ok) tellUnwritable();
    return ok;
}

}  // namespace kp::ui::practice
