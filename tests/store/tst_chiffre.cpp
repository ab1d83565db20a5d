#include "chiffre.h"

#include <QSet>
#include <QTest>

using namespace cofrelis;

class TstChiffre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codesDistinctsSansEspace()
    {
        const QString alphabet = AlphabetChiffre();
        QCOMPARE(alphabet.size(), 94);
        QSet<QString> vus;
        for (int i = 0; i < 94; ++i) {
            const QString code = QString::fromLatin1(CodeChiffre(i));
            QCOMPARE(code.size(), 3);
            QVERIFY2(!code.contains(QLatin1Char(' ')), qPrintable(code));
            for (QChar c : code)
                QVERIFY2(alphabet.contains(c), qPrintable(code));
            QVERIFY2(!vus.contains(code), qPrintable(code));
            vus.insert(code);
        }
    }

    void formeDesTextesDeLAlphabet()
    {
        const QString abc = Crypter(QStringLiteral("abc"));
        QCOMPARE(abc.size(), 9);
        QCOMPARE(Decrypter(abc), QStringLiteral("abc"));
        QVERIFY(Crypter(QStringLiteral("A")) != Crypter(QStringLiteral("a")));
        // Each alphabet character is exactly its own code, so the stored form is the plain
        // concatenation of codes: files written before keep their meaning.
        const QString alphabet = AlphabetChiffre();
        QString attendu;
        for (int i = 0; i < alphabet.size(); ++i)
            attendu += QString::fromLatin1(CodeChiffre(i));
        QCOMPARE(Crypter(alphabet), attendu);
        QCOMPARE(Decrypter(attendu), alphabet);
    }

    void signeDegreChiffre()
    {
        const QString deg = Crypter(QStringLiteral("°"));
        QCOMPARE(deg.size(), 3);
        QVERIFY(!deg.contains(QChar(0x00B0)));
    }

    void videDonneVide()
    {
        QCOMPARE(Crypter(QString()), QString());
        QCOMPARE(Decrypter(QString()), QString());
    }

    void groupeIncompletCopieTelQuel()
    {
        const QString forme = Crypter(QStringLiteral("a")) + QStringLiteral("Z");
        QCOMPARE(Decrypter(forme), QStringLiteral("aZ"));
        // A group that is no code comes back unchanged.
        QCOMPARE(Decrypter(QStringLiteral("   ")), QStringLiteral("   "));
    }

    void allersRetours_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("accents") << QStringLiteral("Hélène Côté");
        QTest::newRow("euro et degré") << QStringLiteral("€ 100 °C");
        QTest::newRow("tabulation et saut de ligne") << QStringLiteral("un\tdeux\r\ntrois\n");
        QTest::newRow("emoji") << QStringLiteral("clé 🔑 fin");
        QTest::newRow("apostrophe inverse et tilde") << QStringLiteral("`~ a`b~c ``");
        QTest::newRow("caractère nul") << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("demi-paire isolée") << QString(QChar(0xD83D)) + QStringLiteral("a");
        QTest::newRow("dernier point de code") << QString::fromUcs4(U"\U0010FFFF");
    }

    void allersRetours()
    {
        QFETCH(QString, texte);
        const QString forme = Crypter(texte);
        QCOMPARE(forme.size() % 3, 0);
        QCOMPARE(Decrypter(forme), texte);
    }

    void coupeA255_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("100 lettres") << QString(100, QLatin1Char('x')) << QString(85, QLatin1Char('x'));
        QTest::newRow("100 accents") << QString(100, QChar(0x00E9)) << QString(85, QChar(0x00E9));
        QString emojis;
        for (int i = 0; i < 100; ++i)
            emojis += QString::fromUcs4(U"\U0001F511");
        QTest::newRow("100 emojis") << emojis << emojis.left(42 * 2);
        QString mixte = QString(84, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F511") + QStringLiteral("b");
        QTest::newRow("emoji à cheval sur la limite") << mixte << QString(84, QLatin1Char('a'));
    }

    void coupeA255()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        const QString forme = CouperFormeStockee(Crypter(texte));
        QVERIFY(forme.size() <= LongueurChampStocke);
        QCOMPARE(forme.size() % 3, 0);
        QCOMPARE(Decrypter(forme), attendu);
        QCOMPARE(TientDansChamp(texte), false);
        QCOMPARE(TientDansChamp(attendu), true);
    }
};

QTEST_GUILESS_MAIN(TstChiffre)
#include "tst_chiffre.moc"
