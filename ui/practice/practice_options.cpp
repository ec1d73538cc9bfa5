#include "ui/practice/practice_options.h"

#include <cstdio>

#include <QFile>

#include "howto/typeable.h"
#include "ui/practice/lessons.h"

namespace kp::ui::practice {
namespace {

const QString kPractice = QStringLiteral("--practice");

}  // namespace

QStringList joinOptionalValue(QStringList arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) break;
        if (arguments[i] != kPractice) continue;
        const bool valueFollows = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
        arguments[i] = kPractice + QLatin1Char('=') + (valueFollows ? arguments.takeAt(i + 1) : QString());
    }
    return arguments;
}

QList<QCommandLineOption> practiceOptions() {
    return {
        {QStringLiteral("practice"),
         QStringLiteral("Open the practice panel, on LESSON if given (%1).").arg(lessonNames().join(QStringLiteral(", "))),
         QStringLiteral("lesson")},
        {QStringLiteral("practice-text"),
         QStringLiteral("Practise your own text, one target per line; - reads standard input."), QStringLiteral("text")},
        {QStringLiteral("skip"),
         QStringLiteral("Leave out of --practice-text or --demo the characters the phone cannot type.")},
        {QStringLiteral("print-practice"),
         QStringLiteral("Print one line per practice target and a summary when the program ends.")},
    };
}

PracticeText practiceTargets(const QString& text, bool skip) {
    PracticeText out;
    const QStringList lines = text.normalized(QString::NormalizationForm_C).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty()) continue;
        for (;;) {
            const TypeableText split = splitTypeable(line.toStdString());
            if (!split.error) break;
            if (!skip) {
                out.error = QStringLiteral("the phone cannot type '%1' (line %2, character %3); --skip leaves such "
                                           "characters out")
                                .arg(QString::fromStdString(split.error->character))
                                .arg(n + 1)
                                .arg(split.error->position);
                return out;
            }
            // Positions count characters; the text counts UTF-16 units.
            const QString bad = QString::fromStdString(split.error->character);
            line.remove(line.indexOf(bad), bad.size());
        }
        if (!line.trimmed().isEmpty()) out.targets << line;
    }
    if (out.targets.isEmpty()) out.error = QStringLiteral("the practice text has nothing to type");
    return out;
}

QString readPracticeOptions(const QCommandLineParser& parser, PracticeOptions& out) {
    const QString lessonOption = QStringLiteral("practice"), textOption = QStringLiteral("practice-text");
    out.print = parser.isSet(QStringLiteral("print-practice"));
    if (parser.isSet(lessonOption) && parser.isSet(textOption))
        return QStringLiteral("--practice and --practice-text cannot be used together");
    if (parser.isSet(lessonOption)) {
        out.open = true;
        out.lesson = parser.value(lessonOption);
        if (!out.lesson.isEmpty() && !lessonNames().contains(out.lesson))
            return QStringLiteral("--practice: no lesson '%1'; the lessons are: %2")
                .arg(out.lesson, lessonNames().join(QStringLiteral(", ")));
    }
    if (parser.isSet(textOption)) {
        QString text = parser.value(textOption);
        if (text == QLatin1String("-")) {
            QFile input;
            if (!input.open(stdin, QIODevice::ReadOnly)) return QStringLiteral("--practice-text: cannot read standard input");
            text = QString::fromUtf8(input.readAll());
        }
        const PracticeText targets = practiceTargets(text, parser.isSet(QStringLiteral("skip")));
        if (!targets.error.isEmpty()) return QStringLiteral("--practice-text: ") + targets.error;
        out.open = true;
        out.texts = targets.targets;
    } else if (parser.isSet(QStringLiteral("skip")) && !parser.isSet(QStringLiteral("demo"))) {
        return QStringLiteral("--skip needs --practice-text or --demo");
    }
    if (out.print && !out.open) return QStringLiteral("--print-practice needs --practice or --practice-text");
    return {};
}

}  // namespace kp::ui::practice
