#include "application.h"
#include "boutonbascule.h"
#include "basesabimees.h"
#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "dossiertemporaire.h"
#include "fichiersnonordinaires.h"
#include "frmlogin.h"
#include "frmmain.h"
#include "motdepasse.h"
#include "lectureseule.h"
#include "reglages.h"
#include "textes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace cofrelis;
using cofrelis::test::LectureSeule;
using namespace cofrelis::test;

// A file in place of the database that is no database at all.
static bool ecrireFichierEtranger()
{
    QDir().mkpath(dossierProgramme());
    QFile f(cheminBase());
    return f.open(QIODevice::WriteOnly) && f.write("pas une base") == 12;
}

// Login dialogs that exist, shown or not.
static int CompterDialoguesConnexion()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<FrmLogin *>(w) != nullptr;
    return n;
}

// A database whose account "jean" has the master password "secret"; its database password.
static QString CreerBaseAvecJean()
{
    QDir().mkpath(dossierProgramme());
    const QString motDePasse = Reglages().motDePasseBase();
    CreerBase(cheminBase(), motDePasse, IconesNouvelleBase());
    Base b = OuvrirBase();
    AjouterCompte(b, 1, QStringLiteral("jean"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales()));
    return motDePasse;
}

// The program started on the current folder as main() starts it, hashes at their cheapest;
// its login dialog, if it shows one.
struct ProgrammeDemarre
{
    ServiceUiScripte ui;
    Application app{ui};

    FrmLogin *demarrer()
    {
        app.contexte().limites = LimitesHachage::minimales();
        app.demarrer();
        return qobject_cast<FrmLogin *>(app.fenetreCourante());
    }
};

// Back to the login dialog as "Changer de compte" goes: the main window unloads itself first.
static void revenirAuLogin(Application &app)
{
    app.contexte().session.ModeLogin = 2;
    if (QWidget *principale = app.fenetreCourante())
        principale->close();
    app.afficherLogin();
}

static int CompterDossiers(int numCompte)
{
    Base b = OuvrirBase();
    return int(DossiersDuCompte(b, numCompte).size());
}

class TstAppDemarrage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        qputenv("COFRELIS_HOME", m_tmp->filePath(QStringLiteral("programme")).toUtf8());
        qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("xdg")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_tmp->filePath(QStringLiteral("reglages")));
    }
    void cleanup() { m_tmp.reset(); }

    // The real program, started in an empty program folder, creates its database there.
    void programmeCreeLaBase()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_tmp->filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(COFRELIS_EXECUTABLE), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cheminBase()), 20000);
        // Made under another name and renamed, the file is whole once it is there: the program
        // may be stopped as soon as the file passes the check.
        QTRY_VERIFY_WITH_TIMEOUT(ProblemeBase(cheminBase(), QStringLiteral("Tegrin")).isEmpty(), 20000);
        p.kill();
        p.waitForFinished();
        QVERIFY(ProblemeBase(cheminBase(), QStringLiteral("Tegrin")).isEmpty());
        Base b = OuvrirBase();
        QVERIFY(ListeIcones(b).size() >= 12);
        QVERIFY(!DossiersDuCompte(b, 0).isEmpty());
    }

    // A database the key does not open ends the program with a message naming the file.
    void baseIlisibleArreteLeProgramme()
    {
        QVERIFY(ecrireFichierEtranger());
        ServiceUiScripte ui;
        Application app(ui);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        QCOMPARE(ui.erreursFatales.size(), 1);
        QVERIFY(ui.erreursFatales.at(0).contains(cheminBase()));
        QCOMPARE(QFile(cheminBase()).size(), qint64(12));
    }

    // A database that lacks a table or a column, or that is damaged, stops the program at start
    // with a message naming the file and its folder and saying a saved copy can take its place;
    // the file stays as it is.
    void baseInutilisableArreteLeProgramme_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::addColumn<int>("abimage");
        QTest::addColumn<QString>("raison");
        QTest::newRow("table manquante") << QStringLiteral("DROP TABLE Icones") << -1 << QStringLiteral("la table Icones manque");
        QTest::newRow("colonne manquante")
            << QStringLiteral("DROP TABLE Documents; CREATE TABLE Documents (NumCompte INTEGER, Num INTEGER, "
                              "NumDossier INTEGER, Titre TEXT, LoginDocument TEXT, MotDePasse TEXT, Url TEXT, "
                              "Fichier TEXT, DateDebut TEXT, DateFin TEXT, NumIcone INTEGER)")
            << -1 << QStringLiteral("la colonne Remarques de la table Documents manque");
        QTest::newRow("zéros dans une page de Icones") << QString() << int(Abimage::ZerosPageIcones) << QStringLiteral("endommagé");
        QTest::newRow("fichier tronqué") << QString() << int(Abimage::Tronque) << QStringLiteral("endommagé");
        // Its first page says how long it is: not a wrong password.
        QTest::newRow("fichier privé de sa dernière page")
            << QString() << int(Abimage::TronqueDernierePage) << QStringLiteral("est endommagé : il est plus court");
    }

    void baseInutilisableArreteLeProgramme()
    {
        QFETCH(QString, changement);
        QFETCH(int, abimage);
        QFETCH(QString, raison);
        QDir().mkpath(dossierProgramme());
        const QString motDePasse = Reglages().motDePasseBase();
        CreerBase(cheminBase(), motDePasse, IconesNouvelleBase());
        if (!changement.isEmpty())
            OuvrirBase().executer(changement);
        else
            QVERIFY(abimerBase(cheminBase(), motDePasse, Abimage(abimage)));
        const QByteArray avant = empreinteFichier(cheminBase());
        const int dialogues = CompterDialoguesConnexion();
        ServiceUiScripte ui;
        Application app(ui);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        QCOMPARE(CompterDialoguesConnexion(), dialogues); // not even a hidden one is left
        QCOMPARE(ui.erreursFatales.size(), 1);
        const QString texte = ui.erreursFatales.at(0);
        QVERIFY2(texte.contains(raison), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(cheminBase())), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("copie")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("« cofrelis.cfl » dans le dossier « %1 »").arg(dossierProgramme())),
                 qPrintable(texte));
        QVERIFY(!app.fenetreCourante());
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(QDir(dossierProgramme()).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(NomBase)});
    }

    // The documents, the bulk of the file, are not read at start: a damaged page among them
    // ends the login with the same advice, and the file stays as it is.
    void pageDeDocumentsAbimeeALaConnexion()
    {
        const QString motDePasse = CreerBaseAvecJean();
        EnregistrerDossier(1, QStringLiteral("Banque"), 500);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Compte")), 1, 500);
        QVERIFY(abimerBase(cheminBase(), motDePasse, Abimage::ZerosPageDocuments));
        const QByteArray avant = empreinteFichier(cheminBase());
        ProgrammeDemarre programme;
        ServiceUiScripte &ui = programme.ui;
        FrmLogin *login = programme.demarrer();
        QVERIFY(login);
        login->Login()->setEditText(QStringLiteral("jean"));
        login->Pass()->selectAll();
        QTest::keyClicks(login->Pass(), QStringLiteral("secret"));
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, login->ChercherLogin());
        QCOMPARE(ui.erreursFatales.size(), 1);
        const QString texte = ui.erreursFatales.at(0);
        QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(cheminBase())), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("endommagé")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("« cofrelis.cfl » dans le dossier « %1 »").arg(dossierProgramme())),
                 qPrintable(texte));
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    // The documents' indexes, which no read of the account goes through, are checked at login
    // beside the password: a damaged page among them ends the login with the same advice before
    // the main window lets the user type, and the file stays as it is.
    void pageDIndexAbimeeALaConnexion_data()
    {
        QTest::addColumn<bool>("sansMotDePasse");
        QTest::newRow("mot de passe tapé") << false;
        QTest::newRow("compte sans mot de passe, ouvert au démarrage") << true;
    }

    void pageDIndexAbimeeALaConnexion()
    {
        QFETCH(bool, sansMotDePasse);
        QDir().mkpath(dossierProgramme());
        const QString motDePasse = Reglages().motDePasseBase();
        CreerBase(cheminBase(), motDePasse, IconesNouvelleBase());
        {
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"),
                          HacherMotDePasse(sansMotDePasse ? QString() : QStringLiteral("secret"), LimitesHachage::minimales()));
        }
        EnregistrerDossier(1, QStringLiteral("Banque"), 500);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Compte")), 1, 500);
        QVERIFY(abimerBase(cheminBase(), motDePasse, Abimage::ZerosPageIndex));
        const QByteArray avant = empreinteFichier(cheminBase());
        ProgrammeDemarre programme;
        if (sansMotDePasse) {
            Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
            QVERIFY_THROWS_EXCEPTION(ArretProgramme, programme.demarrer());
        } else {
            FrmLogin *login = programme.demarrer();
            QVERIFY(login);
            QVERIFY(programme.ui.erreursFatales.isEmpty());
            login->Login()->setEditText(QStringLiteral("jean"));
            login->Pass()->selectAll();
            QTest::keyClicks(login->Pass(), QStringLiteral("secret"));
            QVERIFY_THROWS_EXCEPTION(ArretProgramme, login->ChercherLogin());
        }
        QCOMPARE(programme.ui.erreursFatales.size(), 1);
        const QString texte = programme.ui.erreursFatales.at(0);
        QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(cheminBase())), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("endommagé")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("« cofrelis.cfl » dans le dossier « %1 »").arg(dossierProgramme())),
                 qPrintable(texte));
        QVERIFY(!qobject_cast<frmMain *>(programme.app.fenetreCourante()));
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    // A file the database password does not open stops the program with a message that says
    // so, and does not advise putting a saved copy in its place: the file may be a good one.
    void autreMotDePasseSansConseilDeCopie()
    {
        QDir().mkpath(dossierProgramme());
        CreerBase(cheminBase(), QStringLiteral("Autre mot de passe"), IconesNouvelleBase());
        const QByteArray avant = empreinteFichier(cheminBase());
        ServiceUiScripte ui;
        Application app(ui);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        QCOMPARE(ui.erreursFatales.size(), 1);
        const QString texte = ui.erreursFatales.at(0);
        QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(cheminBase())), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("le mot de passe de la base")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("MotDePasseBase")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("ne l'ouvre pas")), qPrintable(texte));
        QVERIFY2(!texte.contains(QStringLiteral("copie")), qPrintable(texte));
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    // A database password setting that cannot key a file stops the program at start with a
    // message naming the setting, before any file is made; an existing file stays as it is.
    void motDePasseBaseRefuse_data()
    {
        QTest::addColumn<QString>("motDePasse");
        QTest::addColumn<bool>("basePresente");
        QTest::addColumn<QString>("raison");
        const QString cle = QStringLiteral("x'") + QString(64, QLatin1Char('a')) + QLatin1Char('\'');
        QTest::newRow("vide") << QStringLiteral("") << false << QStringLiteral("est vide");
        QTest::newRow("clé brute") << cle << false << QStringLiteral("clé brute");
        QTest::newRow("clé brute en capitales") << QStringLiteral("X'00FF'") << false << QStringLiteral("clé brute");
        QTest::newRow("vide, base présente") << QStringLiteral("") << true << QStringLiteral("est vide");
        QTest::newRow("clé brute, base présente") << cle << true << QStringLiteral("clé brute");
    }

    void motDePasseBaseRefuse()
    {
        QFETCH(QString, motDePasse);
        QFETCH(bool, basePresente);
        QFETCH(QString, raison);
        QDir().mkpath(dossierProgramme());
        if (basePresente)
            CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
        const QByteArray avant = empreinteFichier(cheminBase());
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), motDePasse);
        QCOMPARE(Reglages().motDePasseBase(), motDePasse);
        ServiceUiScripte ui;
        Application app(ui);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        QCOMPARE(ui.erreursFatales.size(), 1);
        const QString texte = ui.erreursFatales.at(0);
        QVERIFY2(texte.contains(QStringLiteral("« MotDePasseBase »")), qPrintable(texte));
        QVERIFY2(texte.contains(raison), qPrintable(texte));
        QVERIFY2(texte.contains(Reglages().fichier()), qPrintable(texte));
        QVERIFY(!app.fenetreCourante());
        const QStringList fichiers = QDir(dossierProgramme()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (basePresente) {
            QCOMPARE(fichiers, QStringList{QLatin1String(NomBase)});
            QCOMPARE(empreinteFichier(cheminBase()), avant);
        } else {
            QCOMPARE(fichiers, QStringList());
        }
    }

    // At start the database and the settings file lose the other users' rights, also where a
    // link leads, and nothing is said; the owner's rights stay as they were.
    void fichiersSecretsReservesAuDemarrage_data()
    {
        QTest::addColumn<bool>("liens");
        QTest::newRow("fichiers") << false;
        QTest::newRow("par des liens") << true;
    }

    void fichiersSecretsReservesAuDemarrage()
    {
        QFETCH(bool, liens);
        CreerBaseAvecJean();
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        QString base = cheminBase();
        QString reglages = Reglages().fichier();
        QVERIFY(QFile::exists(reglages));
        if (liens) {
            // The files live elsewhere; the usual paths are links to them.
            QDir().mkpath(m_tmp->filePath(QStringLiteral("ailleurs")));
            for (QString *chemin : {&base, &reglages}) {
                const QString cible = m_tmp->filePath(QStringLiteral("ailleurs/") + QFileInfo(*chemin).fileName());
                QVERIFY(QFile::rename(*chemin, cible));
                QVERIFY(QFile::link(cible, *chemin));
                *chemin = cible;
            }
        }
        QCOMPARE(::chmod(QFile::encodeName(base).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(reglages).constData(), 0464), 0);
        ProgrammeDemarre programme;
        QVERIFY(programme.demarrer());
        QCOMPARE(modeFichier(base), 0600);
        QCOMPARE(modeFichier(reglages), 0400);
        QCOMPARE(QFileInfo(cheminBase()).isSymLink(), liens);
        QCOMPARE(QFileInfo(Reglages().fichier()).isSymLink(), liens);
        QCOMPARE(programme.ui.textes(), QStringList());
        QVERIFY(programme.ui.erreursFatales.isEmpty());
    }

    // Every starting mode that lets the group or others in ends the owner's only, for the
    // database and the settings file alike, where a link leads too; nothing is said.
    void droitsReservesAuDemarrage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("liens");
        for (const bool liens : {false, true})
            for (const int mode : {0640, 0604, 0660, 0644})
                QTest::addRow("0%o%s", mode, liens ? " par des liens" : "") << mode << liens;
    }

    void droitsReservesAuDemarrage()
    {
        QFETCH(int, mode);
        QFETCH(bool, liens);
        CreerBaseAvecJean();
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        QStringList fichiers{cheminBase(), Reglages().fichier()};
        if (liens) {
            QDir().mkpath(m_tmp->filePath(QStringLiteral("ailleurs")));
            for (QString &chemin : fichiers) {
                const QString cible = m_tmp->filePath(QStringLiteral("ailleurs/") + QFileInfo(chemin).fileName());
                QVERIFY(QFile::rename(chemin, cible));
                QVERIFY(QFile::link(cible, chemin));
                chemin = cible;
            }
        }
        for (const QString &f : fichiers)
            QCOMPARE(::chmod(QFile::encodeName(f).constData(), mode_t(mode)), 0);
        ProgrammeDemarre programme;
        QVERIFY(programme.demarrer());
        for (const QString &f : fichiers)
            QCOMPARE(modeFichier(f), 0600);
        QCOMPARE(programme.ui.textes(), QStringList());
        QVERIFY(programme.ui.erreursFatales.isEmpty());
    }

    // In place of the database or of the settings file, a device, a FIFO or another user's
    // file: it is left as it is (mode, kind, owner), the start never waits on it, and the user
    // is told. A database that is no regular file stops the program; a settings file that is
    // none leaves the program on its defaults.
    void fichiersQuiNeSontPasLesSiens_data()
    {
        QTest::addColumn<bool>("base");     // else the settings file
        QTest::addColumn<QString>("sorte"); // "tube", "périphérique", "autre"
        QTest::addColumn<bool>("lien");
        QTest::addColumn<QString>("dit");   // a part of what the user is told
        for (const bool base : {true, false}) {
            const char *nom = base ? "base" : "réglages";
            const QString pasUnFichier = base ? QStringLiteral("ne peut pas être ouverte") : QStringLiteral("ne peut pas servir");
            QTest::addRow("%s : tube nommé", nom) << base << QStringLiteral("tube") << false << pasUnFichier;
            QTest::addRow("%s : lien vers un tube nommé", nom) << base << QStringLiteral("tube") << true << pasUnFichier;
            QTest::addRow("%s : lien vers un périphérique", nom)
                << base << QStringLiteral("périphérique") << true << pasUnFichier;
            QTest::addRow("%s : fichier d'un autre", nom)
                << base << QStringLiteral("autre") << false << QStringLiteral("il appartient à un autre utilisateur");
            QTest::addRow("%s : lien vers le fichier d'un autre", nom)
                << base << QStringLiteral("autre") << true << QStringLiteral("il appartient à un autre utilisateur");
        }
    }

    void fichiersQuiNeSontPasLesSiens()
    {
        QFETCH(bool, base);
        QFETCH(QString, sorte);
        QFETCH(bool, lien);
        QFETCH(QString, dit);
        constexpr uid_t autreUid = 65534;
        if (sorte == QStringLiteral("autre") && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        CreerBaseAvecJean();
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        const QString chemin = base ? cheminBase() : Reglages().fichier();
        const QString cible = lien ? m_tmp->filePath(QStringLiteral("cible")) : chemin;
        const QByteArray nom = QFile::encodeName(cible);
        if (sorte == QStringLiteral("autre")) {
            if (lien)
                QVERIFY(QFile::rename(chemin, cible));
            QCOMPARE(::chown(nom.constData(), autreUid, autreUid), 0);
        } else {
            QVERIFY(QFile::remove(chemin));
            if (!PoserFichierSpecial(nom, sorte)) {
                QVERIFY2(sorte != QStringLiteral("tube"), "no FIFO can be made here");
                QSKIP("no device node can be made here");
            }
        }
        QCOMPARE(::chmod(nom.constData(), 0644), 0);
        if (lien)
            QVERIFY(QFile::link(cible, chemin));
        struct stat avant;
        QCOMPARE(::stat(nom.constData(), &avant), 0);

        ProgrammeDemarre programme;
        const bool arrete = base && sorte != QStringLiteral("autre");
        if (arrete) {
            QVERIFY_THROWS_EXCEPTION(ArretProgramme, programme.demarrer());
            QCOMPARE(programme.ui.erreursFatales.size(), 1);
            const QString texte = programme.ui.erreursFatales.at(0);
            QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(chemin)), qPrintable(texte));
            QVERIFY2(texte.contains(dit), qPrintable(texte));
            QVERIFY2(texte.contains(sorte == QStringLiteral("tube") ? QStringLiteral("tube nommé")
                                                                    : QStringLiteral("périphérique")),
                     qPrintable(texte));
        } else {
            QVERIFY(programme.demarrer());
            QVERIFY(programme.ui.erreursFatales.isEmpty());
            QCOMPARE(programme.ui.messages.size(), 1);
            const QString texte = programme.ui.textes().at(0);
            QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(chemin)), qPrintable(texte));
            QVERIFY2(texte.contains(dit), qPrintable(texte));
        }
        struct stat apres;
        QCOMPARE(::stat(nom.constData(), &apres), 0);
        QCOMPARE(apres.st_mode, avant.st_mode);
        QCOMPARE(apres.st_uid, avant.st_uid);
        QCOMPARE(apres.st_ino, avant.st_ino);
        QCOMPARE(QFileInfo(chemin).isSymLink(), lien);
        if (!base && sorte != QStringLiteral("autre")) {
            // The login typed last time is not known, and the next change of a setting is kept in
            // memory without waiting on the file.
            programme.app.contexte().reglages.ecrire(Reglages::Username, QStringLiteral("paul"));
            QCOMPARE(programme.app.contexte().reglages.lire(Reglages::Username), QStringLiteral("paul"));
            QCOMPARE(::stat(nom.constData(), &apres), 0);
            QCOMPARE(apres.st_mode, avant.st_mode);
        }
    }

    // A file whose rights cannot be changed is named in a message, and the program goes on.
    void fichierSecretQuiResteLisible()
    {
        CreerBaseAvecJean();
        Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        const QString reglages = Reglages().fichier();
        const LectureSeule protege(reglages);
        if (!protege.effective())
            QSKIP("this machine lets every file be changed");
        ProgrammeDemarre programme;
        QVERIFY(programme.demarrer());
        QCOMPARE(programme.ui.messages.size(), 1);
        const QString texte = programme.ui.textes().at(0);
        QVERIFY2(texte.contains(QStringLiteral("« %1 »").arg(reglages)), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("reste lisible par les autres utilisateurs")), qPrintable(texte));
        QCOMPARE(programme.ui.messages.at(0).icone, ServiceUi::Icone::Erreur);
        QVERIFY(programme.ui.erreursFatales.isEmpty());
        QCOMPARE(modeFichier(cheminBase()), 0600);
    }

    // A database file or folder that cannot be written stops the program at start, with a
    // message naming the file, before any window lets the user type.
    void baseEnLectureSeule_data()
    {
        QTest::addColumn<bool>("dossier");
        QTest::newRow("fichier") << false;
        QTest::newRow("dossier") << true;
    }

    void baseEnLectureSeule()
    {
        QFETCH(bool, dossier);
        QDir().mkpath(dossierProgramme());
        CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
        LectureSeule lectureSeule(dossier ? dossierProgramme() : cheminBase());
        if (!lectureSeule.effective())
            QSKIP("this machine lets every file be written");
        const int dialogues = CompterDialoguesConnexion();
        ServiceUiScripte ui;
        Application app(ui);
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        QCOMPARE(ui.erreursFatales.size(), 1);
        QVERIFY2(ui.erreursFatales.at(0).contains(cheminBase()), qPrintable(ui.erreursFatales.at(0)));
        QVERIFY2(ui.erreursFatales.at(0).contains(QStringLiteral("ne peut pas être écrite")), qPrintable(ui.erreursFatales.at(0)));
        QVERIFY(!app.fenetreCourante());
        QCOMPARE(CompterDialoguesConnexion(), dialogues);
    }

    // The start's checks derive the file's key; the login dialog lists the accounts with that
    // key, never deriving it again.
    void cleDesControlesServieAuDialogue()
    {
        CreerBaseAvecJean();
        ProgrammeDemarre programme;
        const FrmLogin *login = programme.demarrer();
        QVERIFY(login);
        QCOMPARE(login->Login()->count(), 1);
        QCOMPARE(programme.app.contexte().session.Cles.nombreDerivations(), 1);
        QVERIFY(programme.ui.erreursFatales.isEmpty());
    }

    // With no screen, a fatal error prints its French text on the standard error and ends the
    // program with status 1 instead of waiting on a box no one sees.
    void erreurFataleSansEcran()
    {
        QVERIFY(ecrireFichierEtranger());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_tmp->filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(COFRELIS_EXECUTABLE), {});
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("le programme attend encore");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString erreur = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(erreur.contains(cheminBase()), qPrintable(erreur));
        QVERIFY2(erreur.contains(QStringLiteral("Impossible d'ouvrir la base")), qPrintable(erreur));
        QCOMPARE(QFile(cheminBase()).size(), qint64(12));
    }

    // Export files a crash left behind are removed at start, before the login dialog waits and
    // even when the database then stops the program; other files of the folder stay.
    void exportsRestesSupprimesAuDemarrage_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("base présente") << QStringLiteral("presente");
        QTest::newRow("base absente") << QStringLiteral("absente");
        QTest::newRow("base illisible") << QStringLiteral("illisible");
    }
    void exportsRestesSupprimesAuDemarrage()
    {
        QFETCH(QString, base);
        QDir().mkpath(dossierProgramme());
        if (base == QLatin1String("presente"))
            CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
        else if (base == QLatin1String("illisible"))
            QVERIFY(ecrireFichierEtranger());
        QVERIFY(QDir(dossierProgramme()).mkpath(QStringLiteral("edition")));
        const FormatExport formats[] = {FormatExport::Html, FormatExport::Texte, FormatExport::Csv, FormatExport::Xml};
        for (FormatExport f : formats)
            EcrireFichierPrive(CheminExport(dossierProgramme(), f), "Ma banque;jean;s3cr3t!");
        const QString autre = QDir(dossierProgramme()).filePath(QStringLiteral("edition/notes.txt"));
        EcrireFichierPrive(autre, "à garder");

        ServiceUiScripte ui;
        Application app(ui);
        if (base == QLatin1String("illisible"))
            QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        else
            app.demarrer();
        for (FormatExport f : formats)
            QVERIFY2(!QFile::exists(CheminExport(dossierProgramme(), f)), qPrintable(CheminExport(dossierProgramme(), f)));
        QVERIFY(QFile::exists(autre));
        QCOMPARE(bool(qobject_cast<FrmLogin *>(app.fenetreCourante())), base != QLatin1String("illisible"));
    }

    // A copy of a whole database that a stopped "Ouvrir une base" left beside it (the
    // database's name, ".cofrelis-copie-", six letters or digits, and maybe a journal) is removed
    // at start, even when the database then stops the program. Every other file stays (a user's
    // own "cofrelis.cfl.backup" too), a link of that name and the file it leads to as well.
    void copiesInterrompuesSupprimeesAuDemarrage_data()
    {
        QTest::addColumn<bool>("baseLisible");
        QTest::newRow("base présente") << true;
        QTest::newRow("base illisible") << false;
    }
    void copiesInterrompuesSupprimeesAuDemarrage()
    {
        QFETCH(bool, baseLisible);
        const QDir dossier(dossierProgramme());
        QDir().mkpath(dossier.path());
        if (baseLisible)
            CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
        else
            QVERIFY(ecrireFichierEtranger());
        const QStringList restes{QStringLiteral("cofrelis.cfl.cofrelis-copie-aB3xY9"),
                                 QStringLiteral("cofrelis.cfl.cofrelis-copie-aB3xY9-journal"),
                                 QStringLiteral("cofrelis.cfl.cofrelis-copie-Qz81Kp"),
                                 QStringLiteral("cofrelis.cfl.cofrelis-copie-000000-wal")};
        const QStringList autres{QStringLiteral("cofrelis.cfl.sauvegarde"), QStringLiteral("cofrelis.cfl.backup"),
                                 QStringLiteral("cofrelis.cfl.aB3xY9"), QStringLiteral("cofrelis.cfl.cofrelis-copie-abc"),
                                 QStringLiteral("cofrelis.cfl.cofrelis-copie-aB3xY9.txt"),
                                 QStringLiteral("autre.cfl.cofrelis-copie-aB3xY9"),
                                 QStringLiteral("cofrelis.cfl.cofrelis-copie-aB3x-9"),
                                 QStringLiteral("Cofrelis.cfl.cofrelis-copie-aB3xY9")};
        for (const QString &nom : restes + autres)
            EcrireFichierPrive(dossier.filePath(nom), "octets d'une base");
        const QString mene = m_tmp->filePath(QStringLiteral("ailleurs.cfl"));
        EcrireFichierPrive(mene, "à garder");
        const QString lien = dossier.filePath(QStringLiteral("cofrelis.cfl.cofrelis-copie-Lien01"));
        QVERIFY(QFile::link(mene, lien));
        const QByteArray avant = empreinteFichier(cheminBase());

        ServiceUiScripte ui;
        Application app(ui);
        if (baseLisible)
            app.demarrer();
        else
            QVERIFY_THROWS_EXCEPTION(ArretProgramme, app.demarrer());
        for (const QString &nom : restes)
            QVERIFY2(!QFileInfo::exists(dossier.filePath(nom)), qPrintable(nom));
        for (const QString &nom : autres)
            QVERIFY2(QFileInfo::exists(dossier.filePath(nom)), qPrintable(nom));
        QVERIFY(QFileInfo(lien).isSymLink());
        QVERIFY(QFileInfo::exists(mene));
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    // Where the database is a link, the copies were made beside the file it leads to.
    void copiesInterrompuesPresDuFichierDuLien()
    {
        QDir().mkpath(dossierProgramme());
        const QDir ailleurs(m_tmp->filePath(QStringLiteral("ailleurs")));
        QVERIFY(QDir().mkpath(ailleurs.path()));
        const QString vraie = ailleurs.filePath(QStringLiteral("vraie.db"));
        CreerBase(vraie, Reglages().motDePasseBase(), {});
        QVERIFY(QFile::link(vraie, cheminBase()));
        const QString reste = ailleurs.filePath(QStringLiteral("vraie.db.cofrelis-copie-k2P9qZ"));
        const QString voisin = ailleurs.filePath(QStringLiteral("cofrelis.cfl.cofrelis-copie-k2P9qZ"));
        for (const QString &f : {reste, voisin})
            EcrireFichierPrive(f, "octets d'une base");
        ServiceUiScripte ui;
        Application app(ui);
        app.demarrer();
        QVERIFY(!QFileInfo::exists(reste));
        QVERIFY(QFileInfo::exists(voisin));
        QVERIFY(QFileInfo::exists(vraie));
        QVERIFY(QFileInfo(cheminBase()).isSymLink());
    }

    // Once started, the process leaves no core file and cannot be attached to by the user's
    // other processes.
    void processusNonCopiable()
    {
        QCOMPARE(::prctl(PR_SET_DUMPABLE, 1), 0);
        ServiceUiScripte ui;
        Application app(ui);
        app.demarrer();
        QCOMPARE(::prctl(PR_GET_DUMPABLE), 0);
    }

    // From the login dialog to the main window and back, one window at a time.
    void connexionPuisRetour()
    {
        ServiceUiScripte ui;
        Application app(ui);
        app.contexte().limites = LimitesHachage::minimales();
        app.demarrer();
        QPointer<FrmLogin> login = qobject_cast<FrmLogin *>(app.fenetreCourante());
        QVERIFY(login);
        {
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales()));
        }
        login->ChargerLogin();
        login->Login()->setEditText(QStringLiteral("jean"));
        login->Pass()->selectAll();
        QTest::keyClicks(login->Pass(), QStringLiteral("secret"));
        login->ChercherLogin();
        QVERIFY(qobject_cast<frmMain *>(app.fenetreCourante()));
        QCOMPARE(app.contexte().session.NumCompteCourant, 1);
        QTRY_VERIFY(login.isNull() || !login->isVisible());
        revenirAuLogin(app);
        QVERIFY(qobject_cast<FrmLogin *>(app.fenetreCourante()));
    }

    // Another database put in the file's place while an account is open is never shown as that
    // account: a write tells the user, stores nothing and keeps what was typed; the login dialog
    // then lists the accounts of the file in place.
    void autreBaseMiseEnPlacePendantLaSession()
    {
        ServiceUiScripte ui;
        Application app(ui);
        app.contexte().limites = LimitesHachage::minimales();
        const QString motDePasse = CreerBaseAvecJean();
        EnregistrerDossier(1, QStringLiteral("Banque"), 500);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Compte de jean")), 1, 500);
        const QString autre = m_tmp->filePath(QStringLiteral("autre.cfl"));
        CreerBase(autre, motDePasse, IconesNouvelleBase());
        {
            Base b = Base::ouvrir(autre, motDePasse);
            AjouterCompte(b, 1, QStringLiteral("paul"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales()));
            b.executer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, 500, 'Banque')"));
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 1, 500, ?1)"));
            r.lier(1, Crypter(QStringLiteral("Compte de paul")));
            r.executer();
        }
        app.demarrer();
        auto *login = qobject_cast<FrmLogin *>(app.fenetreCourante());
        QVERIFY(login);
        login->Login()->setEditText(QStringLiteral("jean"));
        login->Pass()->selectAll();
        QTest::keyClicks(login->Pass(), QStringLiteral("secret"));
        login->ChercherLogin();
        auto *principale = qobject_cast<frmMain *>(app.fenetreCourante());
        QVERIFY(principale);
        QCOMPARE(principale->MG()->TexteCellule(3, 3), QStringLiteral("Compte de jean"));

        // Put in place as a copy with `cp` would: the same file, new contents.
        {
            QFile f(cheminBase());
            QFile source(autre);
            QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate) && source.open(QIODevice::ReadOnly));
            QCOMPARE(f.write(source.readAll()), source.size());
        }
        const QByteArray posee = empreinteFichier(cheminBase());
        principale->MG()->SelectLine(3);
        principale->Boutons(15)->setValue(true);
        principale->Boutons_Click(15);
        QVERIFY(principale->SaisieVisible());
        principale->Saisie(3)->setFocus();
        principale->Saisie(3)->selectAll();
        QTest::keyClicks(principale->Saisie(3), QStringLiteral("Nouveau titre"));
        QTest::keyClick(principale->Saisie(3), Qt::Key_Return);
        QVERIFY(ui.erreursFatales.isEmpty());
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY2(ui.textes().at(0).contains(QStringLiteral("un autre fichier a été mis à sa place")), qPrintable(ui.textes().at(0)));
        QCOMPARE(empreinteFichier(cheminBase()), posee);
        QCOMPARE(principale->MG()->TexteCellule(3, 3), QStringLiteral("Compte de jean"));
        QCOMPARE(principale->Saisie(3)->text(), QStringLiteral("Nouveau titre"));

        revenirAuLogin(app);
        login = qobject_cast<FrmLogin *>(app.fenetreCourante());
        QVERIFY(login);
        QCOMPARE(login->Login()->count(), 1);
        QCOMPARE(login->Login()->itemText(0), QStringLiteral("paul"));
    }

    // The account is read while its password is checked: a wrong password shows nothing of it,
    // the right one shows it whole; an account without folders still receives the templates.
    void compteLuPendantLaVerification()
    {
        ServiceUiScripte ui;
        Application app(ui);
        app.contexte().limites = LimitesHachage::minimales();
        app.demarrer();
        {
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales()));
            AjouterCompte(b, 2, QStringLiteral("marie"), HacherMotDePasse(QStringLiteral("autre"), LimitesHachage::minimales()));
        }
        EnregistrerDossier(1, QStringLiteral("Banque"), 500);
        for (int n = 1; n <= 3; ++n)
            EnregistrerDocument(1, 3, Crypter(QStringLiteral("Compte é %1").arg(n)), n, 500);
        auto essayer = [&](const QString &login, const QString &pass) {
            auto *dialogue = qobject_cast<FrmLogin *>(app.fenetreCourante());
            QVERIFY(dialogue);
            dialogue->ChargerLogin();
            dialogue->Login()->setEditText(login);
            dialogue->Pass()->selectAll();
            QTest::keyClicks(dialogue->Pass(), pass);
            dialogue->ChercherLogin();
        };
        essayer(QStringLiteral("jean"), QStringLiteral("faux"));
        QCOMPARE(ui.textes(), QStringList{Res(103)});
        QVERIFY(qobject_cast<FrmLogin *>(app.fenetreCourante()));

        essayer(QStringLiteral("jean"), QStringLiteral("secret"));
        auto *principale = qobject_cast<frmMain *>(app.fenetreCourante());
        QVERIFY(principale);
        QCOMPARE(principale->MG()->TexteCellule(2, 1), QStringLiteral(" Banque"));
        QCOMPARE(principale->MG()->RowCount, 6);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(principale->MG()->TexteCellule(2 + n, 3), QStringLiteral("Compte é %1").arg(n));

        revenirAuLogin(app);
        essayer(QStringLiteral("marie"), QStringLiteral("autre"));
        principale = qobject_cast<frmMain *>(app.fenetreCourante());
        QVERIFY(principale);
        QCOMPARE(principale->MG()->RowCount, 2 + int(DossiersModeles().size()));
        QCOMPARE(CompterDossiers(2), int(DossiersModeles().size()));
    }
};

QTEST_MAIN(TstAppDemarrage)
#include "tst_app_demarrage.moc"
