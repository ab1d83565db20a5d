#include "dessinicone.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace cofrelis {

namespace {

struct Metal
{
    QColor clair, fonce, trait;
};

const Metal Or{QColor(255, 230, 120), QColor(190, 135, 15), QColor(110, 70, 0)};
const Metal Argent{QColor(250, 251, 253), QColor(140, 148, 160), QColor(60, 66, 78)};

// A key in a 64-unit drawing, its bow centred on (cx, cy), its shaft along the angle (degrees);
// the bit stands on the side given by cote (+1 or −1).
void dessinerCle(QPainter &p, double cx, double cy, double angle, int cote, const Metal &m, double trait)
{
    p.save();
    p.translate(cx, cy);
    p.rotate(angle);

    QPainterPath forme;
    forme.addEllipse(QPointF(0, 0), 7.5, 7.5);
    forme.addRect(QRectF(5, -3.2, 28, 6.4));
    // The bit: two teeth near the tip.
    forme.addRect(QRectF(23, 0, 4.5, 9.0 * cote).normalized());
    forme.addRect(QRectF(29.5, 0, 3.5, 7.0 * cote).normalized());
    forme.setFillRule(Qt::WindingFill);
    forme = forme.simplified();
    QPainterPath trou;
    trou.addEllipse(QPointF(-1.5, 0), 3.0, 3.0);
    forme = forme.subtracted(trou);

    QLinearGradient g(QPointF(0, -9), QPointF(0, 9));
    g.setColorAt(0, m.clair);
    g.setColorAt(1, m.fonce);
    p.setBrush(g);
    p.setPen(QPen(m.trait, trait, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(forme);
    p.restore();
}

} // namespace

QList<int> TaillesIconeProgramme()
{
    return {20, 48, 64, 128, 256};
}

QImage DessinerIconeProgramme(int taille)
{
    // Small sizes are drawn four times larger then reduced: thin outlines stay readable.
    const int sur = taille < 64 ? 4 : 1;
    QImage image(taille * sur, taille * sur, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(image.width() / 64.0, image.height() / 64.0);
        const double trait = taille < 32 ? 3.0 : 1.2;

        // Both keys hang from the ring, the ring passing through their bows.
        const QPointF centre(16, 16);
        const double rayon = 11;
        auto surAnneau = [&](double degres) {
            return centre + QPointF(rayon * qCos(qDegreesToRadians(degres)), rayon * qSin(qDegreesToRadians(degres)));
        };
        const QPointF bowArgent = surAnneau(76);
        const QPointF bowOr = surAnneau(14);
        dessinerCle(p, bowArgent.x(), bowArgent.y(), 76, 1, Argent, trait);
        dessinerCle(p, bowOr.x(), bowOr.y(), 14, -1, Or, trait);

        QPen anneau(QColor(95, 102, 114), taille < 32 ? 3.6 : 3.0, Qt::SolidLine, Qt::RoundCap);
        p.setBrush(Qt::NoBrush);
        p.setPen(anneau);
        p.drawEllipse(centre, rayon, rayon);
        p.setPen(QPen(QColor(225, 229, 235), 1.2));
        p.drawArc(QRectF(centre.x() - rayon, centre.y() - rayon, 2 * rayon, 2 * rayon), 100 * 16, 150 * 16);
    }
    if (sur > 1)
        image = image.scaled(taille, taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace cofrelis
