/*
 * Trims only U+0020 from both ends; an empty or all-space text gives an empty text.
 */
#include "espaces.h"

namespace cofrelis {

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace cofrelis
