#include "iconestheme.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <functional>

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

// The fallback picture at the sizes the frame's buttons use, each drawn by `trait` on a
// transparent square of side t.
QIcon dessinerIcone(const std::function<void(QPainter &, int t)> &trait)
{
    QIcon dessin;
    for (int t : {16, 22, 32}) {
        QPixmap p(t, t);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        trait(g, t);
        g.end();
        dessin.addPixmap(p);
    }
    return dessin;
}

} // namespace

QIcon IconeFermer()
{
    const QIcon dessin = dessinerIcone([](QPainter &g, int t) {
        g.setPen(QPen(QColor(35, 38, 41), t / 8.0, Qt::SolidLine, Qt::RoundCap));
        const double m = t * 0.28;
        g.drawLine(QPointF(m, m), QPointF(t - m, t - m));
        g.drawLine(QPointF(t - m, m), QPointF(m, t - m));
    });
    return IconeTheme(QStringLiteral("window-close"), dessin);
}

QIcon IconeValider()
{
    const QIcon dessin = dessinerIcone([](QPainter &g, int t) {
        g.setPen(QPen(QColor(39, 174, 96), t / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath c;
        c.moveTo(t * 0.2, t * 0.55);
        c.lineTo(t * 0.42, t * 0.76);
        c.lineTo(t * 0.8, t * 0.28);
        g.drawPath(c);
    });
    return IconeTheme(QStringLiteral("dialog-ok-apply"), dessin);
}

} // namespace cofrelis
