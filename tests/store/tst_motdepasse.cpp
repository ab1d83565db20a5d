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
