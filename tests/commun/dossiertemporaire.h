#pragma once
// What every test needs: a temporary program folder, settings store and desktop data folder,
// so that nothing touches the real home folder; and icon pictures as the library stores them.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sys/stat.h>

namespace cofrelis::test {

// The file's permission bits (0600...), or -1 when it does not exist.
inline int modeFichier(const QString &chemin)
{
    struct stat s;
    return ::stat(QFile::encodeName(chemin).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

struct DossierTemporaire
{
    QTemporaryDir dir;
    DossierTemporaire()
    {
        qputenv("COFRELIS_HOME", dir.filePath(QStringLiteral("programme")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("reglages")));
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
    }
};

#ifdef QT_GUI_LIB
} // namespace cofrelis::test

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace cofrelis::test {

// The bytes of a picture file in this format.
inline QByteArray OctetsImage(const QImage &image, const char *format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, format);
    return octets;
}

// An 18 by 18 BMP picture of one colour.
inline QByteArray IconeBmp(const QColor &couleur)
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(couleur);
    return OctetsImage(image, "BMP");
}

// A PNG picture of one colour, of any size. A picture of several thousand pixels a side is
// made in one bit per pixel: a few megabytes to build, a few kilobytes stored, and a reader that
// decodes it whole still takes its full size.
inline QByteArray ImagePng(const QSize &taille, const QColor &couleur)
{
    QImage image;
    if (qint64(taille.width()) * taille.height() > 4'000'000) {
        image = QImage(taille, QImage::Format_Mono);
        image.setColorTable({couleur.rgb(), couleur.rgb()});
        image.fill(0);
    } else {
        image = QImage(taille, QImage::Format_RGB32);
        image.fill(couleur);
    }
    return OctetsImage(image, "PNG");
}
#endif

} // namespace cofrelis::test
