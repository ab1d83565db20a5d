#include "fixture.h"

#include "reglages.h"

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
