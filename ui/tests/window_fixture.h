#pragma once
// A shown window per test, with helpers that press the pictured keys by real mouse events.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include "core/key_script.h"
#include "ui/display_memo.h"
#include "ui/form1.h"
#include "ui/key_script_player.h"

namespace kp::ui::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>(nullptr, zoom);
        form->resize(TForm1::kOuterSize);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    template <class W = QWidget>
    W* control(const char* name) const {
        W* w = form->findChild<W*>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no control " << name;
        return w;
    }
    QLabel* image1() const { return control<QLabel>("Image1"); }
    DisplayMemo* display() const { return control<DisplayMemo>("Memo3"); }
    QString modeLabel() const { return control<QLabel>("StaticText1")->text(); }
    // What the display shows, without the breaks between its wrapped lines (the engine types none).
    std::string displayText() const {
        return display()->document()->toPlainText().remove(QChar('\n')).toStdString();
    }
    QString hint() const { return image1()->toolTip(); }
    // The help notebook is made when it is first opened.
    bool helpOpen() const {
        const QWidget* notebook = form->findChild<QWidget*>(QStringLiteral("TabbedNotebook1"));
        return notebook && notebook->isVisible();
    }

    // A press and release on the phone picture, sent to the picture itself.
    void pressAt(QPoint phonePoint, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(image1(), button, Qt::NoModifier, phonePoint);
    }
    // Presses of a key script (no T): keys on the picture, R on the reset button.
    void play(const char* script) {
        const ParsedScript parsed = parseScript(script);
        ASSERT_FALSE(parsed.error) << script;
        for (const Press& p : parsed.presses) {
            if (p.action == Action::Reset)
                QTest::mouseClick(control("BitBtn1"), Qt::LeftButton);
            else
                pressAt(pressPoint(p));
        }
    }

    // Through the window, as the window system delivers it: to the control under the point.
    QPoint inWindow(QWidget* w, QPoint p) const { return w->mapTo(form.get(), p); }
    // Qt drops a move to where the pointer already is, so each move starts from the window's
    // corner, where nothing sets the pointer shape.
    void moveOver(QWidget* w, QPoint p) {
        QTest::mouseMove(form->windowHandle(), QPoint(0, 0));
        QTest::mouseMove(form->windowHandle(), inWindow(w, p));
    }
    void clickThroughWindow(QWidget* w, QPoint p) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(w, p));
    }

    Zoom zoom;  // the window's zoom at the start; a fixture may set another before SetUp
    std::unique_ptr<TForm1> form;
};

inline QString utf8(const char* s) { return QString::fromUtf8(s); }

}  // namespace kp::ui::testing
