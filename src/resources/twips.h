#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace cofrelis {

// Places and sizes stay in twips in the code; this is the one place they become pixels.
inline constexpr int TwipsParPixel = 15;

// A place and size in twips.
struct RectTwips
{
    int gauche = 0;
    int haut = 0;
    int largeur = 0;
    int hauteur = 0;

    int droite() const { return gauche + largeur; }
    int bas() const { return haut + hauteur; }
    friend bool operator==(const RectTwips &, const RectTwips &) = default;
};

inline int VersPixels(double twips) { return int(std::lround(twips / TwipsParPixel)); }
inline int VersTwips(int pixels) { return pixels * TwipsParPixel; }
inline QRect RectPixels(double gauche, double haut, double largeur, double hauteur)
{
    return QRect(VersPixels(gauche), VersPixels(haut), VersPixels(largeur), VersPixels(hauteur));
}
inline QSize TaillePixels(double largeur, double hauteur) { return QSize(VersPixels(largeur), VersPixels(hauteur)); }

} // namespace cofrelis
