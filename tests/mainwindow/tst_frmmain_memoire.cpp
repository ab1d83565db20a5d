// What the main window leaves of an account's deciphered fields in the process's memory once the
// user has worked in its editors and changed account.
#include "bancprincipale.h"
#include "memoireprocessus.h"
#include "effacement.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstFrmMainMemoire : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> banc;
    frmMain *w = nullptr;

    void editer(const QString &titre)
    {
        banc->grille()->SelectLine(banc->ligne(3, titre));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
    }
    void focaliser(int index)
    {
        w->Saisie(index)->setFocus();
        QTRY_VERIFY(w->Saisie(index)->hasFocus());
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        banc.reset();
        w = nullptr;
    }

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
};

QTEST_MAIN(TstFrmMainMemoire)
#include "tst_frmmain_memoire.moc"
