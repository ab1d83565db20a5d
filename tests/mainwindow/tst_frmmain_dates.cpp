// The main window's date panel: where it stands, the date it opens on, and a date stored only
// when chosen in the calendar.
#include "postecommandes.h"
#include "basesabimees.h"
#include "modal.h"
#include "boutonbascule.h"
#include "fichiersbase.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmlogin.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "pieceskin.h"
#include "textes.h"
#include "textesprincipale.h"
#include "twips.h"
#include "vuecellules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

using namespace cofrelis;
using namespace cofrelis::test;

class TstFrmMainDates : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    // Editors 8 and 9 hold the start and end dates. The row names are the only difference between
    // the two runs.
    void dateChoisieRendLeFocusASonEditeur_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("début") << 8;
        QTest::newRow("fin") << 9;
    }

    void dateChoisieRendLeFocusASonEditeur()
    {
        QFETCH(int, index);
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        focaliser(index);
        QVERIFY(w->PanCal()->isVisible());
        // A real click on a day of the calendar's table.
        auto *table = w->Calendrier()->findChild<QTableView *>();
        QVERIFY(table);
        // Whatever date cell (3, 3) holds, the test checks only that the editor gets a valid
        // dd/MM/yyyy date and that the grid shows the same text.
        const QModelIndex jour = table->model()->index(3, 3);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(jour).center());
        QVERIFY(!w->PanCal()->isVisible());
        // QTRY_VERIFY waits because focus is handed back through the event loop, not by the time
        // the click returns.
        QTRY_VERIFY(w->Saisie(index)->hasFocus());
        QVERIFY(!w->Saisie(index)->hasSelectedText());
        QVERIFY(!w->PanCal()->isVisible());
        const QString date = w->Saisie(index)->text();
        QVERIFY(QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).isValid());
        QCOMPARE(banc->texte(ligne, index), date);
        // The next key goes to the date editor, not over the title; a date editor takes no typing.
        QTest::keyClick(w->Saisie(index), Qt::Key_X);
        QCOMPARE(w->Saisie(3)->text(), QStringLiteral("Messagerie"));
        QCOMPARE(w->Saisie(index)->text(), date);
        // Tab leaves the editor; the title cell and the stored Titre still read Messagerie, so the
        // stray X reached neither.
        QTest::keyClick(w->Saisie(index), Qt::Key_Tab);
        QCOMPARE(banc->texte(ligne, 3), QStringLiteral("Messagerie"));
        QCOMPARE(champStocke(3, "Titre"), QStringLiteral("Messagerie"));
    }

    void dateTapeeNonEnregistree()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        // Typing into editor 8 leaves the panel open. Moving focus to 10 closes it without writing
        // anything: both the grid cell and DateDebut stay empty.
        taper(8, QStringLiteral("12/12/2012"));
        QVERIFY(w->PanCal()->isVisible());
        focaliser(10);
        QVERIFY(!w->PanCal()->isVisible());
        QCOMPARE(banc->texte(ligne, 8), QString());
        QCOMPARE(champStocke(3, "DateDebut"), QString());
    }

    void dateChoisieDansLeCalendrier()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        focaliser(9);
        QVERIFY(w->PanCal()->isVisible());
        // The editor's date opens the calendar on it.
        QCOMPARE(w->Calendrier()->selectedDate(), QDate(2030, 12, 31));
        // setSelectedDate followed by Calendrier_Click drives the same path as a day click. Editor
        // 9, the grid row and DateFin all take 05/03/2024, and the panel closes while the editors
        // stay.
        w->Calendrier()->setSelectedDate(QDate(2024, 3, 5));
        w->Calendrier_Click();
        QCOMPARE(w->Saisie(9)->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(banc->texte(ligne, 9), QStringLiteral("05/03/2024"));
        QCOMPARE(champStocke(3, "DateFin"), QStringLiteral("05/03/2024"));
        QVERIFY(!w->PanCal()->isVisible());
        QVERIFY(w->SaisieVisible());
        QVERIFY(w->Saisie(9)->isVisible());
    }

    void calendrierSurAujourdhuiSansDate()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        focaliser(8); // an empty start date
        QCOMPARE(w->Calendrier()->selectedDate(), QDate::currentDate());
    }

    void panneauCentreSousLaLigne()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        focaliser(8);
        const RectTwips editeur = w->placesEditeurs().at(8).rect;
        const RectTwips panneau = w->placePanneauDate();
        // The centring check only means something when the editor is narrower than
        // LargeurPanneauDate, so the panel overhangs it on both sides.
        QVERIFY(editeur.largeur < LargeurPanneauDate);
        // Centres are compared doubled to stay in integers. For example, an editor at 1000 of
        // width 800 gives 2800, and a panel at 700 of width 1400 also gives 2800. A difference of
        // 1 allows for odd widths.
        QVERIFY(std::abs((2 * panneau.gauche + panneau.largeur) - (2 * editeur.gauche + editeur.largeur)) <= 1);
        int l = 0, haut = 0, h = 0;
        banc->grille()->GetColumnInfos(ligne, 0, l, haut, h);
        // The panel's top is the grid's top, plus the row's top from GetColumnInfos, plus 240
        // twips, which puts it just under the row. The widget's pixel geometry must be that same
        // rectangle through RectPixels.
        QCOMPARE(panneau.haut, w->disposition().grille.haut + haut + 240);
        QCOMPARE(w->PanCal()->geometry(), RectPixels(panneau.gauche, panneau.haut, panneau.largeur, panneau.hauteur));
        // Focus in another editor hides it.
        focaliser(4);
        QVERIFY(!w->PanCal()->isVisible());
    }
};

QTEST_MAIN(TstFrmMainDates)
#include "tst_frmmain_dates.moc"
