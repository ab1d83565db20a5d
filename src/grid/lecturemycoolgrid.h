#pragma once
#include "lecturegrille.h"
#include "mycoolgrid.h"

#include <optional>

namespace cofrelis {

// The grid control seen through LectureGrille: its CurrentRow, or a fixed row when one is given
// (the row the in-place editors were laid over).
class LectureMyCoolGrid : public LectureGrille
{
public:
    explicit LectureMyCoolGrid(MyCoolGrid &grille, std::optional<int> ligne = std::nullopt)
        : m_grille(grille), m_ligne(ligne)
    {
    }

    int ligneCourante() const override { return m_ligne ? *m_ligne : m_grille.CurrentRow; }
    QString infosColonne(int ligne, int colonne, int &largeur, int &haut, int &hauteur) const override
    {
        return m_grille.GetColumnInfos(ligne, colonne, largeur, haut, hauteur);
    }

private:
    MyCoolGrid &m_grille;
    std::optional<int> m_ligne;
};

} // namespace cofrelis
