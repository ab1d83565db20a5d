#pragma once
#include "contexte.h"

#include <QPoint>
#include <QPointF>
#include <optional>

namespace cofrelis {

// The window drag, without widgets. Points are in pixels; the state keeps twips.

// A press (any button) on a skin piece or a title label: the grab point is the press point in
// the window's own coordinates, so the window never jumps when the drag starts.
void DebuterDeplacement(EtatDeplacement &etat, const QPointF &pointDansFenetre);

// While a drag is held, the window's new top-left corner for a cursor at this screen point:
// cursor × 15 − grab point, in twips, then back to pixels. No value when no drag is held.
std::optional<QPoint> PositionDeplacement(const EtatDeplacement &etat, const QPoint &curseurEcran);

// The release.
void FinirDeplacement(EtatDeplacement &etat);

} // namespace cofrelis
