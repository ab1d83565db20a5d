#include "iconestheme.h"

#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <optional>

namespace cofrelis {

namespace {

// Hands every request to the picture it makes at the first one.
class MoteurDiffere : public QIconEngine
{
public:
    explicit MoteurDiffere(std::function<QIcon()> fabrique)
        : m_etat(std::make_shared<Etat>(Etat{std::move(fabrique), std::nullopt}))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icone().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icone().actualSize(size, mode, state);
    }
    // The caller asks in device pixels: the made picture is asked the same size at scale 1.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icone().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icone().availableSizes(mode, state);
    }
    // Nothing is made to answer this: only a picture with no pixel at all is null.
    bool isNull() override { return m_etat->icone ? m_etat->icone->isNull() : false; }
    QString key() const override { return QStringLiteral("cofrelis-differee"); }
    QIconEngine *clone() const override { return new MoteurDiffere(*this); }

private:
    struct Etat
    {
        std::function<QIcon()> fabrique;
        std::optional<QIcon> icone;
    };

    const QIcon &icone()
    {
        if (!m_etat->icone) {
            m_etat->icone = m_etat->fabrique();
            m_etat->fabrique = nullptr;
        }
        return *m_etat->icone;
    }

    std::shared_ptr<Etat> m_etat;
};

} // namespace

QIcon IconeDifferee(std::function<QIcon()> fabrique)
{
    return QIcon(new MoteurDiffere(std::move(fabrique)));
}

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
// transparent square of side t; drawn only if the theme lacks the picture.
QIcon dessinerIcone(std::function<void(QPainter &, int t)> trait)
{
    return IconeDifferee([trait = std::move(trait)] {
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
    });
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
