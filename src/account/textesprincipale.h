#pragma once
#include <QHash>
#include <QString>

namespace cofrelis {

// Header caption after load step 6: 45 spaces and res 154.
QString TitreSansCompte();
// The whole header caption: TitreSansCompte(), "    (", res 119, " : ", the login as it was
// typed, ")".
QString TitrePrincipale(const QString &loginCourant);

// Tooltip of toolbar button `index`: res 924 + index.
QString InfobulleBouton(int index);
// Status line while the mouse is over a toolbar button: three spaces and its tooltip.
QString TexteSurvol(const QString &infobulle);

// Status texts of the selection. The folder label begins with a space, so two spaces follow
// the colon; two spaces also follow the dash of a document's text.
QString StatutDossier(const QString &libelleDossier);
QString StatutDocument(const QString &statutDossier, const QString &titreDocument);

// Kind of a selected grid row.
enum class GenreLigne { TitreOuEntete, Dossier, Document };

// Which of the toolbar buttons 10 to 16 a selection enables (true) or disables (false).
QHash<int, bool> BoutonsDeLaSelection(GenreLigne genre, bool dossierAvecDocuments);

// The open and save-as dialogs' filter: res 961, the application title, "|*.cfl".
QString FiltreBases();

// Told when a write found its document changed or removed by another program (nothing written).
QString TexteDocumentChangeAilleurs();
// The same for a folder: another program deleted or renamed it, or put a document in the folder
// being deleted.
QString TexteDossierChangeAilleurs();
// Told by the new-document dialog when another program deleted its folder: nothing written, the
// dialog keeps what was typed, the grid is read again when it closes.
QString TexteDossierSupprimeAilleurs();

// Short date form of the French (France) locale, "05/03/2024".
QString FormatDate();

} // namespace cofrelis
