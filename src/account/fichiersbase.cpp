#include "fichiersbase.h"

#include "base.h"
#include "donnees.h"
#include "fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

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

// The copies the program makes beside a file: its name, a mark no user would give a file, and six
// letters or digits. Without the mark, a user's own "cofrelis.cfl.backup" would be taken for one.
constexpr int LettresCopie = 6;
QString marqueCopie()
{
    return QStringLiteral(".cofrelis-copie-");
}

// A name beside `cible` that no file has yet, of the form SupprimerCopiesInterrompues removes.
QString nomCopie(const QString &cible)
{
    static constexpr char Lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        QString nom = cible + marqueCopie();
        for (int i = 0; i < LettresCopie; ++i)
            nom += QLatin1Char(Lettres[QRandomGenerator::system()->bounded(int(sizeof Lettres - 1))]);
        if (!QFileInfo::exists(nom) && !QFileInfo(nom).isSymLink())
            return nom;
    }
    return {};
}

// Removes a copy and the journals SQLite may have left beside it.
void retirerCopie(const QString &nom)
{
    for (const char *suffixe : {"", "-journal", "-wal", "-shm"})
        QFile::remove(nom + QLatin1String(suffixe));
}

// Why a step of SQLite's backup failed, in French.
QString raisonSauvegarde(int rc, bool lectureSource)
{
    switch (rc & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base est utilisée par un autre programme");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("la copie ne peut pas être écrite");
    case SQLITE_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        if (lectureSource)
            return QStringLiteral("une partie du fichier ne peut plus être lue, il a sans doute été modifié pendant "
                                  "qu'il était copié");
        [[fallthrough]];
    default:
        return QStringLiteral("la copie du fichier a échoué");
    }
}

// Copies the database open in `source` (under its read lock) to a new file beside `cible`,
// keyed with the database password, through SQLite's online backup: the copy holds every
// transaction committed in the source, also those still in its write-ahead log, and is left in
// the engine's default rollback journal, which is the program's own. `copie` receives the new
// file's name. Empty when it worked, otherwise the reason; a failed copy is removed.
QString sauvegarder(Base &source, const QString &cible, const QString &motDePasse, QString &copie,
                    const std::function<void(qint64)> &apresPartie = {})
{
    copie = nomCopie(cible);
    if (copie.isEmpty())
        return QStringLiteral("aucun fichier ne peut être créé dans le dossier « %1 »").arg(dossierDe(cible));
    bool gardee = false;
    const auto nettoyage = qScopeGuard([&] {
        if (!gardee)
            retirerCopie(copie);
    });
    try {
        // Made for its owner only, whatever the umask.
        Base destination = Base::creer(copie, motDePasse);
        long long taillePage = 0;
        source.valeurEntiere(QStringLiteral("PRAGMA page_size"), taillePage);
        // About a megabyte at each step.
        const int pagesParPas = taillePage > 0 ? int(std::max<long long>(1, (1 << 20) / taillePage)) : 1024;
        sqlite3_backup *sauvegarde = sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
        if (!sauvegarde)
            return raisonSauvegarde(sqlite3_errcode(destination.handle()), false);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_backup_step(sauvegarde, pagesParPas)) == SQLITE_OK) {
            if (apresPartie)
                apresPartie(qint64(sqlite3_backup_pagecount(sauvegarde) - sqlite3_backup_remaining(sauvegarde))
                            * taillePage);
        }
        const bool lectureSource = (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
        sqlite3_backup_finish(sauvegarde);
        if (rc != SQLITE_DONE)
            return raisonSauvegarde(rc, lectureSource);
        // The copy's header carries the source's journal mode: a source kept in a write-ahead
        // log would make the copy one too.
        Requete mode = destination.preparer(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (!mode.suivante() || mode.texte(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("le mode du journal de la copie ne peut pas être fixé");
    } catch (const ErreurBase &e) {
        return e.message();
    }
    gardee = true;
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

    // The copy is made beside the database, for its owner only, through the connection that
    // checked the chosen file and under its read lock: it is the file that was checked, with
    // every transaction committed in it, whatever its journal mode.
    QString raison;
    QString copie;
    bool copiee = false;
    const QString probleme = ProblemeBase(choisi, motDePasse, [&](Base &source) {
        raison = sauvegarder(source, cible, motDePasse, copie, apresPartie);
        copiee = true;
    });
    if (!copiee)
        return {ResultatCopie::Etat::Refusee,
                refus(QStringLiteral("Cette base n'a pas été ouverte, la base actuelle reste inchangée."), probleme)};
    if (!raison.isEmpty())
        return echec(raison);
    auto nettoyage = qScopeGuard([&] { retirerCopie(copie); });
    // What takes the database's place is checked as it stands.
    if (!ProblemeBase(copie, motDePasse).isEmpty())
        return echec(QStringLiteral("sa copie n'est pas entière, le fichier a sans doute été modifié pendant "
                                    "qu'il était copié"));
    if (::rename(QFile::encodeName(copie).constData(), QFile::encodeName(cible).constData()) != 0)
        return echec(QStringLiteral("le fichier « %1 » ne peut pas être remplacé").arg(nomNatif(cible)));
    nettoyage.dismiss();
    return {ResultatCopie::Etat::Copiee, {}};
}

ResultatCopie EnregistrerCopieBase(const QString &cheminBase, const QString &destination, const QString &motDePasse)
{
    if (MemeFichier(destination, cheminBase))
        return {ResultatCopie::Etat::MemeFichier, {}};
    const auto echec = [&](const QString &raison) {
        return ResultatCopie{ResultatCopie::Etat::Refusee,
                             QStringLiteral("La copie de la base n'a pas été enregistrée dans « %1 » : %2.")
                                 .arg(nomNatif(destination), raison)};
    };
    if (!QFileInfo(cheminBase).isReadable())
        return echec(QStringLiteral("le fichier « %1 » ne peut pas être lu").arg(nomNatif(cheminBase)));
    if (const QString obstacle = obstacleEcriture(destination); !obstacle.isEmpty())
        return echec(obstacle);
    // A file the destination links to is replaced, so that the link stays a link.
    const QString cible = CibleDesLiens(destination);
    // A copy of a damaged file would only be found useless the day it is needed. The copy is
    // read through the checking connection, under its read lock: it is the file that was
    // checked, with every committed transaction, also those still in a write-ahead log.
    QString raison;
    QString copie;
    bool copiee = false;
    const QString probleme = ProblemeIntegrite(cheminBase, motDePasse, [&](Base &source) {
        raison = sauvegarder(source, cible, motDePasse, copie);
        copiee = true;
    });
    if (!copiee)
        return {ResultatCopie::Etat::Refusee,
                refus(QStringLiteral("La copie de la base n'a pas été enregistrée dans « %1 ».").arg(nomNatif(destination)),
                      probleme)};
    if (!raison.isEmpty())
        return echec(raison);
    auto nettoyage = qScopeGuard([&] { retirerCopie(copie); });
    if (!ProblemeIntegrite(copie, motDePasse).isEmpty())
        return echec(QStringLiteral("la copie n'est pas entière"));
    if (::rename(QFile::encodeName(copie).constData(), QFile::encodeName(cible).constData()) != 0)
        return echec(QStringLiteral("le fichier « %1 » ne peut pas être remplacé").arg(nomNatif(cible)));
    nettoyage.dismiss();
    return {ResultatCopie::Etat::Copiee, {}};
}

void SupprimerCopiesInterrompues(const QString &cheminBase)
{
    const QFileInfo cible(CibleDesLiens(cheminBase));
    const QDir dossier = cible.absoluteDir();
    const QRegularExpression motif(QStringLiteral("^%1%2[A-Za-z0-9]{%3}(-journal|-wal|-shm)?$")
                                       .arg(QRegularExpression::escape(cible.fileName()),
                                            QRegularExpression::escape(marqueCopie()))
                                       .arg(LettresCopie));
    const QStringList noms = dossier.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &nom : noms) {
        if (!motif.match(nom).hasMatch())
            continue;
        // Only a plain file is removed: never a link, nor what it leads to.
        const QByteArray chemin = QFile::encodeName(dossier.filePath(nom));
        struct stat s;
        if (::lstat(chemin.constData(), &s) == 0 && S_ISREG(s.st_mode))
            ::unlink(chemin.constData());
    }
}

} // namespace cofrelis
