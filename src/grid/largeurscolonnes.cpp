/*
 * Turns the info columns' shares of the grid width into twips. ArrondiPair rounds the raw widths,
 * and LargeursColonnesInfo spreads hidden columns' shares over the shown ones before trimming the
 * last shown column to `place`.
 */
#include "largeurscolonnes.h"

#include <algorithm>
#include <cmath>

namespace cofrelis {

long long ArrondiPair(double valeur)
{
    const double bas = std::floor(valeur);
    const double reste = valeur - bas;
    long long n = (long long)bas;
    // A half goes up only from an odd floor. For 2.5 the floor is 2 and gives 2, for 3.5 it gives
    // 4. For -2.5 the floor is -3 and -3 % 2 is -1, so the result is -2.
    if (reste > 0.5 || (reste == 0.5 && (n % 2 != 0)))
        ++n;
    return n;
}

std::array<int, 8> LargeursColonnesInfo(double largeur, const std::array<double, 8> &parts,
                                        const std::array<bool, 8> &affichees, int place)
{
    std::array<int, 8> largeurs{};
    int masquees = 0;
    double sommeMasquee = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (!affichees[i]) {
            ++masquees;
            sommeMasquee += parts[i];
        }
    }
    double extra = 0;
    // With all eight hidden no division by zero happens, and the extra is never used since every
    // width is 0.
    if (masquees == 8)
        extra = sommeMasquee;
    else if (masquees > 0)
        extra = sommeMasquee / (8 - masquees);
    for (size_t i = 0; i < 8; ++i)
        largeurs[i] = affichees[i] ? int(ArrondiPair(largeur * (parts[i] + extra) - RetraitColonneInfo)) : 0;
    if (place < 0)
        return largeurs;
    long long total = 0;
    for (int l : LargeursColonnesFixes)
        total += l;
    for (int l : largeurs)
        total += l;
    // This walks down from column 7 and stops at the first shown column, so only that one is
    // trimmed. With none shown nothing changes.
    for (size_t i = 8; i-- > 0;) {
        if (affichees[i]) {
            if (total > place)
                largeurs[i] = int(std::max<long long>(0, largeurs[i] - (total - place)));
            break;
        }
    }
    return largeurs;
}

} // namespace cofrelis
