#pragma once
#include "mycoolgrid.h"
#include "vuegrille.h"

namespace cofrelis {

// The grid control seen through VueGrille: reading it changes neither its rows, its drawing
// nor its CurrentRow.
class VueMyCoolGrid : public VueGrille
{
public:
    explicit VueMyCoolGrid(MyCoolGrid &grille) : m_grille(grille) {}

    int RowCount() const override { return m_grille.RowCount; }
    bool IsLigneParent(int ligne) const override { return m_grille.IsLigneParent(ligne); }
    QString texte(int ligne, int colonne) const override { return m_grille.TexteCellule(ligne, colonne); }

private:
    MyCoolGrid &m_grille;
};

} // namespace cofrelis
