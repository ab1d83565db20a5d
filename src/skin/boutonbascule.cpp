/*
 * A checkable button that paints itself. It holds three pictures: the normal one, the hover one,
 * and the one on display. The setters and the enter and leave events decide which of the first two
 * is copied into the displayed one. paintEvent draws the face (raised gradient, or flat with only
 * a pressed tint), then a focus ring on raised buttons, then the displayed picture and the caption
 * centred together. image() turns the displayed picture into a pixmap for the current enabled and
 * pressed state, and preparerImage asks for that same pixmap ahead of time.
 */
#include "boutonbascule.h"

#include "fenetrehabillee.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace cofrelis {

BoutonBascule::BoutonBascule(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFont(FenetreHabillee::police(8, true));
    setIconSize(QSize(16, 16));
    setAttribute(Qt::WA_Hover);
}

void BoutonBascule::setImageNormale(const QIcon &image)
{
    m_normale = image;
    // The new normal picture shows at once unless the mouse is over the button and a hover picture
    // exists, in which case the hover one stays until the mouse leaves.
    if (!underMouse() || m_survol.isNull())
        m_affichee = m_normale;
    update();
}

void BoutonBascule::setImageSurvol(const QIcon &image)
{
    m_survol = image;
    // Takes effect immediately only while the mouse is already over the button. An empty hover
    // picture never replaces the displayed one.
    if (underMouse() && !m_survol.isNull())
        m_affichee = m_survol;
    update();
}

void BoutonBascule::afficherImageNormale()
{
    m_affichee = m_normale;
    update();
}

void BoutonBascule::setPlat(bool plat)
{
    m_plat = plat;
    update();
}

QSize BoutonBascule::sizeHint() const
{
    const QFontMetrics fm(font());
    // The icon gets 6 pixels on each side, and a caption adds its advance plus a 6-pixel gap. For
    // example, a 16-pixel icon with a 40-pixel caption gives 16 + 12 + 40 + 6 = 74 wide, and the
    // height is the taller of icon and text line plus 10.
    int l = iconSize().width() + 12;
    if (!text().isEmpty())
        l += fm.horizontalAdvance(text()) + 6;
    return QSize(l, qMax(iconSize().height(), fm.height()) + 10);
}

void BoutonBascule::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Without a hover picture the normal one stays on display.
    if (!m_survol.isNull())
        m_affichee = m_survol;
    update();
    Q_EMIT entree();
}

void BoutonBascule::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    // Leaving always restores the normal picture, whether or not a hover one was shown.
    m_affichee = m_normale;
    update();
    Q_EMIT sortie();
}

QPixmap BoutonBascule::image(bool enfonce) const
{
    // A disabled button asks for the Disabled mode, and a pressed or latched one for the On state,
    // so an icon with On pixmaps shows them while latched.
    return m_affichee.pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                             enfonce ? QIcon::On : QIcon::Off);
}

void BoutonBascule::preparerImage() const
{
    // The pixmap is dropped; what matters is that it was rendered once at the same size, mode and
    // state paintEvent will ask for.
    if (!m_affichee.isNull())
        image(isDown() || isChecked());
}

void BoutonBascule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool actif = isEnabled();
    const bool enfonce = isDown() || isChecked();
    // A half-pixel inset puts the 1-pixel border on pixel centres, so antialiasing keeps it sharp.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (!m_plat) {
        QLinearGradient g(cadre.topLeft(), cadre.bottomLeft());
        if (!actif) {
            g.setColorAt(0, QColor(236, 236, 236));
            g.setColorAt(1, QColor(214, 214, 214));
        } else if (enfonce) {
            g.setColorAt(0, QColor(150, 184, 222));
            g.setColorAt(1, QColor(206, 226, 246));
        } else {
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(1, QColor(196, 220, 246));
        }
        p.setBrush(g);
        p.setPen(actif ? QColor(55, 103, 143) : QColor(160, 160, 160));
        p.drawRoundedRect(cadre, 3, 3);
        if (actif && !enfonce) {
            // A light inner edge on top makes the face look raised.
            p.setPen(QColor(255, 255, 255, 200));
            p.drawLine(cadre.topLeft() + QPointF(3, 1), cadre.topRight() + QPointF(-3, 1));
        }
    } else if (enfonce) {
        p.setBrush(QColor(0, 40, 90, actif ? 50 : 20));
        p.setPen(QColor(0, 40, 90, actif ? 110 : 40));
        p.drawRoundedRect(cadre, 2, 2);
    }

    // The dotted focus ring sits 3 pixels inside the border and is drawn on raised buttons only.
    if (hasFocus() && !m_plat) {
        QPen pointille(actif ? QColor(55, 103, 143) : QColor(160, 160, 160));
        pointille.setStyle(Qt::DotLine);
        p.setPen(pointille);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadre.adjusted(3, 3, -3, -3), 2, 2);
    }

    // Picture then caption, centred together; pressed content sinks by one pixel.
    const QSize ti = m_affichee.isNull() ? QSize() : iconSize();
    const QFontMetrics fm(font());
    const int lt = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    // The 5-pixel gap exists only when there is both a picture and a caption.
    const int ecart = (ti.isValid() && lt > 0) ? 5 : 0;
    const int total = (ti.isValid() ? ti.width() : 0) + ecart + lt;
    const int decalage = enfonce ? 1 : 0;
    // Centres the whole group. With width 74, icon 16, gap 5 and caption 40, total is 61 and x =
    // 13 / 2 = 6, or 7 when pressed.
    int x = (width() - total) / 2 + decalage;
    const int cy = height() / 2 + decalage;
    if (ti.isValid()) {
        const QPixmap image = this->image(enfonce);
        if (actif) {
            p.drawPixmap(QPoint(x, cy - ti.height() / 2), image);
        } else {
            // This dimming is on top of the Disabled mode already chosen in image().
            p.setOpacity(0.55);
            p.drawPixmap(QPoint(x, cy - ti.height() / 2), image);
            p.setOpacity(1);
        }
        x += ti.width() + ecart;
    }
    if (lt > 0) {
        p.setFont(font());
        p.setPen(actif ? QColor(20, 40, 70) : QColor(150, 150, 150));
        // The box is 2 pixels wider than the advance so the last glyph is not clipped. It drops by
        // the same pixel as the picture when pressed.
        p.drawText(QRect(x, 0, lt + 2, height()).translated(0, decalage), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace cofrelis
