// Another program changes the file under the main window: a write acts only on the document or
// folder the grid showed.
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

class TstFrmMainAutreProgramme : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    // Another program deleted the document under the editors and added one that took its
    // number (or changed it): the write is refused, the user told, and the grid loaded again.
    void documentChangeAilleurs_data()
    {
        QTest::addColumn<int>("geste"); // 0 an editor and Enter, 1 a date from the calendar, 2 the delete command
        QTest::addColumn<bool>("remplace");
        QTest::newRow("éditeur, remplacé") << 0 << true;
        QTest::newRow("date, remplacé") << 1 << true;
        QTest::newRow("suppression, remplacé") << 2 << true;
        QTest::newRow("éditeur, modifié") << 0 << false;
        QTest::newRow("suppression, modifié") << 2 << false;
    }

    void documentChangeAilleurs()
    {
        QFETCH(int, geste);
        QFETCH(bool, remplace);
        ouvrir();
        if (geste == 2)
            banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        else
            editer(QStringLiteral("Messagerie"));
        {
            Base b = OuvrirBase();
            if (remplace)
                b.executer(QStringLiteral("DELETE FROM Documents WHERE Num = 3"));
            Requete r = b.preparer(remplace ? QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, "
                                                             "MotDePasse, DateFin) VALUES (1, 3, 12, ?1, ?2, ?3)")
                                            : QStringLiteral("UPDATE Documents SET MotDePasse = ?2 WHERE Num = 3"));
            if (remplace)
                r.lier(1, Crypter(QStringLiteral("Delta"))).lier(3, Crypter(QStringLiteral("01/01/2001")));
            r.lier(2, Crypter(QStringLiteral("mdp delta")));
            r.executer();
        }
        const QString titre = remplace ? QStringLiteral("Delta") : QStringLiteral("Messagerie");
        switch (geste) {
        case 0:
            taper(5, QStringLiteral("écrit par A"));
            QTest::keyClick(w->Saisie(5), Qt::Key_Return);
            break;
        case 1:
            focaliser(9);
            w->Calendrier()->setSelectedDate(QDate(2024, 3, 5));
            w->Calendrier_Click();
            break;
        default:
            banc->ui.reponses = {ServiceUi::Reponse::Oui};
            banc->presser(13);
            break;
        }
        QVERIFY(!banc->ui.messages.isEmpty());
        QCOMPARE(banc->ui.textes().last(), QStringLiteral("Un autre programme a modifié ou supprimé ce document depuis qu'il est affiché : "
                                                          "rien n'a été enregistré. La liste des documents va être rechargée."));
        QCOMPARE(banc->ui.messages.last().icone, ServiceUi::Icone::Erreur);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        QCOMPARE(champStocke(3, "Titre"), titre);
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("mdp delta"));
        QCOMPARE(champStocke(3, "DateFin"), remplace ? QStringLiteral("01/01/2001") : QStringLiteral("31/12/2030"));
        // The grid shows the file as it is now, and the editors are gone.
        const int ligne = ligneDe(titre);
        QVERIFY(ligne > 1);
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("mdp delta"));
        QCOMPARE(ligneDe(QStringLiteral("écrit par A")), -1);
        QVERIFY(!w->SaisieVisible());
        QVERIFY(!w->Saisie(5)->isVisible());
        QCOMPARE(banc->actifs(), QList<int>{10});
        // The row loaded again is written as usual.
        banc->grille()->SelectLine(ligne);
        banc->presser(15);
        taper(4, QStringLiteral("login B"));
        QTest::keyClick(w->Saisie(4), Qt::Key_Return);
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("login B"));
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("mdp delta"));
    }

    // Another program changes the folder " Vide" while the user deletes or renames it: nothing
    // is written, the user is told, and the grid shows the file as it
    // is now. No document is ever left without its folder.
    void dossierChangeAilleurs_data()
    {
        // The add-document dialog's road has its own test: a renamed folder still takes the document.
        QTest::addColumn<int>("geste"); // 0 the delete command, 1 the rename dialog
        QTest::addColumn<int>("ailleurs"); // 0 a document put in it, 1 deleted, 2 renamed, 3 deleted and its number retaken
        QTest::newRow("suppression, document ajouté") << 0 << 0;
        QTest::newRow("suppression, supprimé") << 0 << 1;
        QTest::newRow("suppression, renommé") << 0 << 2;
        QTest::newRow("suppression, remplacé") << 0 << 3;
        QTest::newRow("renommage, supprimé") << 1 << 1;
        QTest::newRow("renommage, remplacé") << 1 << 3;
    }

    void dossierChangeAilleurs()
    {
        QFETCH(int, geste);
        QFETCH(int, ailleurs);
        ouvrir();
        banc->grille()->SelectLine(banc->ligne(2, QStringLiteral(" Vide")));
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 12, 14}));
        const auto autreProgramme = [ailleurs] {
            Base b = OuvrirBase();
            if (ailleurs == 0) {
                Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 9, 13, ?1)"));
                r.lier(1, Crypter(QStringLiteral("Écrit ailleurs")));
                r.executer();
                return;
            }
            b.executer(ailleurs == 2 ? QStringLiteral("UPDATE Dossiers SET Nom = 'Lettres' WHERE Num = 13")
                                     : QStringLiteral("DELETE FROM Dossiers WHERE Num = 13"));
            if (ailleurs == 3)
                b.executer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, 13, 'Impôts')"));
        };
        switch (geste) {
        case 0: {
            // The other program writes while the question is up.
            banc->ui.pendantQuestion = autreProgramme;
            banc->ui.reponses = {ServiceUi::Reponse::Oui};
            banc->presser(12);
            break;
        }
        default: {
            const AttenteModal a = PendantModal<FrmAjoutDossier>([&](FrmAjoutDossier *d) {
                autreProgramme();
                d->Saisie()->setText(QStringLiteral("Factures"));
                d->OK()->setValue(true);
                d->OK_Click();
            });
            banc->presser(14);
            QVERIFY(a.vue());
            break;
        }
        }
        QVERIFY(!banc->ui.messages.isEmpty());
        QCOMPARE(banc->ui.textes().last(), QStringLiteral("Un autre programme a modifié ou supprimé ce dossier depuis qu'il est affiché : "
                                                          "rien n'a été enregistré. La liste des documents va être rechargée."));
        QCOMPARE(banc->ui.messages.last().icone, ServiceUi::Icone::Erreur);
        QVERIFY(!QApplication::activeModalWidget());
        // Nothing of this program's write is in the file; the other program's is.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 13")),
                 ailleurs == 1 ? 0 : 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Factures'")), 0);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), ailleurs == 0 ? 4 : 3);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents d WHERE NOT EXISTS (SELECT 1 FROM "
                                              "Dossiers f WHERE f.NumCompte = d.NumCompte AND f.Num = d.NumDossier)")), 0);
        // The grid was loaded again: it shows what reading the file gives, and nothing is selected.
        const QString dossier = ailleurs == 0 ? QStringLiteral(" Vide")
                                : ailleurs == 2 ? QStringLiteral(" Lettres")
                                : ailleurs == 3 ? QStringLiteral(" Impôts")
                                                : QString();
        QCOMPARE(banc->ligne(2, QStringLiteral(" Vide")) > 1, ailleurs == 0);
        if (!dossier.isEmpty())
            QVERIFY(banc->ligne(2, dossier) > 1);
        QCOMPARE(ligneDe(QStringLiteral("Écrit ailleurs")) > 1, ailleurs == 0);
        QCOMPARE(ligneDe(QStringLiteral("Nouveau")), -1);
        QCOMPARE(banc->actifs(), QList<int>{10});
        QVERIFY(banc->grille()->Redraw());
        const QStringList apres = etatGrille();
        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(apres, etatGrille());
    }

    // The rename dialog finds the folder of its number as the grid shows it, wherever the row.
    void dossierAfficheParSonNumero()
    {
        ouvrir();
        const LectureMyCoolGrid grille(*banc->grille(), 0);
        for (const auto &[num, nom] : {std::pair{11, QStringLiteral("Banque")}, std::pair{12, QStringLiteral("Courrier")},
                                       std::pair{13, QStringLiteral("Vide")}}) {
            const auto dossier = DossierAffiche(grille, num);
            QVERIFY(dossier);
            QCOMPARE(dossier->nom, nom);
        }
        QVERIFY(!DossierAffiche(grille, 14));
        // A document row gives the folder above it.
        const auto dossier = DossierDeLigne(grille, ligneDe(QStringLiteral("Messagerie")));
        QVERIFY(dossier);
        QCOMPARE(dossier->num, 12);
        QCOMPARE(dossier->nom, QStringLiteral("Courrier"));
    }
};

QTEST_MAIN(TstFrmMainAutreProgramme)
#include "tst_frmmain_autre_programme.moc"
