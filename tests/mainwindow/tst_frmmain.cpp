// The main window: load step, frame, loading the account, selection, the in-place editors'
// places and texts.
#include "bancprincipale.h"
#include "iconestheme.h"
#include "boutonbascule.h"
#include "frappe.h"
#include "pieceskin.h"
#include "textes.h"
#include "textesprincipale.h"
#include "twips.h"
#include "vuecellules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTime>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// QIcon has no equality, so icons are compared through their 20 × 20 pixel images.
QImage image(const QIcon &icone)
{
    return icone.pixmap(QSize(20, 20)).toImage();
}

} // namespace

class TstFrmMain : public QObject
{
    Q_OBJECT

private:
    // A fresh Banc for each test function (see init and cleanup), so every test starts with its
    // own database and settings.
    std::unique_ptr<Banc> banc;

    // The small account's window, not shown yet.
    frmMain *ouvrirPetitCompte(const QRect &ecran = QRect(0, 0, 1920, 1080)) { return banc->ouvrirPetitCompte(ecran, false); }
    // Reads through a new Reglages, so it sees what the window has written by that moment.
    QString reglage(const QString &cle) const { return Reglages().lire(QStringLiteral("Settings"), cle); }

    // The small account and `documents` more in " Vide", its window shown and active; null
    // when it could not be activated.
    frmMain *ouvrirLongueListe(int documents)
    {
        // Builds the database and the small account first, then adds the extra documents directly
        // with SQL. Titles are run through Crypter because loading deciphers the stored titles.
        banc->env.creerBase();
        RemplirPetitCompte();
        {
            // In one go: a document at a time would take seconds.
            Base b = OuvrirBase();
            b.executer(QStringLiteral("BEGIN"));
            Requete r = b.preparer(QStringLiteral(
                "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, NumIcone) VALUES (1, ?1, 13, ?2, 0)"));
            // Document numbers start at 10. Titles run "Zz 00", "Zz 01" and so on, zero-padded to
            // two digits. The statement is reset after each run so it can be bound again.
            for (int n = 0; n < documents; ++n) {
                r.lier(1, 10 + n).lier(2, Crypter(QStringLiteral("Zz %1").arg(n, 2, 10, QLatin1Char('0'))));
                r.executer();
                r.reinitialiser();
            }
            b.executer(QStringLiteral("COMMIT"));
        }
        frmMain *w = banc->ouvrir();
        w->show();
        w->activateWindow();
        // Callers QVERIFY the result, so a window manager that refuses activation fails the test
        // instead of the test running against an inactive window.
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
    // The lowest document row wholly in view.
    int derniereLigneVisible() const
    {
        // The viewport height is taken in twips so it can be compared with GetColumnInfos, which
        // reports in twips.
        const int hauteurVue = VersTwips(banc->grille()->vue()->viewport()->height());
        // Walks up from the last row and stops before rows 0 and 1, the title and header. Folder
        // rows are skipped. A row counts only if column 3 lies fully between 0 and the viewport's
        // height. Returns −1 if no row qualifies.
        for (int r = banc->grille()->RowCount - 1; r > 1; --r) {
            int l = 0, haut = 0, h = 0;
            banc->grille()->GetColumnInfos(r, 3, l, haut, h);
            if (!banc->grille()->IsLigneParent(r) && h > 0 && haut >= 0 && haut + h <= hauteurVue)
                return r;
        }
        return -1;
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    // --- Load step ---------------------------------------------------------------------

    void chargementSansReglagesCentree()
    {
        frmMain *w = ouvrirPetitCompte();
        // The 1920 × 1080 screen is 28800 × 16200 twips, so with no settings the window is centred
        // at 6900, 2100. It is frameless, normal (not maximised) and in ModeLogin 0.
        QCOMPARE(w->geometry(), RectPixels((28800 - 15000) / 2, (16200 - 12000) / 2, 15000, 12000));
        QCOMPARE(w->windowState(), Qt::WindowNoState);
        QCOMPARE(banc->contexte.session.ModeLogin, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cofrelis"));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    }

    // Two folders of one account under the same number (a file put together by hand): each
    // shows the documents of that number, with its own place in the key columns.
    void deuxDossiersDeMemeNumero()
    {
        // Inserts two folders that share the number 40 directly, then adds one document numbered 7
        // in folder 40.
        banc->env.creerBase();
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, 40, 'Alpha'), (1, 40, 'Bêta')"));
        }
        AjouterDocument(1, 7, 40, {QStringLiteral("Partagé")});
        banc->ouvrir();
        const int alpha = banc->ligne(1, QStringLiteral(" Alpha"));
        const int beta = banc->ligne(1, QStringLiteral(" Bêta"));
        // Each folder is followed by its own copy of the document, so Bêta is two rows below
        // Alpha.
        QVERIFY(alpha >= 0 && beta == alpha + 2);
        for (const int dossier : {alpha, beta}) {
            QCOMPARE(banc->texte(dossier + 1, 3), QStringLiteral("Partagé"));
            QCOMPARE(banc->texte(dossier + 1, 11), QStringLiteral("F"));
            // Column 12 gives the folder's position among the two, 0 for Alpha and 1 for Bêta.
            // Column 16 holds the number 7 passed to AjouterDocument.
            QCOMPARE(banc->texte(dossier + 1, 12), QString::number(dossier == alpha ? 0 : 1));
            QCOMPARE(banc->texte(dossier + 1, 16), QStringLiteral("7"));
        }
    }

    void chargementPleinEcranEtatNormal()
    {
        banc->env.creerBase();
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("Windowstate"), QStringLiteral("2"));
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("3000"));
        // Windowstate 2 makes the window cover the 1280 × 720 screen by its geometry, while
        // windowState stays normal. MainLeft is ignored.
        frmMain *w = banc->ouvrir(QRect(0, 0, 1280, 720));
        QCOMPARE(w->geometry(), QRect(0, 0, 1280, 720));
        QCOMPARE(w->windowState(), Qt::WindowNoState);
    }

    void chargementEcranPlusPetit()
    {
        banc->env.creerBase();
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("300"));
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("600"));
        // 1200 × 700 pixels: 18000 × 10500 twips, lower than the window.
        frmMain *w = banc->ouvrir(QRect(0, 0, 1200, 700));
        // The stored left of 300 is kept. The top of 600 goes to 0 and the height shrinks to the
        // screen's 10500 twips.
        QCOMPARE(w->geometry(), RectPixels(300, 0, 15000, 10500));
    }

    void premierDemarrageEnregistreUneFois()
    {
        banc->env.creerBase();
        // The first open writes Demarrage = 1 and creates the desktop entry under the temporary
        // XDG directory. Once Demarrage is 1, a later open does not recreate the removed entry.
        const QString desktop = banc->xdg.path() + QStringLiteral("/applications/cofrelis.desktop");
        banc->ouvrir();
        QCOMPARE(reglage(QStringLiteral("Demarrage")), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(desktop));
        QVERIFY(QFile::remove(desktop));
        banc->ouvrir();
        QVERIFY(!QFileInfo::exists(desktop));
        QCOMPARE(reglage(QStringLiteral("Demarrage")), QStringLiteral("1"));
    }

    void titreAvecLeLoginTelQueSaisi()
    {
        banc->env.creerBase();
        banc->contexte.session.LoginCourant = QStringLiteral("  JEAN ");
        frmMain *w = banc->ouvrir();
        // The login is inserted exactly as entered, spaces and case included, after 45 leading
        // spaces.
        QCOMPARE(w->titre(), QString(45, QLatin1Char(' '))
                                 + QStringLiteral(" Le gestionnaire des mots de passe    (Compte actuel :   JEAN )"));
    }

    void infobullesEtEtatInitialDesBoutons()
    {
        frmMain *w = ouvrirPetitCompte();
        // Tooltips come from Res(924 + i). Buttons 0 to 10 start enabled and the others disabled.
        // Buttons 0 to 9 belong to the upper toolbar and the rest to the lower one. Every button
        // has both a normal image and a hover image.
        for (int i = 0; i < NombreBoutons; ++i) {
            QCOMPARE(w->Boutons(i)->toolTip(), Res(924 + i));
            QCOMPARE(w->Boutons(i)->isEnabled(), i < 11);
            QCOMPARE(w->Boutons(i)->parentWidget(), w->TbToolbar(i < 10 ? 0 : 1));
            QVERIFY(!w->Boutons(i)->imageNormale().isNull());
            QVERIFY(!w->Boutons(i)->imageSurvol().isNull());
        }
        w->show();
        // Button 3 is hidden once the window is shown.
        QVERIFY(!w->Boutons(3)->isVisible());
        QCOMPARE(w->Im_Commande(0)->toolTip(), QStringLiteral("Fermer"));
        QCOMPARE(w->Im_Commande(1)->toolTip(), QStringLiteral("Réduire"));
        QCOMPARE(w->PanCal()->texte(), Res(963));
        QVERIFY(QFileInfo(cheminProgramme(QStringLiteral("edition"))).isDir());
    }

    void dispositionAQuinzeMilleSurDouzeMille()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        // At 15000 × 12000 twips, each child's pixel geometry is the twip layout converted through
        // RectPixels. WB takes exactly the grid's place.
        QCOMPARE(w->size(), TaillePixels(15000, 12000));
        const DispositionPrincipale &d = w->disposition();
        QCOMPARE(d.grille, (RectTwips{200, 1500, 14600, 8825}));
        QCOMPARE(d.barreBas.haut, 10525);
        QCOMPARE(d.statut.haut, 11545);
        QCOMPARE(d.fondBleu.haut, 1365);
        QCOMPARE(d.fondBleu.hauteur, 9160);
        QCOMPARE(w->MG()->geometry(), RectPixels(200, 1500, 14600, 8825));
        QCOMPARE(w->TbToolbar(0)->geometry(), RectPixels(45, 345, 14920, 1020));
        QCOMPARE(w->TbToolbar(1)->geometry(), RectPixels(45, 10525, 14920, 1020));
        QCOMPARE(w->EnteteB()->geometry(), RectPixels(0, 11545, 15000, 405));
        QCOMPARE(w->PP()->geometry(), RectPixels(14000, 40, 1000, 375));
        QCOMPARE(w->Heure()->geometry(), RectPixels(14025, 10, 975, 375));
        QCOMPARE(w->FondBleu()->geometry(), RectPixels(40, 1365, 15000, 9160));
        QCOMPARE(w->WB()->geometry(), w->MG()->geometry());
    }

    void echecDeLaBaseMessageEtArret()
    {
        // No database file: the first read ends the program with the French message.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, banc->ouvrir());
        QCOMPARE(banc->ui.erreursFatales.size(), 1);
        QVERIFY(banc->ui.erreursFatales.first().contains(QStringLiteral("cofrelis.cfl")));
    }

    // --- Frame -------------------------------------------------------------------------

    void fermetureExterieureNonGardeTout()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->move(VersPixels(1500), VersPixels(3000));
        const int ligne = banc->ligne(3, QStringLiteral("Messagerie"));
        banc->grille()->SelectLine(ligne);
        const QString statut = w->statut();
        // The answer "Non" to the single question Res(120) refuses the close. The window, the
        // selected row, the status line and the session's current document must all survive it.
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        QVERIFY(!w->close());
        QVERIFY(banc->fenetre);
        QVERIFY(w->isVisible());
        QCOMPARE(banc->ui.textes(), QStringList{Res(120)});
        QCOMPARE(banc->grille()->CurrentRow, ligne);
        QCOMPARE(w->statut(), statut);
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, ligne);
    }

    void fermetureExterieureOuiRangeLaPlace()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->move(VersPixels(1500), VersPixels(3000));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        // The answer "Oui" ends the program through ArretProgramme. Before that, the place is
        // stored in twips. The window was moved by VersPixels(1500) and VersPixels(3000), and it
        // reads back 1500 and 3000.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, w->Form_Unload());
        QVERIFY(banc->ui.aQuitte);
        QCOMPARE(reglage(QStringLiteral("MainLeft")), QStringLiteral("1500"));
        QCOMPARE(reglage(QStringLiteral("MainTop")), QStringLiteral("3000"));
    }

    void fermetureVersLeLoginSansQuestion()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        // In ModeLogin 2, Form_Unload does not cancel and asks nothing, so close() succeeds
        // without any message.
        banc->contexte.session.ModeLogin = 2;
        QVERIFY(!w->Form_Unload());
        QVERIFY(w->close());
        QVERIFY(banc->ui.messages.isEmpty());
    }

    void boutonFermerMaximiseeNeRangeRien()
    {
        frmMain *w = ouvrirPetitCompte();
        w->showMaximized();
        QTRY_VERIFY(w->windowState() & Qt::WindowMaximized);
        // Closing a maximised window that the user then keeps stores no place. The button's
        // pressed value is set back to false in either case.
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        w->Im_Commande(0)->setValue(true);
        w->Im_Commande_Click(0);
        QCOMPARE(banc->ui.textes(), QStringList{Res(120)});
        QVERIFY(!Reglages().contient(QStringLiteral("Settings"), QStringLiteral("MainLeft")));
        QVERIFY(!w->Im_Commande(0)->Value());
    }

    void boutonRelacheNAgitPas()
    {
        frmMain *w = ouvrirPetitCompte();
        // Clicking a button whose value is false does nothing and asks nothing.
        w->Im_Commande(0)->setValue(false);
        w->Im_Commande_Click(0);
        QVERIFY(banc->ui.messages.isEmpty());
    }

    void agrandirPuisRestaurer()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        // The place is written after the window opens, so the restore must read it at the time of
        // the click.
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("750"));
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("450"));
        w->Im_Commande(2)->setValue(true);
        w->Im_Commande_Click(2);
        // A maximise press stores Windowstate 2 and switches the tooltip to Res(121). A restore
        // press stores 0, goes back to the stored place and shows Res(122). After each press the
        // button's value is false again.
        QCOMPARE(reglage(QStringLiteral("Windowstate")), QStringLiteral("2"));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->Im_Commande(2)->toolTip(), Res(121));
        QVERIFY(!w->Im_Commande(2)->Value());

        w->Im_Commande(2)->setValue(true);
        w->Im_Commande_Click(2);
        QCOMPARE(reglage(QStringLiteral("Windowstate")), QStringLiteral("0"));
        QCOMPARE(w->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(w->geometry(), RectPixels(750, 450, 15000, 12000));
        QCOMPARE(w->Im_Commande(2)->toolTip(), Res(122));
    }

    void reduireUneFenetreAgrandie()
    {
        // Brought back from the task bar, a window minimised while maximised is maximised again,
        // as "Windowstate" and the button's tooltip still say.
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->Im_Commande(2)->setValue(true);
        w->Im_Commande_Click(2);
        QTRY_VERIFY(w->windowState() & Qt::WindowMaximized);
        w->Im_Commande(1)->setValue(true);
        w->Im_Commande_Click(1);
        QTRY_VERIFY(w->windowState() & Qt::WindowMinimized);
        QVERIFY(!w->Im_Commande(1)->Value());
        // Only the minimised flag is removed, so the maximised flag that was kept brings the
        // window back maximised.
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        QTRY_COMPARE(w->windowState(), Qt::WindowMaximized);
    }

    void restaurerApresUnDemarragePleinEcran()
    {
        banc->env.creerBase();
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("Windowstate"), QStringLiteral("2"));
        frmMain *w = banc->ouvrir(QRect(0, 0, 1920, 1080));
        w->show();
        // Covering the screen, the button shows that a press restores the window.
        QCOMPARE(image(w->Im_Commande(2)->imageNormale()), image(IconeTheme(QStringLiteral("window-restore"))));
        w->Im_Commande(2)->setValue(true);
        w->Im_Commande_Click(2);
        QCOMPARE(reglage(QStringLiteral("Windowstate")), QStringLiteral("0"));
        // No place was stored, so restoring centres the window as on a first start (6900, 2100).
        QTRY_COMPARE(w->geometry(), RectPixels(6900, 2100, 15000, 12000));
        QCOMPARE(w->Im_Commande(2)->toolTip(), Res(122));
        QCOMPARE(image(w->Im_Commande(2)->imageNormale()), image(IconeTheme(QStringLiteral("window-maximize"))));
    }

    void clicSurLEnteteRangeLaPlace()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->move(VersPixels(900), VersPixels(600));
        // A click on Fond(0) stores the window's current place in twips.
        QTest::mouseClick(w->Fond(0), Qt::LeftButton, {}, QPoint(400, 10));
        QCOMPARE(reglage(QStringLiteral("MainLeft")), QStringLiteral("900"));
        QCOMPARE(reglage(QStringLiteral("MainTop")), QStringLiteral("600"));
        // The background and the status line do not drag this window.
        Reglages().supprimer(QStringLiteral("Settings"), QStringLiteral("MainLeft"));
        QTest::mouseClick(w->EnteteB(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!Reglages().contient(QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    }

    void horloge()
    {
        frmMain *w = ouvrirPetitCompte();
        // The clock stays empty until the first tick. Calling Timer1_Timer directly avoids waiting
        // the 1000 ms interval.
        QCOMPARE(w->Heure()->texte(), QString());
        QCOMPARE(w->Timer1()->interval(), 1000);
        QVERIFY(w->Timer1()->isActive());
        w->Timer1_Timer();
        QVERIFY(QTime::fromString(w->Heure()->texte(), QStringLiteral("HH:mm:ss")).isValid());
    }

    void textesDeSurvol()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        // Before any selection, leaving a button empties the status line.
        QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w->Boutons(5), &entree);
        QCOMPARE(w->statut(), QStringLiteral("   Rechercher"));
        QCOMPARE(w->Boutons(5)->imageAffichee().cacheKey(), w->Boutons(5)->imageSurvol().cacheKey());
        QApplication::sendEvent(w->Boutons(6), &entree);
        QCOMPARE(w->statut(), QStringLiteral("   Options"));
        QEvent sortie(QEvent::Leave);
        QApplication::sendEvent(w->Boutons(6), &sortie);
        QCOMPARE(w->statut(), QString());
        // After a selection, leaving shows the selection's text again.
        banc->grille()->SelectLine(banc->ligne(2, QStringLiteral(" Banque")));
        QApplication::sendEvent(w->Boutons(7), &entree);
        QCOMPARE(w->statut(), QStringLiteral("   Aide"));
        QApplication::sendEvent(w->Boutons(7), &sortie);
        QCOMPARE(w->statut(), QStringLiteral("   Dossier :  Banque"));
        QCOMPARE(w->Boutons(7)->imageAffichee().cacheKey(), w->Boutons(7)->imageNormale().cacheKey());
    }

    // --- Loading the account -----------------------------------------------------------

    void grilleDuCompte()
    {
        ouvrirPetitCompte();
        MyCoolGrid *g = banc->grille();
        // RowCount is 2 + 3 + 3: the title and header, three folders and three documents. The
        // header cells 3 to 10 are Res(110) to Res(117).
        QCOMPARE(g->NbColonnes(), 7);
        QCOMPARE(g->RowCount, 2 + 3 + 3);
        QVERIFY(banc->texte(0, 3).contains(QStringLiteral("Gestionnaire des mots de passe")));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(banc->texte(1, 3 + i), Res(110 + i));
        // Folders by name, each labelled with one space, its key with its space.
        QCOMPARE(banc->texte(2, 2), QStringLiteral(" Banque"));
        QCOMPARE(banc->texte(2, 17), QStringLiteral(" 11"));
        QCOMPARE(banc->texte(5, 2), QStringLiteral(" Courrier"));
        QCOMPARE(banc->texte(7, 2), QStringLiteral(" Vide"));
        QVERIFY(g->IsLigneParent(2) && g->IsLigneParent(5) && g->IsLigneParent(7));
        // Documents deciphered under their folder, keys in the hidden columns.
        const int messagerie = banc->ligne(3, QStringLiteral("Messagerie"));
        // The Courrier folder is on row 5, so its only document is on row 6.
        QCOMPARE(messagerie, 6);
        QCOMPARE(banc->texte(6, 4), QStringLiteral("jean@example.org"));
        QCOMPARE(banc->texte(6, 9), QStringLiteral("31/12/2030"));
        QCOMPARE(banc->texte(6, 15), QStringLiteral("1"));
        QCOMPARE(banc->texte(6, 16), QStringLiteral("3"));
        QCOMPARE(banc->texte(6, 17), QStringLiteral("12"));
        QCOMPARE(banc->texte(6, 13), QStringLiteral("5"));
        // An icon never chosen shows icon 2.
        QCOMPARE(banc->texte(banc->ligne(3, QStringLiteral("Épargne")), 13), QStringLiteral("2"));
        QCOMPARE(banc->texte(banc->ligne(3, QStringLiteral("Ma banque")), 13), QStringLiteral("3"));
        // Ma banque lies between row 2 (Banque) and row 5 (Courrier), so it sits under Banque.
        QVERIFY(banc->ligne(3, QStringLiteral("Ma banque")) > 2 && banc->ligne(3, QStringLiteral("Ma banque")) < 5);
        // Loading selects nothing, so there is no current folder.
        QCOMPARE(banc->fenetre->DossierCourant(), QString());
    }

    void documentsEnOrdreInverseDesTitresStockes()
    {
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        const QStringList titres{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("Z"),
                                 QStringLiteral("C"), QStringLiteral("A")};
        for (int i = 0; i < titres.size(); ++i)
            AjouterDocument(1, i + 1, 11, {titres[i]});
        banc->ouvrir();
        // Stored forms "NeN", "Mrt", "4)l", "%uo", "TqU", "toB": read in the order "%uo" (Z),
        // "4)l" (c), "Mrt" (a), "NeN" (b), "toB" (A), "TqU" (C), case aside. Each document is
        // inserted right under its folder: the last one read stands first.
        const QStringList attendus{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("b"),
                                   QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("Z")};
        // Row 2 is the Banque folder, so its six documents fill rows 3 to 8.
        QStringList vus;
        for (int i = 0; i < titres.size(); ++i)
            vus << banc->texte(3 + i, 3);
        QCOMPARE(vus, attendus);
    }

    void nouveauCompteRecoitLesModeles()
    {
        banc->env.creerBase();
        // Account 4 has no folders. The first open creates the template folders. The second open
        // must neither add rows nor add database records.
        banc->contexte.session.NumCompteCourant = 4;
        banc->ouvrir();
        const QStringList modeles = DossiersModeles();
        QCOMPARE(banc->grille()->RowCount, 2 + int(modeles.size()));
        QVERIFY(banc->ligne(2, QLatin1Char(' ') + modeles.first()) >= 2);
        banc->ouvrir();
        QCOMPARE(banc->grille()->RowCount, 2 + int(modeles.size()));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 4")), modeles.size());
    }

    void bibliothequeDIcones()
    {
        frmMain *w = ouvrirPetitCompte();
        // The image list holds five entries, indexed from 1, with keys "A 1" to "A 5" and tags
        // "Icône 1" to "Icône 5".
        QCOMPARE(w->imgCONTENU().nombre(), 5);
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(w->imgCONTENU().cle(p), QStringLiteral("A %1").arg(p));
            QCOMPARE(w->imgCONTENU().tag(p), QStringLiteral("Icône %1").arg(p));
        }
    }

    void chargementRemetLaSelectionAZero()
    {
        frmMain *w = ouvrirPetitCompte();
        banc->grille()->SelectLine(banc->ligne(3, QStringLiteral("Messagerie")));
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
        // Clearing the grid and calling ChargerMG again resets the current document to 0, not to
        // AucunDocument. Only button 10 stays active.
        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, 0);
        QCOMPARE(banc->actifs(), QList<int>{10});
        QCOMPARE(w->DossierCourant(), QString());
        // MemoriserMG and RaffraichirMG change nothing.
        const int lignes = banc->grille()->RowCount;
        w->MemoriserMG();
        w->RaffraichirMG();
        QCOMPARE(banc->grille()->RowCount, lignes);
    }

    // --- Selection ---------------------------------------------------------------------

    void selection_data()
    {
        QTest::addColumn<QString>("colonne2");
        QTest::addColumn<QString>("colonne3");
        QTest::addColumn<QList<int>>("actifs");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("dossier");
        // Selecting a folder enables buttons 10, 11 and 14, plus 12 when the folder is empty.
        // Selecting a document enables 10, 11, 13, 15 and 16. The status line names the folder
        // and, for a document, the document too.
        QTest::newRow("dossier avec documents") << QStringLiteral(" Banque") << QString() << QList<int>{10, 11, 14}
                                                << QStringLiteral("   Dossier :  Banque") << QStringLiteral(" Banque");
        QTest::newRow("dossier vide") << QStringLiteral(" Vide") << QString() << QList<int>{10, 11, 12, 14}
                                      << QStringLiteral("   Dossier :  Vide") << QStringLiteral(" Vide");
        QTest::newRow("document") << QString() << QStringLiteral("Messagerie") << QList<int>{10, 11, 13, 15, 16}
                                  << QStringLiteral("   Dossier :  Courrier -  Document : Messagerie")
                                  << QStringLiteral(" Courrier");
        QTest::newRow("premier document sous l'entête")
            << QString() << QStringLiteral("Ma banque") << QList<int>{10, 11, 13, 15, 16}
            << QStringLiteral("   Dossier :  Banque -  Document : Ma banque") << QStringLiteral(" Banque");
    }

    void selection()
    {
        QFETCH(QString, colonne2);
        QFETCH(QString, colonne3);
        QFETCH(QList<int>, actifs);
        QFETCH(QString, statut);
        QFETCH(QString, dossier);
        frmMain *w = ouvrirPetitCompte();
        // A document's row is found by its title in column 3, a folder's by its label in column 2.
        const bool estDossier = !colonne2.isEmpty();
        // Documents of the same folder stand between a document and its folder: select the
        // lower one so the search goes up through them.
        int ligne = estDossier ? banc->ligne(2, colonne2) : banc->ligne(3, colonne3);
        QVERIFY(ligne > 1);
        banc->grille()->SelectLine(ligne);
        QCOMPARE(banc->actifs(), actifs);
        QCOMPARE(w->statut(), statut);
        QCOMPARE(w->TexteStatut(), statut);
        QCOMPARE(w->DossierCourant(), dossier);
        // Selecting a folder clears the current document to AucunDocument. Selecting a document
        // makes its row current.
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, estDossier ? EtatSession::AucunDocument : ligne);
    }

    void documentSousUnAutreDocument()
    {
        frmMain *w = ouvrirPetitCompte();
        // The lower of the two documents of " Banque" finds its folder above its neighbour.
        banc->grille()->SelectLine(4);
        QVERIFY(w->statut().startsWith(QStringLiteral("   Dossier :  Banque -  Document : ")));
    }

    void titreEtEnteteDesactivent()
    {
        frmMain *w = ouvrirPetitCompte();
        const int doc = banc->ligne(3, QStringLiteral("Messagerie"));
        banc->grille()->SelectLine(doc);
        const QString statut = w->statut();
        // Selecting the title or header row leaves only button 10 active. The status line, the
        // current folder and the current document stay those of the previous selection.
        for (int r : {0, 1}) {
            banc->grille()->SelectLine(r);
            QCOMPARE(banc->actifs(), QList<int>{10});
            QCOMPARE(w->statut(), statut);
            QCOMPARE(w->TexteStatut(), statut);
            QCOMPARE(w->DossierCourant(), QStringLiteral(" Courrier"));
            QCOMPARE(banc->contexte.session.LigneDocumentCourante, doc);
        }
    }

    void memeDocumentDeuxFois()
    {
        frmMain *w = ouvrirPetitCompte();
        const int doc = banc->ligne(3, QStringLiteral("Messagerie"));
        banc->grille()->SelectLine(doc);
        // The status line is left alone by a second click on the same document.
        w->Boutons_MouseEnter(5);
        banc->grille()->SelectLine(doc);
        QCOMPARE(w->statut(), QStringLiteral("   Rechercher"));
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
    }

    void rendu()
    {
        frmMain *w = ouvrirPetitCompte();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        banc->grille()->SelectLine(banc->ligne(3, QStringLiteral("Messagerie")));
        w->Timer1_Timer();
        // Saves a picture of the window with a document selected and the clock set, as main.png in
        // the temporary directory.
        QVERIFY(w->grab().save(QDir::temp().filePath(QStringLiteral("main.png"))));
    }

    // --- In-place editors and date panel -------------------------------------------------

    // The date panel of the last document in view: it does not fit under the row, so it opens
    // above it, whole inside the window, and its last week can be clicked.
    void calendrierEntierPourLaDerniereLigne_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("plusHaute"); // pixels added to the window's height
        // Editors 8 and 9 are the date editors; the 250-pixel row repeats the check in a taller
        // window.
        QTest::newRow("début") << 8 << 0;
        QTest::newRow("fin") << 9 << 0;
        QTest::newRow("fin, fenêtre plus haute") << 9 << 250;
    }

    void calendrierEntierPourLaDerniereLigne()
    {
        QFETCH(int, index);
        QFETCH(int, plusHaute);
        // Sixty extra documents make sure the grid scrolls, so the last row in view sits near the
        // grid's bottom.
        frmMain *w = ouvrirLongueListe(60);
        QVERIFY(w);
        w->resize(w->width(), w->height() + plusHaute);
        QTRY_VERIFY(banc->grille()->vue()->verticalScrollBar()->isVisible());
        const int ligne = derniereLigneVisible();
        QVERIFY(ligne > 1);
        banc->editer(ligne);
        banc->focaliser(index);
        QVERIFY(w->PanCal()->isVisible());

        const RectTwips panneau = w->placePanneauDate();
        const RectTwips editeur = w->placesEditeurs().at(index).rect;
        // The panel must lie wholly above its editor and wholly inside the window, both in twips
        // and in pixels.
        QVERIFY(panneau.bas() <= editeur.haut); // above its editor, which stays in view
        QVERIFY(panneau.haut >= 0 && panneau.gauche >= 0);
        QVERIFY(panneau.bas() <= VersTwips(w->height()) && panneau.droite() <= VersTwips(w->width()));
        QVERIFY(w->rect().contains(w->PanCal()->geometry()));

        // The window finds the calendar's table under the last day of its last row, and a click
        // there stores that day.
        auto *table = w->Calendrier()->findChild<QTableView *>();
        QVERIFY(table);
        const QModelIndex jour = table->model()->index(table->model()->rowCount() - 1, table->model()->columnCount() - 1);
        const QPoint centre = table->visualRect(jour).center();
        // childAt makes sure no other child of the window lies over the last day's cell before the
        // click lands there.
        QCOMPARE(w->childAt(table->viewport()->mapTo(w, centre)), table->viewport());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        // The click closes the panel and writes the day both into the editor and into the grid
        // cell, in dd/MM/yyyy form.
        QVERIFY(!w->PanCal()->isVisible());
        const QString date = w->Saisie(index)->text();
        QVERIFY(QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).isValid());
        QCOMPARE(banc->texte(ligne, index), date);
    }

    // A date editor takes no typing, pasting or cutting: it shows only what is stored, and
    // takes its date from the calendar.
    void editeurDeDateSansFrappe_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("stockee");
        // Document 3 is Messagerie (see column 16 in grilleDuCompte). Its first date is stored
        // empty and its second is 31/12/2030.
        QTest::newRow("début, vide") << 8 << QStringLiteral("DateDebut") << QString();
        QTest::newRow("fin") << 9 << QStringLiteral("DateFin") << QStringLiteral("31/12/2030");
    }

    void editeurDeDateSansFrappe()
    {
        QFETCH(int, index);
        QFETCH(QString, champ);
        QFETCH(QString, stockee);
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const int ligne = banc->ligne(3, QStringLiteral("Messagerie"));
        banc->editer(ligne);
        QLineEdit *e = w->Saisie(index);
        banc->focaliser(index);
        QCOMPARE(e->text(), stockee);
        // "Unchanged" means the editor, the grid cell and the stored field all still hold the
        // original value.
        const auto inchangee = [&] {
            return e->text() == stockee && banc->texte(ligne, index) == stockee
                   && champStocke(3, qPrintable(champ)) == stockee;
        };
        // Tries each way of editing the text: typing after Delete, Backspace, Cut, Paste of a
        // prepared date, then Tab. None of them may change the value.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        Frapper(e, QStringLiteral("31/12/2027"));
        QVERIFY(inchangee());
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keySequence(e, QKeySequence::Cut);
        QGuiApplication::clipboard()->setText(QStringLiteral("01/01/2001"));
        QTest::keySequence(e, QKeySequence::Paste);
        QVERIFY(inchangee());
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(inchangee());
        banc->focaliser(index);
        // Return closes the editors without storing anything.
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(!w->SaisieVisible());
        QVERIFY(inchangee());
        // The calendar still sets it.
        banc->editer(ligne);
        banc->focaliser(index);
        // Calendrier_Click is what writes the date, so it is called after setSelectedDate. It
        // writes both the editor and the stored field.
        w->Calendrier()->setSelectedDate(QDate(2027, 12, 31));
        w->Calendrier_Click();
        QCOMPARE(e->text(), QStringLiteral("31/12/2027"));
        QCOMPARE(champStocke(3, qPrintable(champ)), QStringLiteral("31/12/2027"));
        // The focus came back to the editor with the panel shut: a click on it opens it again.
        QVERIFY(e->hasFocus());
        QVERIFY(!w->PanCal()->isVisible());
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(w->PanCal()->isVisible());
        QCOMPARE(w->Calendrier()->selectedDate(), QDate(2027, 12, 31));
    }

    // After the window's size changed, the editors end where the cells end, once the grid has
    // shown or hidden its scroll bar: they neither cover it nor stop short of the grid's edge.
    void editeursAuBordDesCellules_data()
    {
        // The window made taller (the scroll bar goes), then back to its first size (it comes
        // back): what maximising and restoring do when the window manager resizes the window.
        QTest::addColumn<bool>("retour");
        QTest::newRow("plus haute") << false;
        QTest::newRow("plus haute puis comme avant") << true;
    }

    void editeursAuBordDesCellules()
    {
        QFETCH(bool, retour);
        // Enough rows for a scroll bar in the window of 15000 × 12000 twips, not in a taller one.
        frmMain *w = ouvrirLongueListe(30);
        QVERIFY(w);
        QWidget *cellules = banc->grille()->vue()->viewport();
        QScrollBar *barre = banc->grille()->vue()->verticalScrollBar();
        QTRY_VERIFY(barre->isVisible());
        banc->editer(banc->ligne(3, QStringLiteral("Ma banque")));
        // Takes the rightmost edge, in window pixels, of the visible editors 3 to 10, for
        // comparison with the viewport's right edge. A one-pixel rounding difference is allowed.
        const auto droiteEditeurs = [&] {
            int droite = 0;
            for (int i = 3; i <= 10; ++i)
                if (w->Saisie(i)->isVisible())
                    droite = std::max(droite, w->Saisie(i)->geometry().x() + w->Saisie(i)->width());
            return droite;
        };
        const auto droiteCellules = [&] { return cellules->mapTo(w, QPoint(cellules->width(), 0)).x(); };
        QVERIFY(std::abs(droiteEditeurs() - droiteCellules()) <= 1);

        const QSize taille = w->size();
        w->resize(taille.width(), taille.height() + 400);
        // The fixture shows the fault only when the bar comes or goes.
        QTRY_VERIFY(!barre->isVisible());
        if (retour) {
            w->resize(taille);
            QTRY_VERIFY(barre->isVisible());
        }
        // QTRY waits for the layout after the resize has settled. Every info editor must also
        // still be visible.
        QTRY_VERIFY2(std::abs(droiteEditeurs() - droiteCellules()) <= 1,
                     qPrintable(QStringLiteral("éditeurs %1, cellules %2").arg(droiteEditeurs()).arg(droiteCellules())));
        for (int i = 3; i <= 10; ++i)
            QVERIFY(w->Saisie(i)->isVisible());
    }

    // A stored date written without leading zeros opens the calendar on that day.
    void calendrierSurUneDateSansZeros()
    {
        banc->env.creerBase();
        RemplirPetitCompte();
        // Document 9 is added to folder 13. Its sixth and seventh fields are the two dates, which
        // editors 8 and 9 show.
        AjouterDocument(1, 9, 13, {QStringLiteral("Ancien"), QString(), QString(), QString(), QString(),
                                   QStringLiteral("14/2/2020"), QStringLiteral("3/11/2021")});
        frmMain *w = banc->ouvrir();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        banc->editer(banc->ligne(3, QStringLiteral("Ancien")));
        banc->focaliser(8);
        QCOMPARE(w->Calendrier()->selectedDate(), QDate(2020, 2, 14));
        banc->focaliser(9);
        QCOMPARE(w->Calendrier()->selectedDate(), QDate(2021, 11, 3));
    }

    // A password copied from its editor stays on the clipboard as it was copied once the
    // editors let their texts go.
    void motDePasseCopieResteCollable_data()
    {
        QTest::addColumn<int>("suite");
        // The three ways the editors let go: selecting another row, pressing Return, or pressing
        // button 9, which closes the window.
        QTest::newRow("autre ligne") << 0;
        QTest::newRow("Entrée") << 1;
        QTest::newRow("changer de compte") << 2;
    }

    void motDePasseCopieResteCollable()
    {
        QFETCH(int, suite);
        frmMain *w = ouvrirPetitCompte();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        banc->editer(banc->ligne(3, QStringLiteral("Messagerie")));
        // Editor 5 holds Messagerie's password, "azerty".
        banc->focaliser(5);
        QTest::keySequence(w->Saisie(5), QKeySequence::SelectAll);
        QTest::keySequence(w->Saisie(5), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("azerty"));
        switch (suite) {
        case 0:
            banc->grille()->SelectLine(banc->ligne(3, QStringLiteral("Ma banque")));
            QVERIFY(!w->SaisieVisible());
            break;
        case 1:
            QTest::keyClick(w->Saisie(5), Qt::Key_Return);
            QVERIFY(!w->SaisieVisible());
            break;
        default:
            banc->presser(9);
            // With button 9 the window goes away asynchronously, so the test waits until the
            // pointer held in banc->fenetre becomes null.
            QTRY_VERIFY(banc->fenetre.isNull());
            break;
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("azerty"));
    }
};

// Unlike the layout tests, these tests need a QApplication that shows, activates and resizes real
// windows.
QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
