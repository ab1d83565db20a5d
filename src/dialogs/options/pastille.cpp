/*
 * A latching button that paints its own face: it fills the frame with the back colour, outlines
 * it, and writes the caption on one line in the text colour. Each colour setter stores the colour
 * and asks for a repaint at once.
 */
#include "pastille.h"

#include "fenetrehabillee.h"

#include <QPainter>

namespace cofrelis {

Pastille::Pastille(QWidget *parent) : BoutonBascule(parent)
{
    setFont(FenetreHabillee::police(8));
}

void Pastille::setBackColor(const QColor &couleur)
{
    m_fond = couleur;
    update();
}

void Pastille::setForeColor(const QColor &couleur)
{
    m_texte = couleur;
    update();
}

void Pastille::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The rect is taken one pixel short on the right and bottom, so the frame drawn on its edge
    // stays inside the widget.
    const QRect cadre = rect().adjusted(0, 0, -1, -1);
    p.fillRect(cadre, m_fond);
    // Pressed while its colour dialog is up: a deeper edge.
    p.setPen(QPen(QColor(55, 103, 143), isChecked() ? 2 : 1));
    p.drawRect(cadre);
    p.setPen(m_texte);
    p.setFont(font());
    p.drawText(cadre.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace cofrelis
