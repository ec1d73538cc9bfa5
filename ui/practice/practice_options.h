#pragma once
// The program's practice options: --practice [LESSON], --practice-text TEXT|-, --skip and
// --print-practice.

#include <string_view>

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

// The targets of a practice text, read as kemro-keys --how reads a text (strict UTF-8, Hangul
// conjoining jamo composed, byte order mark and CRLF line ends): its lines that are not blank.
// Characters the phone cannot type are an error naming each place (the first 20, then how many
// more), or with `skip` are left out and `leftOut` says how many of which kinds; a byte that is
// no UTF-8 is an error either way, as is a text with nothing to type.
struct PracticeText {
    QStringList targets;
    QStringList errors;  // one line per place named, as kemro-keys prints them
    QString leftOut;     // with skip: what was left out, when anything was
};
PracticeText practiceTargets(std::string_view bytes, bool skip);

}  // namespace kp::ui::practice
