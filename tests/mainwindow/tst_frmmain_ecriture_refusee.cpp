// A write the file refuses for a while (held by another program, a damaged page): the user is
// told, the program goes on and what was typed is kept.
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

class TstFrmMainEcritureRefusee : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    // Another program keeps the file locked past the wait: the user is asked whether to try
    // again; the program goes on, and what was typed stays until it is stored.
    void baseOccupeeProposeDeReessayer_data()
    {
        QTest::addColumn<bool>("reessayer"); // the other program lets go during the question, and Oui
        QTest::newRow("non") << false;
        QTest::newRow("oui, libérée entre-temps") << true;
    }

    void baseOccupeeProposeDeReessayer()
    {
        QFETCH(bool, reessayer);
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        auto autre = std::make_unique<Base>(OuvrirBase());
        autre->debuter();
        banc->ui.reponses = {reessayer ? ServiceUi::Reponse::Oui : ServiceUi::Reponse::Non};
        if (reessayer)
            banc->ui.pendantQuestion = [&] { autre.reset(); };
        taper(5, QStringLiteral("tapé pendant"));
        QTest::keyClick(w->Saisie(5), Qt::Key_Return);
        QCOMPARE(banc->ui.messages.size(), 1);
        QVERIFY2(banc->ui.textes().at(0).contains(QStringLiteral("utilisée par un autre programme")),
                 qPrintable(banc->ui.textes().at(0)));
        QVERIFY(banc->ui.textes().at(0).contains(QStringLiteral("réessayer")));
        QCOMPARE(banc->ui.messages.at(0).boutons, ServiceUi::Boutons::OuiNon);
        QVERIFY(banc->ui.erreursFatales.isEmpty());
        if (reessayer) {
            QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("tapé pendant"));
            QCOMPARE(banc->texte(ligne, 5), QStringLiteral("tapé pendant"));
            QVERIFY(!w->SaisieVisible());
            return;
        }
        // Nothing stored; the editor keeps the text, and Enter stores it once the file is free.
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("azerty"));
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("azerty"));
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(5)->text(), QStringLiteral("tapé pendant"));
        autre.reset();
        QTest::keyClick(w->Saisie(5), Qt::Key_Return);
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("tapé pendant"));
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("tapé pendant"));
        QVERIFY(!w->SaisieVisible());
    }

    // The file is found damaged by the write itself (a page of an index no read goes through):
    // the user is told, nothing is stored, the program goes on and the editor keeps what was
    // typed; once a whole file is back in place, Enter stores it.
    void pageAbimeeALEcritureGardeLaSaisie()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        const QString sauvegarde = banc->env.dossier->filePath(QStringLiteral("sauvegarde.cfl"));
        QVERIFY(QFile::copy(cheminBase(), sauvegarde));
        QVERIFY(abimerBase(cheminBase(), Reglages().motDePasseBase(), Abimage::ZerosPageIndex));
        taper(5, QStringLiteral("tapé avant la panne"));
        QTest::keyClick(w->Saisie(5), Qt::Key_Return);
        QVERIFY(banc->ui.erreursFatales.isEmpty());
        QCOMPARE(banc->ui.messages.size(), 1);
        const QString texte = banc->ui.textes().at(0);
        QVERIFY2(texte.contains(QStringLiteral("endommagé")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Rien n'a été enregistré")), qPrintable(texte));
        QCOMPARE(banc->ui.messages.at(0).boutons, ServiceUi::Boutons::Ok);
        QCOMPARE(banc->ui.messages.at(0).icone, ServiceUi::Icone::Erreur);
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("azerty"));
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("azerty"));
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(5)->text(), QStringLiteral("tapé avant la panne"));

        QVERIFY(QFile::remove(cheminBase()));
        QVERIFY(QFile::copy(sauvegarde, cheminBase()));
        QTest::keyClick(w->Saisie(5), Qt::Key_Return);
        QCOMPARE(banc->ui.messages.size(), 1);
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("tapé avant la panne"));
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("tapé avant la panne"));
        QVERIFY(!w->SaisieVisible());
    }
};

QTEST_MAIN(TstFrmMainEcritureRefusee)
#include "tst_frmmain_ecriture_refusee.moc"
