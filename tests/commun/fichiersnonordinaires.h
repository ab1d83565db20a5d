#pragma once
// A FIFO or a device node put where the program expects one of its files.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace cofrelis::test {

// Makes a FIFO ("tube") or a character device node like the zero device (any other `sorte`) at
// `nom`, readable by all. False when it cannot be made: a device node needs the right to make one.
inline bool PoserFichierSpecial(const QByteArray &nom, const QString &sorte)
{
    const int fait = sorte == QStringLiteral("tube") ? ::mkfifo(nom.constData(), 0644)
                                                     : ::mknod(nom.constData(), S_IFCHR | 0644, ::makedev(1, 5));
    return fait == 0 && ::chmod(nom.constData(), 0644) == 0;
}

} // namespace cofrelis::test
