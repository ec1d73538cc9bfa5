#pragma once
// The phone's display (Memo3). Only the engine changes its text: the user can give it the
// focus and sees its caret, but no key, paste, cut, undo, drop or context-menu action edits it.

#include <QPlainTextEdit>

namespace kp::ui {

class DisplayMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DisplayMemo(QWidget* parent);

    // Keeps the first `unchangedChars` characters and replaces the rest with `tail`, so that a
    // key press costs the same however long the text has grown.
    void replaceTail(int unchangedChars, const QString& tail);
    void caretToEnd();
};

}  // namespace kp::ui
