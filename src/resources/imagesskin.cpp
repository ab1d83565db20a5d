#include "imagesskin.h"

#include "memoiregrande.h"

#include <QFile>
#include <QPixmapCache>
#include <QResource>
#include <QtEndian>

#include <algorithm>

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

// A picture filled at once, in room of its own: the background bitmap's 1.6 MiB would cost
// hundreds of page faults, where one huge page takes it whole.
QImage ImageEnUnBloc(int largeur, int hauteur)
{
    struct Bloc
    {
        void *debut;
        std::size_t octets;
    };
    const std::size_t utiles = std::size_t(largeur) * std::size_t(hauteur) * 4;
    if (utiles < PageEnorme / 2)
        return QImage(largeur, hauteur, QImage::Format_RGB32);
    auto *bloc = new Bloc{nullptr, std::max(utiles, PageEnorme)};
    try {
        bloc->debut = AllouerGrand(bloc->octets);
    } catch (const std::bad_alloc &) {
        delete bloc;
        return {};
    }
    return QImage(
        static_cast<uchar *>(bloc->debut), largeur, hauteur, qsizetype(largeur) * 4, QImage::Format_RGB32,
        [](void *b) {
            const auto *bloc = static_cast<Bloc *>(b);
            LibererGrand(bloc->debut, bloc->octets);
            delete bloc;
        },
        bloc);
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
    // read in one pass on the calling thread, where Qt's reader goes pixel by pixel and its
    // conversion wakes its thread pool.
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
    QImage image = ImageEnUnBloc(largeur, hauteur);
    if (image.isNull())
        return {};
    for (int y = 0; y < hauteur; ++y) {
        const uchar *p = d + debut + qsizetype(hauteur - 1 - y) * pas;
        auto *ligne = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < largeur; ++x, p += 3)
            ligne[x] = qRgb(p[2], p[1], p[0]);
    }
    return image;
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

void GarderImageSkin(const QString &nom, const QImage &image)
{
    const QString chemin = cheminRessource(nom);
    if (!chemin.isEmpty() && !image.isNull())
        QPixmapCache::insert(chemin, QPixmap::fromImage(image));
}

} // namespace cofrelis
