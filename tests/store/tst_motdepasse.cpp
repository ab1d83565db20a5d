#include "motdepasse.h"
#include "session.h"

#include <QTest>

using namespace cofrelis;

class TstMotDePasse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hachageEtVerification_data()
    {
        QTest::addColumn<QString>("motDePasse");
        QTest::newRow("vide") << QString();
        QTest::newRow("simple") << QStringLiteral("secret");
        QTest::newRow("accents") << QStringLiteral("Hélène€");
    }

    void hachageEtVerification()
    {
        QFETCH(QString, motDePasse);
        const QString h = HacherMotDePasse(motDePasse, LimitesHachage::minimales());
        QVERIFY(h.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!motDePasse.isEmpty() ? !h.contains(motDePasse) : true);
        QVERIFY(VerifierMotDePasse(h, motDePasse));
        QVERIFY(!VerifierMotDePasse(h, motDePasse + QLatin1Char('x')));
        // Salted: the same password never gives the same stored value twice.
        QVERIFY(h != HacherMotDePasse(motDePasse, LimitesHachage::minimales()));
    }

    void valeurQuiNEstPasUnHachage()
    {
        QVERIFY(!VerifierMotDePasse(QStringLiteral("secret"), QStringLiteral("secret")));
        QVERIFY(!VerifierMotDePasse(QString(), QString()));
    }

    // A stored hash whose cost another hand set beyond reason is never computed: it does not
    // match, and the program says so. Costs up to the ceiling are checked as usual.
    void coutDuHachage_data()
    {
        QTest::addColumn<QString>("couts");
        QTest::addColumn<bool>("horsLimites");
        QTest::newRow("passes démesurées") << QStringLiteral("m=8,t=4294967295,p=1") << true;
        QTest::newRow("mémoire démesurée") << QStringLiteral("m=4194304,t=2,p=1") << true;
        QTest::newRow("voies démesurées") << QStringLiteral("m=65536,t=1,p=16777215") << true;
        QTest::newRow("nombre sans fin") << QStringLiteral("m=8,t=99999999999999999999999,p=1") << true;
        QTest::newRow("coût illisible") << QStringLiteral("m=8,t=2,p=1,x=3") << true;
        QTest::newRow("au plafond") << QStringLiteral("m=262144,t=8,p=8") << false;
        QTest::newRow("minimal") << QStringLiteral("m=8,t=1,p=1") << false;
    }

    void coutDuHachage()
    {
        QFETCH(QString, couts);
        QFETCH(bool, horsLimites);
        const QString juste = HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales());
        QStringList parties = juste.split(QLatin1Char('$'));
        QVERIFY(parties.size() == 6 && parties.at(3).startsWith(QLatin1String("m=")));
        parties[3] = couts;
        const QString h = parties.join(QLatin1Char('$'));
        QCOMPARE(HachageHorsLimites(h), horsLimites);
        if (horsLimites)
            QVERIFY(!VerifierMotDePasse(h, QStringLiteral("secret")));
        // What the program itself writes is always within.
        QVERIFY(!HachageHorsLimites(juste));
        QVERIFY(!HachageHorsLimites(HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives())));
    }

    void passCourantRemplace()
    {
        EtatSession s;
        s.definirPassCourant(QStringLiteral("un"));
        s.definirPassCourant(QStringLiteral("deux"));
        QCOMPARE(s.PassCourant(), QStringLiteral("deux"));
        QString t = QStringLiteral("abc");
        t.detach();
        EffacerTexte(t);
        QVERIFY(t.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstMotDePasse)
#include "tst_motdepasse.moc"
