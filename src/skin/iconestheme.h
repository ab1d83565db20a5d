#pragma once
#include <QIcon>
#include <QString>

namespace cofrelis {

// A picture of the "breeze" icon theme by its freedesktop name; the fallback when the theme
// lacks it. The program uses that one theme whatever the desktop's is.
QIcon IconeTheme(const QString &nom, const QIcon &secours = QIcon());

// The pictures of the frame's own buttons, drawn when the theme is missing.
QIcon IconeFermer();
QIcon IconeValider();

} // namespace cofrelis
