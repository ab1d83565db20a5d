#pragma once
#include "twips.h"

namespace cofrelis {

// The date panel of the windows that fill dates from a calendar, and the calendar's place in it.
inline constexpr int LargeurPanneauDate = 3375;
inline constexpr int HauteurPanneauDate = 2545;
inline constexpr RectTwips PlaceCalendrier{10, 240, 3350, 2295};

} // namespace cofrelis
