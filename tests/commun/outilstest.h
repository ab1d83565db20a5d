#pragma once
// Shared set-up of the main window's tests: a temporary program folder and settings store, and
// a database made with the store's own CreerBase.
#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "dossiertemporaire.h"
#include "reglages.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace cofrelis::test {

inline QList<Icone> BibliothequeDeTest(int nombre = 5)
{
    static const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    QList<Icone> icones;
    for (int i = 1; i <= nombre; ++i)
        icones.append({i, IconeBmp(couleurs[(i - 1) % 7]), QStringLiteral("Icône %1").arg(i)});
    return icones;
}

// A fresh program folder ($COFRELIS_HOME) and settings store for each test.
class Environnement
{
public:
    Environnement()
    {
        dossier = std::make_unique<QTemporaryDir>();
        reglages = std::make_unique<QTemporaryDir>();
        qputenv("COFRELIS_HOME", dossier->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages->path());
    }
    ~Environnement() { qunsetenv("COFRELIS_HOME"); }

    void creerBase(int icones = 5) { CreerBase(cheminBase(), Reglages().motDePasseBase(), BibliothequeDeTest(icones)); }

    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<QTemporaryDir> reglages;
};

// A document with its fields in clear; they are stored enciphered.
inline void AjouterDocument(int compte, int num, int dossier, const QStringList &champs, int icone = 0)
{
    TrousseauCles cles; // one key derivation for the whole document
    for (int k = 0; k < champs.size(); ++k)
        EnregistrerDocument(compte, ChampTitre + k, Crypter(champs.at(k)), num, dossier, &cles);
    EnregistrerDocument(compte, ChampNumIcone, QString::number(icone), num, dossier, &cles);
}

inline int CompterLignes(const QString &sql)
{
    Base b = OuvrirBase();
    long long n = 0;
    b.valeurEntiere(sql, n);
    return int(n);
}

// The stored value of one field of a document, deciphered.
inline QString champStocke(int num, const char *champ)
{
    Base b = OuvrirBase();
    Requete r = b.preparer(QStringLiteral("SELECT %1 FROM Documents WHERE Num = ?1").arg(QLatin1String(champ)));
    r.lier(1, num);
    return r.suivante() ? Decrypter(r.texte(0)) : QStringLiteral("<aucun>");
}

} // namespace cofrelis::test
