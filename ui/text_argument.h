#pragma once
// A text given to the program on its command line (--demo, --practice-text): the bytes of the
// argument as given, or of standard input for "-", and the one way their problems are told.

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace kp::ui {

// The longest line a text may have, in characters: a target or a demonstration longer than that
// would keep the window busy for minutes.
inline constexpr std::size_t kMaxLineCharacters = 10000;

// The argument's bytes; for "-", standard input read to its end (nullopt when it cannot be read).
std::optional<std::string> textArgumentBytes(const QString& value);

// Names the first line longer than kMaxLineCharacters ("--demo: line 2 is longer than …"), or
// returns an empty string.
QString overlongLineError(const QString& option, const std::string& bytes);

// The problems found in such a text as one message: each place on its own line, every line
// under the option's name ("--demo: line 2, column 1: …\nkemro: --demo: line 5, …").
QString textArgumentError(const QString& option, const QStringList& places);
QString textArgumentError(const QString& option, const std::vector<std::string>& places);

}  // namespace kp::ui
