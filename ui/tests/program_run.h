#pragma once
// Runs the kemro program on the offscreen platform and collects what it says.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int exitCode;
    QString out, err;
};

// `timerMs`, when given, shortens the English commit timer (a test-only setting).
inline ProgramRun kemro(const QStringList& arguments, const QString& timerMs = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!timerMs.isEmpty()) env.insert("KEMRO_TIMER_MS", timerMs);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KEMRO_BIN), arguments);
    if (!process.waitForFinished(60000)) process.kill();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
