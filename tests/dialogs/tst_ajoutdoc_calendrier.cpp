// The add-document dialog's date panel driven as a user does: the year changed in the
// calendar's own year box, then a day clicked, or the pick given up.
#include "bancprincipale.h"
#include "calendrier.h"
#include "frmajoutdoc.h"
#include "pieceskin.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

Q_DECLARE_METATYPE(cofrelis::test::GesteAnnee)

class TstAjoutDocCalendrier : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Banc> banc;

    // The dialog over " Vide", active, its title typed and the panel of date field k opened by
    // a click on the field.
    QPointer<FrmAjoutDoc> ouvrirCalendrier(int k)
    {
        frmMain *w = banc->ouvrirPetitCompte();
        banc->grille()->SelectLine(banc->ligne(1, QStringLiteral(" Vide")));
        QPointer<FrmAjoutDoc> d = new FrmAjoutDoc(banc->contexte, *w, w);
        d->L(2)->setText(w->DossierCourant().trimmed());
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            return nullptr;
        QTest::keyClicks(d->Saisie(0), QStringLiteral("Passeport"));
        QTest::mouseClick(d->Saisie(k), Qt::LeftButton);
        return d->PanCal()->isVisible() ? d : nullptr;
    }
    // The date stored with the new document, the highest number.
    static QString dateStockee(int k)
    {
        const int num = CompterLignes(QStringLiteral("SELECT max(Num) FROM Documents"));
        if (champStocke(num, "Titre") != QStringLiteral("Passeport"))
            return QStringLiteral("<pas de document>");
        return champStocke(num, k == 5 ? "DateDebut" : "DateFin");
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    // The day grid follows the year as the box shows it; the day clicked in that year fills
    // the field and is stored with the document.
    void jourDansUneAutreAnnee_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<GesteAnnee>("geste");
        QTest::addColumn<QString>("tapee");
        QTest::addColumn<QDate>("attendue");
        // An empty field opens the calendar on today's month.
        const QDate aujourdhui = QDate::currentDate();
        QTest::newRow("début, flèche du clavier") << 5 << GesteAnnee::FlecheClavierBas << QString()
                                                  << QDate(aujourdhui.year() - 2, aujourdhui.month(), 14);
        QTest::newRow("fin, bouton flèche") << 6 << GesteAnnee::BoutonBas << QString()
                                            << QDate(aujourdhui.year() - 2, aujourdhui.month(), 14);
        QTest::newRow("début, année tapée") << 5 << GesteAnnee::Frappe << QStringLiteral("2019")
                                            << QDate(2019, aujourdhui.month(), 14);
    }

    void jourDansUneAutreAnnee()
    {
        QFETCH(int, k);
        QFETCH(GesteAnnee, geste);
        QFETCH(QString, tapee);
        QFETCH(QDate, attendue);
        QPointer<FrmAjoutDoc> d = ouvrirCalendrier(k);
        QVERIFY(d);
        QCalendarWidget *c = d->Calendrier();
        QSpinBox *annee = OuvrirAnnee(c);
        QVERIFY(annee);
        ChangerAnnee(annee, geste, tapee);
        QCOMPARE(c->yearShown(), attendue.year());
        QCOMPARE(c->monthShown(), attendue.month());
        QVERIFY(CliquerJour(c, 14));
        const QString texte = attendue.toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(!d->PanCal()->isVisible());
        QCOMPARE(d->Saisie(k)->text(), texte);
        // Enter in the title acts as OK.
        QTest::keyClick(d->Saisie(0), Qt::Key_Return);
        QTRY_VERIFY(!d);
        QCOMPARE(dateStockee(k), texte);
    }

    // A year changed and no day clicked: Enter in the calendar fills nothing, and the document
    // is added without that date.
    void choixAbandonne()
    {
        QPointer<FrmAjoutDoc> d = ouvrirCalendrier(5);
        QVERIFY(d);
        QSpinBox *annee = OuvrirAnnee(d->Calendrier());
        QVERIFY(annee);
        ChangerAnnee(annee, GesteAnnee::Frappe, QStringLiteral("2019"));
        for (int i = 0; i < 2 && QApplication::focusWidget(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(d);
        QCOMPARE(d->Saisie(5)->text(), QString());
        QTest::keyClick(d->Saisie(0), Qt::Key_Return);
        QTRY_VERIFY(!d);
        QCOMPARE(dateStockee(5), QString());
    }
};

QTEST_MAIN(TstAjoutDocCalendrier)
#include "tst_ajoutdoc_calendrier.moc"
