#include "panneaudate.h"

#include "couleurs.h"
#include "fenetrehabillee.h"
#include "pieceskin.h"
#include "textes.h"
#include "twips.h"

#include <QCalendarWidget>
#include <QLocale>

namespace cofrelis {

namespace {

constexpr double Largeur = 3375;
constexpr double Hauteur = 2545;
constexpr long long Jaune = 3919103; // RGB(255, 204, 59)

} // namespace

PieceSkin *CreerPanneauDate(QWidget *parent, QCalendarWidget *&calendrier)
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
    panneau->resize(TaillePixels(Largeur, Hauteur));
    panneau->hide();

    calendrier = new QCalendarWidget(panneau);
    calendrier->setObjectName(QStringLiteral("Calendrier"));
    calendrier->setLocale(QLocale(QLocale::French, QLocale::France));
    calendrier->setFirstDayOfWeek(Qt::Monday);
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendrier->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendrier->setGridVisible(true);
    calendrier->setAutoFillBackground(true);
    FenetreHabillee::placer(calendrier, 10, 240, 3350, 2295);
    return panneau;
}

} // namespace cofrelis
