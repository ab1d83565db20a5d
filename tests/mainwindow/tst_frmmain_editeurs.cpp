// The main window's in-place editors: laid over the document, what they take and refuse, where
// they stand when the grid scrolls or a column is hidden, and where they never show.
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

class TstFrmMainEditeurs : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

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
        QCOMPARE(w->statut(), QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus)."));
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

    void editeursSuiventLeDefilement()
    {
        banc->env.creerBase();
        RemplirPetitCompte();
        {
            // In one go: a document at a time would take seconds.
            Base b = OuvrirBase();
            b.executer(QStringLiteral("BEGIN"));
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                                  "NumIcone) VALUES (1, ?1, 13, ?2, ?3, 0)"));
            for (int n = 10; n < 70; ++n) {
                r.lier(1, n).lier(2, Crypter(QStringLiteral("Zz %1").arg(n))).lier(3, Crypter(QStringLiteral("l%1").arg(n)));
                r.executer();
                r.reinitialiser();
            }
            b.executer(QStringLiteral("COMMIT"));
        }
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
};

QTEST_MAIN(TstFrmMainEditeurs)
#include "tst_frmmain_editeurs.moc"
