#pragma once
#include <QString>

namespace cofrelis {

// What the account's operations read from a tree grid: the current row and one cell's text and
// place. LectureMyCoolGrid adapts the grid control to it; tests give a table.
class LectureGrille
{
public:
    virtual ~LectureGrille() = default;

    // The row chosen by the last click or selection.
    virtual int ligneCourante() const = 0;
    // A cell's text. Its width, its top (from the top of the grid's area) and its height, in
    // twips, go to the three outputs. For a row or column outside the grid the text is empty
    // and the outputs keep their values.
    virtual QString infosColonne(int ligne, int colonne, int &largeur, int &haut, int &hauteur) const = 0;

    QString texte(int ligne, int colonne) const
    {
        int l = 0, h = 0, ht = 0;
        return infosColonne(ligne, colonne, l, h, ht);
    }
};

// Hidden key columns of a grid row.
inline constexpr int ColonneIcone = 13;    // the icon number on a document row
inline constexpr int ColonneCompte = 15;   // NumCompte on a document row
inline constexpr int ColonneDocument = 16; // the document's Num
inline constexpr int ColonneDossier = 17;  // NumDossier on a document row, the folder's Num on a folder row
inline constexpr int ColonneEmpreinte = 18; // on a document row, what was loaded or last stored (EmpreinteDocument)

} // namespace cofrelis
