#pragma once
// TForm1, the keypad window: the phone picture with its controls, the bindings of its events
// to the handlers, and the display operations that the engine asks for.

#include <functional>
#include <memory>

#include <QPoint>
#include <QWidget>

#include "engine/engine.h"
#include "core/host.h"
#include "core/key_script.h"
#include "ui/key_map.h"
#include "ui/pointer_shape.h"
#include "ui/zoom.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QTimer;

namespace kp::ui {

class AccessibleKeys;
class BevelPanel;
class DisplayMemo;
class KeyLight;

class TForm1 : public QWidget, public Host {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr, Zoom zoom = Zoom());
    ~TForm1() override;

    Engine& engine() { return engine_; }
    Pointer pointerShape() const { return pointer_.current(); }
    // The outer size, frame and caption included, of the original window, unzoomed, and the
    // client area inside it: the background panel's visible part.
    static constexpr QSize kOuterSize{211, 658};
    static constexpr QSize kClientSize{201, 621};
    // The whole content at the window's zoom, shown with nothing cut: the phone, the bar under
    // it when it holds a button, and the side panel while it is open…
    QSize clientSize() const;
    QSize outerSize() const;  // … and with the window system's frame round it

    // The zoom of the whole window: every control, font and picture, and the key map. A panel
    // beside the phone reads it and places its controls through the same layout, so that they
    // follow the phone's zoom.
    const Zoom& zoom() const { return layout_.zoom(); }
    ZoomedLayout& zoomedLayout() { return layout_; }
    // The window keeps its content and its top-left corner, and stays within the screen.
    void setZoom(Zoom zoom);
    // Puts the window at its outer size into the free area of its screen: centred where it
    // fits, otherwise no larger than the area, its caption inside it and the content scrolling.
    void fitToScreen();
    void fitInto(QRect available);  // … into this area of the screen
    // After a change of its content (the zoom, the side panel), the window takes its new size
    // and keeps its top-left corner as far as the free area allows.
    void keepOnScreen();
    void keepWithin(QRect available);
    // The client area at its whole size, as a large enough screen shows it: no scroll bars,
    // nothing of the window colour round the content.
    QPixmap screenshot();

    // What a played key script and the program's options reach, handed over by the window.
    QWidget* phonePicture() const;       // Image1
    QWidget* resetButton() const;        // BitBtn1
    QWidget* helpButton() const;         // BitBtn2
    QTabBar* helpTabs() const;           // the notebook's tabs; none before the notebook is first opened
    QTimer* commitTimer() const { return Timer1; }
    KeyLight* keyLight() const { return keyLight_; }
    QString displayText() const;         // Memo3's text, without the breaks between wrapped lines
    const KeyMap& keyMap() const { return *keyMap_; }

    // A button in the slim bar under the phone (box unzoomed, within the bar), shown with it.
    void addBarButton(QPushButton* button, QRect box);
    static constexpr int kBarHeight = 24;  // unzoomed
    // Practice mode: a panel beside the phone (the window grows to the right), and the typed keys
    // while it is open. With no handler the keyboard types nothing.
    void addSidePanel(QWidget* panel);
    void setKeyboardHandler(std::function<bool(const QKeyEvent&)> handler) { keyboardHandler_ = std::move(handler); }
    // The pictured keys as accessible objects, and pressed from the keyboard when the user asks.
    AccessibleKeys& accessibleKeys() const { return *accessibleKeys_; }
    // A control that takes typed text (practice's own text), where the keyboard types as usual.
    void allowTyping(QWidget* area) { typingArea_ = area; }

    // Event handlers, named after their control and event.
    void Image3MouseDown(QPoint phonePoint);  // presses on Image3 and Image1: any button, each press of a double click
    void Image1MouseMove(QPoint phonePoint);
    void BitBtn2MouseMove();  // moves over BitBtn1 and BitBtn2
    void BitBtn1Click();      // reset
    void BitBtn2Click();      // help
    void Panel9Click();
    void TabbedNotebook1Enter();
    void Memo1MouseMove();    // moves over Memo2 (the symbol list) and the help panes Memo1, Memo4, Memo5
    void Timer1Timer();

    // Host: what the engine shows.
    void updateDisplay(const DisplayUpdate& update) override;
    // Its parts: the display's text, of which `unchanged` stays, and the caret to its end.
    void showText(std::string_view eucKr, TextPrefix unchanged);
    void caretToEnd();
    void setTextColour(TextColour colour) override;
    void setModeLabel(std::string_view eucKr) override;
    void setSymbolListVisible(bool visible) override;
    void startTimer() override;
    void stopTimer() override;

signals:
    // Around every press of a key, the menu or the cancel key on the phone picture: before the
    // engine takes it, and after the display shows it. The reset button: after the reset.
    void keyPressing(const kp::Press& press);
    void keyPressed(const kp::Press& press);
    void resetDone();
    void zoomChanged(double factor);  // the user chose another zoom (Ctrl++, Ctrl+-, Ctrl+0)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();  // every control: place, size, font, colour, stacking
    void buildNotebook();  // the help notebook, made when it is first opened
    void bindEvents();
    void paintPictures();  // the phone picture, the key map and the key light at the zoom
    bool zoomKey(const QKeyEvent& key);  // Ctrl++, Ctrl+-, Ctrl+0: zooms and types nothing
    void FormCreate();
    bool FormKeyPress(QObject* receiver, QEvent* event);

    // Controls, by their names in the window's layout.
    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;  // in the scroll area: the phone, the bar under it, the side panel
    QWidget* phone_ = nullptr;    // the phone's fixed client area
    BevelPanel* bar_ = nullptr;   // the slim bar under the phone, shown once it holds a button
    BevelPanel* Panel13 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image1 = nullptr;
    BevelPanel* Panel3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DisplayMemo* Memo3 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QTextEdit* Memo2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QTabWidget* TabbedNotebook1 = nullptr;
    QTextEdit* Memo1 = nullptr;
    QTextEdit* Memo4 = nullptr;
    QTextEdit* Memo5 = nullptr;
    BevelPanel* Panel9 = nullptr;
    QTimer* Timer1 = nullptr;
    KeyLight* keyLight_ = nullptr;  // the glow on a pressed key, over Image1

    ZoomedLayout layout_;
    std::unique_ptr<KeyMap> keyMap_;
    PointerShape pointer_;
    std::function<bool(const QKeyEvent&)> keyboardHandler_;
    AccessibleKeys* accessibleKeys_ = nullptr;
    QWidget* typingArea_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    Engine engine_;
};

}  // namespace kp::ui
