#pragma once
#include <QAbstractButton>
#include <QIcon>

namespace cofrelis {

// A latching picture button. A click latches it (Value() becomes true) and then emits
// clicked(); a click on a latched button releases it and emits clicked() with Value() false.
// The program's rule for its OK buttons and toolbars:
//     if (!bouton->Value()) return;   // act only while it reports itself pressed
//     ...act...
//     bouton->setValue(false);        // then release the latch
// Hovering shows the hover picture; leaving shows the normal one again. A disabled button is
// drawn greyed. The caption (setText) stands beside the picture, in "DejaVu Sans".
class BoutonBascule : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BoutonBascule(QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool valeur) { setChecked(valeur); }

    void setImageNormale(const QIcon &image);
    void setImageSurvol(const QIcon &image);
    QIcon imageNormale() const { return m_normale; }
    QIcon imageSurvol() const { return m_survol; }
    // The picture shown now (the normal one, or the hover one while the mouse is over it).
    QIcon imageAffichee() const { return m_affichee; }
    // Puts the normal picture back (the toolbar does it after acting).
    void afficherImageNormale();
    // Draws the picture it would paint now, at its size and in its state, so that the first
    // paint finds it in Qt's picture cache: for a window with time to spare before it shows.
    void preparerImage() const;

    // Flat: only the picture (toolbars, title-bar buttons); otherwise a raised face.
    void setPlat(bool plat);
    bool plat() const { return m_plat; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The mouse came over the button, and left it (after the picture swap).
    void entree();
    void sortie();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap image(bool enfonce) const;

    QIcon m_normale;
    QIcon m_survol;
    QIcon m_affichee;
    bool m_plat = false;
};

} // namespace cofrelis
