#pragma once
#include "listeimages.h"

namespace cofrelis {

// The grid's own pictures (imgTITRE), drawn here, by 1-based position:
// 1 light-blue gradient band 2500 x 24, 2 black band 2500 x 24, 3 light block 20 x 16,
// 4 plus sign in a square 20 x 24, 5 minus sign in a square 20 x 24, 6 as 1,
// 7 black band 2500 x 24, 8 yellow gradient band 2500 x 24.
ListeImages ImagesTitre();

} // namespace cofrelis
