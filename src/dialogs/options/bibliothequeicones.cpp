#include "bibliothequeicones.h"

#include "iconesdefaut.h"
#include "lectureimage.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>

namespace cofrelis {

namespace {

constexpr qsizetype TailleEnteteIco = 6;
constexpr qsizetype TailleEntreeIco = 16;

// One picture of an icon file: where its data lies and the size its own header gives.
struct EntreeIco
{
    qsizetype repertoire = 0; // its 16 bytes in the directory
    qsizetype debut = 0;
    qsizetype longueur = 0;
    qint64 largeur = 0;
    qint64 hauteur = 0;
};

// The size of an entry's picture read from its data, not from the directory (whose one byte per
// side cannot tell a picture larger than 256): a PNG header, or the bitmap header whose height
// counts the mask too. Failing that, the directory's (0 standing for 256).
void lireTailleEntree(QByteArrayView donnees, const uchar *repertoire, EntreeIco &e)
{
    static constexpr char SignaturePng[] = "\x89PNG\r\n\x1a\n";
    if (donnees.size() >= 24 && donnees.first(8) == QByteArrayView(SignaturePng, 8)) {
        e.largeur = qFromBigEndian<quint32>(donnees.data() + 16);
        e.hauteur = qFromBigEndian<quint32>(donnees.data() + 20);
    } else if (donnees.size() >= 16 && qFromLittleEndian<quint32>(donnees.data()) >= 40) {
        e.largeur = qAbs(qint64(qFromLittleEndian<qint32>(donnees.data() + 4)));
        e.hauteur = qAbs(qint64(qFromLittleEndian<qint32>(donnees.data() + 8))) / 2;
    } else {
        e.largeur = repertoire[0] ? repertoire[0] : 256;
        e.hauteur = repertoire[1] ? repertoire[1] : 256;
    }
}

// The pictures an icon file's directory lists whose data lies within the file; none when the
// bytes are no icon file.
QList<EntreeIco> lireRepertoireIco(const QByteArray &fichier)
{
    if (fichier.size() < TailleEnteteIco)
        return {};
    const auto *octets = reinterpret_cast<const uchar *>(fichier.constData());
    const quint16 type = qFromLittleEndian<quint16>(octets + 2);
    if (qFromLittleEndian<quint16>(octets) != 0 || (type != 1 && type != 2))
        return {};
    const int nombre = qFromLittleEndian<quint16>(octets + 4);
    QList<EntreeIco> entrees;
    for (int k = 0; k < nombre; ++k) {
        const qsizetype place = TailleEnteteIco + k * TailleEntreeIco;
        if (place + TailleEntreeIco > fichier.size())
            break;
        const uchar *repertoire = octets + place;
        EntreeIco e;
        e.repertoire = place;
        e.longueur = qFromLittleEndian<quint32>(repertoire + 8);
        e.debut = qFromLittleEndian<quint32>(repertoire + 12);
        if (e.longueur <= 0 || e.debut > fichier.size() || e.longueur > fichier.size() - e.debut)
            continue;
        lireTailleEntree(QByteArrayView(fichier).sliced(e.debut, e.longueur), repertoire, e);
        entrees.append(e);
    }
    return entrees;
}

// An icon file holding only entry `e` of `fichier`, for the reader to decode that one alone.
QByteArray icoDUneEntree(const QByteArray &fichier, const EntreeIco &e)
{
    QByteArray seule = fichier.left(TailleEnteteIco);
    seule[4] = 1;
    seule[5] = 0;
    seule.append(fichier.mid(e.repertoire, TailleEntreeIco));
    const quint32 debut = quint32(TailleEnteteIco + TailleEntreeIco);
    qToLittleEndian<quint32>(debut, seule.data() + TailleEnteteIco + 12);
    seule.append(QByteArrayView(fichier).sliced(e.debut, e.longueur));
    return seule;
}

} // namespace

QImage LireImageIcone(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray fichier = f.readAll();
    const QSize icone(TailleIcone, TailleIcone);
    const QList<EntreeIco> entrees = lireRepertoireIco(fichier);
    if (entrees.isEmpty())
        return NormaliserIcone(LireImageBornee(fichier, icone, Qt::IgnoreAspectRatio));
    // Only the largest picture the file declares is decoded (the first of equals); one beyond
    // any icon's size is passed over.
    qsizetype choisie = -1;
    for (qsizetype k = 0; k < entrees.size(); ++k) {
        const EntreeIco &e = entrees.at(k);
        if (e.largeur > CoteMaxImage || e.hauteur > CoteMaxImage)
            continue;
        if (choisie < 0 || e.largeur * e.hauteur > entrees.at(choisie).largeur * entrees.at(choisie).hauteur)
            choisie = k;
    }
    if (choisie < 0)
        return {};
    return NormaliserIcone(LireImageBornee(icoDUneEntree(fichier, entrees.at(choisie)), icone, Qt::IgnoreAspectRatio));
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
            && LireImageIconeStockee(*stocke).convertToFormat(QImage::Format_RGB32) == image)
            icone.ico = *stocke;
        else
            icone.ico = OctetsIcone(NormaliserIcone(image));
        icones.append(icone);
    }
    return icones;
}

} // namespace cofrelis
