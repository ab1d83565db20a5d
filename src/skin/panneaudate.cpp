#include "panneaudate.h"

#include "couleurs.h"
#include "fenetrehabillee.h"
#include "pieceskin.h"
#include "textes.h"
#include "twips.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QRectF>

namespace cofrelis {

namespace {

constexpr long long Jaune = 3919103; // RGB(255, 204, 59)

} // namespace

PieceSkin *CreerPanneauDate(QWidget *parent, QCalendarWidget *&calendrier, double largeur, double hauteur,
                            const QRectF &placeCalendrier)
{
    auto *panneau = new PieceSkin(parent);
    panneau->setObjectName(QStringLiteral("PanCal"));
    panneau->setAutoFillBackground(true);
    QPalette p = panneau->palette();
    p.setColor(QPalette::Window, DepuisCouleurWindows(Jaune));
    panneau->setPalette(p);
    panneau->setFont(FenetreHabillee::police(8, true));
    panneau->definirAlignementTexte(Qt::AlignHCenter | Qt::AlignTop);
    panneau->definirTexte(Res(963));
    panneau->resize(TaillePixels(largeur, hauteur));
    panneau->hide();

    calendrier = new QCalendarWidget(panneau);
    calendrier->setObjectName(QStringLiteral("Calendrier"));
    calendrier->setLocale(QLocale(QLocale::French, QLocale::France));
    calendrier->setFirstDayOfWeek(Qt::Monday);
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendrier->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendrier->setGridVisible(true);
    calendrier->setAutoFillBackground(true);
    FenetreHabillee::placer(calendrier, placeCalendrier.x(), placeCalendrier.y(), placeCalendrier.width(),
                           placeCalendrier.height());
    return panneau;
}

} // namespace cofrelis
