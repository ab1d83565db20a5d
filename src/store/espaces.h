#pragma once
#include <QString>

namespace cofrelis {

// Leading and trailing spaces removed, and spaces only: tabs, non-breaking spaces and other
// blanks stay. The one trim of the program, wherever a text is trimmed (logins, names, queries,
// captions of the menu layer).
QString TrimSpaces(const QString &text);

} // namespace cofrelis
