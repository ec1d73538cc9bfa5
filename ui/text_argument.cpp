/*
 * Turns a text argument from the command line into bytes, reading standard input to its end when
 * the argument is "-", finds the first line too long to take, and joins the problems found into
 * one message whose later lines repeat the "kemro: " prefix.
 */
#include "ui/text_argument.h"

#include <cstdio>

namespace kp::ui {

std::optional<std::string> textArgumentBytes(const QString& value) {
    if (value != QStringLiteral("-")) return value.toStdString();
    std::string bytes;
    char block[1 << 16];
    // Reads 64 KiB blocks until fread returns zero, which happens both at the end of input and on
    // an error; ferror then tells the two apart.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) bytes.append(block, n);
    if (std::ferror(stdin)) return std::nullopt;
    return bytes;
}

QString overlongLineError(const QString& option, const std::string& bytes) {
    std::size_t line = 1, characters = 0;
    for (const char byte : bytes) {
        if (byte == '\n') {
            ++line;
            characters = 0;
        } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 && ++characters > kMaxLineCharacters) {
            // A character is counted at its first byte.
            return QStringLiteral("%1: line %2 is longer than %3 characters").arg(option).arg(line).arg(kMaxLineCharacters);
        }
    }
    return {};
}

QString textArgumentError(const QString& option, const QStringList& places) {
    QString out;
    for (const QString& place : places) {
        // The first place gets no prefix: places {"a", "b"} give "--demo: a\nkemro: --demo: b".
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
