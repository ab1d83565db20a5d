#pragma once
#include <QImage>
#include <QString>

namespace cofrelis::menus {

// The icon picker's banner: 25 by 193 pixels, light grey (192, 192, 192), the name written in
// blue from bottom to top.
QImage ImageBanniere(const QString &nom);

} // namespace cofrelis::menus
