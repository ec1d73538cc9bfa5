/*
 * Turns the program's arguments into Options or into one error or help answer. Qt's own options
 * are first dropped by a scan that knows them from kQtOptions, the same table that later lists
 * them for --help-all; what is left goes through practice::joinOptionalValue and
 * QCommandLineParser. parseCommandLine then answers --help or --version, and only after that
 * refuses repeated options and stray arguments. It then checks each option in turn and returns at
 * the first error. The order of the checks matters: --keys is read before --demo, which refuses
 * it; --demo comes before --delay, which needs it; the practice options are read before their
 * clash with --demo is checked.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "howto/key_search.h"
#include "howto/text_input.h"
#include "ui/text_argument.h"
#include "ui/zoom.h"

namespace kp::ui {
namespace {

// The longest file name and path that Linux's file systems take, in bytes (NAME_MAX, PATH_MAX).
constexpr qsizetype kNameMax = 255, kPathMax = 4096;

// Qt's own options, which the application takes from the command line when it starts; the
// options of the program are read before that, so these are passed over.
struct QtOption {
    // Written without dashes; qtOptionOf compares it after taking one or two dashes and any
    // "=value" off the argument.
    const char* name;
    const char* value;  // the value's name, or nullptr for a switch
    const char* description;  // nullptr: taken, but not listed, since the window overrides it
};

constexpr QtOption kQtOptions[] = {
    {"platform", "name", "The window system plugin, e.g. xcb, wayland or offscreen."},
    {"platformpluginpath", "path", "Where to look for window system plugins."},
    {"platformtheme", "name", "The platform theme."},
    {"plugin", "name", "An extra plugin to load, such as an input device."},
    {"qwindowgeometry", "geometry", nullptr},  // the window sizes and places itself
    {"geometry", "geometry", nullptr},
    {"qwindowicon", "file", "The window's icon."},
    {"icon", "file", "The same as -qwindowicon (X11)."},
    {"qwindowtitle", "title", "The window's caption."},
    {"title", "title", "The same as -qwindowtitle (X11)."},
    {"display", "display", "The X11 display to use."},
    {"session", "id", "The session to restore."},
    {"style", "name", nullptr},  // the window uses Fusion
    {"stylesheet", "file", "A style sheet for the widgets."},
    {"qmljsdebugger", "options", "The QML debugger (as -qmljsdebugger=OPTIONS)."},
    {"reverse", nullptr, "Lay the widgets out right to left."},
    {"widgetcount", nullptr, "Print the number of widgets left at the end."},
    {"nograb", nullptr, "Never grab the mouse or the keyboard (X11)."},
    {"dograb", nullptr, "Grab even when running in a debugger (X11)."},
};

// The Qt option that an argument names ("-platform", "--platform", "-style=fusion"), if any.
const QtOption* qtOptionOf(const QString& argument) {
    // A lone "-" gets past this test but leaves an empty name, which matches no entry.
    if (!argument.startsWith(QLatin1Char('-'))) return nullptr;
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    // With no '=', indexOf gives -1 and left(-1) keeps the whole string, so "platform" stays
    // "platform" while "style=fusion" becomes "style".
    name = name.left(name.indexOf(QLatin1Char('=')));
    for (const QtOption& o : kQtOptions)
        if (name == QLatin1String(o.name)) return &o;
    return nullptr;
}

// The arguments without Qt's options and their values.
QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // From "--" on, everything is copied as it stands, the "--" included, and the scan stops,
        // so nothing after it is taken as Qt's.
        if (i == 0 || arguments[i] == QLatin1String("--")) {  // the program's name; then only our arguments
            // mid(0, 1) copies just the program's name; mid(i, -1) copies the rest of the list.
            out << arguments.mid(i, i == 0 ? 1 : -1);
            if (i > 0) break;
            continue;
        }
        const QtOption* qt = qtOptionOf(arguments[i]);
        if (!qt) {
            out << arguments[i];
        } else if (qt->value && !arguments[i].contains(QLatin1Char('='))) {
            ++i;  // its value
        }
    }
    return out;
}

// Only entries with a description are listed, so -style and -geometry are still taken but never
// shown.
QString qtOptionsHelp() {
    QString text = QStringLiteral("\nQt's options, taken by the window system:\n");
    for (const QtOption& o : kQtOptions) {
        if (!o.description) continue;
        const QString left = QStringLiteral("  -%1%2").arg(QLatin1String(o.name),
                                                          o.value ? QStringLiteral(" <%1>").arg(QLatin1String(o.value))
                                                                  : QString());
        // The left column is padded to 30 characters so that descriptions line up; "  -platform
        // <name>" (18) gets 12 spaces, and a longer one is not cut.
        text += left.leftJustified(30) + QLatin1String(o.description) + QLatin1Char('\n');
    }
    return text;
}

// An option given twice would silently let the last one win.
QString repeatedOptionError(const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    // optionNames holds each name as often as it was given, which is what makes a repeat
    // countable.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption& option : options) {
        qsizetype times = 0;
        // All of an option's names are added up, so one short and one long spelling of the same
        // option also count as two.
        for (const QString& name : option.names()) times += given.count(name);
        if (times > 1) return QStringLiteral("--%1 is given more than once").arg(option.names().constLast());
    }
    return {};
}

// A name the file system refuses for its length, with the limit; a long name is shown shortened.
QString screenshotNameError(const QString& file) {
    // Names longer than 60 characters are shown as the first 40, an ellipsis and the last 15, 56
    // characters in all.
    const QString shown = file.size() > 60 ? file.left(40) + QStringLiteral("…") + file.right(15) : file;
    // Counted in UTF-8 bytes, since the limits are bytes: a name of 86 Hangul syllables is 258
    // bytes and is refused, though it has only 86 characters.
    const qsizetype name = QFileInfo(file).fileName().toUtf8().size(), path = QFileInfo(file).absoluteFilePath().toUtf8().size();
    if (name > kNameMax)
        return QStringLiteral("--screenshot: the name '%1' is too long (%2 bytes; a file name takes at most %3)")
            .arg(shown).arg(name).arg(kNameMax);
    // PATH_MAX counts the terminating null byte, so a path must stay strictly below it, hence >=
    // here.
    if (path >= kPathMax)
        return QStringLiteral("--screenshot: the path '%1' is too long (%2 bytes; a path takes less than %3)")
            .arg(shown).arg(path).arg(kPathMax);
    return {};
}

// The screenshot is written at the end; a name it cannot have is refused before the window opens.
QString screenshotError(const QString& file) {
    // The empty name is caught first, before QFileInfo is asked about it.
    if (file.isEmpty()) return QStringLiteral("--screenshot: the file name is empty");
    if (QString error = screenshotNameError(file); !error.isEmpty()) return error;
    const QFileInfo info(file);
    if (info.isDir()) return QStringLiteral("--screenshot: '%1' is a folder, not a file").arg(file);
    // Writing to a FIFO would wait for a reader for ever; a device is no picture file either.
    if (info.exists() && !info.isFile()) return QStringLiteral("--screenshot: '%1' is no regular file").arg(file);
    // For a relative name this is the current directory, or the folder named in the path.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return QStringLiteral("--screenshot: the folder '%1' does not exist").arg(folder.filePath());
    // A file not yet there needs only a writable folder; one that exists must itself be writable
    // too.
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return QStringLiteral("--screenshot: cannot write '%1' (no permission)").arg(file);
    return {};
}

}  // namespace

// Each check fills in `out` as it goes; the first failure returns with `error` set, and every
// option already filled is then left unused.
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
                                                 "fewest key presses (lines of at most %1 characters; - reads "
                                                 "standard input).").arg(kMaxLineCharacters),
                                  QStringLiteral("text"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Milliseconds between the presses of --demo (default 400)."),
                                   QStringLiteral("ms"));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  QStringLiteral("Enlarge the window: 1, 1.25, 1.5, 2 or 3 (default: the zoom last "
                                                 "chosen with Ctrl++ / Ctrl+-, at first 1)."),
                                  QStringLiteral("factor"));
    const QCommandLineOption keyboardKeys(QStringLiteral("keyboard-keys"),
                                          QStringLiteral("Tab walks the pictured keys and Space or Enter presses one, for "
                                                         "this session (the setting \"키보드로 키 누르기\", Ctrl+K)."));
    // This list also feeds repeatedOptionError, so --help and --version, which are not in it, are
    // never refused for being repeated.
    QList<QCommandLineOption> options{keys, demo, delay, screenshot, helpTab, printText, quit, zoom, keyboardKeys};
    options += practice::practiceOptions();  // with --skip, which also serves --demo
    parser.addOptions(options);

    ParsedOptions out;
    // The parser only sees what withoutQtOptions left, so Qt's options are never reported as
    // unknown.
    if (!parser.parse(practice::joinOptionalValue(withoutQtOptions(arguments)))) {
        out.error = parser.errorText();
        return out;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version)) {
        out.done = true;
        if (parser.isSet(version)) {
            out.answer = QCoreApplication::applicationName() + QLatin1Char(' ') +
                         QCoreApplication::applicationVersion() + QLatin1Char('\n');
        } else {
            // Read before there is an application, the help has no program name of its own.
            out.answer = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                   QFileInfo(arguments.value(0)).fileName());
            // The parser writes every value as required; the --practice lesson may be left out, so
            // the help text is changed to show it in brackets.
            out.answer.replace(QStringLiteral("--practice <lesson>"), QStringLiteral("--practice [lesson]"));  // optional
            if (parser.isSet(QStringLiteral("help-all"))) out.answer += qtOptionsHelp();
        }
        return out;
    }
    // This comes after the help check, so "--keys 1 --keys 2 --help" still prints the help.
    if (out.error = repeatedOptionError(parser, options); !out.error.isEmpty()) return out;
    if (!parser.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return out;
    }
    if (parser.isSet(keys)) {
        // The script error carries the offending character and its position, and both are shown.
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
        // Both options fill out.options.keys, so only one of them may be given.
        if (parser.isSet(keys)) {
            out.error = QStringLiteral("--demo and --keys cannot be used together");
            return out;
        }
        // The text's bytes as given ("-": standard input), read by the same rules as kemro-keys --how.
        const std::optional<std::string> bytes = textArgumentBytes(parser.value(demo));
        if (!bytes) {
            out.error = QStringLiteral("--demo: cannot read standard input");
            return out;
        }
        if (out.error = overlongLineError(QStringLiteral("--demo"), *bytes); !out.error.isEmpty()) return out;
        TextProblems problems;
        const std::string text = readText(*bytes, problems);
        // Whether a problem in the text stops the demo depends on --skip.
        if (problems.refused(parser.isSet(QStringLiteral("skip")))) {
            out.error = textArgumentError(QStringLiteral("--demo"), problems.report());
            return out;
        }
        // Problems that are let through are reported on standard error, and the demo goes on with
        // the text that was read.
        if (problems.any()) std::fprintf(stderr, "kemro: --demo: %s\n", problems.leftOut().c_str());
        KeySearch search;
        // The text is searched as EUC-KR, and the presses found become the keys that are played.
        const KeySearchResult found = search.keysForEucKr(text);
        out.options.keys = found.presses;
        out.options.demo = true;
    }
    if (parser.isSet(delay)) {
        bool ok = false;
        out.options.delayMs = parser.value(delay).toInt(&ok);
        // toInt fails on "", "1.5" or "abc", so ok also refuses those; 0 and 60000 are both
        // accepted.
        if (!ok || out.options.delayMs < 0 || out.options.delayMs > 60000) {
            out.error = QStringLiteral("--delay: '%1' is no time (use 0 to 60000 milliseconds)").arg(parser.value(delay));
            return out;
        }
        // The value is checked first, so "--delay x" without --demo reports the bad value rather
        // than the missing --demo.
        if (!out.options.demo) {
            out.error = QStringLiteral("--delay needs --demo");
            return out;
        }
    }
    if (parser.isSet(helpTab)) {
        bool ok = false;
        // The default 0 means no tab is opened; only 1, 2 and 3 are accepted here.
        out.options.helpTab = parser.value(helpTab).toInt(&ok);
        if (!ok || out.options.helpTab < 1 || out.options.helpTab > 3) {
            out.error = QStringLiteral("--help-tab: '%1' is no tab (use 1, 2 or 3)").arg(parser.value(helpTab));
            return out;
        }
    }
    if (parser.isSet(zoom)) {
        // zoomOf gives an empty optional for a factor it does not accept, which is what the test
        // below catches.
        out.options.zoom = zoomOf(parser.value(zoom));
        if (!out.options.zoom) {
            out.error = QStringLiteral("--zoom: '%1' is no zoom (use 1, 1.25, 1.5, 2 or 3)").arg(parser.value(zoom));
            return out;
        }
    }
    if (parser.isSet(screenshot)) {
        if (out.error = screenshotError(parser.value(screenshot)); !out.error.isEmpty()) return out;
        // The name is stored only after screenshotError has passed it.
        out.options.screenshot = parser.value(screenshot);
    }
    if (const QString error = practice::readPracticeOptions(parser, out.options.practice); !error.isEmpty()) {
        out.error = error;
        return out;
    }
    // Checked only once readPracticeOptions has set practice.open.
    if (out.options.practice.open && out.options.demo) {
        out.error = QStringLiteral("--demo cannot be used in practice mode; the panel's \"보여 주기\" shows a target");
        return out;
    }
    // These switches take no value and cannot fail, so they are read last.
    out.options.printText = parser.isSet(printText);
    out.options.keyboardKeys = parser.isSet(keyboardKeys);
    out.options.quit = parser.isSet(quit);
    return out;
}

}  // namespace kp::ui
