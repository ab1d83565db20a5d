#pragma once
#include <QIcon>
#include <QString>
#include <functional>

namespace cofrelis {

// A picture of the "breeze" icon theme by its freedesktop name; the fallback when the theme
// lacks it. The program uses that one theme whatever the desktop's is.
QIcon IconeTheme(const QString &nom, const QIcon &secours = QIcon());

// A picture made by `fabrique` the first time it is drawn or measured, not before: pictures
// that may never show (hover states) then cost nothing while a window is built. Copies share
// the one made.
QIcon IconeDifferee(std::function<QIcon()> fabrique);

// The pictures of the frame's own buttons, drawn when the theme is missing.
QIcon IconeFermer();
QIcon IconeValider();

} // namespace cofrelis
