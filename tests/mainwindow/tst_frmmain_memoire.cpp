// What the main window leaves of an account's deciphered fields in the process's memory once the
// user has worked in its editors and changed account, or deleted a document.
#include "postecommandes.h"
#include "memoireprocessus.h"
#include "effacement.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstFrmMainMemoire : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

    // Logins, passwords and remarks of the account left, as read, as typed over, as grown by a
    // keystroke and as copied: after "Changer de compte" the only copy left is the one the user
    // put on the clipboard, and it is still there whole. An ASCII mark goes through the
    // Windows-1252 files as it is, so its bytes are looked for as well; a mark beyond Latin-1
    // is not.
    void changerDeCompteApresLeTravailDansLesEditeurs_data()
    {
        QTest::addColumn<char16_t>("premier");
        QTest::newRow("ASCII") << char16_t(u'A');
        QTest::newRow("hors Latin-1") << char16_t(0x2603);
    }

    void changerDeCompteApresLeTravailDansLesEditeurs()
    {
        QFETCH(char16_t, premier);
        PASSER_SANS_LECTURE_MEMOIRE();
        constexpr int Documents = 20;
        MemoireProcessus memoire(premier);
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        for (int n = 0; n < Documents; ++n) {
            QStringList champs = {QStringLiteral("Document %1").arg(n), memoire.secret(100 + n), memoire.secret(200 + n),
                                  QString(), QString(), QString(), QString(), memoire.secret(500 + n)};
            AjouterDocument(1, n + 1, 11, champs);
            for (QString &c : champs)
                EcraserTexte(c);
        }
        QCOMPARE(memoire.compter(), 0);
        w = banc->ouvrir();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->grab();
        QVERIFY(memoire.compter() >= 3 * Documents);

        // A password typed over the stored one, key by key, then stored.
        editer(QStringLiteral("Document 3"));
        focaliser(ChampMotDePasse);
        w->Saisie(ChampMotDePasse)->selectAll();
        QTest::keyClick(w->Saisie(ChampMotDePasse), Qt::Key_Delete);
        {
            QString tape = memoire.secret(700);
            for (QChar c : std::as_const(tape))
                QTest::sendKeyEvent(QTest::KeyAction::Click, w->Saisie(ChampMotDePasse), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            EcraserTexte(tape);
        }
        QTest::keyClick(w->Saisie(ChampMotDePasse), Qt::Key_Return);

        // A login copied to the clipboard.
        editer(QStringLiteral("Document 7"));
        focaliser(ChampLogin);
        QTest::keySequence(w->Saisie(ChampLogin), QKeySequence::SelectAll);
        QTest::keySequence(w->Saisie(ChampLogin), QKeySequence::Copy);

        // Remarks grown by two keys, left for another document.
        editer(QStringLiteral("Document 9"));
        focaliser(ChampRemarques);
        QTest::keyClick(w->Saisie(ChampRemarques), Qt::Key_End);
        QTest::keyClick(w->Saisie(ChampRemarques), 'x');
        QTest::keyClick(w->Saisie(ChampRemarques), 'y');
        editer(QStringLiteral("Document 11"));
        w->grab();

        banc->presser(9);
        QTRY_VERIFY(banc->fenetre.isNull());
        QCOMPARE(memoire.compter(), 1);
        QString colle = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->clear();
        QString attendu = memoire.secret(107);
        const bool copieEntiere = colle == attendu;
        EcraserTexte(colle);
        EcraserTexte(attendu);
        QVERIFY2(copieEntiere, "the clipboard no longer holds the login the user copied");
        QCOMPARE(memoire.compter(), 0);
    }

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
};

QTEST_MAIN(TstFrmMainMemoire)
#include "tst_frmmain_memoire.moc"
