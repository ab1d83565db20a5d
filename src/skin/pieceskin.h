#pragma once
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace cofrelis {

// A picture panel: one piece of a window's skin (header, edges, bottom strip, background) or a
// panel behind a field caption. It shows its bitmap stretched over its whole area and may carry
// a caption. Every piece of a FenetreHabillee drags the window.
class PieceSkin : public QWidget
{
    Q_OBJECT

public:
    explicit PieceSkin(QWidget *parent = nullptr);

    void definirImage(const QPixmap &image);
    QPixmap image() const { return m_image; }

    // Caption drawn over the picture (the main window's header and status line use it).
    void definirTexte(const QString &texte);
    QString texte() const { return m_texte; }
    void definirAlignementTexte(Qt::Alignment alignement);
    void definirCouleurTexte(const QColor &couleur);
    // Space in twips between the left edge and the caption (room for a small picture).
    void definirMargeTexte(double twips);
    // A small picture at the left, vertically centred (panels behind field captions).
    void definirPetiteImage(const QPixmap &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    QPixmap m_petiteImage;
    QString m_texte;
    Qt::Alignment m_alignement = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_couleurTexte = Qt::black;
    double m_margeTexte = 0;
};

} // namespace cofrelis
