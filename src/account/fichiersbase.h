#pragma once
#include <QString>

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

// Puts the chosen file in place of the database file. Nothing is replaced unless the chosen
// file passes ProblemeBase (opens with the database password, holds the four tables, is whole); the copy goes to a
// temporary file beside the database and is then renamed over it, so a failed copy leaves the
// current file whole. The database file itself copies nothing.
ResultatCopie RemplacerBase(const QString &choisi, const QString &cheminBase, const QString &motDePasse);

// Why the chosen file cannot replace the database (empty when it can, or when it is the
// database itself). The same check RemplacerBase makes before it copies.
QString RefusOuverture(const QString &choisi, const QString &cheminBase, const QString &motDePasse);

// Saves a copy of the database file under `destination`, through a temporary file beside it
// renamed over it. Saving onto the database file itself copies nothing. A database that SQLite's
// integrity check finds damaged is not copied.
ResultatCopie EnregistrerCopieBase(const QString &cheminBase, const QString &destination, const QString &motDePasse);

} // namespace cofrelis
