#include "ui/text_argument.h"

#include <cstdio>

namespace kp::ui {

std::optional<std::string> textArgumentBytes(const QString& value) {
    if (value != QStringLiteral("-")) return value.toStdString();
    std::string bytes;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) bytes.append(block, n);
    if (std::ferror(stdin)) return std::nullopt;
    return bytes;
}

QString textArgumentError(const QString& option, const QStringList& places) {
    QString out;
    for (const QString& place : places) {
        if (!out.isEmpty()) out += QStringLiteral("\nkemro: ");
        out += option + QStringLiteral(": ") + place;
    }
    return out;
}

QString textArgumentError(const QString& option, const std::vector<std::string>& places) {
    QStringList lines;
    for (const std::string& place : places) lines << QString::fromStdString(place);
    return textArgumentError(option, lines);
}

}  // namespace kp::ui
