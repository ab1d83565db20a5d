#pragma once
#include <QString>
#include <functional>

namespace cofrelis {

// True when both paths name the same file: the same path with letter case ignored when that
// reaches the same file, or the same file reached another way (another spelling of the path,
// a link). Two different files whose names differ only by case are not the same file.
bool MemeFichier(const QString &a, const QString &b);

// Outcome of copying a database file.
struct ResultatCopie
{
    enum class Etat { Copiee, MemeFichier, Refusee };
    Etat etat = Etat::Refusee;
    QString message; // French, names the file and the reason; empty unless refused

    bool reussie() const { return etat != Etat::Refusee; }
};

// Puts the chosen file in place of the database file (where its links lead). Nothing is replaced
// unless the chosen file passes ProblemeBase (opens with the database password, holds the four
// tables, is whole). The copy is read through the checking connection under its read lock, with
// SQLite's online backup, into a new file beside the database keyed with the database password:
// it holds every transaction committed in the chosen file, whatever its journal mode, and is
// left in the program's own journal mode. The copy itself must pass the same check before it is
// renamed over the database, so that a torn or failed copy leaves the current file as it was.
// The database file itself copies nothing. `apresPartie` runs after each piece of the copy with
// the bytes copied so far, the chosen file's lock held.
ResultatCopie RemplacerBase(const QString &choisi, const QString &cheminBase, const QString &motDePasse,
                            const std::function<void(qint64)> &apresPartie = {});

// Why the chosen file cannot replace the database (empty when it can, or when it is the
// database itself). The same check RemplacerBase makes before it copies.
QString RefusOuverture(const QString &choisi, const QString &cheminBase, const QString &motDePasse);

// Saves a copy of the database file under `destination` (where its links lead), made as
// RemplacerBase makes its copy, beside it, and renamed over it once it checks whole. Saving onto
// the database file itself copies nothing. A database that SQLite's integrity check finds
// damaged is not copied.
ResultatCopie EnregistrerCopieBase(const QString &cheminBase, const QString &destination, const QString &motDePasse);

// Removes the copies that a stopped "Ouvrir une base" or "Enregistrer sous" left beside the
// database file (where its links lead): files named as the database, a dot and six letters or
// digits, and their journals. Only plain files go: a link of that name stays, and so does
// every other file.
void SupprimerCopiesInterrompues(const QString &cheminBase);

} // namespace cofrelis
