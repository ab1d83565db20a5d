#pragma once
// Database files damaged in the ways a disk, a transfer or another program damage them.
#include "base.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace cofrelis::test {

enum class Abimage {
    ZerosPageIcones,    // 16 zero bytes inside the first page of table Icones
    ZerosPageDocuments, // the same in table Documents
    ZerosPageIndex,     // the same in the index of the documents by folder, which reads go around
    Tronque,            // the file cut in the middle of a page
    TronqueDernierePage, // the file cut short of its last whole page
    SqliteEtranger,     // a plain SQLite file of another program, not enciphered
};

inline QByteArray empreinteFichier(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The tables and every row of a database file, in a fixed order, as text. Two files hold the
// same data when these are equal: their bytes differ, each file being enciphered under its own
// salt.
inline QStringList contenuBase(const QString &chemin, const QString &motDePasse)
{
    QStringList lignes;
    Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture);
    QStringList tables;
    {
        Requete r = b.preparer(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        while (r.suivante()) {
            lignes << r.texte(0) + QLatin1Char('|') + r.texte(1);
            if (r.texte(1).startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
                tables << r.texte(0);
        }
    }
    for (const QString &table : tables) {
        Requete r = b.preparer(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (r.suivante()) {
            QString ligne = table;
            for (int c = 0; c < r.nombreColonnes(); ++c)
                ligne += QLatin1Char('|') + (r.estNull(c) ? QStringLiteral("nul") : QString::fromLatin1(r.octets(c).toHex()));
            lignes << ligne;
        }
    }
    return lignes;
}

// Damages the database at `chemin` (made with `motDePasse`), or puts a foreign file in its place.
// False when the fixture could not be made.
inline bool abimerBase(const QString &chemin, const QString &motDePasse, Abimage abimage)
{
    if (abimage == Abimage::SqliteEtranger) {
        QFile::remove(chemin);
        // An empty key leaves the file in clear, as any other SQLite program writes it.
        Base b = Base::creer(chemin, QString());
        b.executer(QStringLiteral("CREATE TABLE Clients (Nom TEXT, Ville TEXT); "
                                  "INSERT INTO Clients VALUES ('Dupont', 'Lyon')"));
        return true;
    }
    long long taillePage = 0, page = 0;
    {
        Base b = Base::ouvrir(chemin, motDePasse);
        b.valeurEntiere(QStringLiteral("PRAGMA page_size"), taillePage);
        const char *table = abimage == Abimage::ZerosPageIcones ? "Icones"
                            : abimage == Abimage::ZerosPageIndex ? "DocumentsDossier"
                                                                 : "Documents";
        b.valeurEntiere(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(QLatin1String(table)),
                        page);
    }
    QFile f(chemin);
    if (taillePage <= 0 || page <= 1 || !f.open(QIODevice::ReadWrite))
        return false;
    if (abimage == Abimage::Tronque)
        return f.resize(f.size() - taillePage / 2);
    if (abimage == Abimage::TronqueDernierePage)
        return f.resize(f.size() - taillePage);
    return f.seek((page - 1) * taillePage + 200) && f.write(QByteArray(16, '\0')) == 16;
}

} // namespace cofrelis::test

Q_DECLARE_METATYPE(cofrelis::test::Abimage)
