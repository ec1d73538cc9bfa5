#pragma once
// The program's practice options: --practice [LESSON], --practice-text TEXT|-, --skip and
// --print-practice.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace kp::ui::practice {

struct PracticeOptions {
    bool open = false;    // open the panel at start-up
    QString lesson;       // the lesson to start; empty: the first not yet done
    QStringList texts;    // --practice-text: one target per line, typeable (or with --skip, cut to be)
    bool print = false;   // --print-practice: one line per target and a summary at the end
};

// "--practice LESSON" with the lesson as a separate word becomes "--practice=LESSON", and a
// bare "--practice" "--practice=", so that the option's value may be left out.
QStringList joinOptionalValue(QStringList arguments);

// The practice options, for the parser to add.
QList<QCommandLineOption> practiceOptions();
// Reads the options after a successful parse ("--practice-text -": standard input); returns an
// error text, or an empty string.
QString readPracticeOptions(const QCommandLineParser& parser, PracticeOptions& out);

// The targets of a practice text: its non-empty lines. Characters the phone cannot type are an
// error naming the first (line and character), or with `skip` are left out.
struct PracticeText {
    QStringList targets;
    QString error;
};
PracticeText practiceTargets(const QString& text, bool skip);

}  // namespace kp::ui::practice
