// The main window's "Enregistrer sous", and a damaged file that neither it copies nor "Ouvrir une
// base" takes in.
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

// Tests the main window's button 1, which takes in another base file, and button 2, which saves a
// copy of the open one. They are run against damaged files, a good copy, a copy onto the open file
// itself, and destinations that cannot hold a file. PosteCommandes supplies banc, w, ouvrir,
// commencer and finir. banc->ui answers the file dialogs from fichiersOuverts and
// fichiersEnregistres and records every message. Fingerprints of the files are taken before a
// press and compared after it, to show that nothing changed on disk.
class TstFrmMainEnregistrerSous : public QObject, private PosteCommandes
{
    Q_OBJECT

private Q_SLOTS:
    void init() { commencer(); }
    void cleanup() { finir(); }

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
        // Each kind of damage is tried with both buttons, so each one gives two data rows.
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
        // choisi is a sound base with the same password, so any refusal comes from the damage
        // alone.
        CreerBase(choisi, motDePasse, {});
        {
            // An earlier copy, which a refused save must leave as it is.
            QFile f(copie);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copie d'avant");
        }
        // Button 1 reads the chosen file, so that file is damaged. Button 2 copies the open base,
        // so the open base is damaged instead.
        const QString abime = bouton == 1 ? choisi : cheminBase();
        QVERIFY(abimerBase(abime, motDePasse, abimage));
        const QByteArray base = empreinteFichier(cheminBase());
        const QByteArray autre = empreinteFichier(choisi);
        const QByteArray ancienneCopie = empreinteFichier(copie);
        banc->ui.fichiersOuverts = {choisi};
        banc->ui.fichiersEnregistres = {copie};
        // An Oui is queued in case the press asks a question; exactly one message, the error, must
        // appear.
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
        // The earlier copy is the only file matching copie*, so nothing temporary was left beside
        // it.
        QCOMPARE(QDir(banc->env.dossier->path()).entryList({QStringLiteral("copie*")}, QDir::Files).size(), 1);
        // No login was started, the toggle is released and the window is still showing.
        QCOMPARE(banc->navigation.logins, 0);
        QVERIFY(!w->Boutons(bouton)->Value());
        QVERIFY(banc->fenetre && w->isVisible());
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
        // The old content is replaced: the copy must hold the open base's content and pass
        // ProblemeBase with the same password.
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
        // Saving onto the open file reports success, yet its modification time is unchanged, so
        // the file was not rewritten.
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
        // Three destinations: a path under a missing folder, a path under an ordinary file, and an
        // existing folder's own path.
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
        // The failure message begins with the fixed prefix, and the success text, resource 142,
        // never appears.
        QVERIFY(!banc->ui.textes().contains(Res(142)));
        QVERIFY(!w->Boutons(2)->Value());
    }
};

QTEST_MAIN(TstFrmMainEnregistrerSous)
#include "tst_frmmain_enregistrer_sous.moc"
