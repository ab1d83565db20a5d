/*
 * Draws CellulesGrille's cells in a scroll area. Widths and heights are kept in twips and turned
 * into pixels from running sums. Columns past DerniereColonneVisible are never shown, and in
 * merged rows, neighbouring cells with equal text are drawn as one. Painting goes into an
 * off-screen pixmap; while drawing is switched off, the last picture stays on screen. A left press
 * on a cell records its row and column, and the matching release raises clic.
 */
#include "vuecellules.h"

#include "cellulesgrille.h"
#include "couleurs.h"
#include "twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace cofrelis {

namespace {

constexpr int MargeTexte = 2; // pixels between a cell's edge and its text

QColor couleur(long long numero)
{
    return DepuisCouleurWindows(numero);
}

// Where a picture or a text goes in a cell when nothing was set: left, centred vertically.
Qt::Alignment ouDefaut(Qt::Alignment a)
{
    if (!(a & Qt::AlignHorizontal_Mask))
        a |= Qt::AlignLeft;
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

// For example, in a cell 100 pixels wide with its left edge at 10, a picture 40 wide goes at 40
// when centred and at 70 when right-aligned. A picture wider than its cell gets an offset that the
// clip rectangle trims.
QPoint placeImage(const QRect &cellule, const QSize &taille, Qt::Alignment a)
{
    a = ouDefaut(a);
    int x = cellule.left();
    if (a & Qt::AlignHCenter)
        x = cellule.left() + (cellule.width() - taille.width()) / 2;
    else if (a & Qt::AlignRight)
        x = cellule.right() + 1 - taille.width();
    int y = cellule.top();
    if (a & Qt::AlignVCenter)
        y = cellule.top() + (cellule.height() - taille.height()) / 2;
    else if (a & Qt::AlignBottom)
        y = cellule.bottom() + 1 - taille.height();
    return {x, y};
}

} // namespace

VueCellules::VueCellules(CellulesGrille &cellules, QWidget *parent)
    : QAbstractScrollArea(parent), m_cellules(cellules)
{
    m_police = QFont(QStringLiteral("DejaVu Sans"));
    m_police.setPointSizeF(8.25);
    setFont(m_police);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One arrow step scrolls by one default-height row.
    verticalScrollBar()->setSingleStep(VersPixels(CellulesGrille::HauteurDefaut));
}

QFont VueCellules::police(bool gras, double taille) const
{
    QFont f = m_police;
    f.setBold(gras);
    // A size of zero or less keeps the base font's size.
    if (taille > 0)
        f.setPointSizeF(taille);
    return f;
}

// Switching drawing off only stops new painting: paintEvent keeps showing the last picture.
// Switching it on schedules the scroll-bar update and a repaint.
void VueCellules::definirDessin(bool actif)
{
    m_dessin = actif;
    if (actif) {
        prevoirMajBarres();
        viewport()->update();
    }
}

void VueCellules::majBarresApresTaille()
{
    // Runs only when a resize was deferred while drawing was off.
    if (std::exchange(m_barresApresTaille, false) && m_dessin)
        majBarres();
}

void VueCellules::actualiser()
{
    if (!m_dessin)
        return;
    prevoirMajBarres();
    viewport()->update();
}

// Any number of calls in one turn of the event loop lead to a single queued update. It runs after
// the current batch of row changes.
void VueCellules::prevoirMajBarres()
{
    if (m_majBarresPrevue)
        return;
    m_majBarresPrevue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_majBarresPrevue = false;
            if (m_dessin)
                majBarres();
        },
        Qt::QueuedConnection);
}

void VueCellules::repeindreMaintenant()
{
    // Unlike actualiser, this forces drawing on and updates the bars and pixels now instead of
    // queueing them.
    m_dessin = true;
    majBarres();
    viewport()->repaint();
}

int VueCellules::gaucheColonne(int colonne) const
{
    // Summing in twips and converting once keeps the rounding from adding up across columns.
    long long twips = 0;
    for (int c = 0; c < colonne; ++c)
        twips += m_cellules.largeur(c);
    return VersPixels(double(twips));
}

void VueCellules::majBarres()
{
    const int largeur = gaucheColonne(DerniereColonneVisible + 1);
    const int hauteur = VersPixels(double(m_cellules.hauteurTotale()));
    const QSize vue = viewport()->size();
    // When the content is smaller than the view, the range is 0 and the bar has nowhere to go.
    horizontalScrollBar()->setRange(0, std::max(0, largeur - vue.width()));
    horizontalScrollBar()->setPageStep(vue.width());
    verticalScrollBar()->setRange(0, std::max(0, hauteur - vue.height()));
    verticalScrollBar()->setPageStep(vue.height());
}

long long VueCellules::hautVisible(int ligne) const
{
    // Negative for a row scrolled above the visible area.
    return m_cellules.haut(ligne) - VersTwips(verticalScrollBar()->value());
}

void VueCellules::rendreVisible(int ligne)
{
    if (ligne < 0 || ligne >= m_cellules.lignes())
        return;
    majBarres(); // the rows may have changed in this turn of the event loop
    QScrollBar *barre = verticalScrollBar();
    const int haut = VersPixels(double(m_cellules.haut(ligne)));
    const int bas = haut + VersPixels(double(m_cellules.hauteur(ligne)));
    const int hauteurVue = viewport()->height();
    // Scrolls down until the bottom shows, then back up if the top is hidden. A row taller than
    // the view therefore shows its top.
    if (bas > barre->value() + hauteurVue)
        barre->setValue(bas - hauteurVue);
    if (haut < barre->value())
        barre->setValue(haut);
}

bool VueCellules::celluleA(const QPoint &point, int &ligne, int &colonne) const
{
    const int x = point.x() + horizontalScrollBar()->value();
    const int y = point.y() + verticalScrollBar()->value();
    int trouvee = -1;
    int gauche = 0;
    long long twips = 0;
    for (int c = 0; c <= DerniereColonneVisible; ++c) {
        twips += m_cellules.largeur(c);
        const int droite = VersPixels(double(twips));
        if (x >= gauche && x < droite) {
            trouvee = c;
            break;
        }
        gauche = droite;
    }
    // A point right of the last shown column, or above the first row, hits no cell.
    if (trouvee < 0 || y < 0)
        return false;
    // A pixel belongs to the row whose rounded edges enclose it.
    const int l = m_cellules.ligneA(VersTwips(y) + TwipsParPixel / 2);
    if (l < 0)
        return false;
    ligne = l;
    colonne = trouvee;
    return true;
}

void VueCellules::peindre(QPainter &peintre, const QSize &taille) const
{
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const QColor fond = couleur(m_cellules.couleurFond);
    const QColor hors = couleur(m_cellules.couleurHors);
    const QColor lignes = couleur(m_cellules.couleurLignes);

    // The outside colour shows wherever no row or column covers the view.
    peintre.fillRect(QRect(QPoint(0, 0), taille), hors);

    // Left edge of every shown column, in viewport pixels.
    int x[DerniereColonneVisible + 2];
    long long cumul = 0;
    for (int c = 0; c <= DerniereColonneVisible + 1; ++c) {
        x[c] = VersPixels(double(cumul)) - dx;
        if (c <= DerniereColonneVisible)
            cumul += m_cellules.largeur(c);
    }

    const int n = m_cellules.lignes();
    // A negative answer (no row at the scroll offset) leaves only the outside colour.
    int premiere = m_cellules.ligneA(VersTwips(dy));
    if (premiere < 0)
        return;
    long long haut = m_cellules.haut(premiere);
    for (int r = premiere; r < n; ++r) {
        const long long hauteur = m_cellules.hauteur(r);
        const int y0 = VersPixels(double(haut)) - dy;
        const int y1 = VersPixels(double(haut + hauteur)) - dy;
        haut += hauteur;
        // Stops at the first row below the view; rows that round to no pixels are passed over.
        if (y0 >= taille.height())
            break;
        if (y1 <= y0)
            continue;
        const bool fusion = m_cellules.fusion(r);
        int c = 0;
        while (c <= DerniereColonneVisible) {
            int fin = c;
            // In a merged row, a run of equal texts is drawn as one rectangle, using the style and
            // text of its first cell. For example, texts "A", "A", "B" give one cell over columns
            // 0 and 1.
            if (fusion) {
                const QStringView t = m_cellules.vueTexte(r, c);
                while (fin < DerniereColonneVisible && m_cellules.vueTexte(r, fin + 1) == t)
                    ++fin;
            }
            const QRect cellule(x[c], y0, x[fin + 1] - x[c], y1 - y0);
            const int premiereColonne = c;
            c = fin + 1;
            // c has already moved past the run, so skipping an off-screen cell does not loop.
            if (cellule.width() <= 0 || cellule.right() < 0 || cellule.left() >= taille.width())
                continue;

            const StyleCellule &s = m_cellules.style(r, premiereColonne);
            peintre.save();
            peintre.setClipRect(cellule);
            // A style fill colour of 0 falls back to the grid's background.
            peintre.fillRect(cellule, s.couleurFond != 0 ? couleur(s.couleurFond) : fond);
            if (!s.image.isNull()) {
                // A picture taller than its row is scaled down smoothly to the row's height,
                // never clipped.
                QSize taille = s.image.deviceIndependentSize().toSize();
                if (taille.height() > cellule.height())
                    taille = taille.scaled(taille.width(), cellule.height(), Qt::KeepAspectRatio);
                const QRect cible(placeImage(cellule, taille, s.alignementImage), taille);
                // Smoothing is switched on only when the picture is drawn at a size other than its
                // own.
                peintre.setRenderHint(QPainter::SmoothPixmapTransform, cible.size() != s.image.deviceIndependentSize().toSize());
                peintre.drawPixmap(cible, s.image);
            }
            const QStringView texte = m_cellules.vueTexte(r, premiereColonne);
            if (!texte.isEmpty()) {
                peintre.setFont(police(s.gras, s.taille));
                peintre.setPen(couleur(s.couleurTexte));
                const QRect zone = cellule.adjusted(MargeTexte, 0, -MargeTexte, 0);
                // Drawn from the row's own string: a copy of a secret per painted cell would be
                // freed with its text still readable.
                peintre.drawText(zone, int(ouDefaut(s.alignement)) | Qt::TextSingleLine,
                                 QString::fromRawData(texte.data(), texte.size()));
            }
            peintre.restore();
            // Each cell draws only its right and bottom grid lines. This runs after restore, so
            // the cell's clip no longer applies.
            peintre.setPen(lignes);
            peintre.drawLine(cellule.right(), cellule.top(), cellule.right(), cellule.bottom());
            peintre.drawLine(cellule.left(), cellule.bottom(), cellule.right(), cellule.bottom());
        }
    }
}

void VueCellules::paintEvent(QPaintEvent *)
{
    const QSize taille = viewport()->size();
    const qreal ratio = viewport()->devicePixelRatioF();
    // With drawing off and a picture already made, nothing is painted: the old picture is shown
    // again.
    if (m_dessin || m_image.isNull()) {
        // A picture a little larger serves as it is (a scroll bar that shows narrows the view):
        // a new one is taken only when needed, as each of its fresh pages costs a fault.
        const QSize besoin = taille * ratio, actuelle = m_image.size();
        // A new pixmap is made when the ratio changes, when the old one is too small, or when it
        // has over a quarter more area. For example, a need of 800 by 600 (480000) reuses 820 by
        // 600 (492000), as that is under 600000.
        if (m_image.devicePixelRatio() != ratio || actuelle.width() < besoin.width() || actuelle.height() < besoin.height()
            || qint64(actuelle.width()) * actuelle.height() > qint64(besoin.width()) * besoin.height() * 5 / 4) {
            m_image = QPixmap(besoin);
            m_image.setDevicePixelRatio(ratio);
        }
        QPainter peintreImage(&m_image);
        // The pixmap may be larger than the view; only the view's part is painted and copied.
        peintreImage.setClipRect(QRect(QPoint(0, 0), taille));
        peindre(peintreImage, taille);
    }
    QPainter peintre(viewport());
    peintre.drawPixmap(QPoint(0, 0), m_image, QRect(QPoint(0, 0), taille * ratio));
}

void VueCellules::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only a change of width is announced; a change of height alone is not.
    if (viewport()->width() != m_largeurVue) {
        m_largeurVue = viewport()->width();
        emit largeurVueChangee();
    }
    if (m_dessin)
        majBarres();
    else
        m_barresApresTaille = true;
}

void VueCellules::scrollContentsBy(int, int)
{
    // peindre reads the scroll values itself, so a scroll just repaints the whole view.
    viewport()->update();
}

void VueCellules::mousePressEvent(QMouseEvent *event)
{
    // Every press clears the pending click, so a right press or a press outside the cells raises
    // nothing on release.
    m_clicEnAttente = false;
    if (event->button() != Qt::LeftButton)
        return;
    int l = 0;
    int c = 0;
    if (!celluleA(event->position().toPoint(), l, c))
        return;
    definirLigne(l);
    definirColonne(c);
    m_clicEnAttente = true;
}

void VueCellules::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_clicEnAttente)
        return;
    m_clicEnAttente = false;
    emit clic();
}

void VueCellules::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Clearing the flag stops the release that follows a double click from raising clic.
    m_clicEnAttente = false;
    if (event->button() == Qt::LeftButton)
        emit doubleClic();
}

} // namespace cofrelis
