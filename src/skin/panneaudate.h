#pragma once

class QCalendarWidget;
class QWidget;

namespace cofrelis {

class PieceSkin;

// The yellow date panel of the windows whose date fields are filled from a calendar: captioned
// "Sélection d'une date", a French calendar (weeks from Monday) in it, hidden at first.
PieceSkin *CreerPanneauDate(QWidget *parent, QCalendarWidget *&calendrier);

} // namespace cofrelis
