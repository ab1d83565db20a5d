#pragma once
#include "boutonbascule.h"

#include <QColor>

namespace cofrelis {

// A colour swatch of the options dialog: a latching button whose face shows a background
// colour and its caption in a text colour, as a part of the grid would.
class Pastille : public BoutonBascule
{
    Q_OBJECT

public:
    explicit Pastille(QWidget *parent = nullptr);

    QColor BackColor() const { return m_fond; }
    void setBackColor(const QColor &couleur);
    QColor ForeColor() const { return m_texte; }
    void setForeColor(const QColor &couleur);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fond = Qt::white;
    QColor m_texte = Qt::black;
};

} // namespace cofrelis
