/*
 * Builds the main window's captions, status texts, dialog filter and messages from resource
 * strings (Res) and fixed French text. It also gives, for each kind of selected row, the enabled
 * state of toolbar buttons 10 to 16.
 */
#include "textesprincipale.h"

#include "reglages.h"
#include "textes.h"

namespace cofrelis {

QString TitreSansCompte()
{
    return QString(45, QLatin1Char(' ')) + Res(154);
}

QString TitrePrincipale(const QString &loginCourant)
{
    return TitreSansCompte() + QStringLiteral("    (") + Res(119) + QStringLiteral(" : ") + loginCourant
           + QLatin1Char(')');
}

QString InfobulleBouton(int index)
{
    return Res(924 + index);
}

QString TexteSurvol(const QString &infobulle)
{
    return QStringLiteral("   ") + infobulle;
}

QString StatutDossier(const QString &libelleDossier)
{
    return QStringLiteral("   ") + Res(123) + QStringLiteral(" : ") + libelleDossier;
}

QString StatutDocument(const QString &statutDossier, const QString &titreDocument)
{
    return statutDossier + QStringLiteral(" - ") + QLatin1Char(' ') + Res(124) + QStringLiteral(" : ") + titreDocument;
}

// Every case lists all seven buttons, so applying the map sets each button whatever it was before.
// On a folder row, 12 depends on whether the folder holds documents; a document row enables 13, 15
// and 16 instead of 12 and 14.
QHash<int, bool> BoutonsDeLaSelection(GenreLigne genre, bool dossierAvecDocuments)
{
    switch (genre) {
    case GenreLigne::Dossier:
        return {{10, true}, {11, true}, {12, !dossierAvecDocuments}, {13, false},
                {14, true}, {15, false}, {16, false}};
    case GenreLigne::Document:
        return {{10, true}, {11, true}, {12, false}, {13, true}, {14, false}, {15, true}, {16, true}};
    case GenreLigne::TitreOuEntete:
        // Falls through to the last map, which enables only button 10. Any value outside the enum
        // also gets that map.
        break;
    }
    return {{10, true}, {11, false}, {12, false}, {13, false}, {14, false}, {15, false}, {16, false}};
}

QString FiltreBases()
{
    return Res(961) + QString::fromLatin1(TitreApplication) + QStringLiteral("|*.cfl");
}

QString FormatDate()
{
    return QStringLiteral("dd/MM/yyyy");
}

// These three messages are fixed French strings, not resources. They differ only in what changed
// and in whether the list is reloaded now or when the dialog closes.
QString TexteDocumentChangeAilleurs()
{
    return QStringLiteral("Un autre programme a modifié ou supprimé ce document depuis qu'il est affiché : "
                          "rien n'a été enregistré. La liste des documents va être rechargée.");
}

QString TexteDossierChangeAilleurs()
{
    return QStringLiteral("Un autre programme a modifié ou supprimé ce dossier depuis qu'il est affiché : "
                          "rien n'a été enregistré. La liste des documents va être rechargée.");
}

QString TexteDossierSupprimeAilleurs()
{
    return QStringLiteral("Ce dossier n'existe plus : un autre programme l'a supprimé depuis qu'il est affiché. "
                          "Le document n'a pas été enregistré ; ce que vous avez saisi reste affiché. "
                          "La liste des documents sera rechargée quand vous fermerez cette fenêtre.");
}

} // namespace cofrelis
