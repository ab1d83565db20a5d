// A prepared statement's values: a value the statement cannot take fails as any other step of
// the statement does, instead of leaving the parameter unset.
#include "fixture.h"

#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstRequete : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<DossierTemporaire>();
        creerBaseDeTest();
    }
    void cleanup() { m_tmp.reset(); }

    void liaisonAUnParametreAbsent_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("index");
        QTest::newRow("nombre, paramètre 2") << QStringLiteral("nombre") << 2;
        QTest::newRow("texte, paramètre 2") << QStringLiteral("texte") << 2;
        QTest::newRow("texte nul, paramètre 2") << QStringLiteral("texte nul") << 2;
        QTest::newRow("octets, paramètre 2") << QStringLiteral("octets") << 2;
        QTest::newRow("nul, paramètre 2") << QStringLiteral("nul") << 2;
        // Parameters are numbered from 1.
        QTest::newRow("nombre, paramètre 0") << QStringLiteral("nombre") << 0;
        QTest::newRow("texte, paramètre négatif") << QStringLiteral("texte") << -1;
    }

    void liaisonAUnParametreAbsent()
    {
        QFETCH(QString, genre);
        QFETCH(int, index);
        Base b = OuvrirBase();
        // One parameter only: the statement a query became once a condition was dropped.
        Requete r = b.preparer(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = ?1"));
        const auto lier = [&] {
            if (genre == QLatin1String("nombre"))
                r.lier(index, 7LL);
            else if (genre == QLatin1String("texte"))
                r.lier(index, QStringLiteral("Banque"));
            else if (genre == QLatin1String("texte nul"))
                r.lier(index, QString());
            else if (genre == QLatin1String("octets"))
                r.lier(index, QByteArray("BM\x00\x01", 4));
            else
                r.lierNull(index);
        };
        try {
            lier();
            QFAIL("la valeur aurait dû être refusée");
        } catch (const BaseIllisible &e) {
            QFAIL(qPrintable(QStringLiteral("refusée comme un fichier illisible : ") + e.message()));
        } catch (const ErreurBase &e) {
            QVERIFY2(e.message().contains(cheminBase()), qPrintable(e.message()));
        }
        // The statement is still usable with its own parameter.
        r.lier(1, 0LL);
        QVERIFY(r.suivante());
        QCOMPARE(r.entier(0), DossiersModeles().size());
    }
};

QTEST_GUILESS_MAIN(TstRequete)
#include "tst_requete.moc"
