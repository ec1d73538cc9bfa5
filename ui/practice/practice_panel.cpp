#include "ui/practice/practice_panel.h"

#include <algorithm>
#include <initializer_list>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "phone/timing.h"
#include "practice/practice_texts.h"
#include "ui/practice/progress_chart.h"
#include "ui/window_fonts.h"

namespace kp::ui::practice {
namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

const QString kFont = QStringLiteral("굴림");
constexpr int kTextPx = 13, kTitlePx = 15, kTargetPx = 30;  // the target leads the panel
constexpr int kHeadingPx = 12;     // "목표", "도움", "기록"
constexpr int kFigureLabelPx = 11, kFigureValuePx = 16;  // a figure's label, its value
constexpr int kFigureColumns = 3;
constexpr int kLessonFigures = 6;  // 마침, 타/분, 글자/분, 정확도, 틀림, 힌트
constexpr int kMargin = 6;         // round the panel's column, unzoomed
constexpr int kSpacing = 5;        // between its rows
constexpr int kControlHeight = 24; // a button's, the lesson list's and the check box's
constexpr int kIndicator = 13;     // the check box's box
constexpr int kArrowBox = 18;      // the lesson list's arrow button, unzoomed
constexpr int kArrowWidth = 8;     // the arrow in it

// The lesson list's arrow at the window's zoom: the platform style draws it at one size (Fusion
// caps it), and a style sheet would cut the list's font from the panel's.
class ZoomedArrowStyle : public QProxyStyle {
public:
    explicit ZoomedArrowStyle(QStyle* base) : QProxyStyle(base->name()) {}
    void setFactor(double factor) { factor_ = factor; }
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect frame = option->rect;
        const int box = qRound(kArrowBox * factor_);
        if (sub == SC_ComboBoxArrow) return visualRect(option->direction, frame, QRect(frame.right() - box + 1, frame.top(), box, frame.height()));
        const int margin = qRound(3 * factor_);
        return visualRect(option->direction, frame, QRect(frame.left() + margin, frame.top(), frame.width() - box - margin, frame.height()));
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ComboBox) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        QStyleOptionComboBox frame = *static_cast<const QStyleOptionComboBox*>(option);
        frame.subControls &= ~SC_ComboBoxArrow;
        QProxyStyle::drawComplexControl(control, &frame, painter, widget);
        const QRect box = subControlRect(control, option, SC_ComboBoxArrow, widget);
        const double w = kArrowWidth * factor_, h = w / 2;
        const QPointF centre = QRectF(box).center();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(option->state & State_Enabled ? QPalette::Active : QPalette::Disabled,
                                                QPalette::ButtonText));
        painter->drawPolygon(QPolygonF{{centre.x() - w / 2, centre.y() - h / 2}, {centre.x() + w / 2, centre.y() - h / 2},
                                       {centre.x(), centre.y() + h / 2}});
        painter->restore();
    }

private:
    double factor_ = 1;
};
constexpr int kExplainedHeight = 96;  // the explained keys' box, scrolled when a target has more rows
constexpr int kMessageLines = 5;   // the message's usual height (a wrong key and why); a longer one grows it

// The panel's font (NanumGothic) has no "→" in its bold face, and a small one in the regular:
// the arrows of the explanations ("ㅗ → ㅘ") are drawn in NanumSquare, whose arrow is full-sized
// in both.
QString withArrows(QString html) {
    return html.replace(QChar(0x2192), QStringLiteral("<span style=\"font-family:'NanumSquare'\">\u2192</span>"));
}

}  // namespace

PracticePanel::PracticePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PracticePanel"));
    // A label that wraps its text within a fixed size, width and height: a new text then lays
    // out and repaints the label alone; the window's layout is not asked again (it would be if
    // either were free, and every press changes a text).
    const auto wrapping = [this](QLabel* label, int lines) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        wrapping_.push_back({label, lines});
        return label;
    };
    auto* column = new QVBoxLayout(this);
    column_ = column;
    const auto heading = [this, column](const char* text) {
        auto* label = new QLabel(utf8(text), this);
        QPalette blue = label->palette();
        blue.setColor(QPalette::WindowText, QColor(40, 70, 120));
        label->setPalette(blue);
        headings.push_back(label);
        column->addWidget(label);
    };

    auto* top = new QHBoxLayout;
    title_ = new QLabel(utf8(kp::practice::texts::kPanelTitle));
    top->addWidget(title_, 1);
    closeButton = named(new QPushButton(utf8(kp::practice::texts::kClose)), "PracticeClose");
    closeButton->setToolTip(utf8("연습판을 닫습니다 (창이 원래 크기로 돌아갑니다)"));
    top->addWidget(closeButton);
    column->addLayout(top);

    lessonChoice = named(new QComboBox, "PracticeLesson");
    arrowStyle_ = new ZoomedArrowStyle(lessonChoice->style());
    arrowStyle_->setParent(lessonChoice);
    lessonChoice->setStyle(arrowStyle_);
    column->addWidget(lessonChoice);
    lessonNote = named(wrapping(new QLabel(this), 3), "PracticeLessonNote");
    column->addWidget(lessonNote);

    ownText = named(new QWidget(this), "PracticeOwnText");
    auto* own = new QGridLayout(ownText);
    own->setContentsMargins(0, 0, 0, 0);
    ownTextBox = named(new QPlainTextEdit(ownText), "PracticeOwnTextBox");
    ownTextBox->setPlaceholderText(utf8(kp::practice::texts::kOwnTextPlaceholder));
    ownTextBox->setTabChangesFocus(true);
    ownFileButton = named(new QPushButton(utf8(kp::practice::texts::kOwnTextFile)), "PracticeOwnFile");
    ownStartButton = named(new QPushButton(utf8(kp::practice::texts::kOpen)), "PracticeOwnStart");
    own->addWidget(ownTextBox, 0, 0, 1, 2);
    own->addWidget(ownFileButton, 1, 0);
    own->addWidget(ownStartButton, 1, 1);
    ownText->hide();
    column->addWidget(ownText);

    heading(kp::practice::texts::kTargetHeading);
    counter = named(wrapping(new QLabel(this), 1), "PracticeCounter");
    column->addWidget(counter);
    target = named(wrapping(new QLabel(this), 2), "PracticeTarget");
    target->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    target->setAutoFillBackground(true);
    QPalette white = target->palette();
    white.setColor(QPalette::Window, Qt::white);
    target->setPalette(white);
    column->addWidget(target);

    message = named(wrapping(new QLabel(this), kMessageLines), "PracticeMessage");
    column->addWidget(message);

    heading(kp::practice::texts::kHelpHeading);
    explained = named(new QTextBrowser(this), "PracticeExplained");
    explained->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the phone's keys
    explained->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explained->setToolTip(utf8("목표의 글자마다 누를 키와 각 키가 하는 일"));
    column->addWidget(explained);

    auto* buttons = new QGridLayout;
    hintButton = named(new QPushButton(utf8(kp::practice::texts::kHint)), "PracticeHint");
    hintButton->setToolTip(utf8(kp::practice::texts::kHintHint));
    showButton = named(new QPushButton(utf8(kp::practice::texts::kShowMe)), "PracticeShow");
    showButton->setToolTip(utf8(kp::practice::texts::kShowMeHint));
    pauseButton = named(new QPushButton(utf8(kp::practice::texts::kPause)), "PracticePause");
    stepButton = named(new QPushButton(utf8(kp::practice::texts::kStep)), "PracticeStep");
    stopButton = named(new QPushButton(utf8(kp::practice::texts::kStop)), "PracticeStop");
    buttons->addWidget(hintButton, 0, 0);
    showShortestButton = named(new QPushButton(utf8(kp::practice::texts::kShowShortest)), "PracticeShowShortest");
    showShortestButton->setToolTip(utf8(kp::practice::texts::kShowShortestHint));
    buttons->addWidget(showButton, 0, 1);
    buttons->addWidget(showShortestButton, 0, 2);
    buttons->addWidget(pauseButton, 1, 0);
    buttons->addWidget(stepButton, 1, 1);
    buttons->addWidget(stopButton, 1, 2);
    againButton = named(new QPushButton(utf8(kp::practice::texts::kAgain)), "PracticeAgain");
    nextButton = named(new QPushButton(utf8(kp::practice::texts::kNextLesson)), "PracticeNext");
    buttons->addWidget(againButton, 2, 0, 1, 2);
    buttons->addWidget(nextButton, 2, 2);
    column->addLayout(buttons);
    setDemonstrating(false);
    setFinished(false);

    idleHint = named(new QCheckBox(utf8(kp::practice::texts::kIdleHint).arg(timing::kIdleHintMs / 1000)), "PracticeIdleHint");
    idleHint->setChecked(true);
    column->addWidget(idleHint);

    keyboardHelp = named(wrapping(new QLabel(utf8(
                             "키보드: <b>0</b>–<b>9</b> (숫자판도), <b>*</b>, <b>#</b>, "
                             "<b>M</b> 또는 숫자판 <b>+</b> 메뉴, <b>Backspace</b> 또는 <b>C</b> 취소"), this), 2),
                         "PracticeKeys");
    column->addWidget(keyboardHelp);

    heading(kp::practice::texts::kRecordHeading);
    figures = named(wrapping(new QLabel(this), 2), "PracticeFigures");
    figures->setTextFormat(Qt::PlainText);  // changes at every press: no rich-text document to build
    column->addWidget(figures);
    figureGrid_ = named(new QWidget(this), "PracticeFigureGrid");
    auto* grid = new QGridLayout(figureGrid_);
    grid->setContentsMargins(0, 0, 0, 0);
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, QColor(100, 100, 100));
    for (int i = 0; i < kLessonFigures; ++i) {
        auto* label = new QLabel(figureGrid_);
        label->setPalette(grey);
        auto* value = new QLabel(QStringLiteral("—"), figureGrid_);
        value->setTextFormat(Qt::PlainText);
        grid->addWidget(label, 2 * (i / kFigureColumns), i % kFigureColumns);
        grid->addWidget(value, 2 * (i / kFigureColumns) + 1, i % kFigureColumns);
        figureLabels.push_back(label);
        figureValues.push_back(value);
    }
    column->addWidget(figureGrid_);

    notice = named(wrapping(new QLabel(this), 3), "PracticeNotice");
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    notice->setPalette(red);
    notice->hide();
    column->addWidget(notice);

    chart = named(new ProgressChart, "PracticeChart");
    column->addWidget(chart, 1);
    setZoom(Zoom());
}

// Everything of the panel scales with the phone: fonts, margins, spacing, the controls' heights,
// the check box's box and the chart's strokes.
void PracticePanel::setZoom(const Zoom& zoom) {
    setFixedWidth(zoom.px(kWidth));
    const int margin = zoom.px(kMargin);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(zoom.px(kSpacing));
    setFont(zoom.font(windowFont(kFont, kTextPx)));
    title_->setFont(zoom.font(windowFont(kFont, kTitlePx, true)));
    target->setFont(zoom.font(windowFont(kFont, kTargetPx, true)));
    // The check box's box by a style sheet of its own (on the panel it would cut the font's
    // inheritance); its caption's font is set, since a styled widget takes no font from its parent.
    idleHint->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(zoom.px(kIndicator)));
    idleHint->setFont(zoom.font(windowFont(kFont, kTextPx)));
    // The lesson list and its pop-up in the window's font too: the platform's would draw the
    // jamo of "ㅙ ㅞ ㄾ ㄿ" small, from a fallback font.
    // The font may take glyphs from others: the finished lessons' "✓" is not in it.
    QFont listFont = zoom.font(windowFont(kFont, kTextPx));
    listFont.setStyleStrategy(QFont::PreferDefault);
    lessonChoice->setFont(listFont);
    lessonChoice->view()->setFont(listFont);
    for (QWidget* control : std::initializer_list<QWidget*>{lessonChoice, hintButton, showButton, pauseButton,
                                                            stepButton, stopButton, closeButton, idleHint})
        control->setFixedHeight(zoom.px(kControlHeight));
    chart->setScale(zoom.factor());
    static_cast<ZoomedArrowStyle*>(arrowStyle_)->setFactor(zoom.factor());
    lessonChoice->update();
    for (QLabel* h : headings) h->setFont(zoom.font(windowFont(kFont, kHeadingPx, true)));
    for (QLabel* l : figureLabels) l->setFont(zoom.font(windowFont(kFont, kFigureLabelPx)));
    for (QLabel* v : figureValues) v->setFont(zoom.font(windowFont(kFont, kFigureValuePx, true)));
    auto* grid = static_cast<QGridLayout*>(figureGrid_->layout());
    grid->setHorizontalSpacing(zoom.px(kSpacing));
    grid->setVerticalSpacing(0);
    explained->setFixedHeight(zoom.px(kExplainedHeight));
    explained->document()->setDocumentMargin(zoom.px(2));
    textWidth_ = zoom.px(kWidth) - 2 * margin;
    for (const Wrapping& w : wrapping_)
        w.label->setFixedSize(textWidth_, w.lines * (w.label->fontMetrics().lineSpacing() + 1) + 2);
    figuresHeight_ = figures->height();
    setFigureLine(figures->text());
    // The message's usual lines as rich text lays them out (a little taller than plain lines),
    // with room for lines that mix Hangul, jamo and Latin, a few pixels taller still.
    const QString shown = messageText_;
    QStringList lines;
    for (int i = 0; i < kMessageLines; ++i) lines << QStringLiteral("<b>%1</b>").arg(utf8("키"));
    message->setText(lines.join(QStringLiteral("<br>")));
    messageHeight_ = std::max(message->maximumHeight(), message->heightForWidth(textWidth_) + 2) +
                     message->fontMetrics().lineSpacing() / 3;
    message->setFixedSize(textWidth_, messageHeight_);
    setMessage(shown);
    setNotice(notice->text());
    noteHeight_ = lessonNote->height();
    setLessonNote(lessonNote->text());
}

// Shows a wrapping label's text at its usual height or, when it takes more lines, as tall as they
// are; the panel is laid out again only when the height changes.
void PracticePanel::showGrown(QLabel* label, const QString& text, int usualHeight) {
    label->setText(text);
    const int height = std::max(usualHeight, label->heightForWidth(textWidth_) + 2);
    if (height == label->maximumHeight()) return;
    label->setFixedSize(textWidth_, height);
    layout()->activate();
}

void PracticePanel::setLessonNote(const QString& text) { showGrown(lessonNote, text, noteHeight_); }

void PracticePanel::setNotice(const QString& text) {
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
    if (text.isEmpty()) return;
    // As the message: room for lines that mix Hangul and Latin, a little taller than plain ones.
    notice->setFixedSize(textWidth_, notice->heightForWidth(textWidth_) + 2 + notice->fontMetrics().lineSpacing() / 3);
    layout()->activate();
}

void PracticePanel::setMessage(const QString& text) {
    messageText_ = text;
    message->setText(withArrows(text));
    const bool wasShown = !message->isHidden();
    message->setVisible(!text.isEmpty());  // an empty message takes no room
    const int height = text.isEmpty() ? messageHeight_ : std::max(messageHeight_, message->heightForWidth(textWidth_) + 2);
    if (height == message->maximumHeight() && wasShown == !message->isHidden()) return;
    message->setFixedSize(textWidth_, height);
    layout()->activate();  // at once: a picture taken before the next event shows it whole
}

void PracticePanel::setFigures(const QString& target, const std::vector<kp::practice::Figure>& lesson) {
    for (std::size_t i = 0; i < figureValues.size(); ++i) {
        const bool shown = i < lesson.size();
        // The grid keeps its size (every label set, every value a few characters): a press
        // lays out the labels alone.
        if (shown && figureLabels[i]->text() != QString::fromStdString(lesson[i].label))
            figureLabels[i]->setText(QString::fromStdString(lesson[i].label));
        figureValues[i]->setText(shown ? QString::fromStdString(lesson[i].value) : QString());
    }
    setFigureLine(target);
}

void PracticePanel::setFigureLine(const QString& text) { showGrown(figures, text, figuresHeight_); }

void PracticePanel::setExplained(const QString& html) {
    explained->setHtml(withArrows(html));
    explained->setVisible(!html.isEmpty());
}

void PracticePanel::setFinished(bool finished) {
    finished_ = finished;
    for (QPushButton* b : {hintButton, showButton, showShortestButton}) b->setEnabled(!finished);
    againButton->setVisible(finished);
    nextButton->setVisible(finished);
}

void PracticePanel::setDemonstrating(bool on) {
    pauseButton->setEnabled(on);
    stepButton->setEnabled(on);
    stopButton->setEnabled(on);
    hintButton->setEnabled(!on && !finished_);
    showButton->setEnabled(!on && !finished_);
    showShortestButton->setEnabled(!on && !finished_);
    if (!on) pauseButton->setText(utf8(kp::practice::texts::kPause));
}

}  // namespace kp::ui::practice
