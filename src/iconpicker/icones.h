#pragma once
#include <QString>

namespace cofrelis::menus {

// The icon picker's items in the caption language, and its choices read back.

// The banner at the picker's left edge: a side bar showing the host's picture "ImTool(1)".
inline constexpr const char *LegendeBarre = "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}";

// The item of one icon: its label shown as typed, beside the host's picture named by the icon's
// key ("A 5"). A label is data, not language: its braces, bars and ampersands stay text, and an
// empty label or one starting with "-" is still an item, not a separator. No key: no picture.
QString LegendeIcone(const QString &libelle, const QString &cle);

// The icon number an item's tag ("A 5") stands for, as text ("5"); empty when it holds none.
QString NumeroIcone(const QString &tag);

} // namespace cofrelis::menus
