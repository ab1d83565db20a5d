#pragma once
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
// A fingerprint as column 18 keeps it.
QString TexteEmpreinte(quint64 empreinte);

// What became of a write aimed at the current row's document.
enum class IssueEcriture {
    SansDocument, // the current row holds no document keys: nothing written
    Faite,
    Refusee,      // the row no longer holds what this window loaded or stored: nothing written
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
// Deletes a folder row of the account (its documents stay in the table).
void SupprimerDossier(const EtatSession &session, int numDossier);
// Adds or fills one field of document `numDocument` in the folder of the current row (a folder
// row, or a document row of that folder).
bool EnregistrerDocument(const EtatSession &session, const LectureGrille &grille, int numChamp,
                         const QString &valeur, int numDocument);
// Adds or renames a folder of the account.
void EnregistrerDossier(const EtatSession &session, const QString &nom, int numDossier);

} // namespace cofrelis
