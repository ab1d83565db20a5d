/*
 * Scans the grid for a query, builds the matches' keys, and turns keys back into rows. Rechercher
 * walks every data row of one kind and keeps the matching cells together with a key from
 * CleTrouvaille. The dialog later reads the row back from that key with LigneDeCle, and hands the
 * list to EffacerTrouvailles when it lets it go.
 */
#include "recherche.h"

#include "chargement.h"
#include "effacement.h"
#include "espaces.h"
#include "vuegrille.h"

namespace cofrelis {

QList<Trouvaille> Rechercher(const VueGrille &grille, const QString &requete, GenreRecherche genre)
{
    const QString q = requete.toLower();
    const bool dossiers = genre == GenreRecherche::Dossier;
    const int colonne = dossiers ? ColonneLibelleDossier : ColonneTitre;
    QList<Trouvaille> trouvees;
    const int lignes = grille.RowCount();
    // The scan starts at 2 because rows 0 and 1 are the title and header rows.
    for (int r = 2; r < lignes; ++r) {
        // Rows of the other kind are skipped: folders are parent rows, and documents are not.
        if (grille.IsLigneParent(r) != dossiers)
            continue;
        // The cell's copy, and its lower-case copy, hold a deciphered title: overwritten once
        // they are done with, unless the copy is kept as a match.
        QString c = grille.texte(r, colonne);
        QString minuscules = c.toLower();
        const bool trouvee = minuscules.contains(q);
        EcraserTexte(minuscules);
        if (trouvee)
            trouvees.append({CleTrouvaille(r), std::move(c), r});
        else
            EcraserTexte(c);
    }
    return trouvees;
}

void EffacerTrouvailles(QList<Trouvaille> &trouvailles)
{
    for (Trouvaille &t : trouvailles)
        EcraserTexte(t.texte);
    trouvailles.clear();
}

QString CleTrouvaille(int ligne)
{
    // NombreAvecEspace gives the row in its leading-space form, which LigneDeCle parses back.
    return QStringLiteral("A ") + NombreAvecEspace(ligne);
}

std::optional<int> LigneDeCle(const QString &cle)
{
    bool ok = false;
    // mid(1) drops the leading "A", so "A  7" gives "  7", which is trimmed to "7" and read as row
    // 7. Text that is not a number gives nullopt.
    const int ligne = TrimSpaces(cle.mid(1)).toInt(&ok);
    return ok ? std::optional<int>(ligne) : std::nullopt;
}

} // namespace cofrelis
