#include "ui/command_line.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "howto/key_search.h"

namespace kp::ui {

ParsedOptions parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kemro Phone: practise the Kemro code on a pictured phone."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption keys(QStringLiteral("keys"),
                                  QStringLiteral("Press keys on the phone after start-up: 0-9 * # the keys, M menu, "
                                                 "C cancel, T wait for the English commit timer, R reset."),
                                  QStringLiteral("script"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a PNG of the window after the keys."),
                                        QStringLiteral("file"));
    const QCommandLineOption helpTab(QStringLiteral("help-tab"),
                                     QStringLiteral("Open the help notebook on tab 1, 2 or 3 after the keys."),
                                     QStringLiteral("tab"));
    const QCommandLineOption printText(QStringLiteral("print-text"),
                                       QStringLiteral("Print the display text (UTF-8) when the program ends."));
    const QCommandLineOption quit(QStringLiteral("quit"),
                                  QStringLiteral("End after the keys and the screenshot."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Type the text on the phone, one visible press at a time, with the "
                                                 "fewest key presses."),
                                  QStringLiteral("text"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Milliseconds between the presses of --demo (default 400)."),
                                   QStringLiteral("ms"));
    parser.addOptions({keys, demo, delay, screenshot, helpTab, printText, quit});

    ParsedOptions out;
    if (!parser.parse(arguments)) {
        out.error = parser.errorText();
        return out;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        const QString answer = parser.isSet(help) ? parser.helpText()
                                                  : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        std::fputs(answer.toUtf8().constData(), stdout);
        out.done = true;
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return out;
    }
    if (parser.isSet(keys)) {
        const ParsedScript script = parseScript(parser.value(keys).toStdString());
        if (script.error) {
            out.error = QStringLiteral("--keys: '%1' at position %2 is no key (use 0-9 * # M C T R)")
                            .arg(QString::fromStdString(script.error->character))
                            .arg(script.error->position);
            return out;
        }
        out.options.keys = script.presses;
    }
    if (parser.isSet(demo)) {
        if (parser.isSet(keys)) {
            out.error = QStringLiteral("--demo and --keys cannot be used together");
            return out;
        }
        const QString text = parser.value(demo).normalized(QString::NormalizationForm_C);
        const KeySearchResult found = findKeys(text.toStdString());
        if (found.error) {
            out.error = QStringLiteral("--demo: the phone cannot type '%1' (character %2 of the text)")
                            .arg(QString::fromStdString(found.error->character))
                            .arg(found.error->position);
            return out;
        }
        out.options.keys = found.presses;
        out.options.demo = true;
    }
    if (parser.isSet(delay)) {
        bool ok = false;
        out.options.delayMs = parser.value(delay).toInt(&ok);
        if (!ok || out.options.delayMs < 0 || out.options.delayMs > 60000) {
            out.error = QStringLiteral("--delay: '%1' is no time (use 0 to 60000 milliseconds)").arg(parser.value(delay));
            return out;
        }
        if (!out.options.demo) {
            out.error = QStringLiteral("--delay needs --demo");
            return out;
        }
    }
    if (parser.isSet(helpTab)) {
        bool ok = false;
        out.options.helpTab = parser.value(helpTab).toInt(&ok);
        if (!ok || out.options.helpTab < 1 || out.options.helpTab > 3) {
            out.error = QStringLiteral("--help-tab: '%1' is no tab (use 1, 2 or 3)").arg(parser.value(helpTab));
            return out;
        }
    }
    out.options.screenshot = parser.value(screenshot);
    out.options.printText = parser.isSet(printText);
    out.options.quit = parser.isSet(quit);
    return out;
}

}  // namespace kp::ui
