#pragma once
// Every text that the window shows, as the window takes it: the short ones and the help
// notebook's three pages and the symbol list, all from phone/texts.h, the pages made into
// QStrings of lines.

#include <QString>

#include "phone/texts.h"

namespace kp::ui::texts {

QString introduction();  // Memo1
QString inputRules();    // Memo4
QString contact();       // Memo5

// The symbol list (Memo2); its hint is kSymbolListHint.
QString symbolList();

}  // namespace kp::ui::texts
