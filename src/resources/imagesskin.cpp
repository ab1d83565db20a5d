#include "imagesskin.h"

#include <QFile>
#include <QPixmapCache>
#include <QResource>
#include <QtEndian>

namespace cofrelis {

namespace {

QString cheminRessource(const QString &nom)
{
    // Resources are stored under lower-case names; the program spells "Fond" with a capital.
    const QString n = nom.trimmed().toLower();
    if (n.isEmpty() || !NomsImagesSkin().contains(n, Qt::CaseInsensitive))
        return {};
    return QStringLiteral(":/skin/%1.bmp").arg(n);
}

} // namespace

QStringList NomsImagesSkin()
{
    return {QStringLiteral("enteteh"), QStringLiteral("gauche"), QStringLiteral("droit"), QStringLiteral("enteteb"),
            QStringLiteral("Fond")};
}

QByteArray OctetsImageSkin(const QString &nom)
{
    const QString chemin = cheminRessource(nom);
    if (chemin.isEmpty())
        return {};
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QImage LireImageSkin(const QString &nom)
{
    const QString chemin = cheminRessource(nom);
    if (chemin.isEmpty())
        return {};
    // Read where the program holds it, without a copy.
    const QByteArray bmp = QResource(chemin).uncompressedData();
    // A 24-bit bitmap without compression, rows from the bottom up, as the build writes them:
    // its rows are converted whole, where Qt's reader goes pixel by pixel.
    constexpr qsizetype TailleEntetes = 54;
    if (bmp.size() < TailleEntetes || !bmp.startsWith("BM"))
        return {};
    const auto *d = reinterpret_cast<const uchar *>(bmp.constData());
    const qsizetype debut = qFromLittleEndian<quint32>(d + 10);
    const qint32 largeur = qFromLittleEndian<qint32>(d + 18);
    const qint32 hauteur = qFromLittleEndian<qint32>(d + 22);
    const qsizetype pas = (qsizetype(largeur) * 3 + 3) / 4 * 4;
    if (qFromLittleEndian<quint16>(d + 28) != 24 || qFromLittleEndian<quint32>(d + 30) != 0 || largeur <= 0 || hauteur <= 0
        || debut < TailleEntetes || debut > bmp.size() || (bmp.size() - debut) / pas < hauteur)
        return QImage::fromData(bmp, "BMP");
    return QImage(d + debut, largeur, hauteur, pas, QImage::Format_BGR888).convertToFormat(QImage::Format_RGB32).mirrored();
}

QPixmap ImageSkin(const QString &nom)
{
    const QString chemin = cheminRessource(nom);
    if (chemin.isEmpty())
        return {};
    QPixmap image;
    if (!QPixmapCache::find(chemin, &image)) {
        image = QPixmap::fromImage(LireImageSkin(nom));
        QPixmapCache::insert(chemin, image);
    }
    return image;
}

} // namespace cofrelis
