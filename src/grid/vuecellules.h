#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>

namespace cofrelis {

class CellulesGrille;

// Draws a CellulesGrille: only the rows in view, pictures behind texts, cells of equal text
// merged on the rows marked for it, zero-height rows not at all. Columns 11 to 19 hold data
// and are never shown. While drawing is off the view keeps showing its last picture.
class VueCellules : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int DerniereColonneVisible = 10;

    explicit VueCellules(CellulesGrille &cellules, QWidget *parent = nullptr);

    // The current cell; assigning the row makes it the selected row too.
    int ligne() const { return m_ligne; }
    int colonne() const { return m_colonne; }
    int ligneSelection() const { return m_ligneSelection; }
    void definirLigne(int ligne) { m_ligne = m_ligneSelection = ligne; }
    void definirColonne(int colonne) { m_colonne = colonne; }

    bool dessin() const { return m_dessin; }
    // Off: nothing is repainted. On: the view takes in every change and repaints once.
    void definirDessin(bool actif);
    // A resize came while drawing was off (a window laid out before it was shown): the bars are
    // set now, as that resize would have set them, so that the first paint shows them.
    void majBarresApresTaille();
    // The cells changed: repaint when drawing is on.
    void actualiser();
    // Drawing on, and repaint at once.
    void repeindreMaintenant();

    // Top of a row measured from the top of the visible area, in twips.
    long long hautVisible(int ligne) const;
    // Scrolls the least that brings the whole row into the visible area (its top when it is
    // higher than the area).
    void rendreVisible(int ligne);

    // The regular grid font, and the font of a cell of that weight and size (0: regular size).
    const QFont &police() const { return m_police; }
    QFont police(bool gras, double taille) const;

    // The cell under a point of the viewport; false outside every shown cell.
    bool celluleA(const QPoint &point, int &ligne, int &colonne) const;

    // Paints the grid's visible part onto a painter the size of the viewport.
    void peindre(QPainter &peintre, const QSize &taille) const;

signals:
    void clic();
    void doubleClic();
    // The area that shows the cells changed width (a resize, a scroll bar shown or hidden).
    void largeurVueChangee();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void majBarres();
    // Scroll bar ranges follow the rows once per turn of the event loop, not at every row added.
    void prevoirMajBarres();
    int gaucheColonne(int colonne) const; // in pixels, before scrolling

    CellulesGrille &m_cellules;
    QFont m_police;
    int m_ligne = 0;
    int m_colonne = 0;
    int m_ligneSelection = 0;
    bool m_dessin = true;
    bool m_clicEnAttente = false;
    bool m_majBarresPrevue = false;
    bool m_barresApresTaille = false; // resized while drawing was off: the bars wait for it
    int m_largeurVue = -1;
    QPixmap m_image; // the last picture drawn, shown again while drawing is off
};

} // namespace cofrelis
