// The page key of a file, as the ring of keys derives it: the keys expected here were derived
// outside this program (PBKDF2-HMAC-SHA1, 64,000 rounds, 32 bytes, with Python's hashlib and the
// openssl tool), and the fixture file was made by SQLCipher from its passphrase. The ring's keys
// are used only where the engine derives the same; an engine with another rule is handed the
// password.
#include "effacement.h"
#include "fixture.h"
#include "memoireprocessus.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <malloc.h>
#include <sqlite3.h>

namespace {

// The engine's number of rounds for the files its connections key from now on, for the whole
// process (a documented setting of SQLCipher).
bool reglerToursDuMoteur(int tours)
{
    sqlite3 *db = nullptr;
    const QByteArray sql = "PRAGMA cipher_default_kdf_iter = " + QByteArray::number(tours);
    const bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK
                    && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

int toursDuMoteur()
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    int tours = -1;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA cipher_default_kdf_iter", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        tours = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return tours;
}

} // namespace

using namespace cofrelis;
using namespace cofrelis::test;

class TstCleDePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // SQLCipher 3 keys a file from its password with 64,000 rounds unless told otherwise.
        QCOMPARE(toursDuMoteur(), 64000);
    }
    void init() { m_tmp = std::make_unique<DossierTemporaire>(); }
    void cleanup()
    {
        m_tmp.reset();
        QVERIFY(reglerToursDuMoteur(64000));
    }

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

    // The ring derives keys itself only where the engine derives the same: an engine set to
    // another number of rounds, or a ring whose rule differs from the engine's, opens the file
    // through the engine's own derivation and still reads it.
    void routeDeLaCle_data()
    {
        QTest::addColumn<int>("toursRegle");
        QTest::addColumn<int>("toursMoteur"); // 0: as linked
        QTest::addColumn<bool>("cleDuProgramme");
        QTest::newRow("règle du moteur") << 64000 << 0 << true;
        QTest::newRow("un tour de moins") << 63999 << 0 << false;
        QTest::newRow("moteur réglé à 4000 tours") << 64000 << 4000 << false;
        QTest::newRow("moteur et règle à 4000 tours") << 4000 << 4000 << true;
    }

    void routeDeLaCle()
    {
        QFETCH(int, toursRegle);
        QFETCH(int, toursMoteur);
        QFETCH(bool, cleDuProgramme);
        if (toursMoteur)
            QVERIFY(reglerToursDuMoteur(toursMoteur));
        const RegleCle regle{toursRegle};
        QCOMPARE(MoteurDeriveSelonRegle(regle), cleDuProgramme);

        // A file the engine keyed from its password, as it keys the program's database.
        const QString chemin = QDir(m_tmp->dir.path()).filePath(QStringLiteral("route.cfl"));
        {
            Base b = Base::creer(chemin, QStringLiteral("Tegrin"));
            b.executer(QStringLiteral("CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('écrit par le moteur')"));
        }
        TrousseauCles trousseau(regle);
        for (int i = 0; i < 2; ++i) {
            try {
                Base b = Base::ouvrir(chemin, QStringLiteral("Tegrin"), Base::Acces::Lecture, &trousseau);
                Requete r = b.preparer(QStringLiteral("SELECT x FROM t"));
                QVERIFY(r.suivante());
                QCOMPARE(r.texte(0), QStringLiteral("écrit par le moteur"));
            } catch (const ErreurBase &e) {
                QFAIL(qPrintable(e.message()));
            }
        }
        QCOMPARE(trousseau.deriveLuiMeme(), cleDuProgramme);
        // The program's key is derived once for both openings; the engine's road derives none.
        QCOMPARE(trousseau.nombreDerivations(), cleDuProgramme ? 1 : 0);
    }

    // The ring and the keying of a connection with its key leave no copy of the password in the
    // process's memory. (The engine's own road is not looked at: SQLCipher 3.4 frees the text of
    // the statements it ran, the password in it, without overwriting it.)
    void copiesDuMotDePasseEcrasees()
    {
        PASSER_SANS_LECTURE_MEMOIRE();
        // Freed blocks stay in the heap, where the scan sees what they held.
        QVERIFY(mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1);
        QVERIFY(mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1);
        MemoireProcessus memoire(u'K'); // ASCII: the password's UTF-8 bytes are looked for too
        // Long enough that its copies are not taken over at once by the next small allocations.
        QString graine = memoire.secret(42);
        QString motDePasse = graine.repeated(30);
        EcraserTexte(graine);
        const int avant = memoire.compter(); // the test's own text
        QVERIFY(avant >= 30);

        const QString chemin = QDir(m_tmp->dir.path()).filePath(QStringLiteral("memoire.cfl"));
        {
            Base b = Base::creer(chemin, motDePasse);
            b.executer(QStringLiteral("CREATE TABLE t (x)"));
        }
        {
            TrousseauCles trousseau;
            for (int i = 0; i < 2; ++i) {
                Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture, &trousseau);
                QVERIFY(b.tableExiste(QStringLiteral("t")));
            }
            QVERIFY(trousseau.deriveLuiMeme());
            QCOMPARE(trousseau.nombreDerivations(), 1);
            QCOMPARE(trousseau.cle(QByteArray(16, 's'), motDePasse).size(), 32);
            QCOMPARE(memoire.compter(), avant);
        }
        QCOMPARE(memoire.compter(), avant);
        EcraserTexte(motDePasse);
    }

private:
    std::unique_ptr<DossierTemporaire> m_tmp;
};

QTEST_GUILESS_MAIN(TstCleDePage)
#include "tst_cledepage.moc"
