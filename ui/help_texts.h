#pragma once
// Every text that the window shows: the short ones (window_texts.h, without Qt) and the help
// notebook's three pages and the symbol list. UTF-8.

#include <QString>

#include "ui/window_texts.h"

namespace kp::ui::texts {

QString introduction();  // Memo1
QString inputRules();    // Memo4
QString contact();       // Memo5

// The symbol list (Memo2); its hint is in window_texts.h.
QString symbolList();

}  // namespace kp::ui::texts
