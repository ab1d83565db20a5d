/*
 * Draws the built-in item icons, each as a small painter routine in the icon's own pixel units.
 * The modeles list pairs each routine with its label, and its order gives the 1-based numbers.
 * DessinerIconeParDefaut paints one number on a white RGB32 image, and IconesParDefaut runs it for
 * every number and stores the BMP bytes with the number and label.
 */
#include "iconesdefaut.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace cofrelis {

namespace {

using Dessin = std::function<void(QPainter &)>;

// Only the default of plume: every drawing here passes its own colour.
const QColor Trait(50, 60, 75);

QPen plume(const QColor &c = Trait, double largeur = 1.0)
{
    // Round caps and joins keep the corners of such small shapes from spiking out.
    return QPen(c, largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A line through the points, closed back to the first one unless `fermer` is false.
QPainterPath trace(std::initializer_list<QPointF> points, bool fermer = true)
{
    QPainterPath chemin;
    for (const QPointF &pt : points) {
        // The first point starts the path and the rest join it; an empty list gives an empty path.
        if (chemin.elementCount() == 0)
            chemin.moveTo(pt);
        else
            chemin.lineTo(pt);
    }
    if (fermer)
        chemin.closeSubpath();
    return chemin;
}

void dossier(QPainter &p)
{
    p.setPen(plume(QColor(150, 100, 10)));
    // The back with its tab is drawn first, then the lighter front over its lower part.
    p.setBrush(QColor(240, 190, 70));
    p.drawPath(trace({{1.5, 4.5}, {6.5, 4.5}, {8, 6}, {16.5, 6}, {16.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(QColor(252, 216, 110));
    p.drawRect(QRectF(1.5, 8, 15, 6.5));
}

void feuille(QPainter &p)
{
    // A plain sheet with a folded corner.
    p.setPen(plume(QColor(90, 100, 115)));
    p.setBrush(Qt::white);
    p.drawPath(trace({{3.5, 1.5}, {11, 1.5}, {14.5, 5}, {14.5, 16.5}, {3.5, 16.5}}));
    p.setBrush(QColor(215, 222, 232));
    // Left open: the fill still covers the triangle, but the outline skips the diagonal, which the
    // sheet already draws.
    p.drawPath(trace({{11, 1.5}, {11, 5}, {14.5, 5}}, false));
}

void banque(QPainter &p)
{
    p.setPen(plume(QColor(70, 80, 95)));
    p.setBrush(QColor(225, 228, 235));
    p.drawPath(trace({{1.5, 6}, {9, 1.5}, {16.5, 6}})); // roof
    // x + 0.5 puts the three columns at 3.5, 7.5 and 11.5, each 2.5 wide.
    for (double x : {3.0, 7.0, 11.0}) // columns
        p.drawRect(QRectF(x + 0.5, 7, 2.5, 6.5));
    p.drawRect(QRectF(1.5, 14, 15, 2.5));
    // The beam is drawn last, over the roof's base line.
    p.drawRect(QRectF(2.5, 6, 13, 1));
}

void carte(QPainter &p)
{
    p.setPen(plume(QColor(25, 60, 120)));
    p.setBrush(QColor(60, 120, 200));
    p.drawRoundedRect(QRectF(0.5, 3.5, 17, 11), 1.5, 1.5);
    // The stripe, chip and text line are filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 35, 45));
    p.drawRect(QRectF(1, 6, 16, 2.5));
    p.setBrush(QColor(240, 200, 90));
    p.drawRoundedRect(QRectF(2.5, 10, 4, 3), 0.6, 0.6);
    p.setBrush(QColor(225, 235, 250));
    p.drawRect(QRectF(8.5, 11, 7, 1.2));
}

void courrier(QPainter &p)
{
    p.setPen(plume(QColor(110, 85, 40)));
    p.setBrush(QColor(250, 240, 210));
    p.drawRect(QRectF(1.5, 4.5, 15, 10));
    // No brush, because once filled, the open flap would be closed into a solid triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace({{1.5, 4.5}, {9, 10.5}, {16.5, 4.5}}, false)); // flap
}

void internet(QPainter &p)
{
    p.setPen(plume(QColor(20, 80, 140)));
    p.setBrush(QColor(90, 170, 230));
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 1.5, 7, 15));
    p.drawLine(QPointF(9, 1.5), QPointF(9, 16.5));
    p.drawLine(QPointF(1.5, 9), QPointF(16.5, 9));
    // The circle has centre 9 and radius 7.5, so at y 5 it spans about 2.7 to 15.3, and lines from
    // 3 to 15 stay inside.
    p.drawLine(QPointF(3, 5), QPointF(15, 5));
    p.drawLine(QPointF(3, 13), QPointF(15, 13));
}

void cle(QPainter &p)
{
    p.setPen(plume(QColor(120, 80, 0)));
    p.setBrush(QColor(235, 185, 50));
    QPainterPath c;
    c.addEllipse(QPointF(5, 9), 4, 4);
    c.addRect(QRectF(8, 7.8, 9, 2.4));
    c.addRect(QRectF(13, 10, 1.6, 3));
    c.addRect(QRectF(15.4, 10, 1.6, 2.2));
    // Winding fill followed by simplified merges the overlapping bow, shaft and teeth into one
    // outline before the hole is cut.
    c.setFillRule(Qt::WindingFill);
    c = c.simplified();
    QPainterPath trou;
    trou.addEllipse(QPointF(4.2, 9), 1.5, 1.5);
    p.drawPath(c.subtracted(trou));
}

void ordinateur(QPainter &p)
{
    p.setPen(plume(QColor(45, 50, 60)));
    p.setBrush(QColor(70, 78, 90));
    p.drawRoundedRect(QRectF(1.5, 2.5, 15, 10), 1, 1);
    p.setBrush(QColor(120, 190, 240));
    // The screen is filled without a pen; the pen comes back for the stand and base.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, 4, 12, 7));
    p.setPen(plume(QColor(45, 50, 60)));
    p.setBrush(QColor(160, 166, 176));
    p.drawRect(QRectF(7.5, 12.5, 3, 2));
    p.drawRoundedRect(QRectF(4.5, 14.5, 9, 2), 0.8, 0.8);
}

void telephone(QPainter &p)
{
    p.setPen(plume(QColor(35, 40, 50)));
    p.setBrush(QColor(60, 66, 78));
    p.drawRoundedRect(QRectF(4.5, 0.5, 9, 17), 1.8, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(130, 200, 245));
    p.drawRect(QRectF(5.8, 2.5, 6.4, 11));
    p.setBrush(QColor(200, 205, 215));
    p.drawEllipse(QPointF(9, 15.5), 0.9, 0.9);
}

void cadenas(QPainter &p)
{
    p.setPen(plume(QColor(90, 95, 105), 1.8));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: 0 to 180·16 is the upper half of the 8×10 ellipse,
    // ending at y 6.5, where the side lines go down to the body.
    p.drawArc(QRectF(5, 1.5, 8, 10), 0, 180 * 16);
    p.drawLine(QPointF(5, 6.5), QPointF(5, 8));
    p.drawLine(QPointF(13, 6.5), QPointF(13, 8));
    p.setPen(plume(QColor(120, 80, 0)));
    p.setBrush(QColor(235, 185, 50));
    p.drawRoundedRect(QRectF(3, 8, 12, 9), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 0));
    p.drawEllipse(QPointF(9, 11.5), 1.3, 1.3);
    p.drawRect(QRectF(8.4, 11.5, 1.2, 3));
}

void maison(QPainter &p)
{
    p.setPen(plume(QColor(120, 40, 30)));
    p.setBrush(QColor(205, 70, 50));
    p.drawPath(trace({{0.8, 8.5}, {9, 1.5}, {17.2, 8.5}})); // roof
    p.setPen(plume(QColor(110, 90, 60)));
    p.setBrush(QColor(245, 232, 200));
    p.drawRect(QRectF(3.5, 8.5, 11, 8));
    p.setBrush(QColor(140, 90, 50));
    p.drawRect(QRectF(7.5, 11.5, 3, 5));
}

void travail(QPainter &p)
{
    p.setPen(plume(QColor(80, 45, 20)));
    p.setBrush(Qt::NoBrush);
    // The handle comes first, with no brush; the case then covers from 5.5, the handle's lower
    // edge.
    p.drawRoundedRect(QRectF(6.5, 2.5, 5, 3), 1, 1);
    p.setBrush(QColor(160, 100, 50));
    p.drawRoundedRect(QRectF(1.5, 5.5, 15, 10.5), 1.5, 1.5);
    p.drawLine(QPointF(1.5, 9.5), QPointF(16.5, 9.5));
    p.setBrush(QColor(235, 190, 80));
    p.drawRect(QRectF(8, 8.5, 2, 2));
}

void favori(QPainter &p)
{
    QPainterPath etoile;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36° apart starting from the top, alternate radius 8 and 3.4 around (9, 9.6);
        // the first is (9, 1.6).
        const double r = (i % 2) ? 3.4 : 8.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(9 + r * std::cos(a), 9.6 + r * std::sin(a));
        i ? etoile.lineTo(pt) : etoile.moveTo(pt);
    }
    etoile.closeSubpath();
    p.setPen(plume(QColor(170, 110, 0)));
    p.setBrush(QColor(255, 205, 40));
    p.drawPath(etoile);
}

void contact(QPainter &p)
{
    p.setPen(plume(QColor(30, 70, 110)));
    p.setBrush(QColor(100, 160, 215));
    p.drawEllipse(QPointF(9, 5.5), 3.6, 3.6);
    QPainterPath buste;
    buste.moveTo(2, 17);
    // Two cubics from the left and right feet meet at (9, 10), under the head.
    buste.cubicTo(2, 11, 5, 10, 9, 10);
    buste.cubicTo(13, 10, 16, 11, 16, 17);
    buste.closeSubpath();
    p.drawPath(buste);
}

struct Modele
{
    const char *libelle;
    Dessin dessin;
};

const QList<Modele> &modeles()
{
    // Built once. Index + 1 is the icon's number, so inserting an entry renumbers every entry
    // after it.
    static const QList<Modele> m{
        {"Dossier", dossier},
        {"Document", feuille},
        {"Banque", banque},
        {"Carte bancaire", carte},
        {"Courrier", courrier},
        {"Internet", internet},
        {"Clé", cle},
        {"Ordinateur", ordinateur},
        {"Téléphone", telephone},
        {"Cadenas", cadenas},
        {"Maison", maison},
        {"Travail", travail},
        {"Favori", favori},
        {"Contact", contact},
    };
    return m;
}

} // namespace

QImage DessinerIconeParDefaut(int numero)
{
    // Numbers are 1-based; 0 or a number past the end gives a null image.
    if (numero < 1 || numero > modeles().size())
        return {};
    // BMP keeps no transparency: the icons stand on white, as the library editor's do.
    QImage image(TailleIcone, TailleIcone, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, hence the fill.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    modeles().at(numero - 1).dessin(p);
    p.end();
    return image;
}

QList<IconeParDefaut> IconesParDefaut()
{
    QList<IconeParDefaut> icones;
    for (int n = 1; n <= modeles().size(); ++n) {
        IconeParDefaut i;
        i.numero = n;
        i.libelle = QString::fromUtf8(modeles().at(n - 1).libelle);
        // The buffer writes straight into the entry's bmp bytes.
        QBuffer tampon(&i.bmp);
        tampon.open(QIODevice::WriteOnly);
        DessinerIconeParDefaut(n).save(&tampon, "BMP");
        icones.append(i);
    }
    return icones;
}

} // namespace cofrelis
