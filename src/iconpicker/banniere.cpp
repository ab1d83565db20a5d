#include "banniere.h"

#include <QFont>
#include <QPainter>

namespace cofrelis::menus {

QImage ImageBanniere(const QString &nom)
{
    constexpr int Largeur = 25;
    constexpr int Hauteur = 193;
    QImage image(Largeur, Hauteur, QImage::Format_RGB888);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(15);
    police.setBold(true);
    p.setFont(police);
    p.setPen(QColor(0, 0, 255));
    // Turned a quarter to the left, the text runs upward from the bottom edge.
    p.translate(0, Hauteur);
    p.rotate(-90);
    p.drawText(QRect(6, 0, Hauteur - 12, Largeur), Qt::AlignLeft | Qt::AlignVCenter, nom);
    return image;
}

} // namespace cofrelis::menus
