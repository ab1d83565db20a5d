#pragma once
#include "placesdate.h"

class QCalendarWidget;
class QRectF;
class QWidget;

namespace cofrelis {

class PieceSkin;

// The yellow date panel of the windows whose date fields are filled from a calendar: captioned
// "Sélection d'une date", a French calendar (weeks from Monday) at its place in the panel,
// hidden at first. Sizes and places in twips.
PieceSkin *CreerPanneauDate(QWidget *parent, QCalendarWidget *&calendrier, double largeur, double hauteur,
                            const QRectF &placeCalendrier);

} // namespace cofrelis
