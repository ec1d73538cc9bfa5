/*
 * Turns each help page's rows of UTF-8 text from phone/texts.h into one QString, the rows joined
 * by newlines.
 */
#include "ui/help_texts.h"

#include <QStringList>

namespace kp::ui::texts {
namespace {

QString lines(std::span<const std::string_view> rows) {
    QStringList out;
    // Converts by the row's explicit size, so a row need not end in a null character.
    for (std::string_view row : rows) out << QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
    return out.join(QLatin1Char('\n'));
}

}  // namespace

QString introduction() { return lines(introductionLines()); }
QString inputRules() { return lines(inputRulesLines()); }
QString contact() { return lines(contactLines()); }
QString symbolList() { return lines(symbolListLines()); }

}  // namespace kp::ui::texts
