#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace cofrelis {

// Places and sizes stay in twips in the code; this is the one place they become pixels.
inline constexpr int TwipsParPixel = 15;

inline int VersPixels(double twips) { return int(std::lround(twips / TwipsParPixel)); }
inline int VersTwips(int pixels) { return pixels * TwipsParPixel; }
inline QRect RectPixels(double gauche, double haut, double largeur, double hauteur)
{
    return QRect(VersPixels(gauche), VersPixels(haut), VersPixels(largeur), VersPixels(hauteur));
}
inline QSize TaillePixels(double largeur, double hauteur) { return QSize(VersPixels(largeur), VersPixels(hauteur)); }

} // namespace cofrelis
