#include "chiffre.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <vector>

using namespace cofrelis;

namespace {

// The stored forms, kept apart from the program: the table every file was written with, and
// forms worked out from it. A changed code in the program shows here, whatever its own table says.
QJsonObject formesAttendues()
{
    QFile f(QStringLiteral(FORMES_CHIFFRE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture absente : %s", FORMES_CHIFFRE);
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
    if (erreur.error != QJsonParseError::NoError)
        qFatal("fixture illisible : %s", qPrintable(erreur.errorString()));
    return doc.object();
}

// Pairs of texts from one section of the fixture.
QList<std::pair<QString, QString>> paires(const char *section)
{
    QList<std::pair<QString, QString>> l;
    for (const QJsonValue &v : formesAttendues().value(QLatin1String(section)).toArray())
        l.append({v.toArray().at(0).toString(), v.toArray().at(1).toString()});
    return l;
}

// The database path: the stored form as ASCII bytes, read back from them.
QByteArray crypterVers(const QString &texte)
{
    QByteArray octets(texte.size() * 6, Qt::Uninitialized);
    octets.truncate(CrypterVers(texte, octets.data()));
    return octets;
}

QString decrypterVers(const QByteArray &forme)
{
    std::vector<char16_t> sortie(size_t(forme.size()) + 1);
    const qsizetype n = DecrypterVers(forme, sortie.data());
    return QString(reinterpret_cast<const QChar *>(sortie.data()), n);
}

} // namespace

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

    // Every character of the alphabet (the space to the closing brace without the backquote,
    // and the degree sign) takes the code the fixture gives it, both ways and on both paths.
    void formeDeChaqueCaractere()
    {
        QString alphabet;
        for (char16_t c = 32; c <= 125; ++c)
            if (c != 96)
                alphabet += QChar(c);
        alphabet += QChar(0x00B0);
        const auto table = paires("alphabet");
        QCOMPARE(table.size(), 94);
        QString lus;
        for (const auto &[caractere, code] : table) {
            lus += caractere;
            QCOMPARE(Crypter(caractere), code);
            QCOMPARE(Decrypter(code), caractere);
            QCOMPARE(crypterVers(caractere), code.toLatin1());
            QCOMPARE(decrypterVers(code.toLatin1()), caractere);
        }
        QCOMPARE(lus, alphabet);
    }

    void formeDesTextes_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("forme");
        for (const auto &[texte, forme] : paires("textes"))
            QTest::newRow(qPrintable(texte.left(40))) << texte << forme;
    }

    void formeDesTextes()
    {
        QFETCH(QString, texte);
        QFETCH(QString, forme);
        QCOMPARE(Crypter(texte), forme);
        QCOMPARE(Decrypter(forme), texte);
        QCOMPARE(crypterVers(texte), forme.toLatin1());
        QCOMPARE(decrypterVers(forme.toUtf8()), texte);
    }

    // What earlier versions stored, characters outside the alphabet included, reads back as the
    // text that was stored.
    void formesDesVersionsPrecedentes_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::addColumn<QString>("texte");
        for (const auto &[forme, texte] : paires("anciennes"))
            QTest::newRow(qPrintable(forme)) << forme << texte;
    }

    void formesDesVersionsPrecedentes()
    {
        QFETCH(QString, forme);
        QFETCH(QString, texte);
        QCOMPARE(Decrypter(forme), texte);
        QCOMPARE(decrypterVers(forme.toUtf8()), texte);
    }

    // Every code point, the lone surrogate halves included, comes back from its stored form on
    // both paths; the stored form is printable ASCII only.
    void tousLesPointsDeCode()
    {
        QElapsedTimer chrono;
        chrono.start();
        QByteArray octets(12, Qt::Uninitialized);
        char16_t lu[12];
        for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
            // Built by hand: a lone surrogate half stays one code unit.
            const char16_t unites[2] = {cp < 0x10000 ? char16_t(cp) : QChar::highSurrogate(cp), QChar::lowSurrogate(cp)};
            const QString texte(reinterpret_cast<const QChar *>(unites), cp < 0x10000 ? 1 : 2);
            const QString forme = Crypter(texte);
            const qsizetype n = CrypterVers(texte, octets.data());
            bool imprimable = n == forme.size();
            for (qsizetype i = 0; i < n && imprimable; ++i)
                imprimable = octets.at(i) > 32 && octets.at(i) < 127 && forme.at(i) == QLatin1Char(octets.at(i));
            if (!imprimable || Decrypter(forme) != texte
                || QStringView(lu, DecrypterVers(QByteArrayView(octets.data(), n), lu)) != texte)
                QFAIL(qPrintable(QStringLiteral("U+%1 : forme « %2 »").arg(quint32(cp), 4, 16, QLatin1Char('0')).arg(forme)));
        }
        qInfo("%lld ms pour les %d points de code", chrono.elapsed(), 0x110000);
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
