// Writes the program's icon, one file per size ("20.argb", "48.argb"...), into the given
// folder: its ARGB32 pixels as QImage holds them, row after row. Run by the build; the files
// are then embedded as Qt resources, so that the program never spends its start drawing them,
// nor reading an image format.
#include "dessinicone.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s dossier\n", argv[0]);
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    for (int t : cofrelis::TaillesIconeProgramme()) {
        const QString chemin = dossier.filePath(QStringLiteral("%1.argb").arg(t));
        const QImage image = cofrelis::DessinerIconeProgramme(t);
        QFile f(chemin);
        bool ecrit = f.open(QIODevice::WriteOnly);
        for (int y = 0; ecrit && y < image.height(); ++y)
            ecrit = f.write(reinterpret_cast<const char *>(image.constScanLine(y)), qint64(image.width()) * 4) == qint64(image.width()) * 4;
        if (!ecrit || !f.flush()) {
            std::fprintf(stderr, "%s : écriture impossible\n", qPrintable(chemin));
            return 1;
        }
    }
    return 0;
}
