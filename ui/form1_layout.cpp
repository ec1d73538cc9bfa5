// The window's controls: every one with its place, size, font, colour and bevel; the pictures
// at the zoom; the window's size and place on its screen.
// Controls are made bottom first, so that a later one lies above an earlier one.

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/colours.h"
#include "ui/bevel_panel.h"
#include "ui/display_memo.h"
#include "ui/form1.h"
#include "phone/places.h"
#include "phone/timing.h"
#include "ui/help_texts.h"
#include "ui/key_light.h"
#include "ui/pictures.h"
#include "ui/start_up.h"
#include "ui/art/phone_art.h"
#include "ui/window_fonts.h"

namespace kp::ui {
namespace {

const QColor kWindowColour = qColour(places::kWindowColour);
const QColor kBackgroundGrey(209, 209, 209);
const QColor kGreen = qColour(places::kGreen);
const QColor kMaroon = qColour(places::kMaroon);

// The background panel lies 7 rows above the client area, so its top rows are never seen.
constexpr QPoint kPanel13Offset(0, -7);
constexpr QSize kPanel13Size(201, 628);

QString utf8(const char* text) { return QString::fromUtf8(text); }
QRect box(places::Rect r) { return QRect(r.x, r.y, r.width, r.height); }

// A control with its name and its box at zoom 1, put at the layout's zoom.
template <class W>
W* place(ZoomedLayout& layout, W* widget, const char* name, QRect box) {
    widget->setObjectName(QLatin1String(name));
    return layout.place(widget, box);
}

void paintColours(QWidget* w, QColor background, QColor text) {
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base}) p.setColor(role, background);
    for (auto role : {QPalette::WindowText, QPalette::Text}) p.setColor(role, text);
    w->setPalette(p);
}

void setButtonTextColour(QWidget* w, QColor colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// A label with a fixed box, or sized to its text when `box` is empty.
QLabel* label(ZoomedLayout& layout, QWidget* parent, const char* name, const char* text, QRect box, QFont font,
              QColor colour) {
    auto* l = new QLabel(utf8(text), parent);
    l->setObjectName(QLatin1String(name));
    layout.setFont(l, font);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    if (box.size().isEmpty())
        layout.sizeToText(l, box.topLeft());
    else
        layout.place(l, box);
    return l;
}

// The symbol list takes its font and text when it is first shown: it is hidden at the start,
// and even its empty lines would load a font that nothing else of the first frame uses.
class SymbolListPane : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    std::function<void(QTextEdit*)> fill;

protected:
    void showEvent(QShowEvent* event) override {
        if (fill) std::exchange(fill, nullptr)(this);
        QTextEdit::showEvent(event);
    }
};

// A page of the help notebook. Its pane lies at (2, 1) and is as tall as asked, but no taller
// than the page: the notebook's tabs leave less room than the pane asks for, and a pane cut at
// the bottom would hide its last line, its border and its scroll bar's lower arrow.
class NotebookPage : public QWidget {
public:
    NotebookPage(const ZoomedLayout& layout, QRect paneBox) : layout_(layout), paneBox_(paneBox) {}
    void setPane(QTextEdit* pane) {
        pane_ = pane;
        pane_->setGeometry(layout_.zoom().box(paneBox_));  // a page not yet shown has no size
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QRect box = layout_.zoom().box(paneBox_);
        const int room = height() - 2 * box.top();  // the same margin below as above
        pane_->setGeometry(QRect(box.topLeft(), QSize(box.width(), std::min(box.height(), room))));
    }

private:
    const ZoomedLayout& layout_;
    QRect paneBox_;
    QTextEdit* pane_ = nullptr;
};

// A read-only text pane of the help and the symbol list, with the memo's sunken border; with no
// font, the font is set later.
QTextEdit* textPane(ZoomedLayout& layout, QTextEdit* pane, const char* name, QRect box,
                    const std::optional<QFont>& font, const QString& text, Qt::ScrollBarPolicy verticalBar) {
    pane->setObjectName(QLatin1String(name));
    if (!box.isEmpty()) layout.place(pane, box);  // a help pane is placed by its page
    pane->setAcceptRichText(false);
    if (font) layout.setFont(pane, *font);
    pane->setPlainText(text);
    pane->setReadOnly(true);
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pane->setUndoRedoEnabled(false);
    pane->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // The lines are broken to fit already. Unwrapped, a row of plus signs runs to the edge as a
    // rule instead of spilling onto a line of its own.
    pane->setLineWrapMode(QTextEdit::NoWrap);
    pane->document()->setDocumentMargin(1);
    pane->moveCursor(QTextCursor::Start);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(verticalBar);
    pane->viewport()->setMouseTracking(true);
    paintColours(pane, kWindowColour, Qt::black);
    return pane;
}

// Narrow tabs, so that the three captions share the notebook's 195 pixels. Each tab has a
// background of its own, over the phone picture: the chosen one in the window colour, the
// others a shade of button grey, a little lower.
QString notebookStyle(const Zoom& zoom) {
    return QStringLiteral("QTabBar::tab { padding: %1px %2px; border: %3px solid rgb(150, 150, 150); "
                          "border-bottom: none; border-top-left-radius: %4px; border-top-right-radius: %4px; "
                          "background: rgb(226, 226, 226); }"
                          "QTabBar::tab:selected { background: %5; }"
                          "QTabBar::tab:!selected { margin-top: %1px; }")
        .arg(zoom.px(2)).arg(zoom.px(5)).arg(std::max(1, zoom.px(1))).arg(zoom.px(3)).arg(kWindowColour.name());
}

}  // namespace

// The pictures at zoom 1 are the committed files, which a test keeps equal to what the generator
// paints; at a zoom the generator paints them larger from the same outlines, so that edges and
// legends stay crisp.
void TForm1::paintPictures() {
    const double factor = zoom().factor();
    const QImage unzoomedMap = keyMapPicture();
    keyMap_ = std::make_unique<KeyMap>(factor == 1 ? unzoomedMap : art::paintKeyMap(factor), zoom(), unzoomedMap);
    Image3->setPixmap(QPixmap::fromImage(keyMap_->picture()));
    Image1->setPixmap(QPixmap::fromImage(factor == 1 ? kp::ui::phonePicture() : art::paintPhone(factor)));
    // The phone picture covers its label with opaque pixels: what lies under it (the key map, the
    // panel's grey) is not painted.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent, Image1->pixmap().size() == Image1->size());
    if (keyLight_)
        keyLight_->setPictures(Image1->pixmap(), *keyMap_);
    else
        keyLight_ = new KeyLight(Image1, Image1->pixmap(), *keyMap_);
}

// The frame and caption, which the window system adds round the client area; once the window
// is shown their width is known.
QSize TForm1::outerSize() const { return clientSize() + (frameGeometry().size() - geometry().size()); }

// The phone and its bar scale with the zoom; an open side panel adds its width, and its height
// where it needs more than the phone.
QSize TForm1::clientSize() const {
    QSize size = zoom().size(kClientSize);
    if (!bar_->isHidden()) size.rheight() += zoom().px(kBarHeight);
    if (sidePanel_ && !sidePanel_->isHidden()) {
        // The style's sizes of its controls and the layout of its latest texts count.
        sidePanel_->ensurePolished();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        size = QSize(size.width() + sidePanel_->width(), std::max(size.height(), sidePanel_->minimumSizeHint().height()));
    }
    return size;
}

namespace {

// How much wider a window grows when its content scrolls up and down.
int scrollBarWidth(const QScrollArea* area) { return area->verticalScrollBar()->sizeHint().width(); }

}  // namespace

void TForm1::fitToScreen() {
    if (const QScreen* s = screen()) fitInto(s->availableGeometry());
}

void TForm1::keepOnScreen() {
    if (const QScreen* s = screen()) keepWithin(s->availableGeometry());
}

void TForm1::fitInto(QRect available) {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect at = placeWithin(fittedSize(outerSize(), available.size(), scrollBarWidth(scrollArea_)), available);
    resize(at.size() - frame);
    move(at.topLeft());
}

void TForm1::keepWithin(QRect available) {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect at = kp::ui::keepWithin(fittedSize(outerSize(), available.size(), scrollBarWidth(scrollArea_)),
                                frameGeometry().topLeft(), available);
    resize(at.size() - frame);
    move(at.topLeft());
}

void TForm1::addBarButton(QPushButton* button, QRect box) {
    button->setParent(bar_);
    layout_.place(button, box);
    bar_->show();
    button->show();
}

// The panel lies right of the phone, in the scroll area with it, as tall as the window.
void TForm1::addSidePanel(QWidget* panel) {
    sidePanel_ = panel;
    static_cast<QBoxLayout*>(content_->layout())->insertWidget(1, panel);
}

void TForm1::setZoom(Zoom zoom) {
    if (zoom == this->zoom()) return;
    layout_.setZoom(zoom);
    paintPictures();
    if (TabbedNotebook1) TabbedNotebook1->setStyleSheet(notebookStyle(zoom));
    emit zoomChanged(zoom.factor());  // a side panel takes the zoom before the window refits
    keepOnScreen();
}

void TForm1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    paintColours(this, kWindowColour, Qt::black);
    setAutoFillBackground(true);

    // A content of fixed size and place: a smaller window scrolls, a larger one shows more of
    // the window colour right of and below it. The phone's bar lies under it, and the practice
    // panel, when open, right of it, scrolled together with it.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->viewport()->setAutoFillBackground(true);
    paintColours(scrollArea_->viewport(), kWindowColour, Qt::black);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea_);

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("Content"));
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* phoneColumn = new QVBoxLayout;
    phoneColumn->setSpacing(0);
    row->addLayout(phoneColumn);
    row->addStretch(1);
    scrollArea_->setWidget(content_);

    auto* content = new QWidget;
    phone_ = content;
    content->setObjectName(QStringLiteral("ClientArea"));
    layout_.fixSize(content, kClientSize);
    phoneColumn->addWidget(content);
    // The bar under the phone, in the phone's grey with the background panel's bevel.
    bar_ = new BevelPanel(nullptr, kBackgroundGrey, Bevel::Lowered);
    bar_->setObjectName(QStringLiteral("PhoneBar"));
    layout_.fixSize(bar_, QSize(kClientSize.width(), kBarHeight));
    phoneColumn->addWidget(bar_);
    phoneColumn->addStretch(1);
    bar_->hide();

    Panel13 = place(layout_, new BevelPanel(content, kBackgroundGrey, Bevel::Lowered, Bevel::Lowered), "Panel13",
                    QRect(kPanel13Offset, kPanel13Size));

    // The pictures, painted at the zoom, are set by paintPictures().
    Image3 = place(layout_, new QLabel(Panel13), "Image3", QRect(26, 338, kKeyMapWidth, kKeyMapHeight));
    Image1 = place(layout_, new QLabel(Panel13), "Image1", box(places::kPhonePicture));
    for (QLabel* picture : {Image3, Image1}) picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setMouseTracking(true);

    // The status strip with its signal sign; the bars all end on row 20.
    Panel3 = place(layout_, new BevelPanel(Panel13, kWindowColour, Bevel::Lowered), "Panel3", box(places::kStatusStrip));
    label(layout_, Panel3, "Label3", texts::kAntenna, box(places::kAntenna), windowFont("MS Sans Serif", 11, true), kMaroon);
    for (const places::Bar& bar : places::kSignalBars)
        place(layout_, new BevelPanel(Panel3, qColour(bar.colour), Bevel::None), bar.name, box(bar.box));
    label(layout_, Panel3, "Label5", texts::kSignalDot, box(places::kSignalDot), windowFont("MS Sans Serif", 11, true), kGreen);
    label(layout_, Panel3, "Label4", texts::kSpade, box(places::kSpade), windowFont("MS Sans Serif", 13, true), kGreen);

    BitBtn1 = place(layout_, new QPushButton(utf8(texts::kResetCaption), Panel13), "BitBtn1", box(places::kResetButton));
    layout_.setFont(BitBtn1, windowFont("돋움", 11, true));
    setButtonTextColour(BitBtn1, kGreen);
    BitBtn1->setToolTip(utf8(texts::kResetHint));
    BitBtn1->setMouseTracking(true);

    Memo3 = place(layout_, new DisplayMemo(Panel13), "Memo3", box(places::kDisplay));
    layout_.setFont(Memo3, windowFont("굴림", 15));
    Memo3->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Memo3->document()->setDocumentMargin(1);
    paintColours(Memo3, kWindowColour, Qt::black);

    StaticText1 = place(layout_, new QLabel(Panel13), "StaticText1", box(places::kModeLabel));
    layout_.setFont(StaticText1, windowFont("한컴바탕", 12, true));
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setAutoFillBackground(true);
    paintColours(StaticText1, kWindowColour, Qt::black);

    Edit3 = place(layout_, new QLineEdit(Panel13), "Edit3", QRect(161, 600, 33, 19));
    Edit3->hide();  // a diagnostic readout that is never shown

    place(layout_, new BevelPanel(Panel13, kGreen, Bevel::Raised), "Panel1", box(places::kBattery));
    place(layout_, new BevelPanel(Panel13, kGreen, Bevel::Raised), "Panel2", box(places::kBatteryTip));

    auto* symbolList = new SymbolListPane(Panel13);
    Memo2 = textPane(layout_, symbolList, "Memo2", box(places::kSymbolList), std::nullopt, QString(),
                     Qt::ScrollBarAlwaysOff);
    Memo2->document()->setDocumentMargin(0);
    symbolList->fill = [this](QTextEdit* pane) {
        layout_.setFont(pane, symbolListFont());
        pane->setPlainText(texts::symbolList());
        // The list's font draws the pointing hands as smudges at its small size: they take a
        // font of clear outlines, at the list's size (so they follow the zoom).
        QTextCharFormat clearer;
        clearer.setFontFamilies({QStringLiteral("DejaVu Sans")});
        for (const char* hand : {"☜", "☞"})
            for (QTextCursor at = pane->document()->find(utf8(hand)); !at.isNull();
                 at = pane->document()->find(utf8(hand), at))
                at.mergeCharFormat(clearer);
    };
    Memo2->setToolTip(utf8(texts::kSymbolListHint));
    Memo2->hide();

    BitBtn2 = place(layout_, new QPushButton(utf8(texts::kHelpClosed), Panel13), "BitBtn2", box(places::kHelpButton));
    layout_.setFont(BitBtn2, windowFont("굴림체", 12, true));
    setButtonTextColour(BitBtn2, kGreen);
    BitBtn2->setToolTip(utf8(texts::kHelpHint));
    BitBtn2->setMouseTracking(true);

    // The legend across the top of the phone; its labels keep their boxes.
    Panel9 = place(layout_, new BevelPanel(Panel13, kWindowColour, Bevel::Raised), "Panel9", box(places::kLegend));
    label(layout_, Panel9, "Label55", texts::kLegendHash, box(places::kLegendHash), windowFont("돋움체", 16), Qt::black);
    label(layout_, Panel9, "Label54", texts::kLegendShift, box(places::kLegendShift), windowFont("굴림체", 11), Qt::black);
    label(layout_, Panel9, "Label1", texts::kLegendCompound, box(places::kLegendCompound), windowFont("굴림체", 11), Qt::black);
    label(layout_, Panel9, "Label2", texts::kLegendStar, box(places::kLegendStar), windowFont("돋움체", 24, true), Qt::black);
    label(layout_, Panel9, "Label60", texts::kLegendEnd, box(places::kLegendEnd), windowFont("굴림체", 11), Qt::black);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(timing::kTimerMs);
    Timer1->setSingleShot(true);

    // The display is first in the tab order and has the focus from the start.
    setTabOrder(Memo3, BitBtn1);
    Memo3->setFocus(Qt::OtherFocusReason);
}

// The help notebook is made when it is first opened: nothing of it shows before, and its
// style sheet and text panes would only slow the window's start.
void TForm1::buildNotebook() {
    // The help notebook covers the whole keypad while it is open.
    TabbedNotebook1 = place(layout_, new QTabWidget(Panel13), "TabbedNotebook1", box(places::kNotebook));
    layout_.setFont(TabbedNotebook1->tabBar(), windowFont("MS Sans Serif", 11));
    TabbedNotebook1->setStyleSheet(notebookStyle(zoom()));
    TabbedNotebook1->tabBar()->setFocusPolicy(Qt::StrongFocus);  // a click on a tab takes the focus
    const QFont paneFont = windowFont("MS Sans Serif", 11);
    const struct { const char* caption; QTextEdit** pane; const char* name; QSize size; QFont font;
                   QString text; Qt::ScrollBarPolicy bar; } pages[] = {
        {texts::kTabIntroduction, &Memo1, "Memo1", {186, 304}, paneFont, texts::introduction(), Qt::ScrollBarAlwaysOn},
        {texts::kTabInputRules, &Memo4, "Memo4", {186, 304}, paneFont, texts::inputRules(), Qt::ScrollBarAlwaysOn},
        {texts::kTabContact, &Memo5, "Memo5", {186, 295}, windowFont("MS Sans Serif", 13), texts::contact(),
         Qt::ScrollBarAlwaysOff},
    };
    for (const auto& page : pages) {
        const QRect box(QPoint(2, 1), page.size);
        auto* sheet = new NotebookPage(layout_, box);
        *page.pane = textPane(layout_, new QTextEdit(sheet), page.name, QRect(), page.font, page.text, page.bar);
        sheet->setPane(*page.pane);
        TabbedNotebook1->addTab(sheet, utf8(page.caption));
    }
    TabbedNotebook1->setCurrentIndex(0);

    for (QTextEdit* pane : {Memo1, Memo4, Memo5}) pane->viewport()->installEventFilter(this);
    TabbedNotebook1->hide();
    TabbedNotebook1->stackUnder(Panel9);  // made last, stacked under the legend
}

}  // namespace kp::ui
