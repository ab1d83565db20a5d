/*
 * Packs red in the low byte, green in the next and blue in the third; bits above 24 are dropped
 * when reading.
 */
#include "couleurs.h"

namespace cofrelis {

QColor DepuisCouleurWindows(long long numero)
{
    const auto n = static_cast<unsigned long long>(numero) & 0xFFFFFFu;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

long long VersCouleurWindows(const QColor &couleur)
{
    return (long long)(couleur.red()) | ((long long)(couleur.green()) << 8) | ((long long)(couleur.blue()) << 16);
}

} // namespace cofrelis
