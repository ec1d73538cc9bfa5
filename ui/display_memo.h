#pragma once
// The phone's display (Memo3). Only the engine changes its text: the user can give it the
// focus and sees its caret, but no key, paste, cut, undo, drop or context-menu action edits it.
//
// The text is word-wrapped to the display's width. Each wrapped line is a paragraph of its own
// in the document, so that a change at the end of a long text lays out only its last lines, not
// the whole text: the engine never types a line break, and the breaks between the paragraphs
// lie exactly where the word wrap of one long paragraph would put them.

#include <vector>

#include <QFont>
#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QString>

namespace kp::ui {

class DisplayMemo : public QPlainTextEdit {
    Q_OBJECT
    // Read as the property of the plain text edit is, without the breaks; only the engine writes.
    Q_PROPERTY(QString plainText READ plainText)
public:
    explicit DisplayMemo(QWidget* parent);

    // Keeps the first `unchangedChars` characters and replaces the rest with `tail`, so that a
    // key press costs the same however long the text has grown.
    void replaceTail(int unchangedChars, const QString& tail);
    void caretToEnd();

    // The text as the engine gave it, without the breaks between the wrapped lines.
    const QString& plainText() const { return text_; }
    // Where each wrapped line starts in plainText(); the first line starts at 0.
    const std::vector<int>& lineStarts() const { return lineStarts_; }

protected:
    // The caret is drawn a pixel or two right of the last glyph, so that it never reads as part
    // of it (와 and the caret are not 왜); it blinks as the platform's caret does.
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A copy or a drag carries the text without the breaks between the wrapped lines.
    QMimeData* createMimeDataFromSelection() const override;

private:
    qreal wrapWidth() const;
    // Replaces the text from `from` on with `tail`, wrapping again from the line `firstLine`.
    void rewrap(int firstLine, int from, const QString& tail);
    void rewrapAllIfLayoutChanged();
    // The lengths of the wrapped lines of `text`, laid out as the document lays out a paragraph.
    std::vector<int> wrap(const QString& text) const;

    void restartCaret();  // shown at once, then blinking

    QBasicTimer blink_;
    bool caretOn_ = true;
    QString text_;
    std::vector<int> lineStarts_{0};
    qreal wrappedWidth_ = -1;
    QFont wrappedFont_;
};

}  // namespace kp::ui
