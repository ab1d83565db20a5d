// The main window's "Ouvrir une base": the question, the files it refuses, the same file again.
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

// Each slot starts from a main window opened by ouvrir() over the current base. It queues the
// chosen files in banc->ui.fichiersOuverts and the answers in banc->ui.reponses, then presses
// button 1. It checks the fingerprint of the current file, the number of returns to the login, and
// whether the window is still shown.
class TstFrmMainOuvrirBase : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    // commencer runs before every slot and finir after it, so banc and w are only used inside one
    // test.
    void init() { commencer(); }
    void cleanup() { finir(); }

    void dialoguesAnnulesNeChangentRien()
    {
        ouvrir();
        // The fingerprint is taken before the presses, so the equality at the end shows that
        // neither command wrote the current file.
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->presser(1);
        banc->presser(2);
        // No file is queued in fichiersOuverts, so each of the two buttons asks for a file once
        // and gets none back; nothing else is asked or shown.
        QCOMPARE(banc->ui.demandesDeFichier, 2);
        QVERIFY(banc->ui.messages.isEmpty());
        // Both toggle buttons come back up after the dialog ends without a file.
        QVERIFY(!w->Boutons(1)->Value());
        QVERIFY(!w->Boutons(2)->Value());
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        // navigation.logins counts the returns to the login dialog; 0 means the window stayed on
        // this account.
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(banc->fenetre && w->isVisible());
    }

    void nonALaQuestionGardeLaBase()
    {
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("autre.cfl"));
        // The other base uses the settings' password, so nothing about the file refuses it; only
        // the No below keeps the current base.
        CreerBase(autre, Reglages().motDePasseBase(), {});
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->ui.fichiersOuverts = {autre};
        // The queued answers are taken in order by the questions the window asks; one answer is
        // enough here.
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        banc->presser(1);
        // The only text shown is the confirmation question, made of resource texts 138 and 139
        // joined by a line break.
        QCOMPARE(banc->ui.textes(), QStringList{Res(138) + QLatin1Char('\n') + Res(139)});
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(banc->fenetre && w->isVisible());
        QCOMPARE(banc->contexte.session.ModeLogin, 0);
    }

    // Answering Yes copies the chosen base over the current one and sends the user back to the
    // login.
    void ouvrirUneAutreBase()
    {
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("autre.cfl"));
        CreerBase(autre, Reglages().motDePasseBase(), {});
        banc->ui.fichiersOuverts = {autre};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        // Equal contents, read with the base password, show that the current file now holds the
        // other base.
        QCOMPARE(contenuBase(cheminBase(), Reglages().motDePasseBase()), contenuBase(autre, Reglages().motDePasseBase()));
        QCOMPARE(banc->navigation.logins, 1);
        // A single return to the login, in mode 0, which is also the session's mode checked next.
        QCOMPARE(banc->navigation.modesLogin, QList<int>{0});
        QCOMPARE(banc->contexte.session.ModeLogin, 0);
        QVERIFY(!w->isVisible());
        // Res(120) has not been shown yet, so the later check shows that it comes from closing the
        // login dialog.
        QVERIFY(!banc->ui.textes().contains(Res(120)));
        // The login dialog now shows the new file in its start-up mode: closing it asks to quit.
        FrmLogin login(banc->contexte);
        // The copied base gives the login dialog an empty list of accounts.
        QCOMPARE(login.Login()->count(), 0);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        login.Im_Commande_Click();
        QCOMPARE(banc->ui.textes().last(), Res(120));
    }

    // genre picks how choisi.cfl is prepared; raison is a part that the single refusal message
    // must contain.
    void fichierRefuse_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("raison");
        QTest::newRow("fichier texte") << QStringLiteral("texte") << QStringLiteral("ne l'ouvre pas");
        QTest::newRow("autre clé") << QStringLiteral("cle") << QStringLiteral("ne l'ouvre pas");
        QTest::newRow("table manquante") << QStringLiteral("table") << QStringLiteral("la table Icones manque");
        // No branch below handles "absent", so the chosen file is never created.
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
            // A valid base under another key, which the settings' password cannot open.
            CreerBase(choisi, QStringLiteral("UneAutreCle"), {});
        } else if (genre == QLatin1String("table")) {
            CreerBase(choisi, motDePasse, {});
            // The base is valid except for its Icones table, which is removed after creation.
            Base::ouvrir(choisi, motDePasse).executer(QStringLiteral("DROP TABLE Icones"));
        } else if (genre == QLatin1String("hachage")) {
            // Checking this master password would run four billion passes.
            CreerBase(choisi, motDePasse, {});
            Base b = Base::ouvrir(choisi, motDePasse);
            // An account whose stored hash asks for a time cost of 4294967295; the refusal names
            // this account.
            AjouterCompte(b, 1, QStringLiteral("marie"),
                          QStringLiteral("$argon2id$v=19$m=8,t=4294967295,p=1$c2VsZGVtYXJpZTEyMzQ1Ng$"
                                         "YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXphYmNkZWY"));
        }
        // For "absent" the fingerprint is taken of a file that does not exist; the check at the
        // end shows it is still absent.
        const QByteArray avant = empreinteFichier(cheminBase());
        const QByteArray choisiAvant = empreinteFichier(choisi);
        banc->ui.fichiersOuverts = {choisi};
        banc->presser(1);
        // A refusal is reported by exactly one message with an OK button only, and no question is
        // asked first.
        QCOMPARE(banc->ui.messages.size(), 1);
        const auto &m = banc->ui.messages.first();
        QVERIFY2(m.texte.contains(raison), qPrintable(m.texte));
        QVERIFY(m.texte.contains(QStringLiteral("la base actuelle reste inchangée")));
        QCOMPARE(m.boutons, ServiceUi::Boutons::Ok);
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        // The chosen file is left as it was too, damaged or not.
        QCOMPARE(empreinteFichier(choisi), choisiAvant);
        QCOMPARE(banc->navigation.logins, 0);
        // Button 1 comes back up after the refusal.
        QVERIFY(!w->Boutons(1)->Value());
        QVERIFY(banc->fenetre && w->isVisible());
    }

    // Three ways to name the current file: its own path, a path through sous/.., and a symbolic
    // link.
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
            // The sous folder must exist, or the path through sous/.. would not resolve.
            QDir(banc->env.dossier->path()).mkdir(QStringLiteral("sous"));
            choisi = banc->env.dossier->path() + QStringLiteral("/sous/../") + QLatin1String(NomBase);
        } else if (forme == QLatin1String("lien")) {
            choisi = banc->env.dossier->filePath(QStringLiteral("lien.cfl"));
            QVERIFY(QFile::link(cheminBase(), choisi));
        }
        // The window's own check must see all three as the current file before the command is
        // tried.
        QVERIFY(MemeFichier(choisi, cheminBase()));
        // The modification time is compared as well, so even a copy of identical bytes would be
        // caught.
        const QDateTime modifie = QFileInfo(cheminBase()).lastModified();
        const QByteArray avant = empreinteFichier(cheminBase());
        banc->ui.fichiersOuverts = {choisi};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(QFileInfo(cheminBase()).lastModified(), modifie);
        // The base is still a regular file: the link was not copied or followed over it.
        QVERIFY(QFileInfo(cheminBase()).isFile() && !QFileInfo(cheminBase()).isSymLink());
        // Even without a copy, Yes sends the user back to the login in mode 0.
        QCOMPARE(banc->navigation.modesLogin, QList<int>{0});
        QVERIFY(!w->isVisible());
    }

    void nomsQuiNeDifferentQueParLaCasse()
    {
        // On a file system that tells them apart they are two files: the chosen one is opened.
        ouvrir();
        const QString autre = banc->env.dossier->filePath(QStringLiteral("COFRELIS.CFL"));
        CreerBase(autre, Reglages().motDePasseBase(), {});
        // Where the file system folds case, the two names are the same file and this check fails
        // the test.
        QVERIFY(!MemeFichier(autre, cheminBase()));
        banc->ui.fichiersOuverts = {autre};
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(1);
        // Equal contents show that the chosen file was copied over the current one.
        QCOMPARE(contenuBase(cheminBase(), Reglages().motDePasseBase()), contenuBase(autre, Reglages().motDePasseBase()));
    }

};

QTEST_MAIN(TstFrmMainOuvrirBase)
#include "tst_frmmain_ouvrir_base.moc"
