#pragma once
#include "donnees.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace cofrelis {

class EtatSession;
class LectureGrille;

// The record operations as the windows call them: the account is the logged-in one, and the
// document and folder numbers are read from the hidden key columns of the grid's current row
// (16 the document, 17 the folder). The database work itself is the store's, with explicit keys.

// The keys of one grid row; no value when the row holds none (title, header, outside the grid).
struct ClesLigne
{
    int numDocument = 0;
    int numDossier = 0;
    std::optional<quint64> empreinte; // column 18: none on a row that was not loaded from the file
};
std::optional<ClesLigne> ClesDocument(const LectureGrille &grille, int ligne);
std::optional<int> NumDossierDeLigne(const LectureGrille &grille, int ligne);
// The folder of a grid row as the grid shows it: the row itself when it is a folder row, the
// folder row above it when it is a document row; none on the title and header rows.
std::optional<DossierVu> DossierDeLigne(const LectureGrille &grille, int ligne);
// The folder of this number as the grid shows it: the current row's folder, or else the first
// folder row of that number; none when the grid shows no such folder.
std::optional<DossierVu> DossierAffiche(const LectureGrille &grille, int numDossier);
// A fingerprint as column 18 keeps it.
QString TexteEmpreinte(quint64 empreinte);

// What became of a write aimed at the current row's document.
enum class IssueEcriture {
    SansDocument, // the current row holds no document keys: nothing written
    Faite,
    Refusee,      // the row no longer holds what this window loaded or stored: nothing written
    SansDossier,  // the grid shows no folder for the write: nothing written
};
struct EcritureDocument
{
    IssueEcriture issue = IssueEcriture::SansDocument;
    QString empreinte; // when done: the row's new column 18
};

// One field (3 to 11) of the current row's document; a value already enciphered for 3 to 10.
EcritureDocument MajDocument(const EtatSession &session, const LectureGrille &grille, int numChamp, const QString &valeur);
// Deletes the current row's document; `temoin` as the store's SupprimerDocument takes it.
IssueEcriture SupprimerDocument(const EtatSession &session, const LectureGrille &grille, QByteArray *temoin = nullptr);
// The folder writes act only on the folder as the grid shows it (the store's DossierVu): when
// another program deleted or renamed it meanwhile, they write nothing and give Refusee.

// Deletes the current row's folder (a folder row), while no document of the account is in it:
// one that another program put there meanwhile also gives Refusee.
IssueEcriture SupprimerDossier(const EtatSession &session, const LectureGrille &grille);
// Adds or fills one field of document `numDocument` in the folder of the current row (a folder
// row, or a document row of that folder); says whether it wrote.
bool EnregistrerDocument(const EtatSession &session, const LectureGrille &grille, int numChamp,
                         const QString &valeur, int numDocument);
// Adds or renames a folder of the account, by number alone.
void EnregistrerDossier(const EtatSession &session, const QString &nom, int numDossier);
// The folder dialog's store: a folder of that number that the grid shows is renamed as shown
// (Refusee when it no longer is); a number the grid does not show is added or renamed as above.
IssueEcriture EnregistrerDossier(const EtatSession &session, const LectureGrille &grille, const QString &nom,
                                 int numDossier);

} // namespace cofrelis
