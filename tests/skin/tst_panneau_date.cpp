// The date panel's calendar: its month and year bar moves the days at once, and what it opens
// on is no pick.
#include "calendrier.h"
#include "panneaudate.h"
#include "pieceskin.h"
#include "twips.h"

#include <QComboBox>
#include <QDate>
#include <QSignalSpy>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// How the page is changed in the bar.
enum class Geste { Precedent, Suivant, MoisSuivantDansLaListe, AnneeFlecheBas, AnneeTapee };

} // namespace

Q_DECLARE_METATYPE(Geste)

class TstPanneauDate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> fenetre;
    QCalendarWidget *calendrier = nullptr;
    PieceSkin *panneau = nullptr;

    template<typename T>
    T *piece(const char *nom) const
    {
        return calendrier->findChild<T *>(QLatin1String(nom));
    }

private Q_SLOTS:
    void init()
    {
        fenetre = std::make_unique<QWidget>();
        fenetre->resize(400, 300);
        panneau = CreerPanneauDate(fenetre.get(), calendrier, LargeurPanneauDate, HauteurPanneauDate,
                                   QRectF(PlaceCalendrier.gauche, PlaceCalendrier.haut, PlaceCalendrier.largeur,
                                          PlaceCalendrier.hauteur));
        panneau->show();
        fenetre->show();
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    }
    void cleanup() { fenetre.reset(); }

    // The bar stands over the top of the calendar, at its place in the panel, and the days
    // below it.
    void barreAuDessusDesJours()
    {
        QCOMPARE(calendrier->geometry(), RectPixels(PlaceCalendrier.gauche, PlaceCalendrier.haut,
                                                    PlaceCalendrier.largeur, PlaceCalendrier.hauteur));
        auto *barre = piece<QWidget>("NavigationDate");
        auto *vue = calendrier->findChild<QTableView *>();
        QVERIFY(barre && vue);
        QVERIFY(barre->isVisible());
        QCOMPARE(barre->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(barre->width(), calendrier->width());
        QVERIFY(vue->isVisible());
        QVERIFY(vue->geometry().top() >= barre->geometry().bottom());
        QVERIFY(vue->geometry().bottom() <= calendrier->height());
        QVERIFY(barre->rect().contains(piece<QSpinBox>("Annee")->geometry()));
        const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
        if (!dossier.isEmpty())
            panneau->grab().save(dossier + QStringLiteral("/panneau-date.png"));
    }

    // Whichever way the month or the year is changed, the days show that page at once, and the
    // bar shows the page the days show.
    void pageSuitLaBarre_data()
    {
        QTest::addColumn<QDate>("depart");
        QTest::addColumn<Geste>("geste");
        QTest::addColumn<int>("annee");
        QTest::addColumn<int>("mois");
        QTest::newRow("mois précédent, année d'avant") << QDate(2020, 1, 10) << Geste::Precedent << 2019 << 12;
        QTest::newRow("mois suivant, année d'après") << QDate(2030, 12, 31) << Geste::Suivant << 2031 << 1;
        QTest::newRow("mois dans la liste") << QDate(2024, 3, 5) << Geste::MoisSuivantDansLaListe << 2024 << 4;
        QTest::newRow("année, flèche") << QDate(2026, 12, 15) << Geste::AnneeFlecheBas << 2024 << 12;
        QTest::newRow("année tapée") << QDate(2026, 12, 15) << Geste::AnneeTapee << 2019 << 12;
    }

    void pageSuitLaBarre()
    {
        QFETCH(QDate, depart);
        QFETCH(Geste, geste);
        QFETCH(int, annee);
        QFETCH(int, mois);
        ProposerDate(calendrier, depart);
        auto *boite = piece<QSpinBox>("Annee");
        auto *liste = piece<QComboBox>("Mois");
        QVERIFY(boite && liste);
        QCOMPARE(boite->value(), depart.year());
        QCOMPARE(liste->currentIndex(), depart.month() - 1);
        QCOMPARE(liste->currentText(), QLocale(QLocale::French).standaloneMonthName(depart.month()));
        switch (geste) {
        case Geste::Precedent:
            QTest::mouseClick(piece<QToolButton>("MoisPrecedent"), Qt::LeftButton);
            break;
        case Geste::Suivant:
            QTest::mouseClick(piece<QToolButton>("MoisSuivant"), Qt::LeftButton);
            break;
        case Geste::MoisSuivantDansLaListe:
            liste->setFocus();
            QTest::keyClick(liste, Qt::Key_Down);
            break;
        case Geste::AnneeFlecheBas:
            ChangerAnnee(OuvrirAnnee(calendrier), GesteAnnee::BoutonBas);
            break;
        case Geste::AnneeTapee:
            ChangerAnnee(OuvrirAnnee(calendrier), GesteAnnee::Frappe, QStringLiteral("2019"));
            break;
        }
        QCOMPARE(calendrier->yearShown(), annee);
        QCOMPARE(calendrier->monthShown(), mois);
        QCOMPARE(boite->value(), annee);
        QCOMPARE(liste->currentIndex(), mois - 1);
        // Nothing of this is a pick.
        QCOMPARE(calendrier->selectedDate(), depart);
        QVERIFY(!DateChoisie(calendrier));
    }

    // A year typed digit by digit moves the days once it is whole; Enter in the box goes no
    // further than the box.
    void anneeTapeeChiffreParChiffre()
    {
        ProposerDate(calendrier, QDate(2026, 12, 15));
        QSpinBox *boite = OuvrirAnnee(calendrier);
        QVERIFY(boite);
        QSignalSpy pages(calendrier, &QCalendarWidget::currentPageChanged);
        QSignalSpy actives(calendrier, &QCalendarWidget::activated);
        QTest::keyClick(boite, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(boite, QStringLiteral("198"));
        QCOMPARE(calendrier->yearShown(), 2026);
        QTest::keyClicks(boite, QStringLiteral("7"));
        QCOMPARE(calendrier->yearShown(), 1987);
        QCOMPARE(pages.count(), 1);
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(boite, &entree);
        QVERIFY(entree.isAccepted());
        QVERIFY(actives.isEmpty());
        QCOMPARE(calendrier->yearShown(), 1987);
    }

    // What the calendar opens on is no pick; a day the user clicks or moves to is one, until the
    // next date proposed.
    void dateChoisieParLUtilisateur_data()
    {
        QTest::addColumn<bool>("clavier");
        QTest::newRow("clic") << false;
        QTest::newRow("flèche du clavier") << true;
    }

    void dateChoisieParLUtilisateur()
    {
        QFETCH(bool, clavier);
        ProposerDate(calendrier, QDate());
        QCOMPARE(calendrier->selectedDate(), QDate::currentDate());
        QVERIFY(!DateChoisie(calendrier));
        ProposerDate(calendrier, QDate(2019, 6, 20));
        QVERIFY(!DateChoisie(calendrier));
        if (clavier) {
            auto *vue = calendrier->findChild<QTableView *>();
            vue->setFocus();
            QTest::keyClick(vue, Qt::Key_Right);
            QCOMPARE(calendrier->selectedDate(), QDate(2019, 6, 21));
        } else {
            QVERIFY(CliquerJour(calendrier, 14));
            QCOMPARE(calendrier->selectedDate(), QDate(2019, 6, 14));
        }
        QVERIFY(DateChoisie(calendrier));
        ProposerDate(calendrier, QDate(2019, 6, 20));
        QVERIFY(!DateChoisie(calendrier));
    }
};

QTEST_MAIN(TstPanneauDate)
#include "tst_panneau_date.moc"
