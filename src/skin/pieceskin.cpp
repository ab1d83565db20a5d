/*
 * Each setter stores one part of the piece's look and calls update(), so several changes are drawn
 * in one later paint. paintEvent draws in layers, each over the one before: the bitmap stretched
 * over the whole area, then the small picture, then the caption.
 */
#include "pieceskin.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace cofrelis {

PieceSkin::PieceSkin(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PieceSkin::definirImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void PieceSkin::definirTexte(const QString &texte)
{
    m_texte = texte;
    update();
}

void PieceSkin::definirAlignementTexte(Qt::Alignment alignement)
{
    m_alignement = alignement;
    update();
}

void PieceSkin::definirCouleurTexte(const QColor &couleur)
{
    m_couleurTexte = couleur;
    update();
}

void PieceSkin::definirMargeTexte(double twips)
{
    m_margeTexte = twips;
    update();
}

void PieceSkin::definirPetiteImage(const QPixmap &image)
{
    m_petiteImage = image;
    update();
}

void PieceSkin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_image.isNull()) {
        // The bitmaps are gradients: stretching keeps them whole whatever the piece's size.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_image);
    }
    if (!m_petiteImage.isNull()) {
        // The logical size, not the pixel size, so a high-density picture centres correctly: a
        // 16-high picture in a 40-high piece starts at 12.
        const QSize t = m_petiteImage.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint(VersPixels(60), (height() - t.height()) / 2), m_petiteImage);
    }
    if (!m_texte.isEmpty()) {
        p.setPen(m_couleurTexte);
        p.setFont(font());
        // Only the left edge moves by the margin, and the alignment then places the caption in
        // what remains.
        p.drawText(rect().adjusted(VersPixels(m_margeTexte), 0, 0, 0), int(m_alignement), m_texte);
    }
}

} // namespace cofrelis
