// The main window's in-place editors, date panel and toolbar commands.
#include "bancprincipale.h"
#include "basesabimees.h"
#include "modal.h"
#include "boutonbascule.h"
#include "fichiersbase.h"
#include "frappe.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmlogin.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "memoireprocessus.h"
#include "effacement.h"
#include "pieceskin.h"
#include "textes.h"
#include "textesprincipale.h"
#include "twips.h"
#include "validateurchamp.h"
#include "vuecellules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QClipboard>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

using namespace cofrelis;
using namespace cofrelis::test;

class TstFrmMainCommandes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Banc> banc;
    frmMain *w = nullptr;

    void ouvrir()
    {
        w = banc->ouvrirPetitCompte();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    int ligneDe(const QString &titre) const { return banc->ligne(3, titre); }
    // Selects a document and lays the editors over it with the edit command.
    void editer(const QString &titre)
    {
        banc->grille()->SelectLine(ligneDe(titre));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
    }
    void focaliser(int index)
    {
        w->Saisie(index)->setFocus();
        QTRY_VERIFY(w->Saisie(index)->hasFocus());
    }
    // Another window of the program takes the activation (a modal dialog, the task bar...): the
    // editor being typed in keeps this window's focus without holding the keyboard.
    std::unique_ptr<QWidget> activerAutreFenetre()
    {
        auto autre = std::make_unique<QWidget>();
        autre->resize(200, 100);
        autre->show();
        autre->activateWindow();
        if (!QTest::qWaitForWindowActive(autre.get()))
            return nullptr;
        return autre;
    }
    void taper(int index, const QString &texte)
    {
        focaliser(index);
        w->Saisie(index)->selectAll();
        QTest::keyClick(w->Saisie(index), Qt::Key_Delete);
        Frapper(w->Saisie(index), texte);
    }

private Q_SLOTS:
    // After "Changer de compte", no deciphered password of the account is left in the process's
    // memory: not in the grid's rows, not in the editors laid over two documents in turn, not
    // in what painting the grid copied.
    void changerDeCompteNeLaisseAucunMotDePasse()
    {
        constexpr int Documents = 30;
        PASSER_SANS_LECTURE_MEMOIRE();
        MemoireProcessus memoire;
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        for (int n = 0; n < Documents; ++n) {
            QStringList champs = {QStringLiteral("Document %1").arg(n), QStringLiteral("jean"), memoire.secret(n)};
            AjouterDocument(1, n + 1, 11, champs);
            EcraserTexte(champs[2]);
        }
        QCOMPARE(memoire.compter(), 0);
        w = banc->ouvrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->grab();
        editer(QStringLiteral("Document 3"));
        editer(QStringLiteral("Document 7"));
        w->grab();
        QVERIFY(memoire.compter() >= Documents);

        banc->presser(9);
        QCOMPARE(banc->navigation.modesLogin, QList<int>{2});
        QTRY_VERIFY(banc->fenetre.isNull());
        QCOMPARE(memoire.compter(), 0);
    }

    // A deleted document's password is overwritten with the delete, whether the grid is then
    // built from what was read before or from the file read again.
    void suppressionNeLaissePasLeMotDePasse_data()
    {
        QTest::addColumn<bool>("ailleurs"); // another program wrote in between
        QTest::newRow("grille reprise") << false;
        QTest::newRow("fichier relu") << true;
    }

    void suppressionNeLaissePasLeMotDePasse()
    {
        QFETCH(bool, ailleurs);
        PASSER_SANS_LECTURE_MEMOIRE();
        MemoireProcessus memoire;
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        for (int n = 0; n < 3; ++n) {
            QStringList champs = {QStringLiteral("Document %1").arg(n), QStringLiteral("jean"),
                                  n == 1 ? memoire.secret(n) : QStringLiteral("public")};
            AjouterDocument(1, n + 1, 11, champs);
            EcraserTexte(champs[2]);
        }
        w = banc->ouvrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(memoire.compter() >= 1);
        if (ailleurs) {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("UPDATE Documents SET NumIcone = 4 WHERE Num = 3"));
        }
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Document 1")));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(ligneDe(QStringLiteral("Document 1")), -1);
        QCOMPARE(memoire.compter(), 0);
    }

    void init() { banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        banc.reset();
        w = nullptr;
    }

    // --- In-place editors ----------------------------------------------------------------

    void editeursSurLeDocument()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, ligne);
        QVERIFY(!w->Boutons(15)->Value());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
        for (int i = 3; i <= 10; ++i) {
            QVERIFY(w->Saisie(i)->isVisible());
            QCOMPARE(w->Saisie(i)->text(), banc->texte(ligne, i));
            QCOMPARE(w->Saisie(i)->property("Tag").toString(), QStringLiteral("V"));
        }
        int l = 0, haut = 0, h = 0;
        banc->grille()->GetColumnInfos(ligne, 3, l, haut, h);
        const RectTwips r3 = w->placesEditeurs().at(3).rect;
        QCOMPARE(r3.haut, w->disposition().grille.haut + haut);
        QCOMPARE(r3.largeur, l + 2);
        QCOMPARE(w->Saisie(3)->geometry(), RectPixels(r3.gauche, r3.haut, r3.largeur, r3.hauteur));
        // The editors run past the columns by a few twips: the last one is cut at the grid's edge.
        QCOMPARE(w->placesEditeurs().at(10).rect.droite(), w->disposition().grille.droite());
        QCOMPARE(w->Saisie(3)->palette().color(QPalette::Base), QColor(255, 204, 59));
    }

    void editerLeTitreEtEntree()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        taper(3, QStringLiteral("Courriel pro"));
        QTest::keyClick(w->Saisie(3), Qt::Key_Return);
        QVERIFY(!w->SaisieVisible());
        for (int i = 0; i <= 10; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
        QCOMPARE(banc->texte(ligne, 3), QStringLiteral("Courriel pro"));
        QCOMPARE(champStocke(3, "Titre"), QStringLiteral("Courriel pro"));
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
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("nouveau.login"));
        taper(10, QStringLiteral("Remarque neuve"));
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
        int l = 0, haut = 0, h = 0;
        banc->grille()->GetColumnInfos(autre, 3, l, haut, h);
        QWidget *zone = banc->grille()->vue()->viewport();
        const QPoint point(VersPixels(600 + 270 + 270 + 50), VersPixels(haut + h / 2));
        QTest::mouseClick(zone, Qt::LeftButton, {}, point);
        QTRY_COMPARE(banc->grille()->CurrentRow, autre);
        QVERIFY(!w->SaisieVisible());
        QCOMPARE(champStocke(3, "MotDePasse"), QStringLiteral("changé-1"));
        QCOMPARE(banc->texte(messagerie, 5), QStringLiteral("changé-1"));
        QCOMPARE(champStocke(2, "MotDePasse"), QStringLiteral("motdepasse"));
        QCOMPARE(banc->texte(autre, 5), QStringLiteral("motdepasse"));
    }

    void selectionParProgrammeEnregistreDAbord_data()
    {
        QTest::addColumn<bool>("autreFenetreActive");
        QTest::newRow("fenêtre active") << false;
        QTest::newRow("autre fenêtre active") << true;
    }

    void selectionParProgrammeEnregistreDAbord()
    {
        // The search dialog selects with SelectLine, without moving the focus.
        QFETCH(bool, autreFenetreActive);
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        taper(4, QStringLiteral("login-2"));
        std::unique_ptr<QWidget> autre;
        if (autreFenetreActive)
            QVERIFY((autre = activerAutreFenetre()));
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Ma banque")));
        QVERIFY(!w->SaisieVisible());
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("login-2"));
        QCOMPARE(champStocke(1, "LoginDocument"), QStringLiteral("jean.dupont"));
    }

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
        const RectTwips avant = w->placesEditeurs().at(10).rect;
        w->resize(w->width() - 100, w->height());
        QTRY_VERIFY(w->placesEditeurs().at(10).rect != avant);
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
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, w->Form_Unload());
        QCOMPARE(champStocke(3, "Url"), QStringLiteral("https://neuf.example"));
    }

    void editeurRefuseLe86eCaractere()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        taper(3, QString(86, QLatin1Char('a')));
        QCOMPARE(w->Saisie(3)->text(), QString(85, QLatin1Char('a')));
        QTest::keyClick(w->Saisie(3), Qt::Key_Return);
        QCOMPARE(champStocke(3, "Titre"), QString(85, QLatin1Char('a')));
    }

    void texteTropLongCoupeEtSignale()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        const QString selection = w->statut();
        taper(3, QString(86, QLatin1Char('a')));
        QCOMPARE(w->Saisie(3)->text(), QString(85, QLatin1Char('a')));
        // What happened, and the field's limit.
        QCOMPARE(w->statut(), QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus)."));
        // The message is about that field: once the user moves to another, the status line shows
        // the selection again.
        focaliser(4);
        QCOMPARE(w->statut(), selection);
    }

    void collerUneLongueUrlGardeCeQuiTient()
    {
        ouvrir();
        editer(QStringLiteral("Épargne")); // no address yet
        const QString url = QStringLiteral("https://www.example.org/") + QString(116, QLatin1Char('x'));
        QCOMPARE(url.size(), 140);
        QGuiApplication::clipboard()->setText(url);
        focaliser(6);
        QCOMPARE(w->Saisie(6)->text(), QString());
        QTest::keySequence(w->Saisie(6), QKeySequence::Paste);
        QCOMPARE(w->Saisie(6)->text(), url.left(85));
        QCOMPARE(w->statut(), TexteSaisieCoupee());
        QTest::keyClick(w->Saisie(6), Qt::Key_Return);
        QCOMPARE(champStocke(2, "Url"), url.left(85));

        // Pasted in the middle of a text, the end of what was pasted goes, the text's end stays.
        editer(QStringLiteral("Épargne"));
        taper(10, QStringLiteral("avantapres"));
        w->Saisie(10)->setCursorPosition(5);
        QTest::keySequence(w->Saisie(10), QKeySequence::Paste);
        QCOMPARE(w->Saisie(10)->text(), QStringLiteral("avant") + url.left(75) + QStringLiteral("apres"));
    }

    void saisieQuiTientSansMessage()
    {
        ouvrir();
        // Nothing to say at load either, when the hidden editors take the title row's texts.
        QCOMPARE(w->statut(), QString());
        editer(QStringLiteral("Messagerie"));
        const QString statut = w->statut();
        taper(3, QString(85, QLatin1Char('a')));
        QCOMPARE(w->statut(), statut);
    }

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
        const QModelIndex jour = table->model()->index(3, 3);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(jour).center());
        QVERIFY(!w->PanCal()->isVisible());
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
        QTest::keyClick(w->Saisie(index), Qt::Key_Tab);
        QCOMPARE(banc->texte(ligne, 3), QStringLiteral("Messagerie"));
        QCOMPARE(champStocke(3, "Titre"), QStringLiteral("Messagerie"));
    }

    void editeursSuiventLeDefilement()
    {
        banc->env.creerBase();
        RemplirPetitCompte();
        for (int n = 10; n < 70; ++n)
            AjouterDocument(1, n, 13, {QStringLiteral("Zz %1").arg(n), QStringLiteral("l%1").arg(n)});
        w = banc->ouvrir();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QScrollBar *barre = banc->grille()->vue()->verticalScrollBar();
        QTRY_VERIFY(barre->maximum() > 0);

        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        taper(4, QStringLiteral("en cours"));
        auto hautLigne = [&] {
            int l = 0, haut = 0, h = 0;
            banc->grille()->GetColumnInfos(ligne, 3, l, haut, h);
            return haut;
        };
        // A few pixels down: the editors move up with their row and keep their texts.
        barre->setValue(3);
        QCOMPARE(w->placesEditeurs().at(3).rect.haut, w->disposition().grille.haut + hautLigne());
        QCOMPARE(w->Saisie(3)->geometry().top(), VersPixels(w->disposition().grille.haut + hautLigne()));
        QCOMPARE(w->Saisie(3)->text(), QStringLiteral("Messagerie"));
        QCOMPARE(w->Saisie(4)->text(), QStringLiteral("en cours"));
        QVERIFY(w->Saisie(4)->hasFocus());
        // Far down, the row is out of view: the editors hide, the one typed in is stored first.
        barre->setValue(barre->maximum());
        for (int i = 3; i <= 10; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
        QVERIFY(w->SaisieVisible());
        QCOMPARE(banc->texte(ligne, 4), QStringLiteral("en cours"));
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("en cours"));
        // Back up: they show over their row again.
        barre->setValue(0);
        for (int i = 3; i <= 10; ++i)
            QVERIFY(w->Saisie(i)->isVisible());
        QCOMPARE(w->placesEditeurs().at(3).rect.haut, w->disposition().grille.haut + hautLigne());
        QCOMPARE(w->Saisie(4)->text(), QStringLiteral("en cours"));
    }

    void dateTapeeNonEnregistree()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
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
        QVERIFY(editeur.largeur < LargeurPanneauDate);
        QVERIFY(std::abs((2 * panneau.gauche + panneau.largeur) - (2 * editeur.gauche + editeur.largeur)) <= 1);
        int l = 0, haut = 0, h = 0;
        banc->grille()->GetColumnInfos(ligne, 0, l, haut, h);
        QCOMPARE(panneau.haut, w->disposition().grille.haut + haut + 240);
        QCOMPARE(w->PanCal()->geometry(), RectPixels(panneau.gauche, panneau.haut, panneau.largeur, panneau.hauteur));
        // Focus in another editor hides it.
        focaliser(4);
        QVERIFY(!w->PanCal()->isVisible());
    }

    void colonneCacheeEditeurDeDeuxTwips()
    {
        banc->env.creerBase();
        RemplirPetitCompte();
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("Colonne 1"), QStringLiteral("0"));
        w = banc->ouvrir();
        w->show();
        editer(QStringLiteral("Messagerie"));
        QCOMPARE(w->placesEditeurs().at(4).rect.largeur, 2);
        QCOMPARE(w->placesEditeurs().at(5).rect.gauche, w->placesEditeurs().at(4).rect.gauche + 5);
    }

    void editeursZeroADeuxJamaisVisibles()
    {
        ouvrir();
        w->RendreSaisieVisible(true, 1, 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
    }

    void editerSurUnDossierOuLEnteteNeMontreRien_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::newRow("titre") << 0;
        QTest::newRow("entête") << 1;
        QTest::newRow("dossier") << 2;
    }

    void editerSurUnDossierOuLEnteteNeMontreRien()
    {
        QFETCH(int, ligne);
        ouvrir();
        banc->grille()->SelectLine(ligne);
        banc->presser(15);
        QVERIFY(!w->SaisieVisible());
        for (int i = 0; i <= 10; ++i)
            QVERIFY(!w->Saisie(i)->isVisible());
        QVERIFY(!w->Boutons(15)->Value());
    }

    // --- Toolbar: database file --------------------------------------------------------

    void dialoguesAnnulesNeChangentRien()
    {
        ouvrir();
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->presser(1);
        banc->presser(2);
        QCOMPARE(banc->ui.demandesDeFichier, 2);
        QVERIFY(banc->ui.messages.isEmpty());
        QVERIFY(!w->Boutons(1)->Value());
        QVERIFY(!w->Boutons(2)->Value());
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(banc->fenetre && w->isVisible());
    }

    void nonALaQuestionGardeLaBase()
    {
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("autre.cfl"));
        CreerBase(autre, Reglages().motDePasseBase(), {});
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->ui.fichiersOuverts = {autre};
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        banc->presser(1);
        QCOMPARE(banc->ui.textes(), QStringList{Res(138) + QLatin1Char('\n') + Res(139)});
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(banc->fenetre && w->isVisible());
        QCOMPARE(banc->contexte.session.ModeLogin, 0);
    }

    void ouvrirUneAutreBase()
    {
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("autre.cfl"));
        CreerBase(autre, Reglages().motDePasseBase(), {});
        banc->ui.fichiersOuverts = {autre};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        QCOMPARE(contenuBase(cheminBase(), Reglages().motDePasseBase()), contenuBase(autre, Reglages().motDePasseBase()));
        QCOMPARE(banc->navigation.logins, 1);
        QCOMPARE(banc->navigation.modesLogin, QList<int>{0});
        QCOMPARE(banc->contexte.session.ModeLogin, 0);
        QVERIFY(!w->isVisible());
        QVERIFY(!banc->ui.textes().contains(Res(120)));
        // The login dialog now shows the new file in its start-up mode: closing it asks to quit.
        FrmLogin login(banc->contexte);
        QCOMPARE(login.Login()->count(), 0);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        login.Im_Commande_Click();
        QCOMPARE(banc->ui.textes().last(), Res(120));
    }

    void fichierRefuse_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("raison");
        QTest::newRow("fichier texte") << QStringLiteral("texte") << QStringLiteral("ne l'ouvre pas");
        QTest::newRow("autre clé") << QStringLiteral("cle") << QStringLiteral("ne l'ouvre pas");
        QTest::newRow("table manquante") << QStringLiteral("table") << QStringLiteral("la table Icones manque");
        QTest::newRow("fichier absent") << QStringLiteral("absent") << QStringLiteral("introuvable");
        QTest::newRow("hachage démesuré") << QStringLiteral("hachage") << QStringLiteral("du compte « marie »");
    }

    void fichierRefuse()
    {
        QFETCH(QString, genre);
        QFETCH(QString, raison);
        ouvrir();
        const QString choisi = banc->env.dossier->filePath(QStringLiteral("choisi.cfl"));
        const QString motDePasse = Reglages().motDePasseBase();
        if (genre == QLatin1String("texte")) {
            QFile f(choisi);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Ceci n'est pas une base de données, seulement du texte.\n");
        } else if (genre == QLatin1String("cle")) {
            CreerBase(choisi, QStringLiteral("UneAutreCle"), {});
        } else if (genre == QLatin1String("table")) {
            CreerBase(choisi, motDePasse, {});
            Base::ouvrir(choisi, motDePasse).executer(QStringLiteral("DROP TABLE Icones"));
        } else if (genre == QLatin1String("hachage")) {
            // Checking this master password would run four billion passes.
            CreerBase(choisi, motDePasse, {});
            Base b = Base::ouvrir(choisi, motDePasse);
            AjouterCompte(b, 1, QStringLiteral("marie"),
                          QStringLiteral("$argon2id$v=19$m=8,t=4294967295,p=1$c2VsZGVtYXJpZTEyMzQ1Ng$"
                                         "YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXphYmNkZWY"));
        }
        const QByteArray avant = empreinteFichier(cheminBase());
        const QByteArray choisiAvant = empreinteFichier(choisi);
        banc->ui.fichiersOuverts = {choisi};
        banc->presser(1);
        QCOMPARE(banc->ui.messages.size(), 1);
        const auto &m = banc->ui.messages.first();
        QVERIFY2(m.texte.contains(raison), qPrintable(m.texte));
        QVERIFY(m.texte.contains(QStringLiteral("la base actuelle reste inchangée")));
        QCOMPARE(m.boutons, ServiceUi::Boutons::Ok);
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(empreinteFichier(choisi), choisiAvant);
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(!w->Boutons(1)->Value());
        QVERIFY(banc->fenetre && w->isVisible());
    }

    // A damaged file is neither taken in by "Ouvrir une base" nor copied by "Enregistrer Sous":
    // each is refused with a message naming it, and no file changes.
    void fichierAbimeRefuse_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<Abimage>("abimage");
        const std::pair<const char *, Abimage> abimages[] = {
            {"zéros dans une page de Icones", Abimage::ZerosPageIcones},
            {"zéros dans une page de Documents", Abimage::ZerosPageDocuments},
            {"fichier tronqué", Abimage::Tronque},
            {"base SQLite étrangère", Abimage::SqliteEtranger},
        };
        for (const auto &[nom, abimage] : abimages) {
            QTest::addRow("ouvrir, %s", nom) << 1 << abimage;
            QTest::addRow("enregistrer sous, %s", nom) << 2 << abimage;
        }
    }

    void fichierAbimeRefuse()
    {
        QFETCH(int, bouton);
        QFETCH(Abimage, abimage);
        ouvrir();
        const QString motDePasse = Reglages().motDePasseBase();
        const QString choisi = banc->env.dossier->filePath(QStringLiteral("choisi.cfl"));
        const QString copie = banc->env.dossier->filePath(QStringLiteral("copie.cfl"));
        CreerBase(choisi, motDePasse, {});
        {
            // An earlier copy, which a refused save must leave as it is.
            QFile f(copie);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copie d'avant");
        }
        const QString abime = bouton == 1 ? choisi : cheminBase();
        QVERIFY(abimerBase(abime, motDePasse, abimage));
        const QByteArray base = empreinteFichier(cheminBase());
        const QByteArray autre = empreinteFichier(choisi);
        const QByteArray ancienneCopie = empreinteFichier(copie);
        banc->ui.fichiersOuverts = {choisi};
        banc->ui.fichiersEnregistres = {copie};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(bouton);
        QCOMPARE(banc->ui.messages.size(), 1);
        const auto &m = banc->ui.messages.first();
        QVERIFY2(m.texte.contains(QStringLiteral("« %1 »").arg(abime)), qPrintable(m.texte));
        QVERIFY2(m.texte.contains(QStringLiteral("endommagé")), qPrintable(m.texte));
        QCOMPARE(m.icone, ServiceUi::Icone::Erreur);
        QCOMPARE(empreinteFichier(cheminBase()), base);
        QCOMPARE(empreinteFichier(choisi), autre);
        QCOMPARE(empreinteFichier(copie), ancienneCopie);
        QCOMPARE(QDir(banc->env.dossier->path()).entryList({QStringLiteral("copie*")}, QDir::Files).size(), 1);
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(!w->Boutons(bouton)->Value());
        QVERIFY(banc->fenetre && w->isVisible());
    }

    void memeFichierNeCopieRienEtRevientAuLogin_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::newRow("même chemin") << QStringLiteral("meme");
        QTest::newRow("autre écriture") << QStringLiteral("detour");
        QTest::newRow("lien") << QStringLiteral("lien");
    }

    void memeFichierNeCopieRienEtRevientAuLogin()
    {
        QFETCH(QString, forme);
        ouvrir();
        QString choisi = cheminBase();
        if (forme == QLatin1String("detour")) {
            QDir(banc->env.dossier->path()).mkdir(QStringLiteral("sous"));
            choisi = banc->env.dossier->path() + QStringLiteral("/sous/../") + QLatin1String(NomBase);
        } else if (forme == QLatin1String("lien")) {
            choisi = banc->env.dossier->filePath(QStringLiteral("lien.cfl"));
            QVERIFY(QFile::link(cheminBase(), choisi));
        }
        QVERIFY(MemeFichier(choisi, cheminBase()));
        const QDateTime modifie = QFileInfo(cheminBase()).lastModified();
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->ui.fichiersOuverts = {choisi};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(QFileInfo(cheminBase()).lastModified(), modifie);
        QVERIFY(QFileInfo(cheminBase()).isFile() && !QFileInfo(cheminBase()).isSymLink());
        QCOMPARE(banc->navigation.modesLogin, QList<int>{0});
        QVERIFY(!w->isVisible());
    }

    void nomsQuiNeDifferentQueParLaCasse()
    {
        // On a file system that tells them apart they are two files: the chosen one is opened.
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("COFRELIS.CFL"));
        CreerBase(autre, Reglages().motDePasseBase(), {});
        QVERIFY(!MemeFichier(autre, cheminBase()));
        banc->ui.fichiersOuverts = {autre};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        QCOMPARE(contenuBase(cheminBase(), Reglages().motDePasseBase()), contenuBase(autre, Reglages().motDePasseBase()));
    }

    void enregistrerUneCopie()
    {
        ouvrir();
        const QString copie = banc->env.dossier->filePath(QStringLiteral("sauvegarde.cfl"));
        QFile ancien(copie);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien contenu");
        ancien.close();
        banc->ui.fichiersEnregistres = {copie};
        banc->presser(2);
        QCOMPARE(banc->ui.textes(), QStringList{Res(142)});
        QCOMPARE(banc->ui.messages.first().icone, ServiceUi::Icone::Information);
        QCOMPARE(contenuBase(copie, Reglages().motDePasseBase()), contenuBase(cheminBase(), Reglages().motDePasseBase()));
        QVERIFY(ProblemeBase(copie, Reglages().motDePasseBase()).isEmpty());
        QVERIFY(!w->Boutons(2)->Value());
        // No temporary file is left beside it.
        QCOMPARE(QDir(banc->env.dossier->path()).entryList({QStringLiteral("sauvegarde*")}, QDir::Files).size(), 1);
    }

    void enregistrerSurLaBaseElleMeme()
    {
        ouvrir();
        const QDateTime modifie = QFileInfo(cheminBase()).lastModified();
        banc->ui.fichiersEnregistres = {cheminBase()};
        banc->presser(2);
        QCOMPARE(banc->ui.textes(), QStringList{Res(142)});
        QCOMPARE(QFileInfo(cheminBase()).lastModified(), modifie);
    }

    void enregistrerDansUnDossierImpossible_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("raison");
        QTest::newRow("dossier absent") << QStringLiteral("absent") << QStringLiteral("n'existe pas");
        QTest::newRow("sous un fichier") << QStringLiteral("fichier") << QStringLiteral("n'est pas un dossier");
        QTest::newRow("nom de dossier") << QStringLiteral("dossier") << QStringLiteral("est un dossier");
    }

    void enregistrerDansUnDossierImpossible()
    {
        QFETCH(QString, genre);
        QFETCH(QString, raison);
        ouvrir();
        const QDir d(banc->env.dossier->path());
        QString destination;
        if (genre == QLatin1String("absent")) {
            destination = d.filePath(QStringLiteral("nulle/part/copie.cfl"));
        } else if (genre == QLatin1String("fichier")) {
            QFile f(d.filePath(QStringLiteral("simple.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            destination = d.filePath(QStringLiteral("simple.txt/copie.cfl"));
        } else {
            QVERIFY(d.mkpath(QStringLiteral("un-dossier.cfl")));
            destination = d.filePath(QStringLiteral("un-dossier.cfl"));
        }
        banc->ui.fichiersEnregistres = {destination};
        banc->presser(2);
        QCOMPARE(banc->ui.messages.size(), 1);
        const QString texte = banc->ui.messages.first().texte;
        QVERIFY2(texte.contains(raison), qPrintable(texte));
        QVERIFY(texte.startsWith(QStringLiteral("La copie de la base n'a pas été enregistrée")));
        QVERIFY(!banc->ui.textes().contains(Res(142)));
        QVERIFY(!w->Boutons(2)->Value());
    }

    // --- Toolbar: deleting -------------------------------------------------------------

    void supprimerDossierNonPuisOui()
    {
        ouvrir();
        const int vide = banc->ligne(2, QStringLiteral(" Vide"));
        banc->grille()->SelectLine(vide);
        QVERIFY(w->Boutons(12)->isEnabled());
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        banc->presser(12);
        QCOMPARE(banc->ui.textes(), QStringList{Res(140)});
        QCOMPARE(banc->grille()->CurrentRow, vide);
        QCOMPARE(banc->ligne(2, QStringLiteral(" Vide")), vide);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 3);
        QVERIFY(w->Boutons(12)->isEnabled());

        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(12);
        QCOMPARE(banc->ligne(2, QStringLiteral(" Vide")), -1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 13")), 0);
        QCOMPARE(banc->grille()->RowCount, 2 + 2 + 3);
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
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, 0);
        QVERIFY(!w->SaisieVisible());
    }

    // What the grid shows, row by row: every cell's text, the row's height, folder or not.
    QStringList etatGrille() const
    {
        QStringList etat;
        MyCoolGrid *g = banc->grille();
        for (int r = 0; r < g->RowCount; ++r) {
            QStringList ligne;
            int l = 0, haut = 0, h = 0;
            for (int c = 0; c < 20; ++c)
                ligne << g->GetColumnInfos(r, c, l, haut, h);
            ligne << QString::number(h) << (g->IsLigneParent(r) ? g->GetParentEtat(r) : QStringLiteral("-"));
            etat << ligne.join(QLatin1Char('|'));
        }
        etat << QStringLiteral("courante %1").arg(g->CurrentRow);
        return etat;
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
        if (avant == 1 || avant == 2) {
            Base b = OuvrirBase();
            Requete r = b.preparer(avant == 1 ? QStringLiteral("UPDATE Documents SET Titre = ?1 WHERE Num = 2")
                                              : QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) "
                                                               "VALUES (1, 9, 12, ?1)"));
            r.lier(1, Crypter(QStringLiteral("Écrit ailleurs")));
            r.executer();
        }
        if (avant == 3)
            banc->grille()->SelectLine(banc->ligne(2, QStringLiteral(" Banque")));
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 3")), 0);
        const QStringList apres = etatGrille();
        QCOMPARE(ligneDe(QStringLiteral("Messagerie")), -1);
        QCOMPARE(ligneDe(QStringLiteral("Écrit ailleurs")) > 1, avant == 1 || avant == 2);

        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(apres, etatGrille());
    }

    // Two deletes in a row, the second after the grid was built from what was read before.
    void deuxSuppressionsDeSuite()
    {
        ouvrir();
        for (const QString &titre : {QStringLiteral("Messagerie"), QStringLiteral("Ma banque")}) {
            banc->grille()->SelectLine(ligneDe(titre));
            banc->ui.reponses = {ServiceUi::Reponse::Oui};
            banc->presser(13);
            QCOMPARE(ligneDe(titre), -1);
        }
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        const QStringList apres = etatGrille();
        banc->grille()->Clear();
        w->ChargerMG();
        QCOMPARE(apres, etatGrille());
        QVERIFY(ligneDe(QStringLiteral("Épargne")) > 1);
    }

    void supprimerDocumentEnregistreLEditeurAvant()
    {
        ouvrir();
        editer(QStringLiteral("Ma banque"));
        taper(4, QStringLiteral("tapé avant"));
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(13);
        QCOMPARE(champStocke(1, "LoginDocument"), QStringLiteral("tapé avant"));
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("<aucun>"));
    }

    // --- Another program on the same file ----------------------------------------------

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
        QCOMPARE(banc->ui.textes().last(), TexteDocumentChangeAilleurs());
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

    // Another program changes the folder " Vide" while the user deletes it, renames it or adds
    // a document to it: nothing is written, the user is told, and the grid shows the file as it
    // is now. No document is ever left without its folder.
    void dossierChangeAilleurs_data()
    {
        QTest::addColumn<int>("geste"); // 0 the delete command, 1 the rename dialog, 2 the add-document dialog
        QTest::addColumn<int>("ailleurs"); // 0 a document put in it, 1 deleted, 2 renamed, 3 deleted and its number retaken
        QTest::newRow("suppression, document ajouté") << 0 << 0;
        QTest::newRow("suppression, supprimé") << 0 << 1;
        QTest::newRow("suppression, renommé") << 0 << 2;
        QTest::newRow("suppression, remplacé") << 0 << 3;
        QTest::newRow("renommage, supprimé") << 1 << 1;
        QTest::newRow("renommage, remplacé") << 1 << 3;
        QTest::newRow("nouveau document, supprimé") << 2 << 1;
        QTest::newRow("nouveau document, renommé") << 2 << 2;
        QTest::newRow("nouveau document, remplacé") << 2 << 3;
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
        case 1: {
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
        default: {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([&](FrmAjoutDoc *d) {
                autreProgramme();
                d->Saisie(0)->setText(QStringLiteral("Nouveau"));
                d->Saisie(2)->setText(QStringLiteral("secret"));
                d->OK()->setValue(true);
                d->OK_Click();
            });
            banc->presser(11);
            QVERIFY(a.vue());
            break;
        }
        }
        QVERIFY(!banc->ui.messages.isEmpty());
        QCOMPARE(banc->ui.textes().last(), TexteDossierChangeAilleurs());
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

    // --- Toolbar: other commands -------------------------------------------------------

    void aideSurLaGrillePuisCacheeParLaCommandeSuivante()
    {
        ouvrir();
        QDir(banc->env.dossier->path()).mkdir(QStringLiteral("Aide"));
        QVERIFY(QFile::copy(QStringLiteral(COFRELIS_AIDE_SOURCE), banc->env.dossier->filePath(QStringLiteral("Aide/index.htm"))));
        QCOMPARE(frmMain::cheminAide(), banc->env.dossier->filePath(QStringLiteral("Aide/index.htm")));
        banc->presser(7);
        QVERIFY(w->WB()->isVisible());
        QCOMPARE(w->WB()->geometry(), w->MG()->geometry());
        QCOMPARE(w->WB()->source(), QUrl::fromLocalFile(frmMain::cheminAide()));
        QVERIFY(w->WB()->toPlainText().contains(QStringLiteral("Cofrelis")));
        QVERIFY(!w->Boutons(7)->Value());
        // Links inside the page work; nothing outside is opened.
        QCOMPARE(w->WB()->verticalScrollBar()->value(), 0);
        Q_EMIT w->WB()->anchorClicked(QUrl(QStringLiteral("#options")));
        QVERIFY(w->WB()->verticalScrollBar()->value() > 0);
        Q_EMIT w->WB()->anchorClicked(QUrl(QStringLiteral("https://exemple.invalid/")));
        QCOMPARE(w->WB()->source(), QUrl::fromLocalFile(frmMain::cheminAide()));
        banc->presser(7);
        QVERIFY(w->WB()->isVisible());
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
        QVERIFY(!w->isVisible());
        QVERIFY(banc->ui.messages.isEmpty());
        QVERIFY(!w->Boutons(bouton)->Value());
    }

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
        banc->grille()->SelectLine(ligneDe(QStringLiteral("Messagerie")));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
        w->Boutons(bouton)->setEnabled(true);
        QString vu;
        bool presseAvecDialogue = false;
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
        QCOMPARE(vu, dialogue);
        // The button stays pressed while its dialog is up, and is released after.
        QCOMPARE(presseAvecDialogue, !dialogue.isEmpty());
        QVERIFY(!w->Boutons(bouton)->Value());
        QVERIFY(!w->SaisieVisible()); // every command but edit closes the editors
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(banc->navigation.logins, 0);
    }

    void clicQuiRelacheNeLanceRien()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        focaliser(8);
        QVERIFY(w->PanCal()->isVisible());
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
