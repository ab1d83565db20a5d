// The main window's other toolbar commands: help, accounts, the commands' dialogs and buttons.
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

class TstFrmMainCommandes : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    void aideSurLaGrillePuisCacheeParLaCommandeSuivante()
    {
        ouvrir();
        // The help page is copied into an Aide folder under the fixture's folder, and cheminAide
        // must resolve to that copy, so the checks below read the real page rather than the
        // not-found text that aideAbsente expects.
        QDir(banc->env.dossier->path()).mkdir(QStringLiteral("Aide"));
        QVERIFY(QFile::copy(QStringLiteral(COFRELIS_AIDE_SOURCE), banc->env.dossier->filePath(QStringLiteral("Aide/index.htm"))));
        QCOMPARE(frmMain::cheminAide(), banc->env.dossier->filePath(QStringLiteral("Aide/index.htm")));
        banc->presser(7);
        QVERIFY(w->WB()->isVisible());
        QCOMPARE(w->WB()->geometry(), w->MG()->geometry());
        QCOMPARE(w->WB()->source(), QUrl::fromLocalFile(frmMain::cheminAide()));
        QVERIFY(w->WB()->toPlainText().contains(QStringLiteral("Cofrelis")));
        // Help is not a held command: its button is already released once the page is up.
        QVERIFY(!w->Boutons(7)->Value());
        // Links inside the page work; nothing outside is opened.
        QCOMPARE(w->WB()->verticalScrollBar()->value(), 0);
        // Emitting anchorClicked stands in for a click on a link. A fragment scrolls within the
        // same page, so the scroll bar leaves 0. An outside address leaves source unchanged, so
        // the page never navigates away.
        Q_EMIT w->WB()->anchorClicked(QUrl(QStringLiteral("#options")));
        QVERIFY(w->WB()->verticalScrollBar()->value() > 0);
        Q_EMIT w->WB()->anchorClicked(QUrl(QStringLiteral("https://exemple.invalid/")));
        QCOMPARE(w->WB()->source(), QUrl::fromLocalFile(frmMain::cheminAide()));
        // A second press of 7 does not toggle the page off. Only the next command hides it: here
        // 5, whose dialog the handler unloads at once.
        banc->presser(7);
        QVERIFY(w->WB()->isVisible());
        // The handler must be armed before the press, because the dialog opened by 5 blocks inside
        // presser until it is closed; vue() then proves it appeared.
        const AttenteModal recherche = PendantModal<FenetreHabillee>([](FenetreHabillee *f) { f->decharger(); });
        banc->presser(5);
        QVERIFY(recherche.vue());
        QVERIFY(!w->WB()->isVisible());
    }

    void aideAbsente()
    {
        ouvrir();
        // Neither in the program's folder nor beside the test program.
        if (QFileInfo::exists(frmMain::cheminAide()))
            QSKIP("a help page stands beside the test program");
        banc->presser(7);
        QVERIFY(w->WB()->isVisible());
        QVERIFY(w->WB()->toPlainText().contains(QStringLiteral("introuvable")));
    }

    // Button 0 goes to the login window in mode 1 and button 9 in mode 2. Each row checks both the
    // navigation record and the session's ModeLogin.
    void nouveauCompteEtChangerDeCompte_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<int>("mode");
        QTest::newRow("nouveau compte") << 0 << 1;
        QTest::newRow("changer de compte") << 9 << 2;
    }

    void nouveauCompteEtChangerDeCompte()
    {
        QFETCH(int, bouton);
        QFETCH(int, mode);
        ouvrir();
        banc->presser(bouton);
        QCOMPARE(banc->navigation.modesLogin, QList<int>{mode});
        QCOMPARE(banc->contexte.session.ModeLogin, mode);
        // Either command hides the main window without any message and releases its button.
        QVERIFY(!w->isVisible());
        QVERIFY(banc->ui.messages.isEmpty());
        QVERIFY(!w->Boutons(bouton)->Value());
    }

    // Rows are named by button number. dialogue is the objectName expected from the
    // FenetreHabillee the command opens.
    void commandesRelachentApresLeurDialogue_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<QString>("dialogue"); // empty: the command shows none (16: the icon popup)
        QTest::newRow("5") << 5 << QStringLiteral("FrmRecherche");
        QTest::newRow("8") << 8 << QStringLiteral("FrmAP");
        QTest::newRow("10") << 10 << QStringLiteral("FrmAjoutDossier");
        QTest::newRow("11") << 11 << QStringLiteral("FrmAjoutDoc");
        QTest::newRow("14") << 14 << QStringLiteral("FrmAjoutDossier");
        QTest::newRow("16") << 16 << QString();
    }

    void commandesRelachentApresLeurDialogue()
    {
        QFETCH(int, bouton);
        QFETCH(QString, dialogue);
        ouvrir();
        // Editing is started on Messagerie first (button 15), so each command can be shown to
        // close the editors.
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
        // setEnabled forces the button on, so presser reaches it whatever the current selection
        // would allow.
        w->Boutons(bouton)->setEnabled(true);
        QString vu;
        bool presseAvecDialogue = false;
        // Both handlers are armed, but only one fires per row: the modal one for dialog commands,
        // the popup one for 16. Each reads Value() while its window is up, the only moment the
        // button must still be pressed.
        const AttenteModal attente = PendantModal<FenetreHabillee>([&](FenetreHabillee *f) {
            vu = f->objectName();
            presseAvecDialogue = w->Boutons(bouton)->Value();
            f->decharger();
        });
        bool presseAvecMenu = false;
        const AttenteModal menu = PendantPopup<QMenu>([&](QMenu *m) {
            presseAvecMenu = w->Boutons(bouton)->Value();
            m->close();
        });
        banc->presser(bouton);
        QCOMPARE(menu.vue(), bouton == 16);
        QCOMPARE(presseAvecMenu, bouton == 16);
        // vu stays empty when no FenetreHabillee appears, which matches the empty dialogue of row
        // 16.
        QCOMPARE(vu, dialogue);
        // The button stays pressed while its dialog is up, and is released after.
        QCOMPARE(presseAvecDialogue, !dialogue.isEmpty());
        QVERIFY(!w->Boutons(bouton)->Value());
        QVERIFY(!w->SaisieVisible()); // every command but edit closes the editors
        QVERIFY(banc->ui.messages.isEmpty());
        // None of these commands goes back to the login window, so logins stays 0.
        QCOMPARE(banc->navigation.logins, 0);
    }

    void clicQuiRelacheNeLanceRien()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        focaliser(8);
        QVERIFY(w->PanCal()->isVisible());
        // Setting the value to false before Boutons_Click reproduces a click that releases the
        // toggle. Delete must then ask nothing and remove nothing, so the 3 documents remain.
        w->Boutons(13)->setValue(false);
        w->Boutons_Click(13);
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        // The date panel goes whatever the button's state; the editors stay.
        QVERIFY(!w->PanCal()->isVisible());
        QVERIFY(w->SaisieVisible());
    }

    void clicQuiRelacheAvecLEditionTenue()
    {
        // While the edit button is held, a releasing click lays the editors over the document.
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        banc->grille()->SelectLine(ligne);
        // With 15 held, a releasing click on 13 lays the editors over the selected row. The title
        // in editor 3 shows it is Messagerie's.
        w->Boutons(15)->setValue(true);
        w->Boutons(13)->setValue(false);
        w->Boutons_Click(13);
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(3)->text(), QStringLiteral("Messagerie"));
        QVERIFY(!w->Boutons(13)->Value());
        QVERIFY(banc->ui.messages.isEmpty());
        // A click on a row then releases the edit button and closes the editors.
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Ma banque")));
        QVERIFY(!w->Boutons(15)->Value());
        QVERIFY(!w->SaisieVisible());
    }

    // This checks no behaviour; it only saves two screen grabs, one while editing with the date
    // panel open and one of the help page. Timer1_Timer is called by hand so its work is done
    // before the first grab.
    void rendu()
    {
        ouvrir();
        editer(QStringLiteral("Ma banque"));
        focaliser(8);
        QVERIFY(w->PanCal()->isVisible());
        w->Timer1_Timer();
        QVERIFY(w->grab().save(QStringLiteral("/tmp/main-edit.png")));
        QDir(banc->env.dossier->path()).mkdir(QStringLiteral("Aide"));
        QFile::copy(QStringLiteral(COFRELIS_AIDE_SOURCE), banc->env.dossier->filePath(QStringLiteral("Aide/index.htm")));
        banc->presser(7);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/main-aide.png")));
    }
};

QTEST_MAIN(TstFrmMainCommandes)
#include "tst_frmmain_commandes.moc"
