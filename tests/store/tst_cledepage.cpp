// The page key of a file, as the ring of keys derives it: the keys expected here were derived
// outside this program (PBKDF2-HMAC-SHA1, 64,000 rounds, 32 bytes, with Python's hashlib and the
// openssl tool), and the fixture file was made by SQLCipher from its passphrase.
#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstCleDePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_tmp = std::make_unique<DossierTemporaire>(); }
    void cleanup() { m_tmp.reset(); }

    void cleDerivee_data()
    {
        QTest::addColumn<QByteArray>("sel");
        QTest::addColumn<QString>("motDePasse");
        QTest::addColumn<QByteArray>("cle");
        QTest::newRow("mot de passe de la base par défaut")
            << QByteArray::fromHex("00112233445566778899aabbccddeeff") << QStringLiteral("Tegrin")
            << QByteArray::fromHex("fa4789d9c47fb25e233230b70bf62a56441286841f042a32ce1632a5b46af5d6");
        QTest::newRow("accents")
            << QByteArray::fromHex("fcdbdb8258da8cc22a53ec2457ad238d") << QStringLiteral("Mot de passe é€")
            << QByteArray::fromHex("8c9fe983fb4f0da892b07eb9217b150aef6770842ab2df71054fa710773b436c");
        // Longer than a block of SHA-1: HMAC hashes such a key first.
        QTest::newRow("cent caractères")
            << QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0") << QString(100, QLatin1Char('x'))
            << QByteArray::fromHex("1ca93d4bf93143309581742d4538a7aa5b0321a7a91ce69427157ea480dad4e0");
        QTest::newRow("vide")
            << QByteArray(16, '\0') << QString()
            << QByteArray::fromHex("908d5314ee76c6bef75258d7ef9413ff615d78dcc2b44d2e1d60109656e20ab3");
    }

    void cleDerivee()
    {
        QFETCH(QByteArray, sel);
        QFETCH(QString, motDePasse);
        QFETCH(QByteArray, cle);
        TrousseauCles trousseau;
        QCOMPARE(trousseau.cle(sel, motDePasse).toHex(), cle.toHex());
        // Asked again, it comes from the ring.
        QCOMPARE(trousseau.cle(sel, motDePasse).toHex(), cle.toHex());
        QCOMPARE(trousseau.nombreDerivations(), 1);
    }

    // The file's salt gives the key SQLCipher itself derived when it made the file, and that
    // key opens it.
    void cleDUnFichier()
    {
        const QString chemin = QDir(m_tmp->dir.path()).filePath(QStringLiteral("cledepage.cfl"));
        QVERIFY(QFile::copy(QStringLiteral(DONNEES "/cledepage.cfl"), chemin));
        QVERIFY(QFile::setPermissions(chemin, FichierPrive));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray sel = f.read(16);
        f.close();
        QCOMPARE(sel.toHex(), QByteArray("fcdbdb8258da8cc22a53ec2457ad238d"));
        TrousseauCles trousseau;
        QCOMPARE(trousseau.cle(sel, QStringLiteral("Tegrin")).toHex(),
                 QByteArray("8cc9072d859abebf640d14a4d749ef20796514409c5e061dea6c9e2767f8da38"));
        Base b = Base::ouvrir(chemin, QStringLiteral("Tegrin"), Base::Acces::Lecture, &trousseau);
        QCOMPARE(trousseau.nombreDerivations(), 1);
        Requete r = b.preparer(QStringLiteral("SELECT x FROM t"));
        QVERIFY(r.suivante());
        QCOMPARE(r.texte(0), QStringLiteral("écrit par le moteur"));
    }

private:
    std::unique_ptr<DossierTemporaire> m_tmp;
};

QTEST_GUILESS_MAIN(TstCleDePage)
#include "tst_cledepage.moc"
