#include "iconestheme.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace cofrelis {

QIcon IconeTheme(const QString &nom, const QIcon &secours)
{
    // The skin is the program's own, so its pictures come from one theme on every desktop.
    if (QIcon::themeName() != QLatin1String("breeze")) {
        // Some platforms (offscreen, minimal) give no theme folders: add the system's.
        QStringList chemins = QIcon::themeSearchPaths();
        for (const QString &d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icones = QDir(d).filePath(QStringLiteral("icons"));
            if (!chemins.contains(icones))
                chemins.append(icones);
        }
        QIcon::setThemeSearchPaths(chemins);
        QIcon::setThemeName(QStringLiteral("breeze"));
    }
    return QIcon::fromTheme(nom, secours);
}

namespace {

QPixmap toile(int taille)
{
    QPixmap p(taille, taille);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

QIcon IconeFermer()
{
    QIcon dessin;
    for (int t : {16, 22, 32}) {
        QPixmap p = toile(t);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(35, 38, 41), t / 8.0, Qt::SolidLine, Qt::RoundCap));
        const double m = t * 0.28;
        g.drawLine(QPointF(m, m), QPointF(t - m, t - m));
        g.drawLine(QPointF(t - m, m), QPointF(m, t - m));
        g.end();
        dessin.addPixmap(p);
    }
    return IconeTheme(QStringLiteral("window-close"), dessin);
}

QIcon IconeValider()
{
    QIcon dessin;
    for (int t : {16, 22, 32}) {
        QPixmap p = toile(t);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(39, 174, 96), t / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath c;
        c.moveTo(t * 0.2, t * 0.55);
        c.lineTo(t * 0.42, t * 0.76);
        c.lineTo(t * 0.8, t * 0.28);
        g.drawPath(c);
        g.end();
        dessin.addPixmap(p);
    }
    return IconeTheme(QStringLiteral("dialog-ok-apply"), dessin);
}

} // namespace cofrelis
