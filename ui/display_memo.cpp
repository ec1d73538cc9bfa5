#include "ui/display_memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
}

void DisplayMemo::replaceTail(int unchangedChars, const QString& tail) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(qMin(unchangedChars, cursor.position()), QTextCursor::KeepAnchor);
    cursor.insertText(tail);
}

void DisplayMemo::caretToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace kp::ui
