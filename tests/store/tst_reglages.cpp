#include "fixture.h"

#include "reglages.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstReglages : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

private Q_SLOTS:
    void init() { m_tmp = std::make_unique<DossierTemporaire>(); }
    void cleanup() { m_tmp.reset(); }

    void clesSansCasse()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), QStringLiteral("255"));
        QCOMPARE(r.lire(QStringLiteral("couleurs"), QStringLiteral("BackColor"), QStringLiteral("0")), QStringLiteral("255"));
        QCOMPARE(Reglages().lireNombre(QStringLiteral("COULEURS"), QStringLiteral("BACKCOLOR"), 0), 255);
        QVERIFY(r.fichier().startsWith(m_tmp->dir.path()));
    }

    // A file written by hand, with the capitals the README shows, is read; writing a key keeps
    // its spelling rather than adding a second one.
    void fichierEcritALaMain()
    {
        Reglages r;
        QDir().mkpath(QFileInfo(r.fichier()).absolutePath());
        {
            QFile f(r.fichier());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Settings]\nMotDePasseBase=Autre\nMainLeft=300\n[COULEURS]\nBackColor=255\n");
        }
        QCOMPARE(r.motDePasseBase(), QStringLiteral("Autre"));
        QCOMPARE(r.lireNombre(QStringLiteral("settings"), QStringLiteral("mainleft"), 0), 300);
        QCOMPARE(r.lireNombre(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), 0), 255);
        QVERIFY(r.contient(QStringLiteral("SETTINGS"), QStringLiteral("MOTDEPASSEBASE")));
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("mainleft"), 450);
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("MainLeft"), 0), 450);
        QFile f(r.fichier());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        QCOMPARE(contenu.toLower().count("mainleft"), 1);
        r.supprimer(QStringLiteral("settings"), QStringLiteral("MAINLEFT"));
        QVERIFY(!r.contient(QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    }

    // The settings may hold the database password: the file is the user's only, whatever the umask.
    void fichierPrive()
    {
        const mode_t ancien = ::umask(0);
        Reglages r;
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        QCOMPARE(modeFichier(r.fichier()), 0600);
        ::chmod(QFile::encodeName(r.fichier()).constData(), 0644);
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("marie"));
        ::umask(ancien);
        QCOMPARE(modeFichier(r.fichier()), 0600);
    }

    // A value the file already holds is not written again (the file keeps what another hand
    // put there); a new one is, and the file stays the user's only either way.
    void valeurInchangeeNonReecrite()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        {
            QFile f(r.fichier());
            QVERIFY(f.open(QIODevice::Append));
            f.write("; ajouté à la main\n");
        }
        ::chmod(QFile::encodeName(r.fichier()).constData(), 0644);
        r.ecrire(QStringLiteral("LOGIN"), QStringLiteral("username"), QStringLiteral("jean"));
        QCOMPARE(modeFichier(r.fichier()), 0600);
        const auto contenu = [&r] {
            QFile f(r.fichier());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(contenu().contains("; ajouté à la main"));
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("marie"));
        QVERIFY(!contenu().contains("; ajouté à la main"));
        QCOMPARE(r.lire(QStringLiteral("Login"), QStringLiteral("Username")), QStringLiteral("marie"));
    }

    void defauts()
    {
        Reglages r;
        QCOMPARE(r.lire(QStringLiteral("Login"), QStringLiteral("Username"), QString()), QString());
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("Demarrage"), 0), 0);
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("Colonne 1"), QStringLiteral("abc"));
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("Colonne 1"), -1), -1);
        QCOMPARE(r.motDePasseBase(), QStringLiteral("Tegrin"));
    }

    void dossierProgrammeDepuisLEnvironnement()
    {
        QVERIFY(dossierProgramme().startsWith(m_tmp->dir.path()));
        QVERIFY(cheminBase().endsWith(QStringLiteral("/programme/cofrelis.cfl")));
    }
};

QTEST_GUILESS_MAIN(TstReglages)
#include "tst_reglages.moc"
