#include "bibliothequeicones.h"

#include "iconesdefaut.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace cofrelis {

QImage LireImageIcone(const QString &chemin)
{
    QImageReader lecteur(chemin);
    QImage plusGrande;
    const int nombre = std::max(1, lecteur.imageCount());
    for (int i = 0; i < nombre; ++i) {
        if (i > 0 && !lecteur.jumpToImage(i))
            break;
        const QImage image = lecteur.read();
        if (!image.isNull() && qint64(image.width()) * image.height() > qint64(plusGrande.width()) * plusGrande.height())
            plusGrande = image;
    }
    return NormaliserIcone(plusGrande);
}

QImage NormaliserIcone(const QImage &source)
{
    if (source.isNull())
        return {};
    const QSize taille(TailleIcone, TailleIcone);
    if (source.size() == taille && !source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB32);
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != taille)
        image = image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage icone(taille, QImage::Format_RGB32);
    icone.fill(Qt::white);
    QPainter p(&icone);
    p.drawImage(0, 0, image);
    p.end();
    return icone;
}

QByteArray OctetsIcone(const QImage &image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&tampon, "BMP");
    return octets;
}

int NumeroCle(const QString &cle)
{
    return cle.mid(1).trimmed().toInt();
}

void ReconstruireBibliotheque(ListeImages &contenu, const ListeImages &temp, const QStringList &textes)
{
    contenu.vider();
    for (int p = 1; p <= temp.nombre(); ++p)
        contenu.ajouter(temp.image(p), temp.cle(p), p <= textes.size() ? textes.at(p - 1) : temp.tag(p));
}

QString AjouterIcone(ListeImages &contenu, ListeImages &temp, const QImage &image, const QStringList &textes)
{
    temp.vider();
    int plusHaut = 0;
    for (int p = 1; p <= contenu.nombre(); ++p) {
        temp.ajouter(contenu.image(p), contenu.cle(p), contenu.tag(p));
        plusHaut = std::max(plusHaut, NumeroCle(contenu.cle(p)));
    }
    const QString cle = ListeImages::CleIcone(std::max(contenu.nombre(), plusHaut) + 1);
    temp.ajouter(QPixmap::fromImage(image), cle, QString());
    ReconstruireBibliotheque(contenu, temp, textes);
    return cle;
}

void ModifierIcone(ListeImages &contenu, ListeImages &temp, const QString &cle, const QImage &image,
                   const QStringList &textes)
{
    temp.vider();
    for (int p = 1; p <= contenu.nombre(); ++p) {
        const QString libelle = p <= textes.size() ? textes.at(p - 1) : contenu.tag(p);
        temp.ajouter(contenu.cle(p) == cle ? QPixmap::fromImage(image) : contenu.image(p), contenu.cle(p), libelle);
    }
    ReconstruireBibliotheque(contenu, temp, textes);
}

QList<Icone> IconesAEnregistrer(const ListeImages &contenu, const QStringList &cles, const QStringList &textes,
                                const QList<Icone> &stockees)
{
    // The row "Valider" rewrites is the first stored under the number.
    QHash<int, QByteArray> octetsStockes;
    for (const Icone &s : stockees)
        if (!octetsStockes.contains(s.Num))
            octetsStockes.insert(s.Num, s.ico);

    QList<Icone> icones;
    for (int i = 0; i < cles.size(); ++i) {
        const int position = contenu.position(cles.at(i));
        if (position == 0)
            continue;
        Icone icone;
        icone.Num = NumeroCle(cles.at(i));
        // An empty label is stored as the empty text, never as Null.
        icone.Libelle = i < textes.size() && !textes.at(i).isNull() ? textes.at(i) : QStringLiteral("");
        const QImage image = contenu.image(position).toImage().convertToFormat(QImage::Format_RGB32);
        const auto stocke = octetsStockes.constFind(icone.Num);
        if (stocke != octetsStockes.cend()
            && QImage::fromData(*stocke).convertToFormat(QImage::Format_RGB32) == image)
            icone.ico = *stocke;
        else
            icone.ico = OctetsIcone(NormaliserIcone(image));
        icones.append(icone);
    }
    return icones;
}

} // namespace cofrelis
