/*
 * Splits path strings into drive, folder, name and extension parts, treating both backslash and
 * slash as folder separators. Each part is cut from the string by searching for separators, a
 * colon and a dot; nothing here touches the file system. It also holds a helper that cuts text at
 * its first null character, a short-name function that returns the path unchanged and a
 * description function that always returns empty.
 */
#include "paths.h"

namespace cofrelis::menus {

namespace {

int LastSeparator(const QString &path)
{
    // lastIndexOf gives -1 when a character is absent, so the larger index is whichever separator
    // comes later, and the result is -1 only when there is neither: "a/b\c" gives 3.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

int FirstSeparatorFrom(const QString &path, int from)
{
    // The earliest separator at or after `from`, or -1 when there is none; a kind that is missing
    // (-1) gives way to the other.
    const int back = path.indexOf(QLatin1Char('\\'), from);
    const int slash = path.indexOf(QLatin1Char('/'), from);
    if (back < 0)
        return slash;
    if (slash < 0)
        return back;
    return std::min(back, slash);
}

// The text after the last separator, else after the first ":", else empty (a bare name).
QString NameAfterFolder(const QString &path, bool wholeWhenBare)
{
    // "C:\dir\f.txt" gives "f.txt"; "C:f.txt" takes the text after the colon, "f.txt"; a bare
    // "f.txt" gives empty unless wholeWhenBare.
    const int sep = LastSeparator(path);
    if (sep >= 0)
        return path.mid(sep + 1);
    const int colon = path.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        return path.mid(colon + 1);
    return wholeWhenBare ? path : QString();
}

QChar SeparatorOf(const QString &path)
{
    // Slash is chosen only when the path has slashes and no backslash; mixed paths and paths
    // without separators get a backslash.
    return path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')) ? QLatin1Char('/') : QLatin1Char('\\');
}

} // namespace

QString PathPart(const QString &path, const QString &part)
{
    if (path.isEmpty())
        return {};
    const QChar sep = SeparatorOf(path);
    // Drive: "C:\x" gives "C:\"; a network path "\\server\share" gives "\\server\" (the first
    // separator after index 2 is at 8); "\\server" alone gives "\\server" plus the path's
    // separator.
    if (part.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
        const int colon = path.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            return path.left(colon + 1) + QLatin1Char('\\');
        if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) {
            const int root = FirstSeparatorFrom(path, 2);
            return root >= 0 ? path.left(root + 1) : path + sep;
        }
        return {};
    }
    if (part.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
        // Folder keeps the separator character it found: "C:\dir\f.txt" gives "C:\dir\"; with no
        // separator, "C:f" gives "C:\".
        const int last = LastSeparator(path);
        if (last >= 0)
            return path.left(last) + path.at(last);
        const int colon = path.indexOf(QLatin1Char(':'));
        return colon >= 0 ? path.left(colon + 1) + QLatin1Char('\\') : QString();
    }
    if (part.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return NameAfterFolder(path, false);
    if (part == QLatin1String("E") || part == QLatin1String("e")) {
        // A dot before the last separator belongs to a folder: "a.b\c" gives empty.
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || LastSeparator(path) > dot)
            return {};
        return path.mid(dot + 1);
    }
    if (part == QLatin1String("m") || part == QLatin1String("M")) {
        const QString name = NameAfterFolder(path, true);
        // dot > 0, so a name that starts with its only dot (".profile") gives empty, as does a
        // name with no dot at all.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        return dot > 0 ? name.left(dot) : QString();
    }
    return {};
}

QString StripNulls(const QString &text)
{
    const int null = text.indexOf(QChar(0));
    return null >= 0 ? text.left(null) : text;
}

QString GetShortFileName(const QString &longPath)
{
    return longPath;
}

QString GetFileDescription(const QString &)
{
    return {};
}

} // namespace cofrelis::menus
