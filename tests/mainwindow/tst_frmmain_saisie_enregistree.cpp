// What is typed in the main window's editors is stored when the user leaves it: Enter, another
// editor, another row, a selection made by the program; a resize keeps it, quitting stores it.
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

// Each slot opens the main window, opens the editors of a document row with editer and types with
// taper(editor, text). Editors are numbered by column: 3 title, 4 login, 5 password, 6 address, 10
// remarks. champStocke(document, column) reads back what the file holds for that document.
class TstFrmMainSaisieEnregistree : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    // Enter stores the title and hides every editor.
    void editerLeTitreEtEntree()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        taper(3, QStringLiteral("Courriel pro"));
        QTest::keyClick(w->Saisie(3), Qt::Key_Return);
        QVERIFY(!w->SaisieVisible());
        // Editors 0 to 10 are all hidden, including the ones over the hidden columns.
        for (int i = 0; i <= 10; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
        QCOMPARE(banc->texte(ligne, 3), QStringLiteral("Courriel pro"));
        QCOMPARE(champStocke(3, "Titre"), QStringLiteral("Courriel pro"));
        // Clearing the grid and loading it again from the file shows that the new title was
        // stored, not only painted; rows 0 and 1 are the title and header rows.
        banc->grille()->Clear();
        w->ChargerMG();
        QVERIFY(ligneDe(QStringLiteral("Courriel pro")) > 1);
        QCOMPARE(ligneDe(QStringLiteral("Messagerie")), -1);
    }

    void passerDEditeurEnEditeurEnregistreChacun()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        taper(4, QStringLiteral("nouveau.login"));
        taper(5, QStringLiteral("N0uveau!"));
        // The login is stored as soon as taper moves to editor 5.
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("nouveau.login"));
        taper(10, QStringLiteral("Remarque neuve"));
        // The password is stored only once the focus leaves editor 5, and the remarks only once it
        // leaves editor 10.
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("N0uveau!"));
        focaliser(3);
        QCOMPARE(champStocke(3, "Remarques"), QStringLiteral("Remarque neuve"));
        QCOMPARE(banc->texte(ligne, 4), QStringLiteral("nouveau.login"));
        QCOMPARE(banc->texte(ligne, 5), QStringLiteral("N0uveau!"));
        // The other documents are untouched.
        QCOMPARE(champStocke(1, "MotDePasse"), QStringLiteral("s3cr3t!"));
    }

    void clicSurUneAutreLigneEnregistreDAbord()
    {
        ouvrir();
        const int messagerie = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        taper(5, QStringLiteral("changé-1"));
        // A real click on another document row of the grid.
        const int autre = ligneDe(QStringLiteral("Épargne"));
        // GetColumnInfos fills the row's top and height in twips; the point is taken at mid-height
        // of that row and converted to pixels.
        int l = 0, haut = 0, h = 0;
        banc->grille()->GetColumnInfos(autre, 3, l, haut, h);
        QWidget *zone = banc->grille()->vue()->viewport();
        const QPoint point(VersPixels(600 + 270 + 270 + 50), VersPixels(haut + h / 2));
        QTest::mouseClick(zone, Qt::LeftButton, {}, point);
        // The click is handled through events, so the current row is polled until it changes.
        QTRY_COMPARE(banc->grille()->CurrentRow, autre);
        QVERIFY(!w->SaisieVisible());
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("changé-1"));
        QCOMPARE(banc->texte(messagerie, 5), QStringLiteral("changé-1"));
        // Document 2, the row clicked, keeps its own password in the file and in the grid.
        QCOMPARE(champStocke(2, "MotDePasse"), QStringLiteral("motdepasse"));
        QCOMPARE(banc->texte(autre, 5), QStringLiteral("motdepasse"));
    }

    void selectionParProgrammeEnregistreDAbord_data()
    {
        QTest::addColumn<bool>("autreFenetreActive");
        QTest::newRow("fenêtre active") << false;
        QTest::newRow("autre fenêtre active") << true;
    }

    // Here the selection changes without a click, so the stored text cannot come from a focus
    // change.
    void selectionParProgrammeEnregistreDAbord()
    {
        // The search dialog selects with SelectLine, without moving the focus.
        QFETCH(bool, autreFenetreActive);
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        taper(4, QStringLiteral("login-2"));
        // The other window stays alive, and active, until the slot ends.
        std::unique_ptr<QWidget> autre;
        if (autreFenetreActive)
            QVERIFY((autre = activerAutreFenetre()));
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Ma banque")));
        QVERIFY(!w->SaisieVisible());
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("login-2"));
        // Document 1, the row selected, keeps its own login.
        QCOMPARE(champStocke(1, "LoginDocument"), QStringLiteral("jean.dupont"));
    }

    // The same two rows are reused: the window active or another one.
    void redimensionnerGardeLaSaisieEnCours_data() { selectionParProgrammeEnregistreDAbord_data(); }

    void redimensionnerGardeLaSaisieEnCours()
    {
        QFETCH(bool, autreFenetreActive);
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        taper(4, QStringLiteral("en cours"));
        std::unique_ptr<QWidget> autre;
        if (autreFenetreActive)
            QVERIFY((autre = activerAutreFenetre()));
        // The place of editor 10 before the resize; waiting for it to change shows that the
        // editors were laid out again.
        const RectTwips avant = w->placesEditeurs().at(10).rect;
        w->resize(w->width() - 100, w->height());
        QTRY_VERIFY(w->placesEditeurs().at(10).rect != avant);
        // After the new layout the editors are still shown, with the typed text kept, and the date
        // panel has not been opened.
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(4)->text(), QStringLiteral("en cours"));
        QCOMPARE(w->Saisie(3)->text(), QStringLiteral("Messagerie"));
        QVERIFY(!w->PanCal()->isVisible());
    }

    void quitterEnregistreLaSaisieEnCours_data() { selectionParProgrammeEnregistreDAbord_data(); }

    void quitterEnregistreLaSaisieEnCours()
    {
        // Closed from the task bar, the window is not the active one.
        QFETCH(bool, autreFenetreActive);
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        taper(6, QStringLiteral("https://neuf.example"));
        std::unique_ptr<QWidget> autre;
        if (autreFenetreActive)
            QVERIFY((autre = activerAutreFenetre()));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        // Form_Unload ends the program by throwing ArretProgramme after the Yes; the address must
        // already be in the file by then.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, w->Form_Unload());
        QCOMPARE(champStocke(3, "Url"), QStringLiteral("https://neuf.example"));
    }
};

QTEST_MAIN(TstFrmMainSaisieEnregistree)
#include "tst_frmmain_saisie_enregistree.moc"
