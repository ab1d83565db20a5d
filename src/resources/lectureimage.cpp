#include "lectureimage.h"

#include "iconesdefaut.h"

#include <QBuffer>
#include <QImageReader>

namespace cofrelis {

QImage LireImageBornee(const QByteArray &octets, const QSize &boite, Qt::AspectRatioMode mode)
{
    QBuffer tampon;
    tampon.setData(octets);
    if (!tampon.open(QIODevice::ReadOnly))
        return {};
    QImageReader lecteur(&tampon);
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty() || taille.width() > CoteMaxImage || taille.height() > CoteMaxImage)
        return {};
    if (taille.width() > boite.width() || taille.height() > boite.height()) {
        const QSize reduite = mode == Qt::IgnoreAspectRatio ? boite : taille.scaled(boite, Qt::KeepAspectRatio);
        // The reader scales while decoding where the format allows it, else right after.
        lecteur.setScaledSize(reduite.expandedTo(QSize(1, 1)));
    }
    return lecteur.read();
}

QImage LireImageIconeStockee(const QByteArray &octets)
{
    return LireImageBornee(octets, QSize(TailleIcone, TailleIcone));
}

} // namespace cofrelis
