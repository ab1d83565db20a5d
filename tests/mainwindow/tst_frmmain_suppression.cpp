// The main window's delete commands: the question, the file, and the grid built again after.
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

// Each slot opens the main window, selects a row, queues the answer to the question, and presses
// button 12 for a folder or 13 for a document. It then compares the grid, the buttons and the
// file, often against a grid loaded again from the file.
class TstFrmMainSuppression : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    void supprimerDossierNonPuisOui()
    {
        ouvrir();
        // banc->ligne(2, text) finds the row whose column 2 holds text; folder titles carry a
        // leading space.
        const int vide = banc->ligne(2, QStringLiteral(" Vide"));
        banc->grille()->SelectLine(vide);
        // Button 12 is enabled on this folder row, as BoutonsDeLaSelection gives it for a folder
        // row in the other case.
        QVERIFY(w->Boutons(12)->isEnabled());
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        banc->presser(12);
        // No: the only text is question Res(140), the folder row stays selected and at its place,
        // and account 1 keeps its 3 folders.
        QCOMPARE(banc->ui.textes(), QStringList{Res(140)});
        QCOMPARE(banc->grille()->CurrentRow, vide);
        QCOMPARE(banc->ligne(2, QStringLiteral(" Vide")), vide);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 3);
        QVERIFY(w->Boutons(12)->isEnabled());

        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(12);
        QCOMPARE(banc->ligne(2, QStringLiteral(" Vide")), -1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 13")), 0);
        // 7 rows: the title and header rows, the 2 folders left and the 3 documents.
        QCOMPARE(banc->grille()->RowCount, 2 + 2 + 3);
        // After the reload nothing is selected, so only button 10 is active.
        QCOMPARE(banc->actifs(), QList<int>{10});
        QVERIFY(!w->Boutons(12)->Value());
    }

    void supprimerDocumentNonPuisOui()
    {
        ouvrir();
        const int doc = ligneDe(QStringLiteral("Messagerie"));
        banc->grille()->SelectLine(doc);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        banc->presser(13);
        // The document question is Res(141); after No the row and all 3 documents stay, with the
        // document row's buttons.
        QCOMPARE(banc->ui.textes(), QStringList{Res(141)});
        QCOMPARE(banc->grille()->CurrentRow, doc);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));

        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(ligneDe(QStringLiteral("Messagerie")), -1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 2);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 3")), 0);
        // After the reload nothing is selected: a second delete is not reachable.
        QCOMPARE(banc->actifs(), QList<int>{10});
        // The session's current document line goes back to 0 and the editors stay hidden.
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, 0);
        QVERIFY(!w->SaisieVisible());
    }

    // After a delete the grid is what reading the file again gives, whether the file changed by
    // this delete alone (the grid is then built from what was read before) or also by another
    // program in between, or the user folded a folder.
    void suppressionCommeUneRelecture_data()
    {
        QTest::addColumn<int>("avant"); // 0 nothing, 1 another program changes a title, 2 adds a document, 3 a fold
        QTest::newRow("rien d'autre") << 0;
        QTest::newRow("titre changé ailleurs") << 1;
        QTest::newRow("document ajouté ailleurs") << 2;
        QTest::newRow("dossier replié") << 3;
    }

    void suppressionCommeUneRelecture()
    {
        QFETCH(int, avant);
        ouvrir();
        // Another connection writes between the window's read and the delete, so what the window
        // read before is out of date.
        if (avant == 1 || avant == 2) {
            Base b = OuvrirBase();
            // Either the title of document 2 changes, or a document 9 is added to folder 12.
            Requete r = b.preparer(avant == 1 ? QStringLiteral("UPDATE Documents SET Titre = ?1 WHERE Num = 2")
                                              : QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) "
                                                               "VALUES (1, 9, 12, ?1)"));
            // Titles are stored enciphered, so the text is bound through Crypter.
            r.lier(1, Crypter(QStringLiteral("Écrit ailleurs")));
            r.executer();
        }
        // For case 3 the Banque folder row is selected before the document row.
        if (avant == 3)
            banc->grille()->SelectLine(banc->ligne(2, QStringLiteral(" Banque")));
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 3")), 0);
        // The grid right after the delete; it is compared below with a grid loaded from the file
        // again.
        const QStringList apres = etatGrille();
        QCOMPARE(ligneDe(QStringLiteral("Messagerie")), -1);
        // The text written by the other connection is shown only in the two cases where it wrote.
        QCOMPARE(ligneDe(QStringLiteral("Écrit ailleurs")) > 1, avant == 1 || avant == 2);

        // Clearing and loading again gives the grid that the file holds now; it must equal the one
        // the delete left.
        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(apres, etatGrille());
    }

    // Two deletes in a row, the second after the grid was built from what was read before.
    void deuxSuppressionsDeSuite()
    {
        ouvrir();
        // The second delete runs on the grid that the first one left.
        for (const QString &titre : {QStringLiteral("Messagerie"), QStringLiteral("Ma banque")}) {
            banc->grille()->SelectLine(ligneDe(titre));
            banc->ui.reponses = {ServiceUi::Reponse::Oui};
            banc->presser(13);
            QCOMPARE(ligneDe(titre), -1);
        }
        // 3 documents less the 2 deleted.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        const QStringList apres = etatGrille();
        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(apres, etatGrille());
        // The last document is still shown below the title and header rows.
        QVERIFY(ligneDe(QStringLiteral("Épargne")) > 1);
    }

    void supprimerDocumentEnregistreLEditeurAvant()
    {
        ouvrir();
        // Login typed in the editors of document 1 (Ma banque) and not yet stored.
        editer(QStringLiteral("Ma banque"));
        taper(4, QStringLiteral("tapé avant"));
        // Selecting another row stores the editor first, before the delete runs.
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(champStocke(1, "LoginDocument"), QStringLiteral("tapé avant"));
        // Document 3 is gone, so champStocke has nothing to return and gives "<aucun>".
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("<aucun>"));
    }
};

QTEST_MAIN(TstFrmMainSuppression)
#include "tst_frmmain_suppression.moc"
