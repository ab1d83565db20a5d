#include "fichiersbase.h"

#include "base.h"
#include "donnees.h"
#include "fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace cofrelis {

namespace {

// The file's identity on its device; false when it cannot be read.
bool identite(const QString &chemin, dev_t &appareil, ino_t &inode)
{
    struct stat s;
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return false;
    appareil = s.st_dev;
    inode = s.st_ino;
    return true;
}

QString dossierDe(const QString &chemin)
{
    return QDir::toNativeSeparators(QFileInfo(chemin).absolutePath());
}

QString nomNatif(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

// Why a file cannot be written at this path, found before trying; empty when nothing is seen.
QString obstacleEcriture(const QString &destination)
{
    const QFileInfo info(destination);
    const QFileInfo dossier(info.absolutePath());
    if (!dossier.exists())
        return QStringLiteral("le dossier « %1 » n'existe pas").arg(dossierDe(destination));
    if (!dossier.isDir())
        return QStringLiteral("« %1 » n'est pas un dossier").arg(dossierDe(destination));
    if (info.isDir())
        return QStringLiteral("« %1 » est un dossier").arg(nomNatif(destination));
    if (!dossier.isWritable())
        return QStringLiteral("le dossier « %1 » n'est pas accessible en écriture").arg(dossierDe(destination));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier « %1 » est protégé en écriture").arg(nomNatif(destination));
    return {};
}

QString raisonErreur(const QFileDevice &f, const QString &destination)
{
    switch (f.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("la lecture du fichier a échoué");
    case QFileDevice::WriteError:
        return QStringLiteral("l'écriture a échoué (le disque est peut-être plein)");
    case QFileDevice::ResourceError:
        return QStringLiteral("la place ou les ressources manquent sur le disque");
    case QFileDevice::PermissionsError:
        return QStringLiteral("l'accès au fichier est refusé");
    case QFileDevice::RenameError:
        return QStringLiteral("le fichier « %1 » ne peut pas être remplacé").arg(nomNatif(destination));
    case QFileDevice::OpenError:
        return QStringLiteral("aucun fichier ne peut être créé dans le dossier « %1 »").arg(dossierDe(destination));
    default:
        return QStringLiteral("la copie du fichier a échoué");
    }
}

// Copies the whole of source into `sortie`, piece by piece; `apresPartie` runs after each piece
// with the bytes copied so far. Empty when it worked, otherwise the reason.
QString copierDans(const QString &source, QFileDevice &sortie, const QString &destination,
                   const std::function<void(qint64)> &apresPartie = {})
{
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly))
        return QStringLiteral("le fichier « %1 » ne peut pas être lu").arg(nomNatif(source));
    QByteArray tampon;
    qint64 copies = 0;
    while (!entree.atEnd()) {
        tampon = entree.read(1 << 20);
        if (tampon.isEmpty() && entree.error() != QFileDevice::NoError)
            return QStringLiteral("la lecture du fichier « %1 » a échoué").arg(nomNatif(source));
        if (sortie.write(tampon) != tampon.size())
            return raisonErreur(sortie, destination);
        copies += tampon.size();
        if (apresPartie)
            apresPartie(copies);
    }
    return {};
}

// Copies source to destination through a temporary file beside the destination, renamed over it
// only once the whole copy is written. Empty when it worked, otherwise the reason.
QString copier(const QString &source, const QString &destination)
{
    if (!QFileInfo(source).isReadable())
        return QStringLiteral("le fichier « %1 » ne peut pas être lu").arg(nomNatif(source));
    if (const QString obstacle = obstacleEcriture(destination); !obstacle.isEmpty())
        return obstacle;

    QSaveFile sortie(destination);
    sortie.setDirectWriteFallback(false);
    if (!sortie.open(QIODevice::WriteOnly))
        return raisonErreur(sortie, destination);
    // A database holds secrets: its copies and its replacement are the user's only.
    if (!sortie.setPermissions(FichierPrive)) {
        sortie.cancelWriting();
        return raisonErreur(sortie, destination);
    }
    if (const QString raison = copierDans(source, sortie, destination); !raison.isEmpty()) {
        sortie.cancelWriting();
        return raison;
    }
    if (!sortie.commit())
        return raisonErreur(sortie, destination);
    return {};
}

} // namespace

bool MemeFichier(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    dev_t da = 0, db = 0;
    ino_t ia = 0, ib = 0;
    const bool ea = identite(a, da, ia);
    const bool eb = identite(b, db, ib);
    if (ea && eb)
        return da == db && ia == ib;
    if (ea != eb)
        return false;
    // Neither exists: only the same path names the same (missing) file.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

namespace {

// A refusal's first line, then the problem found as a sentence of its own.
QString refus(const QString &entete, const QString &probleme)
{
    QString raison = probleme;
    raison[0] = raison.at(0).toUpper();
    return entete + QStringLiteral("\n\n") + raison;
}

} // namespace

QString RefusOuverture(const QString &choisi, const QString &cheminBase, const QString &motDePasse)
{
    if (MemeFichier(choisi, cheminBase))
        return {};
    const QString probleme = ProblemeBase(choisi, motDePasse);
    if (probleme.isEmpty())
        return {};
    return refus(QStringLiteral("Cette base n'a pas été ouverte, la base actuelle reste inchangée."), probleme);
}

ResultatCopie RemplacerBase(const QString &choisi, const QString &cheminBase, const QString &motDePasse,
                            const std::function<void(qint64)> &apresPartie)
{
    if (MemeFichier(choisi, cheminBase))
        return {ResultatCopie::Etat::MemeFichier, {}};
    const auto echec = [&](const QString &raison) {
        return ResultatCopie{ResultatCopie::Etat::Refusee,
                             QStringLiteral("La base n'a pas été remplacée par « %1 » : %2.\nLa base actuelle reste inchangée.")
                                 .arg(nomNatif(choisi), raison)};
    };
    if (!QFileInfo::exists(choisi))
        return {ResultatCopie::Etat::Refusee, RefusOuverture(choisi, cheminBase, motDePasse)};
    // The file the database path leads to is replaced, so that a link stays a link.
    const QString cible = CibleDesLiens(cheminBase);
    if (const QString obstacle = obstacleEcriture(cible); !obstacle.isEmpty())
        return echec(obstacle);

    // The copy is made beside the database, for its owner only, while the check's read lock is
    // held: another program's write cannot come between the check and the copy.
    QTemporaryFile copie(cible + QStringLiteral(".XXXXXX"));
    if (!copie.open() || !copie.setPermissions(FichierPrive))
        return echec(raisonErreur(copie, cible));
    QString raison;
    bool copiee = false;
    const QString probleme = ProblemeBase(choisi, motDePasse, [&] {
        raison = copierDans(choisi, copie, cible, apresPartie);
        copiee = true;
    });
    if (!copiee)
        return {ResultatCopie::Etat::Refusee,
                refus(QStringLiteral("Cette base n'a pas été ouverte, la base actuelle reste inchangée."), probleme)};
    if (raison.isEmpty() && (!copie.flush() || ::fsync(copie.handle()) != 0))
        raison = raisonErreur(copie, cible);
    if (!raison.isEmpty())
        return echec(raison);
    // A program that wrote the chosen file without its lock may still have torn the copy: what
    // takes the database's place is checked as it stands.
    if (!ProblemeBase(copie.fileName(), motDePasse).isEmpty())
        return echec(QStringLiteral("sa copie n'est pas entière, le fichier a sans doute été modifié pendant "
                                    "qu'il était copié"));
    if (::rename(QFile::encodeName(copie.fileName()).constData(), QFile::encodeName(cible).constData()) != 0)
        return echec(QStringLiteral("le fichier « %1 » ne peut pas être remplacé").arg(nomNatif(cible)));
    copie.setAutoRemove(false);
    return {ResultatCopie::Etat::Copiee, {}};
}

ResultatCopie EnregistrerCopieBase(const QString &cheminBase, const QString &destination, const QString &motDePasse)
{
    if (MemeFichier(destination, cheminBase))
        return {ResultatCopie::Etat::MemeFichier, {}};
    // A copy of a damaged file would only be found useless the day it is needed. The copy is
    // made while the check's read lock is held, so that another program's write cannot come
    // between the two and leave a torn copy.
    QString raison;
    if (QFileInfo::exists(cheminBase)) {
        bool copiee = false;
        const QString probleme = ProblemeIntegrite(cheminBase, motDePasse, [&] {
            raison = copier(cheminBase, destination);
            copiee = true;
        });
        if (!copiee)
            return {ResultatCopie::Etat::Refusee,
                    refus(QStringLiteral("La copie de la base n'a pas été enregistrée dans « %1 ».").arg(nomNatif(destination)),
                          probleme)};
    } else {
        raison = copier(cheminBase, destination);
    }
    if (!raison.isEmpty())
        return {ResultatCopie::Etat::Refusee,
                QStringLiteral("La copie de la base n'a pas été enregistrée dans « %1 » : %2.")
                    .arg(nomNatif(destination), raison)};
    return {ResultatCopie::Etat::Copiee, {}};
}

} // namespace cofrelis
