#pragma once
#include <QString>

namespace cofrelis::menus {

// Parts of a path: "D" drive, "P" folder (ending in a separator), "N" name with extension,
// "E" extension, "m" name without extension; any case. Both "\" and "/" separate folders.
QString PathPart(const QString &path, const QString &part);

// The text before the first null character.
QString StripNulls(const QString &text);

// This platform has no short (8.3) names: the path itself.
QString GetShortFileName(const QString &longPath);

// This platform's files carry no version resource with a description: always empty.
QString GetFileDescription(const QString &file);

} // namespace cofrelis::menus
