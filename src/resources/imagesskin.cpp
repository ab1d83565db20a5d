#include "imagesskin.h"

#include <QFile>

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

QPixmap ImageSkin(const QString &nom)
{
    const QString chemin = cheminRessource(nom);
    if (chemin.isEmpty())
        return {};
    return QPixmap(chemin, "BMP");
}

} // namespace cofrelis
