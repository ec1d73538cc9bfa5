/*
 * Exposes each key of the phone picture to Qt accessibility as its own button, and lets the
 * computer keyboard walk and press the keys. AccessibleKeys records itself in a static map keyed
 * by the picture widget. A factory, installed once, finds the picture there so that Qt builds a
 * PictureAccessible for it, and that object registers one KeyAccessible per key. Each
 * KeyAccessible reads its name, rectangle and focus back from AccessibleKeys and hands its press
 * action to it. AccessibleKeys watches the picture's focus events to choose a key, and the window
 * must pass typed keys to handleKey.
 */
#include "ui/accessible_keys.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

#include "phone/key_names.h"
#include "ui/key_map.h"

namespace kp::ui {
namespace {

// The index is a position in the phone's order, which kKeyOrder turns into an index into
// kKeyRegions; nothing is checked here, so callers keep it within 0 to keyCount()-1.
const KeyRegion& regionAt(int index) { return kKeyRegions[kKeyOrder[static_cast<std::size_t>(index)]]; }

// The ring round the key with the keyboard focus, over the picture; presses go through it.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Hidden until focusKey gives it a geometry.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 80, 200), 2));
        // Inset by one pixel so the two-pixel pen stays inside the widget, which focusKey makes
        // two pixels larger than the key on each side.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
};

// The pictures whose keys are accessible, for the factory (which Qt calls with the object only).
std::map<const QObject*, AccessibleKeys*>& pictures() {
    // A function-local static, so it exists before the first constructor adds to it; each
    // AccessibleKeys erases its own entry when destroyed.
    static std::map<const QObject*, AccessibleKeys*> known;
    return known;
}

class KeyAccessible;

// The phone picture: a group whose children are its keys.
class PictureAccessible : public QAccessibleWidget {
public:
    PictureAccessible(QWidget* picture, AccessibleKeys& keys);
    ~PictureAccessible() override;
    int childCount() const override { return static_cast<int>(ids_.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return keys_.focusedKey() >= 0 ? child(keys_.focusedKey()) : nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("키패드") : QAccessibleWidget::text(t);
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    AccessibleKeys& keys() const { return keys_; }

private:
    AccessibleKeys& keys_;
    std::vector<QAccessible::Id> ids_;
};

// One key: its name, the button role, its place on the screen and the press action.
class KeyAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KeyAccessible(QWidget* picture, AccessibleKeys& keys, int index) : picture_(picture), keys_(keys), index_(index) {}
    // The QPointer becomes null when the picture is destroyed, which makes the key invalid.
    bool isValid() const override { return !picture_.isNull(); }
    // A key has no QObject of its own, so it is registered by id in the picture's constructor
    // rather than built through a factory.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return picture_ ? picture_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(picture_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromStdString(keyName(regionAt(index_))) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!picture_) return {};
        // keyRect is in the picture's coordinates; only the corner is mapped to the screen, so the
        // size is unchanged.
        const QRect r = keys_.keyRect(index_);
        return QRect(picture_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // A key reports itself as focusable only while the keyboard setting is on.
        s.focusable = keys_.keyboardKeys();
        s.focused = keys_.focusedKey() == index_;
        s.invisible = !picture_ || !picture_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered; any other interface type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && picture_) keys_.press(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> picture_;
    AccessibleKeys& keys_;
    int index_;
};

PictureAccessible::PictureAccessible(QWidget* picture, AccessibleKeys& keys)
    : QAccessibleWidget(picture, QAccessible::Grouping), keys_(keys) {
    // One interface per key, in the phone's order, so child i is always key i.
    for (int i = 0; i < AccessibleKeys::keyCount(); ++i)
        ids_.push_back(QAccessible::registerAccessibleInterface(new KeyAccessible(picture, keys, i)));
}

PictureAccessible::~PictureAccessible() {
    // The registered keys are deleted together with the picture's interface.
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* pictureFactory(const QString&, QObject* object) {
    const auto found = pictures().find(object);
    // Only pictures with a live AccessibleKeys get this interface; for any other object it returns
    // nullptr, so Qt falls back to its other factories.
    return found == pictures().end() ? nullptr : new PictureAccessible(static_cast<QWidget*>(object), *found->second);
}

// Tab and Shift+Tab, and the keys that press: Space and the two Enter keys.
bool isPressKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

int AccessibleKeys::keyCount() { return static_cast<int>(kKeyOrder.size()); }

AccessibleKeys::AccessibleKeys(QObject* parent, PictureKeys keys)
    : QObject(parent), keys_(std::move(keys)), picture_(keys_.picture) {
    // A static local is initialised once, so the factory is installed once however many
    // AccessibleKeys are made.
    static const bool installed = (QAccessible::installFactory(pictureFactory), true);
    (void)installed;
    pictures()[picture_] = this;
    // A child of the picture, so keyRect coordinates place it directly and it is deleted with the
    // picture.
    ring_ = new FocusRing(picture_);
    picture_->installEventFilter(this);
    picture_->setAccessibleName(QStringLiteral("키패드"));
}

AccessibleKeys::~AccessibleKeys() { pictures().erase(picture_); }

QRect AccessibleKeys::keyRect(int index) const {
    return keys_.box(regionAt(index));
}

void AccessibleKeys::press(int index) {
    if (index < 0 || index >= keyCount()) return;
    keys_.press(regionAt(index));
    if (focused_ >= 0) picture_->setFocus(Qt::OtherFocusReason);  // the press gave the display the focus
}

void AccessibleKeys::setKeyboardKeys(bool on) {
    keyboardKeys_ = on;
    // StrongFocus puts the picture into the Tab chain; NoFocus takes it out.
    picture_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (!on && picture_->hasFocus()) picture_->clearFocus();
    // Clearing the key index also hides the ring when the picture did not have the focus.
    if (!on) focusKey(-1);
}

void AccessibleKeys::focusKey(int index) {
    focused_ = index;
    if (index < 0) {
        ring_->hide();
        return;
    }
    // Two pixels of margin: a 40×30 key at (10,20) gets a 44×34 ring at (8,18).
    ring_->setGeometry(keyRect(index).adjusted(-2, -2, 2, 2));
    ring_->show();
    ring_->raise();
    // The focus event names the KeyAccessible child, and is sent only while an assistive tool is
    // active.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(QAccessible::queryAccessibleInterface(picture_)->child(index), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
    emit focusMoved(index);
}

bool AccessibleKeys::handleKey(QObject* receiver, const QKeyEvent& key) {
    // Checked before anything else, so Ctrl+K toggles from any receiver; an exact match means
    // Ctrl+Shift+K does not toggle.
    if (key.key() == Qt::Key_K && key.modifiers() == Qt::ControlModifier) {
        setKeyboardKeys(!keyboardKeys_);
        emit keyboardKeysChanged(keyboardKeys_);
        return true;
    }
    // Only Shift (which Backtab carries) and the keypad flag (which keypad Enter carries) may
    // accompany a key.
    if (!keyboardKeys_ || receiver != picture_ || focused_ < 0 || (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) return false;
    if (isPressKey(key.key())) {
        // Auto-repeats are consumed without pressing, so holding Space presses once.
        if (!key.isAutoRepeat()) press(focused_);
        return true;
    }
    const int step = key.key() == Qt::Key_Tab ? 1 : key.key() == Qt::Key_Backtab ? -1 : 0;
    // Stepping past either end returns false, so Tab on key keyCount()-1 lets the focus leave the
    // picture.
    if (step == 0 || focused_ + step < 0 || focused_ + step >= keyCount()) return false;  // on to the next control
    focusKey(focused_ + step);
    return true;
}

bool AccessibleKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_) {
        if (event->type() == QEvent::FocusIn && keyboardKeys_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab selects key 0 and Shift+Tab the last key; other reasons, such as a click, keep
            // the current key unless there is none.
            if (focused_ < 0 || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                focusKey(reason == Qt::BacktabFocusReason ? keyCount() - 1 : 0);
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // OtherFocusReason comes from press() handing the focus to the display, and window or
            // popup switches are passing, so the key focus survives these; a click elsewhere or
            // tabbing away clears it.
            if (reason != Qt::OtherFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) focusKey(-1);
        }
    }
    // The filter never consumes an event.
    return QObject::eventFilter(watched, event);
}

}  // namespace kp::ui
