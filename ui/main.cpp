// kemro: the Kemro Phone window.

#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "ui/command_line.h"
#include "ui/form1.h"
#include "ui/key_light.h"
#include "ui/key_script_player.h"
#include "ui/window_fonts.h"

namespace {

// The outer size counts frame and caption, which the window system adds around the client
// area; once the window is shown their width is known. Then the window goes to the centre.
void placeOnScreen(kp::ui::TForm1& form) {
    const QSize frame = form.frameGeometry().size() - form.geometry().size();
    form.resize(kp::ui::TForm1::kOuterSize - frame);
    if (const QScreen* screen = form.screen()) {
        const QRect free = screen->availableGeometry();
        form.move(free.center() - QPoint(kp::ui::TForm1::kOuterSize.width() / 2,
                                         kp::ui::TForm1::kOuterSize.height() / 2));
    }
}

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
            placeOnScreen(form_);
        }
        return false;
    }

private:
    kp::ui::TForm1& form_;
};

// Test-only: KEMRO_TIMER_MS shortens the English commit timer so that scripts with T run fast.
void applyTestTimerInterval(kp::ui::TForm1& form) {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KEMRO_TIMER_MS", &ok);
    if (ok && ms > 0)
        form.commitTimer()->setInterval(ms);
}

}  // namespace

int main(int argc, char** argv) {
    // Positions and sizes are screen pixels: the content is never scaled.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kemro"));
    QApplication::setApplicationVersion(QStringLiteral(KEMRO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(KEMRO_APP_ID));  // window managers match it to its entry
    QApplication::setStyle(QStringLiteral("Fusion"));

    const kp::ui::ParsedOptions parsed = kp::ui::parseCommandLine(QApplication::arguments());
    if (parsed.done) return 0;
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "kemro: %s\n", parsed.error.toUtf8().constData());
        return 2;
    }
    const kp::ui::Options& options = parsed.options;

    kp::ui::installFontSubstitutes();
    QIcon icon;
    icon.addFile(QStringLiteral(":/kemro/icon-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/kemro/icon-32.png"), QSize(32, 32));
    QApplication::setWindowIcon(icon);

    kp::ui::TForm1 form;
    applyTestTimerInterval(form);
    form.resize(kp::ui::TForm1::kOuterSize);
    form.show();
    placeOnScreen(form);
    new PlaceOnFirstExposure(form);

    int status = 0;
    auto* player = new kp::ui::KeyScriptPlayer(form, options.keys, options.demo ? options.delayMs : 0);
    // After the keys the window is at rest; a demonstration ends on its last press, whose key
    // is still lit in the screenshot.
    const auto finish = [&] {
        if (!options.demo) form.keyLight()->putOut();
        if (options.helpTab != 0) kp::ui::openHelp(form, options.helpTab);
        if (!options.screenshot.isEmpty() && !form.grab().save(options.screenshot, "PNG")) {
            std::fprintf(stderr, "kemro: cannot write the screenshot %s\n", options.screenshot.toUtf8().constData());
            status = 1;
        }
        if (options.quit || status != 0) QApplication::exit(status);
    };
    QObject::connect(player, &kp::ui::KeyScriptPlayer::finished, &form, finish);
    player->start();

    const int result = QApplication::exec();
    if (options.printText) std::printf("%s\n", form.displayText().toUtf8().constData());
    return result;
}
