// The window on its screen: at every zoom, with the practice panel open or closed, the frame
// lies within the free area, the content scrolls up and down only, and every key's pictured
// point types its key; the opener keeps off the help notebook; the panel scales with the zoom;
// the screenshot is the client area; the command line's answers and statuses.
//
// ctest runs the ScreenFit tests on offscreen screens of 1024 × 600 and 3840 × 2160 as well as
// on the default one (ui/tests/CMakeLists.txt).

#include <QTextBrowser>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "phone/keypad_layout.h"
#include "program_run.h"
#include "ui/practice/practice_mode.h"
#include "ui/practice/practice_panel.h"
#include "ui/practice/progress_chart.h"
#include "ui/settings.h"
#include "ui/start_up.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

TEST(WindowSize, FittedToTheAreaAndKeptAtItsCorner) {
    const struct { const char* name; QSize outer, available, fitted; } fits[] = {
        {"fits", {207, 649}, {1920, 1050}, {207, 649}},
        {"too tall: as tall as the area, wider by the bar", {207, 649}, {1024, 573}, {222, 573}},
        {"too tall and too wide", {1507, 1945}, {1024, 573}, {1024, 573}},
        {"too wide only: no wider", {1507, 400}, {1024, 573}, {1024, 400}},
    };
    for (const auto& f : fits) EXPECT_EQ(fittedSize(f.outer, f.available, 15), f.fitted) << f.name;

    const struct { const char* name; QSize outer; QPoint at; QRect available, kept; } keeps[] = {
        {"room: stays", {200, 300}, {100, 100}, {0, 0, 1000, 800}, {100, 100, 200, 300}},
        {"grown past the right and bottom: moved back", {400, 300}, {700, 600}, {0, 0, 1000, 800}, {600, 500, 400, 300}},
        {"above a top panel: moved below it", {200, 300}, {10, 0}, {0, 27, 1024, 573}, {10, 27, 200, 300}},
        {"larger than the area: as large and at its corner", {2000, 900}, {50, 50}, {0, 27, 1024, 573}, {0, 27, 1024, 573}},
        {"a second screen to the left", {200, 300}, {-1500, 900}, {-1280, 0, 1280, 1024}, {-1280, 724, 200, 300}},
    };
    for (const auto& k : keeps) EXPECT_EQ(keepWithin(k.outer, k.at, k.available), k.kept) << k.name;
}

// The zoom of a first start: dense or tall screens get a larger one, never one taller than the area.
TEST(WindowSize, FirstZoomFromTheScreen) {
    const struct { const char* name; double ratio, dpi; int height; double zoom; } screens[] = {
        {"1080 rows at 96 DPI", 1, 96, 1050, 1},
        {"1024 × 600", 1, 96, 573, 1},
        {"1440 rows", 1, 96, 1410, 1.25},
        {"4K at 96 DPI", 1, 96, 2130, 2},
        {"Xft.dpi 192 on 1080 rows: 2 would not fit", 1, 192, 1050, 1.5},
        {"two device pixels to one", 2, 96, 2130, 2},
        {"144 DPI on 1440 rows", 1, 144, 1410, 1.5},
    };
    for (const auto& s : screens) EXPECT_EQ(zoomForScreen(s.ratio, s.dpi, s.height, 682), s.zoom) << s.name;
}

class ScreenFit : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(data.isValid());
        mode = new practice::PracticeMode(*form, data.path());
        mode->setIdleHintMs(60000);
        available = form->screen()->availableGeometry();
        form->fitToScreen();
        QApplication::processEvents();
    }
    QScrollArea* scrollArea() const { return form->findChild<QScrollArea*>(); }
    QRect inForm(const QWidget* w) const { return QRect(w->mapTo(form.get(), QPoint()), w->size()); }
    void zoomKey(Qt::Key key) {
        QTest::keyClick(display(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The frame within the free area, no horizontal scroll bar, nothing cut that fits.
    void expectFits(const std::string& where) {
        EXPECT_TRUE(available.contains(form->frameGeometry())) << where << ": " << form->frameGeometry().width() << "×"
                                                               << form->frameGeometry().height();
        const QSize frame = form->frameGeometry().size() - form->size();
        // A content wider than the area scrolls sideways too; one that fits never does.
        const int bar = scrollArea()->verticalScrollBar()->sizeHint().width();
        if (available.width() >= form->clientSize().width() + frame.width() + bar) {
            EXPECT_FALSE(scrollArea()->horizontalScrollBar()->isVisible()) << where;
        }
        if (available.height() >= form->clientSize().height() + frame.height()) {
            EXPECT_EQ(form->size(), form->clientSize()) << where;
        }
    }
    // Each key's pictured point, scrolled into view as a user would, clicked through the window.
    void expectEveryKeyTypes(const std::string& where) {
        for (const KeyRegion& r : kKeyRegions) {
            const QPoint point = form->zoom().pixel({r.inside.x, r.inside.y});
            const QPoint inContent = image1()->mapTo(scrollArea()->widget(), point);
            scrollArea()->ensureVisible(inContent.x(), inContent.y(), 4, 4);
            QApplication::processEvents();
            const QPoint at = inWindow(image1(), point);
            ASSERT_TRUE(form->rect().contains(at)) << where << ": " << at.x() << "," << at.y() << " content "
                << scrollArea()->widget()->height() << " viewport " << scrollArea()->viewport()->height();
            clickThroughWindow(image1(), point);
            EXPECT_EQ(control<QLineEdit>("Edit3")->text().toStdString(), std::to_string(r.colour))
                << where << ", the key at " << r.inside.x << "," << r.inside.y;
        }
    }

    QTemporaryDir data;
    practice::PracticeMode* mode = nullptr;
    QRect available;
};

TEST_F(ScreenFit, EveryZoomOpenAndClosedFitsAndEveryKeyTypes) {
    for (const bool open : {false, true}) {
        if (open) QTest::mouseClick(mode->opener(), Qt::LeftButton);
        QApplication::processEvents();
        zoomKey(Qt::Key_0);
        for (const double factor : kZoomSteps) {
            if (factor != 1) zoomKey(Qt::Key_Plus);
            ASSERT_EQ(form->zoom().factor(), factor);
            const std::string where = "zoom " + std::to_string(factor) + (open ? ", panel open" : ", panel closed");
            expectFits(where);
            expectEveryKeyTypes(where);
        }
    }
}

// A new zoom keeps the window's top-left corner where the area has room, else stays inside it.
TEST_F(ScreenFit, ZoomingKeepsTheWindowsPlace) {
    form->move(available.topLeft() + QPoint(20, 10));
    form->keepOnScreen();
    QApplication::processEvents();
    for (const double factor : kZoomSteps) {
        const QPoint before = form->frameGeometry().topLeft();
        if (factor != 1) zoomKey(Qt::Key_Plus);
        const QRect frame = form->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << factor;
        if (QRect(before, frame.size()).intersected(available) == QRect(before, frame.size())) {
            EXPECT_EQ(frame.topLeft(), before) << factor;
        }
    }
}

// The opener lies in the bar under the phone: off the phone's picture, never over the help
// notebook, and a click on it opens the panel at every zoom.
TEST_F(ScreenFit, OpenerKeepsOffTheNotebook) {
    QTest::mouseClick(control("BitBtn2"), Qt::LeftButton);
    ASSERT_TRUE(helpOpen());
    QWidget* notebook = control("TabbedNotebook1");
    for (const double factor : kZoomSteps) {
        form->setZoom(Zoom(factor));
        QApplication::processEvents();
        const QRect opener = inForm(mode->opener());
        EXPECT_FALSE(opener.intersects(inForm(notebook))) << factor;
        EXPECT_FALSE(opener.intersects(inForm(image1()))) << factor;
        EXPECT_EQ(mode->opener()->font().pixelSize(), Zoom(factor).px(11)) << factor;
    }
    const QPoint middle = mode->opener()->rect().center();
    scrollArea()->ensureWidgetVisible(mode->opener());
    QApplication::processEvents();
    clickThroughWindow(mode->opener(), middle);
    EXPECT_TRUE(mode->isOpen());
}

// Margins, spacing, the controls, their texts, the check box's box and the chart's least
// height: at zoom 2 twice their size at zoom 1, within a pixel.
TEST_F(ScreenFit, PanelScalesWithTheZoom) {
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    practice::PracticePanel* panel = mode->panel();
    const auto measure = [&] {
        QApplication::processEvents();
        QStyleOptionButton box;
        box.initFrom(panel->idleHint);
        const QRect indicator = panel->idleHint->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, panel->idleHint);
        QStyleOptionComboBox list;
        list.initFrom(panel->lessonChoice);
        list.subControls = QStyle::SC_All;
        const QRect arrow = panel->lessonChoice->style()->subControlRect(QStyle::CC_ComboBox, &list, QStyle::SC_ComboBoxArrow,
                                                                           panel->lessonChoice);
        return std::vector<std::pair<const char*, int>>{
            {"margin", panel->layout()->contentsMargins().left()},
            {"spacing", panel->layout()->spacing()},
            {"width", panel->width()},
            {"check box", indicator.width()},
            {"check box height", panel->idleHint->height()},
            {"list height", panel->lessonChoice->height()},
            {"list's arrow", arrow.width()},
            {"button height", panel->hintButton->height()},
            {"chart height", panel->chart->minimumHeight()},
            {"text", panel->font().pixelSize()},
            {"note's text", panel->lessonNote->font().pixelSize()},
            {"check box's text", panel->idleHint->font().pixelSize()},
            {"heading's text", panel->headings.front()->font().pixelSize()},
            {"figure's label", panel->figureLabels.front()->font().pixelSize()},
            {"figure's value", panel->figureValues.front()->font().pixelSize()},
            {"explained keys' height", panel->explained->height()},
            {"opener width", mode->opener()->width()},
            {"opener height", mode->opener()->height()},
        };
    };
    const auto one = measure();
    zoomKey(Qt::Key_Plus);
    zoomKey(Qt::Key_Plus);
    zoomKey(Qt::Key_Plus);
    ASSERT_EQ(form->zoom().factor(), 2);
    const auto two = measure();
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_GT(one[i].second, 0) << one[i].first;
        EXPECT_NEAR(two[i].second, 2 * one[i].second, 1) << one[i].first;
    }
    EXPECT_EQ(panel->chart->scale(), 2);
}

// The message takes no room while it is empty: the buttons under it move up.
TEST_F(ScreenFit, EmptyMessageTakesNoRoom) {
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    practice::PracticePanel* panel = mode->panel();
    panel->setMessage(QStringLiteral("<b>6</b>"));
    const int below = panel->hintButton->y();
    panel->setMessage({});
    EXPECT_LT(panel->hintButton->y(), below - panel->fontMetrics().lineSpacing());
    EXPECT_TRUE(panel->message->isHidden());
}

// The screenshot is the client area: at zoom 1 on a screen that holds the window, the window's
// size; on any screen, the content whole without scroll bars.
TEST_F(ScreenFit, ScreenshotIsTheClientArea) {
    const QSize frame = form->frameGeometry().size() - form->size();
    const QImage shot = form->screenshot().toImage();
    EXPECT_EQ(shot.size(), form->clientSize());
    if (available.height() >= form->clientSize().height() + frame.height()) {
        EXPECT_EQ(shot.size(), form->size());
    }
}

// One offscreen screen of the given size, for a program run.
QString screenFile(const QTemporaryDir& dir, QSize size) {
    const QString path = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(size.width()).arg(size.height()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral(R"({"screens": [{"name": "S", "x": 0, "y": 0, "width": %1, "height": %2,
                                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size.width()).arg(size.height()).toUtf8());
    return path;
}

// The same screenshot on a small and on a large screen, at zoom 1: the whole client area, no
// band and no scroll bar; a first start on a 4K screen is at zoom 2.
TEST(ScreenshotProgram, TheClientAreaOnEveryScreen) {
    QTemporaryDir dir;
    const auto shot = [&](QSize screen, const QStringList& arguments) {
        const QString file = dir.filePath("shot.png");
        QFile::remove(file);
        const ProgramRun run = kemro(arguments + QStringList{"--keys", "# 4 5 * 3 7", "--screenshot", file, "--quit"}, {},
                                     false, {"QT_QPA_PLATFORM=offscreen:configfile=" + screenFile(dir, screen),
                                             "KEMRO_DATA_DIR=" + dir.filePath("data")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(file);
    };
    const QImage small = shot({1024, 600}, {"--zoom", "1"});
    const QImage large = shot({3840, 2160}, {"--zoom", "1"});
    EXPECT_EQ(small.size(), TForm1::kClientSize + QSize(0, TForm1::kBarHeight));
    EXPECT_EQ(small.convertToFormat(QImage::Format_RGB32), large.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shot({3840, 2160}, {}).size(), small.size() * 2) << "a first start on a 4K screen";
}

// The command line's cases with their statuses and what they say.
TEST(CommandLine, CasesAndTheirStatuses) {
    QTemporaryDir dir;
    const QString longName = dir.filePath(QString(5000, QLatin1Char('a')) + ".png");
    const struct {
        const char* name;
        QStringList arguments;
        QStringList environment;  // NAME=value; QT_QPA_PLATFORM=xcb without a display when "nodisplay"
        bool withoutDisplay;
        int status;
        const char* says;       // on standard error, or standard output for a status of 0
        const char* saysNot;
    } cases[] = {
        {"no display: one line", {"--quit"}, {}, true, 1, "kemro: cannot open the display", "Reinstalling"},
        {"no display named anywhere", {"--quit"}, {"QT_QPA_PLATFORM="}, true, 1, "cannot open the display", "abort"},
        {"a display that cannot be reached", {"--quit"}, {"DISPLAY=:97"}, true, 1, "kemro: cannot open the display",
         "Reinstalling"},
        {"offscreen: no size-hint noise", {"--keys", "1", "--quit"}, {}, false, 0, "", "propagateSizeHints"},
        {"--help-all: no option that does nothing", {"--help-all"}, {}, true, 0, "-platform <name>", "-geometry"},
        {"--help-all: not -style either", {"--help-all"}, {}, true, 0, "-display", "-style <name>"},
        {"--help: the lesson is optional", {"--help"}, {}, true, 0, "--practice [lesson]", "<lesson>"},
        {"a screenshot name too long", {"--screenshot", longName, "--quit"}, {}, true, 2, "is too long (5004 bytes",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = kemro(c.arguments, {}, c.withoutDisplay, c.environment);
        const QString& said = c.status == 0 ? run.out : run.err;
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << c.name;
        EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.name << ": " << said.toStdString();
        EXPECT_FALSE((run.out + run.err).contains(QString::fromUtf8(c.saysNot))) << c.name;
        if (c.status == 1) {
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << c.name << ": " << run.err.toStdString();
        }
    }
}

// An empty KEMRO_DATA_DIR is unset: the settings are not written into the current folder.
TEST(CommandLine, EmptyDataFolderIsUnset) {
    const QByteArray before = qgetenv("KEMRO_DATA_DIR");
    qputenv("KEMRO_DATA_DIR", "");
    EXPECT_NE(QFileInfo(settingsFile()).absolutePath(), QDir::currentPath());
    EXPECT_TRUE(QFileInfo(settingsFile()).isAbsolute());
    qputenv("KEMRO_DATA_DIR", before);
}

// phone-art answers --help and refuses an unknown option, writing no folder of either's name.
TEST(CommandLine, PhoneArtOptions) {
    QTemporaryDir dir;
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(PHONE_ART_BIN), arguments);
        process.waitForFinished(60000);
        return ProgramRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
    };
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: phone-art")) << help.out.toStdString();
    const ProgramRun unknown = run({"--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown option '--bogus'")) << unknown.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

}  // namespace
}  // namespace kp::ui::testing
