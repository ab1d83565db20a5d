#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace cofrelis {

class VueGrille;

// What the search dialog looks for: folder names (column 1) or document titles (column 3).
enum class GenreRecherche { Dossier, Document };

// One match: the entry's key ("A " and the row number in its one-leading-space form, so row 7
// gives "A  7"), the text of the matching cell as the grid holds it, and its row.
struct Trouvaille
{
    QString cle;
    QString texte;
    int ligne = 0;
};

// Every row after the title and header rows whose searched cell holds the query, compared in
// lower case only (accents and spaces count as they are), in the grid's row order. Documents
// of folded folders are rows like the others. The query is used as given: the caller trims it
// and refuses an empty one.
QList<Trouvaille> Rechercher(const VueGrille &grille, const QString &requete, GenreRecherche genre);
// Overwrites the matches' texts (deciphered titles) and empties the list, for a list let go.
void EffacerTrouvailles(QList<Trouvaille> &trouvailles);

QString CleTrouvaille(int ligne);
// The row of an entry's key: the key without its first character, spaces removed.
std::optional<int> LigneDeCle(const QString &cle);

} // namespace cofrelis
