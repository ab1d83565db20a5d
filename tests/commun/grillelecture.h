#pragma once
// A grid given as a table of cells, read through LectureGrille, for the account's operations and
// the editors' layout tested without a widget.
#include "lecturegrille.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace cofrelis::test {

// A grid given as a table of cells; each cell has a text and a place.
class GrilleTable : public LectureGrille
{
public:
    struct Cellule
    {
        QString texte;
        int largeur = 0, haut = 0, hauteur = 0;
    };
    int courante = 0;
    int lignes = 0;
    QMap<QPair<int, int>, Cellule> cellules;

    int ligneCourante() const override { return courante; }
    QString infosColonne(int ligne, int colonne, int &largeur, int &haut, int &hauteur) const override
    {
        if (ligne < 0 || ligne >= lignes || colonne < 0 || colonne > 19)
            return {};
        const Cellule c = cellules.value({ligne, colonne});
        largeur = c.largeur;
        haut = c.haut;
        hauteur = c.hauteur;
        return c.texte;
    }
    void definir(int ligne, int colonne, const QString &texte) { cellules[{ligne, colonne}].texte = texte; }
    // The current row is a document row: it carries the document's and its folder's keys.
    void choisirDocument(int ligne, const QString &document, const QString &dossier)
    {
        definir(ligne, ColonneDocument, document);
        definir(ligne, ColonneDossier, dossier);
        courante = ligne;
    }
    // Row places: every row 240 high below a title (370) and a header (340); column widths given.
    void placer(const QList<int> &largeurs, int nombreLignes)
    {
        lignes = nombreLignes;
        for (int l = 0; l < nombreLignes; ++l) {
            const int haut = l == 0 ? 0 : l == 1 ? 370 : 710 + (l - 2) * 240;
            const int hauteur = l == 0 ? 370 : l == 1 ? 340 : 240;
            for (int c = 0; c < 20; ++c) {
                Cellule &cel = cellules[{l, c}];
                cel.largeur = c < largeurs.size() ? largeurs.at(c) : 0;
                cel.haut = haut;
                cel.hauteur = hauteur;
            }
        }
    }
};

} // namespace cofrelis::test
