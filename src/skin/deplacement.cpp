/*
 * Keeps the window drag in the shared state, in twips. A press stores the grab point and marks the
 * drag held; each move turns cursor minus grab point into the window's corner; the release ends
 * it.
 */
#include "deplacement.h"

#include "twips.h"

namespace cofrelis {

void DebuterDeplacement(EtatDeplacement &etat, const QPointF &pointDansFenetre)
{
    const QPoint p = pointDansFenetre.toPoint();
    etat.Deplacement = 1;
    etat.PosX = VersTwips(p.x());
    etat.PosY = VersTwips(p.y());
}

std::optional<QPoint> PositionDeplacement(const EtatDeplacement &etat, const QPoint &curseurEcran)
{
    if (!etat.enCours())
        return std::nullopt;
    const double haut = VersTwips(curseurEcran.y()) - etat.PosY;
    const double gauche = VersTwips(curseurEcran.x()) - etat.PosX;
    return QPoint(VersPixels(gauche), VersPixels(haut));
}

void FinirDeplacement(EtatDeplacement &etat)
{
    // Zero rather than empty, so enCours stays false until the next press.
    etat.Deplacement = 0;
}

} // namespace cofrelis
