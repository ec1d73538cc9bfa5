// kemro: the Kemro Phone window.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QBuffer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "howto/text_input.h"
#include "ui/accessible_keys.h"
#include "ui/command_line.h"
#include "ui/data_file.h"
#include "ui/form1.h"
#include "ui/key_light.h"
#include "ui/key_script_player.h"
#include "ui/pictures.h"
#include "ui/settings.h"
#include "ui/start_up.h"
#include "ui/practice/practice_mode.h"
#include "ui/window_fonts.h"

namespace {

// Places the window again once it is first exposed: by then the window manager has put its
// frame around it, which it may not have done when show() returned.
class PlaceOnFirstExposure : public QObject {
public:
    explicit PlaceOnFirstExposure(kp::ui::TForm1& form) : QObject(&form), form_(form) {
        form.windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && form_.isVisible()) {
            watched->removeEventFilter(this);
            form_.fitToScreen();
        }
        return false;
    }

private:
    kp::ui::TForm1& form_;
};

// Qt's messages, less two: the offscreen platform says at every window that it cannot pass the
// window's size limits on, which is no fault; and a window system that cannot be reached is
// one line and status 1, not Qt's advice to reinstall and an abort.
QtMessageHandler qtMessages = nullptr;
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints"))) return;
    const QLatin1String category(context.category ? context.category : "");
    if (category == QLatin1String("qt.qpa.xcb") && text.contains(QLatin1String("could not connect to display"))) return;
    if (category == QLatin1String("qt.qpa.plugin") && text.contains(QLatin1String("Could not load the Qt platform plugin")))
        return;
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fprintf(stderr, "kemro: cannot open the display\n");
        std::_Exit(1);
    }
    qtMessages(type, context, text);
}

// Test-only: KEMRO_TIMER_MS shortens the English commit timer so that scripts with T run fast.
void applyTestTimerInterval(kp::ui::TForm1& form) {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KEMRO_TIMER_MS", &ok);
    if (ok && ms > 0)
        form.commitTimer()->setInterval(ms);
}

// Standard output is checked at the end, as GNU tools do: text lost to a full disk or a closed
// pipe is an error with a message, never a quiet success.
int closeStandardOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::fprintf(stderr, "kemro: cannot write standard output: %s\n", std::strerror(errno ? errno : EIO));
        return status == 0 ? 1 : status;
    }
    return status;
}

// The picture whole in place, or the old file as it was.
QString saveScreenshot(const QPixmap& picture, const QString& file) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return QStringLiteral("cannot make the PNG");
    return kp::ui::writeWhole(file, png);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line first: --help, --version and a bad option need no window system.
    QCoreApplication::setApplicationName(QStringLiteral("kemro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEMRO_VERSION));
    // Arguments are read as UTF-8: a byte that is not would reach a text or a file name as U+FFFD.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (const auto bad = kp::firstInvalidByte(argv[i]); bad && i > 0) {
            std::fprintf(stderr, "kemro: argument %d: invalid UTF-8: byte 0x%02X at column %zu\n", i, bad->byte,
                         bad->column);
            return 2;
        }
        arguments << QString::fromUtf8(argv[i]);
    }
    const kp::ui::ParsedOptions parsed = kp::ui::parseCommandLine(arguments);
    if (parsed.done) {
        std::fputs(parsed.answer.toUtf8().constData(), stdout);
        return closeStandardOutput(0);
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "kemro: %s\n", parsed.error.toUtf8().constData());
        return 2;
    }
    const kp::ui::Options& options = parsed.options;

    if (const QString problem = kp::ui::displayProblem(arguments); !problem.isEmpty()) {
        std::fprintf(stderr, "kemro: %s\n", problem.toUtf8().constData());
        return 1;
    }
    qtMessages = qInstallMessageHandler(filterMessages);

    // Positions and sizes are screen pixels: the content is never scaled by the screen.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(KEMRO_APP_ID));  // window managers match it to its entry
    QApplication::setStyle(QStringLiteral("Fusion"));
    kp::ui::loadQtTranslations(QLocale::system());

    kp::ui::installFontSubstitutes();
    QApplication::setWindowIcon(kp::ui::windowIcon());

    // The zoom on the command line wins over the one remembered; only the window's keys change
    // the remembered one.
    std::optional<double> zoom = options.zoom;
    if (!zoom) {
        const kp::ui::RememberedZoom remembered = kp::ui::rememberedZoom();
        if (!remembered.warning.isEmpty()) std::fprintf(stderr, "kemro: %s\n", remembered.warning.toUtf8().constData());
        zoom = remembered.zoom;
    }
    // On a first start, with none remembered, the zoom suits the screen.
    if (!zoom) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        zoom = kp::ui::zoomForScreen(screen->devicePixelRatio(), screen->logicalDotsPerInchY(),
                                     screen->availableGeometry().height(),
                                     kp::ui::TForm1::kOuterSize.height() + kp::ui::TForm1::kBarHeight);
    }
    kp::ui::TForm1 form(nullptr, kp::ui::Zoom(*zoom));
    QObject::connect(&form, &kp::ui::TForm1::zoomChanged, &form, [](double factor) {
        if (const QString why = kp::ui::rememberZoom(factor); !why.isEmpty())
            std::fprintf(stderr, "kemro: cannot remember the zoom in %s: %s\n", kp::ui::settingsFile().toUtf8().constData(),
                         why.toUtf8().constData());
    });
    // "키보드로 키 누르기": remembered when the user switches it; --keyboard-keys for this session.
    form.accessibleKeys().setKeyboardKeys(options.keyboardKeys || kp::ui::rememberedKeyboardKeys());
    QObject::connect(&form.accessibleKeys(), &kp::ui::AccessibleKeys::keyboardKeysChanged, &form, [](bool on) {
        if (!kp::ui::rememberKeyboardKeys(on))
            std::fprintf(stderr, "kemro: cannot remember the setting in %s\n", kp::ui::settingsFile().toUtf8().constData());
    });
    applyTestTimerInterval(form);
    auto* practice = new kp::ui::practice::PracticeMode(form);
    form.resize(form.clientSize());
    form.show();
    practice->applyOptions(options.practice);
    form.fitToScreen();
    new PlaceOnFirstExposure(form);

    int status = 0;
    auto* player = new kp::ui::KeyScriptPlayer(form, options.keys, options.demo ? options.delayMs : 0);
    // After the keys the window is at rest; a demonstration ends on its last press, whose key
    // is still lit in the screenshot.
    const auto finish = [&] {
        if (!options.demo) form.keyLight()->putOut();
        if (options.helpTab != 0) kp::ui::openHelp(form, options.helpTab);
        if (!options.screenshot.isEmpty()) {
            if (const QString why = saveScreenshot(form.screenshot(), options.screenshot); !why.isEmpty()) {
                std::fprintf(stderr, "kemro: cannot write the screenshot %s: %s\n", options.screenshot.toUtf8().constData(),
                             why.toUtf8().constData());
                status = 1;
            }
        }
        if (options.quit || status != 0) QApplication::exit(status);
    };
    QObject::connect(player, &kp::ui::KeyScriptPlayer::finished, &form, finish);
    player->start();

    const int result = QApplication::exec();
    if (options.printText) std::printf("%s\n", form.displayText().toUtf8().constData());
    if (options.practice.print) std::fputs(practice->report().toUtf8().constData(), stdout);
    return closeStandardOutput(result);
}
