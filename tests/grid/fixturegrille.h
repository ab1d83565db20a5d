#pragma once
// A temporary program folder and settings store, a database holding a small icon library,
// and the host's building order for the grid.
#include "donnees.h"
#include "dossierprogramme.h"
#include "mycoolgrid.h"
#include "dossiertemporaire.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace cofrelis::test {

// COFRELIS_HOME points at a folder of its own while it lives.
struct AutreDossierProgramme
{
    QTemporaryDir dossier;
    const QByteArray ancien = qgetenv("COFRELIS_HOME");
    AutreDossierProgramme() { qputenv("COFRELIS_HOME", dossier.path().toUtf8()); }
    ~AutreDossierProgramme() { qputenv("COFRELIS_HOME", ancien); }
};

inline const QList<QColor> &couleursIcones()
{
    static const QList<QColor> couleurs = {Qt::red, Qt::green, Qt::blue};
    return couleurs;
}

// Icons 1 to 3, red, green and blue, labelled "Rouge", "Vert", "Bleu".
inline QList<Icone> iconesDeTest()
{
    const QStringList libelles = {QStringLiteral("Rouge"), QStringLiteral("Vert"), QStringLiteral("Bleu")};
    QList<Icone> icones;
    for (int i = 0; i < 3; ++i)
        icones.append({i + 1, IconeBmp(couleursIcones().at(i)), libelles.at(i)});
    return icones;
}

inline void creerBaseDeTest(const QList<Icone> &icones = iconesDeTest())
{
    QDir().mkpath(dossierProgramme());
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), icones);
}

inline void viderReglages()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Cofrelis"), QStringLiteral("Cofrelis")).clear();
}

inline QStringList legendes()
{
    return {QStringLiteral("Titre"), QStringLiteral("Login"), QStringLiteral("Mot de passe"), QStringLiteral("URL"),
            QStringLiteral("Fichier"), QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Remarques")};
}

// The thirteen texts the main window passes for a document: eight info texts, then five more
// that land on the data columns and are overwritten.
inline QStringList textesDocument(const QString &titre)
{
    QStringList t = {titre, QStringLiteral("login"), QStringLiteral("secret"), QStringLiteral("https://exemple.fr"),
                     QString(), QStringLiteral("01/01/2024"), QString(), QStringLiteral("note")};
    while (t.size() < 13)
        t.append(QStringLiteral("x"));
    return t;
}

// Title, header, then folder i with docs[i] documents named "D<i>-<k>" (icon k % 4: 0 to 3).
// Returns the rows of the folders.
inline QList<int> construire(MyCoolGrid &g, const QList<int> &docs)
{
    g.setNbColonnes(7);
    g.AddSection(legendes(), 2, 2);
    g.AddTitle(QStringLiteral("Mes documents"));
    QList<int> lignes;
    for (int i = 0; i < docs.size(); ++i) {
        lignes.append(g.RowCount);
        QVariant id = 100 + i;
        g.AddParent(QStringLiteral("Dossier %1").arg(i), id);
        for (int k = 0; k < docs.at(i); ++k)
            g.AddFils(textesDocument(QStringLiteral("D%1-%2").arg(i).arg(k)), id.toInt(), k % 4, 0, 1, 1000 * i + k, 100 + i);
    }
    return lignes;
}

} // namespace cofrelis::test
