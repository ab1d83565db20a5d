#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMap>

namespace cofrelis {

// The program's icon: a silver key and a gold key on a ring. 20 by 20 is the original size;
// the larger ones serve the desktop (window icon, file-type icon).
QList<int> TaillesIconeProgramme(); // 20, 48, 64, 128, 256

// The icon drawn at one size (square, transparent background).
QImage DessinerIconeProgramme(int taille);
// PNG bytes per size, for the desktop files.
QMap<int, QByteArray> IconeProgrammePng();
// Every size in one icon, for windows; each size is drawn the first time it is asked for.
QIcon IconeProgramme();

} // namespace cofrelis
