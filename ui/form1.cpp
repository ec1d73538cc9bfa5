/*
 * Wires up the keypad window: its controls and pictures, its event bindings, and the Host
 * operations through which the engine changes the display, the mode label, the symbol list and the
 * timer. The constructor sets the zoom, builds the controls, paints the pictures at that zoom,
 * binds the events and only then lets the engine initialise, once every control the Host
 * operations touch exists. A mouse press on either picture goes through eventFilter to
 * Image3MouseDown, which finds the key region in the key map and passes it to the engine between
 * the keyPressing and keyPressed signals. Key presses anywhere in the window reach FormKeyPress
 * through an application-wide filter before their control does.
 */
#include "ui/form1.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QPushButton>
#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

#include "codes/euckr.h"
#include "ui/accessible_keys.h"
#include "ui/bevel_panel.h"
#include "ui/display_memo.h"
#include "ui/help_texts.h"
#include "ui/key_light.h"

namespace kp::ui {
namespace {

QString fromEucKr(std::string_view eucKr) { return QString::fromStdString(eucKrToUtf8(eucKr)); }

// False for objects that are not widgets, since the cast gives null; true for the area itself and
// for anything nested in it.
bool isInside(const QWidget* area, const QObject* object) {
    const auto* w = qobject_cast<const QWidget*>(object);
    return w && (w == area || area->isAncestorOf(w));
}

// Sees every event of the application before its receiver does.
class ApplicationHook : public QObject {
public:
    // Installed on the application, so it sees events for every object; a true result from the
    // hook drops the event. The parent owns the hook, so it lives as long as the form.
    ApplicationHook(QObject* parent, std::function<bool(QObject*, QEvent*)> hook)
        : QObject(parent), hook_(std::move(hook)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> hook_;
};

}  // namespace

TForm1::TForm1(QWidget* parent, Zoom zoom) : QWidget(parent), engine_(*this) {
    layout_.setZoom(zoom);
    buildControls();
    paintPictures();
    bindEvents();
    // A key pressed through accessibility takes the same path as a click: the key's inside point
    // at zoom 1, scaled to the current zoom, goes to Image3MouseDown.
    accessibleKeys_ = new AccessibleKeys(
        this, {phonePicture(), [this](const KeyRegion& key) { return keyBox(key, this->zoom()).translated(keyMap().offset()); },
               [this](const KeyRegion& key) { Image3MouseDown(this->zoom().pixel(QPoint(key.inside.x, key.inside.y))); }});
    connect(this, &TForm1::zoomChanged, accessibleKeys_, [this] { accessibleKeys_->setKeyboardKeys(accessibleKeys_->keyboardKeys()); });
    // What a screen reader says of the controls whose text does not say it.
    Memo3->setAccessibleName(QStringLiteral("화면"));
    StaticText1->setAccessibleDescription(QStringLiteral("입력 모드"));
    BitBtn2->setAccessibleName(QString::fromUtf8(texts::kHelpHint));
    FormCreate();
}

TForm1::~TForm1() = default;

QWidget* TForm1::phonePicture() const { return Image1; }
QWidget* TForm1::resetButton() const { return BitBtn1; }
QWidget* TForm1::helpButton() const { return BitBtn2; }
QTabBar* TForm1::helpTabs() const { return TabbedNotebook1 ? TabbedNotebook1->tabBar() : nullptr; }
QString TForm1::displayText() const { return Memo3->plainText(); }

// Activating the layout first makes the sizes current. Growing the content to at least the client
// size leaves nothing uncovered in the grab. The grab starts at the content's own origin, so the
// scroll position does not affect the picture.
QPixmap TForm1::screenshot() {
    layout()->activate();
    content_->resize(content_->size().expandedTo(clientSize()));
    return content_->grab(QRect(QPoint(), clientSize()));
}

void TForm1::bindEvents() {
    for (QObject* w : {static_cast<QObject*>(Image1), static_cast<QObject*>(Image3), static_cast<QObject*>(BitBtn1),
                       static_cast<QObject*>(BitBtn2)})
        w->installEventFilter(this);
    // Mouse moves over a text edit arrive at its viewport, not at the edit itself.
    Memo2->viewport()->installEventFilter(this);  // the help panes, when the notebook is made
    // Keyboard preview: FormKeyPress sees every typed character before its control does.
    new ApplicationHook(this, [this](QObject* receiver, QEvent* event) {
        return event->type() == QEvent::KeyPress && FormKeyPress(receiver, event);
    });

    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(Panel9, &BevelPanel::surfaceClicked, this, &TForm1::Panel9Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Fires only when the focus comes into the notebook from outside it, not when it moves between
    // tabs or panes within it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (TabbedNotebook1 && isInside(TabbedNotebook1, now) && !isInside(TabbedNotebook1, old))
            TabbedNotebook1Enter();
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click is a press too
        if (watched == Image1 || watched == Image3) {
            Image3MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Returning true keeps the press from the label, while mouse moves fall through to the
            // base filter and are not consumed.
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == Image1) {
            Image1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (watched == BitBtn1 || watched == BitBtn2) {
            BitBtn2MouseMove();
        } else if (watched == Memo2->viewport() || (TabbedNotebook1 && (watched == Memo1->viewport() ||
                                                                         watched == Memo4->viewport() ||
                                                                         watched == Memo5->viewport()))) {
            Memo1MouseMove();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormCreate() {
    engine_.init();
    setWindowTitle(QString::fromUtf8(texts::kCaption));
}

namespace {

// The keys that zoom the window, and the steps each takes; Ctrl+0 goes back to the unzoomed window.
struct ZoomKey {
    Qt::Key key;
    int steps;
};
constexpr ZoomKey kZoomKeys[] = {
    {Qt::Key_Plus, +1},   // Ctrl++
    {Qt::Key_Equal, +1},  // Ctrl+=, the + key without Shift on many keyboards
    {Qt::Key_Minus, -1},  // Ctrl+-
    {Qt::Key_0, 0},       // Ctrl+0
};

}  // namespace

bool TForm1::zoomKey(const QKeyEvent& key) {
    // Shift and Keypad are ignored, so Ctrl+Shift+= and the keypad's plus and minus still zoom,
    // but Ctrl+Alt does not. For example, Ctrl+Shift+= masks to Ctrl, finds Key_Equal and steps
    // the zoom by +1. The key is consumed even when the zoom does not change.
    if ((key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::ControlModifier) return false;
    const auto* found = std::find_if(std::begin(kZoomKeys), std::end(kZoomKeys),
                                     [&](const ZoomKey& z) { return z.key == key.key(); });
    if (found == std::end(kZoomKeys)) return false;
    setZoom(Zoom(found->steps == 0 ? kZoomSteps[0] : stepZoom(zoom().factor(), found->steps)));
    return true;
}

// Every typed character is dropped before any control sees it. Keys that type no character
// (arrows, Tab, the modifiers) pass, so the focus can still move; the zoom keys zoom.
bool TForm1::FormKeyPress(QObject* receiver, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys meant for other windows pass untouched.
    if (!isInside(this, receiver)) return false;
    if (zoomKey(*key)) return true;
    // Checked before the accessible keys and the handler, so text typed in that area is never
    // taken as a key press.
    if (typingArea_ && isInside(typingArea_, receiver)) return false;  // a text the user writes
    if (accessibleKeys_->handleKey(receiver, *key)) return true;
    if (keyboardHandler_ && keyboardHandler_(*key)) return true;
    // Tab and Backtab carry text, so they have to pass here, before the text check drops them.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // Paste, cut, undo, redo, delete and backspace type no text but would edit a control, so they
    // are matched one by one.
    return !key->text().isEmpty() || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
           key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->matches(QKeySequence::Delete) || key->matches(QKeySequence::Backspace);
}

void TForm1::Image3MouseDown(QPoint phonePoint) {
    // Clears the menu-key hint that a hover may have set.
    Image1->setToolTip(QString());
    const auto colour = keyMap_->colourAt(phonePoint);
    // The key map's colour under the point, or -1 where there is none.
    Edit3->setText(QString::number(colour ? static_cast<long long>(*colour) : -1));
    const KeyRegion* region = keyMap_->keyAt(phonePoint);
    // A press outside every key region does nothing beyond the readout.
    if (!region) return;
    const Press press = pressOfRegion(*region);
    emit keyPressing(press);
    switch (region->kind) {
    case KeyKind::Key: engine_.keyDown(region->code); break;
    case KeyKind::Menu: engine_.menuKey(); break;
    case KeyKind::Cancel: engine_.cancelKey(); break;
    }
    keyLight_->flash(*region);  // after the display, which the press is for
    emit keyPressed(press);
}

void TForm1::Image1MouseMove(QPoint phonePoint) {
    const auto colour = keyMap_->colourAt(phonePoint);
    Edit3->setText(QString::number(colour ? static_cast<long long>(*colour) : -1));
    const KeyRegion* region = keyMap_->keyAt(phonePoint);
    // The pointer is an I-beam off the keys and a hand on them; only the menu key sets a tooltip.
    if (!region) {
        pointer_.set(Pointer::IBeam);
        return;
    }
    pointer_.set(Pointer::Hand);
    if (region->kind == KeyKind::Menu) Image1->setToolTip(QString::fromUtf8(texts::kMenuKeyHint));
}

void TForm1::BitBtn2MouseMove() { pointer_.set(Pointer::Hand); }

void TForm1::BitBtn1Click() {
    engine_.resetButton();  // init, focus and caret, symbol list hidden, timer stopped, black text
    setWindowTitle(QString::fromUtf8(texts::kCaption));
    Panel9->show();
    emit resetDone();
}

// The button's caption is the only record of whether the notebook is open.
void TForm1::BitBtn2Click() {
    // The caption is read before the click changes anything, and the notebook is made hidden on
    // the first click, so that click opens it.
    const bool open = BitBtn2->text() == QString::fromUtf8(texts::kHelpOpen);
    if (!TabbedNotebook1) buildNotebook();
    TabbedNotebook1->setVisible(!open);
    BitBtn2->setText(QString::fromUtf8(open ? texts::kHelpClosed : texts::kHelpOpen));
}

void TForm1::Panel9Click() { Panel9->hide(); }

void TForm1::TabbedNotebook1Enter() { pointer_.set(Pointer::None); }

void TForm1::Memo1MouseMove() { pointer_.set(Pointer::IBeam); }

void TForm1::Timer1Timer() { engine_.Timer1Timer(); }

void TForm1::showText(std::string_view eucKr, TextPrefix unchanged) {
    // Clamping keeps substr within the text: a prefix longer than the text leaves an empty tail.
    // Two Hangul syllables are 4 bytes in EUC-KR and 2 characters, so they give bytes 4 and chars
    // 2.
    const std::size_t from = std::min(unchanged.bytes, eucKr.size());
    Memo3->replaceTail(static_cast<int>(unchanged.chars), fromEucKr(eucKr.substr(from)));
}

void TForm1::caretToEnd() { Memo3->caretToEnd(); }

void TForm1::updateDisplay(const DisplayUpdate& update) {
    // The text comes first, so moving the caret to the end reaches the new end.
    if (update.textChanged) showText(update.eucKr, update.unchanged);
    if (update.focus) Memo3->setFocus(Qt::OtherFocusReason);
    if (update.caretToEnd) caretToEnd();
}

void TForm1::setTextColour(TextColour colour) {
    QPalette p = Memo3->palette();
    p.setColor(QPalette::Text, colour == TextColour::Grey ? QColor(128, 128, 128) : QColor(Qt::black));
    Memo3->setPalette(p);
}

void TForm1::setModeLabel(std::string_view eucKr) {
    const QString label = fromEucKr(eucKr);
    // An unchanged mode raises no event, so a screen reader speaks only when the mode really
    // changes.
    if (label == StaticText1->text()) return;
    StaticText1->setText(label);
    QAccessibleEvent told(StaticText1, QAccessible::NameChanged);  // a screen reader says the new mode
    QAccessible::updateAccessibility(&told);
}

void TForm1::setSymbolListVisible(bool visible) { Memo2->setVisible(visible); }

// Timer1 is single-shot, and start() on a running QTimer restarts it, so each call begins a full
// countdown again.
void TForm1::startTimer() { Timer1->start(); }

void TForm1::stopTimer() { Timer1->stop(); }

}  // namespace kp::ui
