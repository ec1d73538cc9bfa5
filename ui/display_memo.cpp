#include "ui/display_memo.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace kp::ui {

DisplayMemo::DisplayMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Read-only hides the caret; keyboard selection brings it back without allowing edits.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursorWidth(0);  // the caret is drawn by paintEvent
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &DisplayMemo::restartCaret);
}

void DisplayMemo::restartCaret() {
    caretOn_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0) blink_.start(flash / 2, this); else blink_.stop();
    viewport()->update();
}

void DisplayMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    restartCaret();
}

void DisplayMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) return QPlainTextEdit::timerEvent(event);
    caretOn_ = !caretOn_;
    viewport()->update();
}

// The caret's gap and width grow with the font: 2 and 1 pixels at 15 pixels.
void DisplayMemo::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus() || !caretOn_ || textCursor().hasSelection()) return;
    const int px = QFontInfo(font()).pixelSize();
    const QRect at = cursorRect();
    QPainter painter(viewport());
    painter.fillRect(QRect(at.left() + std::max(1, (px + 4) / 8), at.top(), std::max(1, px / 15), at.height()),
                     palette().text());
}

// As the document's layout measures a paragraph's room: the viewport's width less the margins.
// The viewport fills the frame's contents, as there are no scroll bars.
qreal DisplayMemo::wrapWidth() const {
    const int width = contentsRect().width();
    return (width > 0 ? qreal(width) : qreal(INT_MAX)) - 2 * document()->documentMargin();
}

std::vector<int> DisplayMemo::wrap(const QString& text) const {
    std::vector<int> lengths;
    QTextLayout layout(text, document()->defaultFont());
    layout.setTextOption(document()->defaultTextOption());
    const qreal width = wrapWidth();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (line.textLength() > 0) lengths.push_back(line.textLength());
    }
    layout.endLayout();
    return lengths;
}

void DisplayMemo::replaceTail(int unchangedChars, const QString& tail) {
    if (wrappedWidth_ != wrapWidth() || wrappedFont_ != document()->defaultFont()) {
        const QString kept = text_.left(std::clamp(unchangedChars, 0, int(text_.size())));
        rewrap(0, 0, kept + tail);
        return;
    }
    const int from = std::clamp(unchangedChars, 0, int(text_.size()));
    // The line that holds the first changed character. Where a line breaks depends on the text
    // up to the first character that did not fit on it, which lies at the latest at the end of
    // the line after it (or one further, for the class of a break): a line is wrapped again
    // unless that point lies before `from`. One more line is wrapped for good measure.
    const auto lineEnd = [this](int line) {
        return line + 1 < int(lineStarts_.size()) ? lineStarts_[line + 1] : int(text_.size());
    };
    int first = int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from) - lineStarts_.begin()) - 1;
    while (first > 0 && from < lineEnd(first) + 2) --first;
    rewrap(std::max(0, first - 1), from, tail);
}

void DisplayMemo::rewrap(int firstLine, int from, const QString& tail) {
    const int regionStart = lineStarts_[firstLine];
    // The region as the document holds it: the wrapped lines from `firstLine` on, each a paragraph.
    QString before;
    for (int line = firstLine; line < int(lineStarts_.size()); ++line) {
        if (line > firstLine) before += QChar::ParagraphSeparator;
        const int end = line + 1 < int(lineStarts_.size()) ? lineStarts_[line + 1] : int(text_.size());
        before += QStringView(text_).mid(lineStarts_[line], end - lineStarts_[line]);
    }

    text_.truncate(from);
    text_ += tail;
    lineStarts_.resize(firstLine + 1);
    wrappedWidth_ = wrapWidth();
    wrappedFont_ = document()->defaultFont();
    QString after;
    int start = regionStart;
    for (const int length : wrap(text_.mid(regionStart))) {
        if (start > regionStart) {
            after += QChar::ParagraphSeparator;
            lineStarts_.push_back(start);
        }
        after += QStringView(text_).mid(start, length);
        start += length;
    }

    // Only what differs is replaced: the document changes from the first changed character on.
    int same = 0;
    const int most = int(std::min(before.size(), after.size()));
    while (same < most && before[same] == after[same]) ++same;
    if (same == before.size() && same == after.size()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(regionStart + firstLine + same, QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(same));
}

void DisplayMemo::rewrapAllIfLayoutChanged() {
    if (text_.isEmpty() || (wrappedWidth_ == wrapWidth() && wrappedFont_ == document()->defaultFont())) return;
    const QString all = text_;
    rewrap(0, 0, all);
}

void DisplayMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    rewrapAllIfLayoutChanged();
}

void DisplayMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) rewrapAllIfLayoutChanged();
}

QMimeData* DisplayMemo::createMimeDataFromSelection() const {
    QString selected = textCursor().selectedText();
    selected.remove(QChar::ParagraphSeparator);
    auto* data = new QMimeData;
    data->setText(selected);
    return data;
}

void DisplayMemo::caretToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace kp::ui
