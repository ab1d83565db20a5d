#pragma once
#include "placesdate.h"

class QCalendarWidget;
class QDate;
class QRectF;
class QWidget;

namespace cofrelis {

class PieceSkin;

// The yellow date panel of the windows whose date fields are filled from a calendar: captioned
// "Sélection d'une date", a French calendar (weeks from Monday) at its place in the panel,
// hidden at first. Sizes and places in twips.
// The calendar's month and year are chosen in its own bar (the arrows, a list of the months and
// a year box); the days follow each change at once, so the day clicked is in the year shown.
PieceSkin *CreerPanneauDate(QWidget *parent, QCalendarWidget *&calendrier, double largeur, double hauteur,
                            const QRectF &placeCalendrier);

// Opens the calendar on a field's date, or on today's when the field holds none. The date it
// shows then is only proposed: no pick until the user selects a day.
void ProposerDate(QCalendarWidget *calendrier, const QDate &date);

// Whether the selected date was picked by the user since it was last proposed. Enter in the
// calendar stores only such a date.
bool DateChoisie(const QCalendarWidget *calendrier);

} // namespace cofrelis
