#include "ui/practice/practice_options.h"

#include <cstdio>


#include "codes/euckr.h"
#include "howto/text_input.h"
#include "ui/practice/lessons.h"
#include "ui/text_argument.h"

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
    PracticeText out;
    TextProblems problems;
    std::string euc;
    const auto line = [&](std::string_view text, std::size_t number) {
        euc.clear();
        readTextLine(text, number, euc, problems);
        const QString target = QString::fromStdString(eucKrToUtf8(euc));
        if (!target.trimmed().isEmpty()) out.targets << target;
    };
    LineReader reader;
    reader.feed(bytes, line);
    reader.finish(line);
    if (problems.refused(skip)) {
        out.targets.clear();
        for (const std::string& place : problems.report()) out.errors << QString::fromStdString(place);
        return out;
    }
    if (problems.any()) out.leftOut = QString::fromStdString(problems.leftOut());
    if (out.targets.isEmpty()) out.errors << QStringLiteral("the practice text has nothing to type");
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
        // The text's bytes as given ("-": standard input).
        const std::optional<std::string> text = textArgumentBytes(parser.value(textOption));
        if (!text) return QStringLiteral("--practice-text: cannot read standard input");
        if (const QString error = overlongLineError(QStringLiteral("--practice-text"), *text); !error.isEmpty()) return error;
        const PracticeText targets = practiceTargets(*text, parser.isSet(QStringLiteral("skip")));
        if (!targets.errors.isEmpty()) return textArgumentError(QStringLiteral("--practice-text"), targets.errors);
        if (!targets.leftOut.isEmpty()) std::fprintf(stderr, "kemro: --practice-text: %s\n", targets.leftOut.toUtf8().constData());
        out.open = true;
        out.texts = targets.targets;
    } else if (parser.isSet(QStringLiteral("skip")) && !parser.isSet(QStringLiteral("demo"))) {
        return QStringLiteral("--skip needs --practice-text or --demo");
    }
    if (out.print && !out.open) return QStringLiteral("--print-practice needs --practice or --practice-text");
    return {};
}

}  // namespace kp::ui::practice
