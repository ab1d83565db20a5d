#pragma once
// Icon files built by the tests: a classic one written by Qt's icon writer, and ones whose
// entries hold PNG data (as the 256 by 256 entry of recent icon files does), built byte by byte.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QtEndian>

namespace cofrelis::test {

// Top half transparent, bottom left red, bottom right blue: after scaling, each part must
// still be where it was.
inline QImage ImageTemoin(int cote)
{
    QImage image(cote, cote, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, cote / 2, cote / 2, cote - cote / 2, Qt::red);
    p.fillRect(cote / 2, cote / 2, cote - cote / 2, cote - cote / 2, Qt::blue);
    return image;
}

inline bool EcrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// An icon file whose entries are PNG pictures (a side of 256 is written 0, as the format asks).
inline QByteArray IcoPng(const QList<QImage> &images)
{
    QList<QByteArray> pngs;
    for (const QImage &i : images) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        i.save(&tampon, "PNG");
        pngs.append(png);
    }
    QByteArray fichier;
    auto mot = [&fichier](quint16 v) { fichier.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto long32 = [&fichier](quint32 v) {
        for (int k = 0; k < 4; ++k)
            fichier.append(char((v >> (8 * k)) & 0xFF));
    };
    mot(0);
    mot(1);
    mot(quint16(images.size()));
    quint32 decalage = 6 + 16 * quint32(images.size());
    for (int k = 0; k < images.size(); ++k) {
        fichier.append(char(images.at(k).width() % 256)).append(char(images.at(k).height() % 256));
        fichier.append(char(0)).append(char(0));
        mot(1);
        mot(32);
        long32(quint32(pngs.at(k).size()));
        long32(decalage);
        decalage += quint32(pngs.at(k).size());
    }
    for (const QByteArray &png : pngs)
        fichier.append(png);
    return fichier;
}

// A classic icon file (bitmap and mask) written by Qt's own icon writer.
inline bool EcrireIcoClassique(const QString &chemin, const QImage &image)
{
    QImageWriter ecrivain(chemin, "ico");
    return ecrivain.write(image);
}

} // namespace cofrelis::test
