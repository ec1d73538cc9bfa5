#pragma once
// Runs the kemro program on the offscreen platform and collects what it says.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int exitCode;
    QString out, err;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
};

// Runs the program with `env` and `input` on its standard input.
inline ProgramRun runKemro(const QStringList& arguments, const QProcessEnvironment& env, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KEMRO_BIN), arguments);
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) process.kill();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()), process.exitStatus()};
}

// `timerMs`, when given, shortens the English commit timer (a test-only setting). `withoutDisplay`
// runs it where no window system can be reached: a program that touches one aborts.
// `environment` adds variables, NAME=value.
inline ProgramRun kemro(const QStringList& arguments, const QString& timerMs = {}, bool withoutDisplay = false,
                        const QStringList& environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", withoutDisplay ? "xcb" : "offscreen");
    if (withoutDisplay)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"}) env.remove(name);
    if (!timerMs.isEmpty()) env.insert("KEMRO_TIMER_MS", timerMs);
    for (const QString& variable : environment) env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return runKemro(arguments, env);
}

// On the offscreen platform, with `input` on standard input.
inline ProgramRun kemroReading(const QStringList& arguments, const QByteArray& input) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return runKemro(arguments, env, input);
}
