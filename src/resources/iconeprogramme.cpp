#include "iconeprogramme.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <memory>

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

QMap<int, QByteArray> IconeProgrammePng()
{
    QMap<int, QByteArray> png;
    for (int t : TaillesIconeProgramme()) {
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        DessinerIconeProgramme(t).save(&tampon, "PNG");
        png.insert(t, octets);
    }
    return png;
}

namespace {

// Draws each size of the icon the first time it is asked for: a dialog's title shows only the
// smallest, and the large ones cost ten times more to draw. It answers as an icon holding every
// size does.
class MoteurIconeProgramme : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal echelle = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        dessin(rect.size() * echelle).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dessin(size).actualSize(size, mode, state);
    }
    // The caller asks in device pixels: the drawing is asked the same size at scale 1.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return dessin(size).pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> tailles;
        if (mode == QIcon::Normal && state == QIcon::Off) // as added: the other modes are made from it
            for (int t : TaillesIconeProgramme())
                tailles.append(QSize(t, t));
        return tailles;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("cofrelis-icone-programme"); }
    QIconEngine *clone() const override { return new MoteurIconeProgramme(*this); }

private:
    // The size an icon holding every size picks: the smallest that covers the request, else
    // the largest.
    const QIcon &dessin(const QSize &demande)
    {
        const QList<int> tailles = TaillesIconeProgramme();
        int taille = tailles.last();
        for (int t : tailles)
            if (qint64(t) * t >= qint64(demande.width()) * demande.height()) {
                taille = t;
                break;
            }
        QIcon &icone = (*m_dessins)[taille];
        if (icone.isNull())
            icone.addPixmap(QPixmap::fromImage(DessinerIconeProgramme(taille)));
        return icone;
    }

    std::shared_ptr<QMap<int, QIcon>> m_dessins = std::make_shared<QMap<int, QIcon>>();
};

} // namespace

QIcon IconeProgramme()
{
    return QIcon(new MoteurIconeProgramme);
}

} // namespace cofrelis
