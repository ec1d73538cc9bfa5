/*
 * Turns the practice command-line options into a PracticeOptions value. joinOptionalValue rewrites
 * the raw arguments before parsing so that --practice may stand without a value, and
 * practiceOptions supplies the four options to the parser. After a successful parse,
 * readPracticeOptions checks how the options combine, reads the text (from standard input for
 * "-"), and returns the first error found or an empty string. practiceTargets converts the core
 * reader's std::string targets, errors and leftOut into Qt strings.
 */
#include "ui/practice/practice_options.h"

#include <cstdio>


#include "codes/euckr.h"
#include "howto/text_input.h"
#include "practice/lessons.h"
#include "ui/practice/lessons.h"
#include "ui/text_argument.h"

namespace kp::ui::practice {
namespace {

const QString kPractice = QStringLiteral("--practice");

}  // namespace

QStringList joinOptionalValue(QStringList arguments) {
    // Starts at 1 to skip the program name, and stops at "--" so that the words after it stay
    // untouched. For example, ["prog","--practice","basics"] becomes ["prog","--practice=basics"],
    // and ["prog","--practice","--skip"] becomes ["prog","--practice=","--skip"]. takeAt removes
    // the value word, so the loop goes on with the word after it.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) break;
        if (arguments[i] != kPractice) continue;
        // A following word that starts with '-' counts as the next option, not a value, so a
        // lesson name starting with '-' must be joined with '='.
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
         QStringLiteral("Practise your own text, one target per line of at most %1 characters; - reads standard "
                        "input.").arg(kMaxLineCharacters),
         QStringLiteral("text")},
        {QStringLiteral("skip"),
         QStringLiteral("Leave out of --practice-text or --demo the characters the phone cannot type.")},
        {QStringLiteral("print-practice"),
         QStringLiteral("Print one line per practice target and a summary when the program ends.")},
    };
}

PracticeText practiceTargets(std::string_view bytes, bool skip) {
    const kp::practice::OwnText read = kp::practice::readOwnText(bytes, skip);
    PracticeText out;
    for (const std::string& t : read.targets) out.targets << QString::fromStdString(t);
    for (const std::string& e : read.errors) out.errors << QString::fromStdString(e);
    out.leftOut = QString::fromStdString(read.leftOut);
    return out;
}

QString readPracticeOptions(const QCommandLineParser& parser, PracticeOptions& out) {
    const QString lessonOption = QStringLiteral("practice"), textOption = QStringLiteral("practice-text");
    out.print = parser.isSet(QStringLiteral("print-practice"));
    // Each check returns at once, so out may be left partly filled when an error comes back.
    if (parser.isSet(lessonOption) && parser.isSet(textOption))
        return QStringLiteral("--practice and --practice-text cannot be used together");
    if (parser.isSet(lessonOption)) {
        out.open = true;
        out.lesson = parser.value(lessonOption);
        // An empty value passes this check; it means the first lesson with no saved result.
        if (!out.lesson.isEmpty() && !lessonNames().contains(out.lesson))
            return QStringLiteral("--practice: no lesson '%1'; the lessons are: %2")
                .arg(out.lesson, lessonNames().join(QStringLiteral(", ")));
    }
    if (parser.isSet(textOption)) {
        // The text's bytes as given ("-": standard input).
        const std::optional<std::string> text = textArgumentBytes(parser.value(textOption));
        if (!text) return QStringLiteral("--practice-text: cannot read standard input");
        // The line-length check runs on the raw bytes, before any target is read.
        if (const QString error = overlongLineError(QStringLiteral("--practice-text"), *text); !error.isEmpty()) return error;
        const PracticeText targets = practiceTargets(*text, parser.isSet(QStringLiteral("skip")));
        if (!targets.errors.isEmpty()) return textArgumentError(QStringLiteral("--practice-text"), targets.errors);
        // Left-out characters are only a warning on stderr; the remaining targets are still used.
        if (!targets.leftOut.isEmpty()) std::fprintf(stderr, "kemro: --practice-text: %s\n", targets.leftOut.toUtf8().constData());
        out.open = true;
        out.texts = targets.targets;
    } else if (parser.isSet(QStringLiteral("skip")) && !parser.isSet(QStringLiteral("demo"))) {
        return QStringLiteral("--skip needs --practice-text or --demo");
    }
    // Runs last, after either option may have set out.open.
    if (out.print && !out.open) return QStringLiteral("--print-practice needs --practice or --practice-text");
    return {};
}

}  // namespace kp::ui::practice
