#pragma once
#include <QImage>
#include <QList>

namespace cofrelis {

// The program's icon: a silver key and a gold key on a ring. 20 by 20 is the original size;
// the larger ones serve the desktop (window icon, file-type icon).
QList<int> TaillesIconeProgramme(); // 20, 48, 64, 128, 256

// The icon drawn at one size (square, transparent background, ARGB32). The build draws every
// size once and the program embeds them: see iconeprogramme.h.
QImage DessinerIconeProgramme(int taille);

} // namespace cofrelis
