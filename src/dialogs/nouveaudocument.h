#pragma once
#include <QString>
#include <QStringList>

namespace cofrelis {

class EtatSession;
class LectureGrille;

// The number of a new document: the highest number of the whole table, every account
// together, + 1; 1 for an empty table. Opens and closes the database itself.
int ChercherNouveauNumDocument();

// Stores a new document typed in clear: its eight text fields (title, login, password, URL,
// file, start date, end date, remarks) enciphered, one call per field in that order, then its
// icon number — "0" when no icon was chosen, never an empty text in a number field. The folder is
// the one of the grid's current row. False when that row holds no folder key (nothing stored).
bool EnregistrerNouveauDocument(const EtatSession &session, const LectureGrille &grille, int numDocument,
                                const QStringList &champs, const QString &icone);

} // namespace cofrelis
