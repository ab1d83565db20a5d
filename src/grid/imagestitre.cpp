/*
 * Builds, entirely in memory with QPainter, the eight pictures the grid uses for its title,
 * section and folder rows and its fold markers. Two helpers paint full-width bands: one fills a
 * three-stop vertical gradient, the other fills plain black. A third paints a small flat block,
 * and a fourth paints a square marker whose minus stroke gains a vertical stroke to make a plus.
 * ImagesTitre adds them in a fixed order because the grid addresses each one by its 1-based
 * position.
 */
#include "imagestitre.h"

#include <QLinearGradient>
#include <QPainter>

namespace cofrelis {

namespace {

constexpr int LongueurBande = 2500;
constexpr int HauteurBande = 24;

QPixmap bandeDegradee(const QColor &haut, const QColor &milieu, const QColor &bas)
{
    QPixmap p(LongueurBande, HauteurBande);
    QPainter peintre(&p);
    QLinearGradient degrade(0, 0, 0, HauteurBande);
    degrade.setColorAt(0, haut);
    // The middle stop at 0.45 puts the middle colour a little above halfway, near row 11 of the 24
    // (0.45 x 24 = 10.8).
    degrade.setColorAt(0.45, milieu);
    degrade.setColorAt(1, bas);
    peintre.fillRect(p.rect(), degrade);
    return p;
}

QPixmap bandeNoire()
{
    QPixmap p(LongueurBande, HauteurBande);
    p.fill(Qt::black);
    return p;
}

QPixmap blocClair()
{
    QPixmap p(20, 16);
    p.fill(QColor(0xF2, 0xF4, 0xF8));
    return p;
}

// A 9-pixel square with a minus sign, and the vertical stroke that makes it a plus.
QPixmap signe(bool plus)
{
    QPixmap p(20, 24);
    // Everything outside the 9-pixel square stays transparent.
    p.fill(Qt::transparent);
    QPainter peintre(&p);
    const QRect carre(5, 7, 9, 9);
    peintre.fillRect(carre, Qt::white);
    peintre.setPen(QColor(0x80, 0x80, 0x80));
    // With a 1-pixel pen drawRect covers one pixel more to the right and below, so the shrunk rect
    // keeps the border on columns 5 to 13 and rows 7 to 15.
    peintre.drawRect(carre.adjusted(0, 0, -1, -1));
    peintre.setPen(Qt::black);
    // The stroke runs at row 11 from x 7 to x 11. The plus stroke runs at x 9 from y 9 to y 13, so
    // the two cross at the square's centre.
    peintre.drawLine(carre.left() + 2, carre.top() + 4, carre.right() - 2, carre.top() + 4);
    if (plus)
        peintre.drawLine(carre.left() + 4, carre.top() + 2, carre.left() + 4, carre.bottom() - 2);
    return p;
}

} // namespace

ListeImages ImagesTitre()
{
    // The gradient is painted once and the same pixmap fills both positions 1 and 6.
    const QPixmap bleu = bandeDegradee(QColor(0xF4, 0xF8, 0xFE), QColor(0xD6, 0xE6, 0xF8), QColor(0xA8, 0xC8, 0xEE));
    ListeImages liste;
    liste.ajouter(bleu);
    liste.ajouter(bandeNoire());
    liste.ajouter(blocClair());
    // The grid puts picture 4 on a folded folder row and picture 5 on an unfolded one.
    liste.ajouter(signe(true));
    liste.ajouter(signe(false));
    liste.ajouter(bleu);
    liste.ajouter(bandeNoire());
    liste.ajouter(bandeDegradee(QColor(0xFF, 0xFD, 0xE8), QColor(0xFF, 0xF0, 0xA0), QColor(0xF2, 0xCC, 0x40)));
    return liste;
}

} // namespace cofrelis
