#pragma once
#include "operationsgrille.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace cofrelis {

class EtatSession;
class LectureGrille;

// The number of a new document: the highest number of the whole table, every account
// together, + 1; 1 for an empty table. Opens and closes the database itself.
int ChercherNouveauNumDocument();

// Stores a new document typed in clear in the folder of the grid's current row, in one step:
// its number, its row, its eight text fields enciphered (title, login, password, URL, file,
// start date, end date, remarks) and its icon number ("0" when no icon was chosen, never an
// empty text in a number field). Two programs adding at the same time never share a number,
// and a failure stores none of it. Nothing is stored when the current row shows no folder
// (SansDossier), or when another program deleted that folder meanwhile (Refusee); a folder it
// renamed keeps its number and takes the document.
IssueEcriture EnregistrerNouveauDocument(const EtatSession &session, const LectureGrille &grille,
                                         const QStringList &champs, const QString &icone);

} // namespace cofrelis
