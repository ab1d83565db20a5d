#pragma once
#include <QString>

namespace cofrelis {

// What a reader of the main grid sees of it: its rows, which are folders, and the text of any
// cell. The search and the export files read the grid through it, never the database.
class VueGrille
{
public:
    virtual ~VueGrille() = default;

    virtual int RowCount() const = 0;
    // True for a folder row.
    virtual bool IsLigneParent(int ligne) const = 0;
    // A cell's text as the grid holds it; empty outside the grid.
    virtual QString texte(int ligne, int colonne) const = 0;
};

// The columns a reader uses.
inline constexpr int ColonneLibelleDossier = 1; // one space, then the folder's name
inline constexpr int ColonneTitre = 3;          // first of the eight document fields (3 to 10)

} // namespace cofrelis
