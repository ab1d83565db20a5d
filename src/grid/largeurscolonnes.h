#pragma once
#include <array>

namespace cofrelis {

// Shares of the grid's width taken by the eight info columns; they add up to 1.
inline constexpr std::array<double, 8> PartsColonnesInfo = {0.2, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1, 0.1};

// Widths of columns 0, 1 and 2 in twips.
inline constexpr std::array<int, 3> LargeursColonnesFixes = {270, 270, 50};

// Twips taken from each shown info column for its grid line and margin.
inline constexpr int RetraitColonneInfo = 67;

// Rounds to the nearest whole number, halves to the even neighbour.
long long ArrondiPair(double valeur);

// The widths in twips of the eight info columns for a grid `largeur` twips wide: a hidden
// column gets 0 and its share is spread equally over the shown ones; a shown column gets
// largeur x (share + extra) - 67, rounded halves to even. With every column hidden nothing
// is divided.
// When `place` is not negative, the last shown info column gives up what the ten visible
// columns would take beyond `place` twips (the 54 twips of the arithmetic above, and the room
// of a vertical scroll bar), down to 0, so no horizontal scroll bar shows when they fit.
std::array<int, 8> LargeursColonnesInfo(double largeur, const std::array<double, 8> &parts,
                                        const std::array<bool, 8> &affichees, int place = -1);

} // namespace cofrelis
