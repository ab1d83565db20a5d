#include "panneaudate.h"

#include "couleurs.h"
#include "fenetrehabillee.h"
#include "pieceskin.h"
#include "textes.h"
#include "twips.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QRectF>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace cofrelis {

namespace {

constexpr long long Jaune = 3919103; // RGB(255, 204, 59)

// Dates are written with four-digit years: the year box takes no other, and a year typed digit
// by digit moves the days only once it is whole.
constexpr int PremiereAnnee = 1000;
constexpr int DerniereAnnee = 9999;

constexpr char Proposee[] = "cofrelisDateProposee";

// The calendar's own navigation, over the top of the calendar (whose days are laid out below it),
// in place of the one it brings: that one's year box moves the days only once the box is left,
// and the click that leaves it is lost.
class BarreMois : public QWidget
{
public:
    explicit BarreMois(QCalendarWidget *calendrier)
        : QWidget(calendrier), m_calendrier(calendrier)
    {
        setObjectName(QStringLiteral("NavigationDate"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);

        auto *precedent = new QToolButton(this);
        precedent->setObjectName(QStringLiteral("MoisPrecedent"));
        precedent->setArrowType(Qt::LeftArrow);
        precedent->setAutoRaise(true);
        auto *suivant = new QToolButton(this);
        suivant->setObjectName(QStringLiteral("MoisSuivant"));
        suivant->setArrowType(Qt::RightArrow);
        suivant->setAutoRaise(true);

        m_mois = new QComboBox(this);
        m_mois->setObjectName(QStringLiteral("Mois"));
        const QLocale francais = calendrier->locale();
        for (int m = 1; m <= 12; ++m)
            m_mois->addItem(francais.standaloneMonthName(m));

        m_annee = new QSpinBox(this);
        m_annee->setObjectName(QStringLiteral("Annee"));
        m_annee->setRange(PremiereAnnee, DerniereAnnee);
        m_annee->installEventFilter(this);

        auto *ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(2, 1, 2, 1);
        ligne->setSpacing(2);
        ligne->addWidget(precedent);
        ligne->addWidget(m_mois, 1);
        ligne->addWidget(m_annee);
        ligne->addWidget(suivant);

        afficherPage(calendrier->yearShown(), calendrier->monthShown());
        connect(calendrier, &QCalendarWidget::currentPageChanged, this, &BarreMois::afficherPage);
        connect(precedent, &QToolButton::clicked, calendrier, &QCalendarWidget::showPreviousMonth);
        connect(suivant, &QToolButton::clicked, calendrier, &QCalendarWidget::showNextMonth);
        // Each change shows its page at once, the year as soon as the box holds a whole one.
        connect(m_mois, &QComboBox::currentIndexChanged, this, &BarreMois::montrerPage);
        connect(m_annee, &QSpinBox::valueChanged, this, &BarreMois::montrerPage);

        calendrier->setNavigationBarVisible(false);
        calendrier->installEventFilter(this);
        placer();
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (objet == m_calendrier && evenement->type() == QEvent::Resize)
            placer();
        if (objet == m_annee && evenement->type() == QEvent::KeyPress) {
            // Enter ends the typing of the year and goes no further: the window around would
            // take it for its own Enter.
            const int touche = static_cast<QKeyEvent *>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                m_annee->interpretText();
                return true;
            }
        }
        return QWidget::eventFilter(objet, evenement);
    }

private:
    void placer()
    {
        const int hauteur = sizeHint().height();
        setGeometry(0, 0, m_calendrier->width(), hauteur);
        // The calendar lays its days out below the bar.
        m_calendrier->setContentsMargins(0, hauteur, 0, 0);
    }
    void afficherPage(int annee, int mois)
    {
        const QSignalBlocker a(m_annee);
        const QSignalBlocker m(m_mois);
        m_annee->setValue(annee);
        m_mois->setCurrentIndex(mois - 1);
    }
    void montrerPage()
    {
        m_calendrier->setCurrentPage(m_annee->value(), m_mois->currentIndex() + 1);
    }

    QCalendarWidget *m_calendrier;
    QComboBox *m_mois = nullptr;
    QSpinBox *m_annee = nullptr;
};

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
    calendrier->setDateRange(QDate(PremiereAnnee, 1, 1), QDate(DerniereAnnee, 12, 31));
    new BarreMois(calendrier);
    // Any selection once a date was proposed is the user's.
    QObject::connect(calendrier, &QCalendarWidget::selectionChanged, calendrier,
                     [calendrier] { calendrier->setProperty(Proposee, false); });
    FenetreHabillee::placer(calendrier, placeCalendrier.x(), placeCalendrier.y(), placeCalendrier.width(),
                           placeCalendrier.height());
    return panneau;
}

void ProposerDate(QCalendarWidget *calendrier, const QDate &date)
{
    calendrier->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    calendrier->setProperty(Proposee, true);
}

bool DateChoisie(const QCalendarWidget *calendrier)
{
    return !calendrier->property(Proposee).toBool();
}

} // namespace cofrelis
