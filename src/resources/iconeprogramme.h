#pragma once
#include "dessinicone.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QMap>

namespace cofrelis {

// The program's icon as the build drew it, one picture per size of TaillesIconeProgramme().
// One size (ARGB32), null for any other.
QImage ImageIconeProgramme(int taille);
// PNG bytes per size, for the desktop files.
QMap<int, QByteArray> IconeProgrammePng();
// Every size in one icon, for windows; each size is read the first time it is asked for.
QIcon IconeProgramme();

} // namespace cofrelis
