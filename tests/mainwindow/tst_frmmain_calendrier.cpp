// The main window's date panel driven as a user does: the year changed in the calendar's own
// year box, then a day clicked, or the pick given up.
#include "bancprincipale.h"
#include "calendrier.h"
#include "pieceskin.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

Q_DECLARE_METATYPE(cofrelis::test::GesteAnnee)

class TstFrmMainCalendrier : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Banc> banc;

    // The small account, its window shown and active, the editors over this document and
    // the date panel opened by a click on the date editor.
    frmMain *ouvrirCalendrier(const QString &titre, int index, int &ligne)
    {
        frmMain *w = banc->ouvrirPetitCompte();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        ligne = banc->ligne(3, titre);
        banc->grille()->SelectLine(ligne);
        banc->presser(15);
        QTest::mouseClick(w->Saisie(index), Qt::LeftButton);
        return w->PanCal()->isVisible() ? w : nullptr;
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    // The day grid follows the year as soon as the box shows it, and the day clicked in that
    // year is the date the editor, the grid and the record take.
    void jourDansUneAutreAnnee_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("champ");
        QTest::addColumn<GesteAnnee>("geste");
        QTest::addColumn<QString>("tapee");
        QTest::addColumn<QDate>("attendue");
        // The fixture: "Ma banque" starts on 01/02/2020, "Messagerie" ends on 31/12/2030,
        // "Épargne" has no dates (its calendar opens on today).
        const int mois = QDate::currentDate().month();
        QTest::newRow("flèche du clavier") << QStringLiteral("Ma banque") << 8 << QByteArray("DateDebut")
                                           << GesteAnnee::FlecheClavierBas << QString() << QDate(2018, 2, 14);
        QTest::newRow("bouton flèche") << QStringLiteral("Messagerie") << 9 << QByteArray("DateFin")
                                       << GesteAnnee::BoutonBas << QString() << QDate(2028, 12, 14);
        QTest::newRow("année tapée") << QStringLiteral("Ma banque") << 8 << QByteArray("DateDebut")
                                     << GesteAnnee::Frappe << QStringLiteral("2019") << QDate(2019, 2, 14);
        QTest::newRow("année tapée, pas de date") << QStringLiteral("Épargne") << 9 << QByteArray("DateFin")
                                                  << GesteAnnee::Frappe << QStringLiteral("1999")
                                                  << QDate(1999, mois, 14);
    }

    void jourDansUneAutreAnnee()
    {
        QFETCH(QString, titre);
        QFETCH(int, index);
        QFETCH(QByteArray, champ);
        QFETCH(GesteAnnee, geste);
        QFETCH(QString, tapee);
        QFETCH(QDate, attendue);
        int ligne = -1;
        frmMain *w = ouvrirCalendrier(titre, index, ligne);
        QVERIFY(w);
        QCalendarWidget *c = w->Calendrier();
        QSpinBox *annee = OuvrirAnnee(c);
        QVERIFY(annee);
        ChangerAnnee(annee, geste, tapee);
        QCOMPARE(annee->value(), attendue.year());
        // The grid shows that year while the box still has the focus.
        QCOMPARE(c->yearShown(), attendue.year());
        QCOMPARE(c->monthShown(), attendue.month());
        QVERIFY(w->PanCal()->isVisible());

        QVERIFY(CliquerJour(c, 14));
        const QString texte = attendue.toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(!w->PanCal()->isVisible());
        QCOMPARE(w->Saisie(index)->text(), texte);
        QCOMPARE(banc->texte(ligne, index), texte);
        const int num = banc->texte(ligne, 16).toInt();
        QCOMPARE(champStocke(num, champ.constData()), texte);

        // Opened again, the calendar shows that day; Enter closes the editors and keeps it.
        QTest::mouseClick(w->Saisie(index), Qt::LeftButton);
        QVERIFY(w->PanCal()->isVisible());
        QCOMPARE(c->selectedDate(), attendue);
        QCOMPARE(c->yearShown(), attendue.year());
        QTest::keyClick(w->Saisie(index), Qt::Key_Return);
        QVERIFY(!w->SaisieVisible());
        QCOMPARE(champStocke(num, champ.constData()), texte);

        // The program started again shows it.
        banc->ouvrir();
        QCOMPARE(banc->texte(banc->ligne(3, titre), index), texte);
    }

    // A year changed and no day clicked: Enter, wherever the focus is, stores nothing, and the
    // editor, the grid and the record keep what they held.
    void choixAbandonne_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("champ");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<int>("ou"); // Enter in the year box, in the editor clicked again, in the days
        const QString banque = QStringLiteral("Ma banque");
        const QString epargne = QStringLiteral("Épargne");
        const QString messagerie = QStringLiteral("Messagerie");
        const QByteArray debut("DateDebut");
        QTest::newRow("pas de date, Entrée dans l'année") << epargne << 8 << debut << QString() << 0;
        QTest::newRow("pas de date, Entrée dans l'éditeur") << epargne << 8 << debut << QString() << 1;
        QTest::newRow("pas de date, Entrée dans les jours") << epargne << 8 << debut << QString() << 2;
        QTest::newRow("une date, Entrée dans l'année") << banque << 8 << debut << QStringLiteral("01/02/2020") << 0;
        QTest::newRow("une date, Entrée dans l'éditeur")
            << messagerie << 9 << QByteArray("DateFin") << QStringLiteral("31/12/2030") << 1;
        QTest::newRow("une date, Entrée dans les jours") << banque << 8 << debut << QStringLiteral("01/02/2020") << 2;
    }

    void choixAbandonne()
    {
        QFETCH(QString, titre);
        QFETCH(int, index);
        QFETCH(QByteArray, champ);
        QFETCH(QString, avant);
        QFETCH(int, ou);
        int ligne = -1;
        frmMain *w = ouvrirCalendrier(titre, index, ligne);
        QVERIFY(w);
        const int num = banc->texte(ligne, 16).toInt();
        QSpinBox *annee = OuvrirAnnee(w->Calendrier());
        QVERIFY(annee);
        ChangerAnnee(annee, GesteAnnee::Frappe, QStringLiteral("2019"));
        if (ou == 1)
            QTest::mouseClick(w->Saisie(index), Qt::LeftButton);
        if (ou == 2) {
            // The keyboard's way to the days, without selecting one.
            auto *jours = w->Calendrier()->findChild<QTableView *>();
            jours->setFocus(Qt::BacktabFocusReason);
            QCOMPARE(QApplication::focusWidget(), jours);
            QVERIFY(w->PanCal()->isVisible());
        }
        // In the calendar, a first Enter may only end the typing of the year: a second one follows.
        for (int i = ou == 1 ? 1 : 0; i < 2 && QApplication::focusWidget(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w->Saisie(index)->text(), avant);
        QCOMPARE(banc->texte(ligne, index), avant);
        QCOMPARE(champStocke(num, champ.constData()), avant);
    }
};

QTEST_MAIN(TstFrmMainCalendrier)
#include "tst_frmmain_calendrier.moc"
