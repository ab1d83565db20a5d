/*
 * Tests password hashing and checking: HacherMotDePasse turns a password into an encoded string
 * that starts with "$argon2id$", VerifierMotDePasse checks a password against a stored string, and
 * HachageHorsLimites flags a stored string whose costs pass the ceiling. Each slot ending in _data
 * fills a table, and QTest runs the slot of the same name once per row, reading the row with
 * QFETCH. The hash tests cover hashes this program writes, hashes made by other tools, tampered
 * hashes and forged costs. The last tests check that the session keeps the last password set and
 * that EffacerTexte empties a string.
 */
#include "motdepasse.h"
#include "session.h"

#include <QTest>

#ifdef __linux__
#include "pagespresentes.h"
#endif

using namespace cofrelis;

class TstMotDePasse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The null QString row checks that an empty password still hashes and verifies like any other.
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
        // Hashed with the minimal limits; coutDuHachage shows that this output stays within the
        // ceiling.
        const QString h = HacherMotDePasse(motDePasse, LimitesHachage::minimales());
        QVERIFY(h.startsWith(QStringLiteral("$argon2id$")));
        // Skipped for the empty password, because an empty needle is found in every string and the
        // check would always fail.
        if (!motDePasse.isEmpty())
            QVERIFY(!h.contains(motDePasse)); // never in clear
        QVERIFY(VerifierMotDePasse(h, motDePasse));
        // Appending one character must be enough to make a password fail against the hash.
        QVERIFY(!VerifierMotDePasse(h, motDePasse + QLatin1Char('x')));
        // Nor does it match another password's hash, the empty password included.
        QVERIFY(!VerifierMotDePasse(HacherMotDePasse(motDePasse + QLatin1Char('x'), LimitesHachage::minimales()), motDePasse));
        // Salted: the same password never gives the same stored value twice.
        QVERIFY(h != HacherMotDePasse(motDePasse, LimitesHachage::minimales()));
    }

    void valeurQuiNEstPasUnHachage()
    {
        // A stored value that is plain text, not an encoded hash, never matches, even when it
        // equals the password.
        QVERIFY(!VerifierMotDePasse(QStringLiteral("secret"), QStringLiteral("secret")));
        // Both sides empty must not match either, so an empty stored field opens nothing.
        QVERIFY(!VerifierMotDePasse(QString(), QString()));
    }

    // A stored hash whose cost another hand set beyond reason is never computed: it does not
    // match, and the program says so. Costs up to the ceiling are checked as usual.
    void coutDuHachage_data()
    {
        QTest::addColumn<QString>("couts");
        QTest::addColumn<bool>("horsLimites");
        // The t field is 4294967295, the largest 32-bit unsigned value.
        QTest::newRow("passes démesurées") << QStringLiteral("m=8,t=4294967295,p=1") << true;
        // 4194304 is sixteen times the m of the "au plafond" row, which is the highest value still
        // accepted.
        QTest::newRow("mémoire démesurée") << QStringLiteral("m=4194304,t=2,p=1") << true;
        QTest::newRow("voies démesurées") << QStringLiteral("m=65536,t=1,p=16777215") << true;
        // A digit string too long to fit any integer type must count as out of limits rather than
        // wrap around.
        QTest::newRow("nombre sans fin") << QStringLiteral("m=8,t=99999999999999999999999,p=1") << true;
        // An unknown extra field such as x=3 makes the costs unreadable, and they count as out of
        // limits.
        QTest::newRow("coût illisible") << QStringLiteral("m=8,t=2,p=1,x=3") << true;
        QTest::newRow("au plafond") << QStringLiteral("m=262144,t=8,p=8") << false;
        QTest::newRow("minimal") << QStringLiteral("m=8,t=1,p=1") << false;
    }

    void coutDuHachage()
    {
        QFETCH(QString, couts);
        QFETCH(bool, horsLimites);
        // A well-formed hash splits on '$' into six parts with an empty first one, "", "argon2id",
        // "v=19", costs, salt, digest, so index 3 is the cost field.
        const QString juste = HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::minimales());
        QStringList parties = juste.split(QLatin1Char('$'));
        QVERIFY(parties.size() == 6 && parties.at(3).startsWith(QLatin1String("m=")));
        // Only the cost field is swapped and the salt and digest are kept, so any change in the
        // result comes from the costs alone.
        parties[3] = couts;
        const QString h = parties.join(QLatin1Char('$'));
        QCOMPARE(HachageHorsLimites(h), horsLimites);
        // Only the out-of-limit rows assert a rejection; for the other rows only
        // HachageHorsLimites is checked.
        if (horsLimites)
            QVERIFY(!VerifierMotDePasse(h, QStringLiteral("secret")));
        // What the program itself writes is always within.
        QVERIFY(!HachageHorsLimites(juste));
        // The interactive limits must also give a hash within the ceiling.
        QVERIFY(!HachageHorsLimites(HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives())));
    }

    // Stored hashes made outside this program (the argon2 tool; libsodium called alone): every
    // kind the program has accepted verifies with its password and with no other; the kinds it
    // never accepted still do not.
    void hachageEnregistre_data()
    {
        // The accepted rows are Argon2id, Argon2i, two lanes, an accented password, an empty
        // password and a 16-byte digest. The rejected rows are Argon2d, version 16, a missing
        // version field and a 12-byte digest.
        QTest::addColumn<QString>("hachage");
        QTest::addColumn<QString>("motDePasse");
        QTest::addColumn<bool>("accepte");
        const QString secret = QStringLiteral("secret");
        QTest::newRow("Argon2id, coût interactif")
            << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$DJWtDRX2q3FtJxQbibd6PX6IhNks7jkllczP8ZbeQk0")
            << secret << true;
        QTest::newRow("Argon2id écrit par libsodium")
            << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$2z6+4W3RsQTdj2Y6mw8rkg$gy1F0f2DKKbY+1Sb1NMKaX9NdWCmyDLvHAWM03fl0LY")
            << secret << true;
        QTest::newRow("Argon2i")
            << QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$Z3JhaW5EZVNlbEJydXQxNg$XOACM6KWfo5sMxwxEvecdDnzDI6/O6fK8gBpxB+1bLw")
            << secret << true;
        QTest::newRow("deux voies")
            << QStringLiteral("$argon2id$v=19$m=1024,t=2,p=2$ZGV1eFZvaWVzRGVTZWwxNg$+cDQmM1fNCDp3iodWlytInBMV/pnS6tj25ARcGQiMdM")
            << secret << true;
        QTest::newRow("accents")
            << QStringLiteral("$argon2id$v=19$m=256,t=2,p=1$c2VsUG91ckFjY2VudHMxNg$UI6IgFfmMdguYNOCtiknoRnDXC60nHS4DueOMaCRvi4")
            << QStringLiteral("Hélène€") << true;
        QTest::newRow("mot de passe vide, écrit par libsodium")
            << QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$dsj6g6asz6h+XSbc4NNSXA$NF1vYb5dPceVYMt2F+SGxoOMhJ38ZaLJ03jLxXObj8g")
            << QString() << true;
        QTest::newRow("empreinte de 16 octets")
            << QStringLiteral("$argon2id$v=19$m=64,t=2,p=1$Y291cnRlRW1wcmVpbnRlMQ$T8ScgCpqLWg3vrjvXH1+2Q") << secret << true;
        QTest::newRow("Argon2d")
            << QStringLiteral("$argon2d$v=19$m=64,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$hEndRLfAWJ6AfwiwCem8H9TNl8kH/sTMsHytG5g54V0")
            << secret << false;
        QTest::newRow("version 16")
            << QStringLiteral("$argon2id$v=16$m=64,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$dZeb5X0kVWxwx5oO9UzkeXP8kJrDiH0gSDryNOSIBN4")
            << secret << false;
        QTest::newRow("sans version")
            << QStringLiteral("$argon2id$m=64,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$wpEYdQOM2PttdoZmOwKIdns6ZSx9tMc0YtGCfCF3HJ0")
            << secret << false;
        QTest::newRow("empreinte de 12 octets")
            << QStringLiteral("$argon2id$v=19$m=64,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$HJQSRCAIc5v8XXss") << secret << false;
    }

    void hachageEnregistre()
    {
        QFETCH(QString, hachage);
        QFETCH(QString, motDePasse);
        QFETCH(bool, accepte);
        // Every row is compared with its expected answer, so a kind that was never accepted must
        // keep failing.
        QCOMPARE(VerifierMotDePasse(hachage, motDePasse), accepte);
        // The password with one extra character fails whether or not the row is accepted.
        QVERIFY(!VerifierMotDePasse(hachage, motDePasse + QLatin1Char('x')));
        // One character of the stored hash changed: it no longer matches.
        QString altere = hachage;
        // The second-to-last character becomes 'B' if it was 'A' and 'A' otherwise, so the hash
        // always really changes.
        altere[altere.size() - 2] = altere.at(altere.size() - 2) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(!VerifierMotDePasse(altere, motDePasse));
    }

#ifdef __linux__
    // The memory of a check goes back to the system once it is done.
    void verificationSansReste()
    {
        const QString hachage = QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$c2VsRGVTZWl6ZU9jdGV0cw$DJWtDRX2q3FtJxQbibd6PX6IhNks7jkllczP8ZbeQk0");
        // A first successful check runs before the baseline, so memory the libraries keep after
        // their first use is already counted.
        QVERIFY(VerifierMotDePasse(hachage, QStringLiteral("secret"))); // the libraries' own first-use memory
        // The result of this first reading is dropped, so anything the reading itself brings in is
        // in place before the baseline is taken.
        test::Kio("/proc/self/status", nullptr, "VmSize");
        const long long avant = test::Kio("/proc/self/status", nullptr, "VmSize");
        QVERIFY(VerifierMotDePasse(hachage, QStringLiteral("secret")));
        QVERIFY(!VerifierMotDePasse(hachage, QStringLiteral("autre")));
        // The virtual size after a match and a mismatch must equal the baseline exactly, so any
        // memory kept from the checks fails the test.
        QCOMPARE(test::Kio("/proc/self/status", nullptr, "VmSize"), avant);
    }
#endif

    void passCourantRemplace()
    {
        EtatSession s;
        s.definirPassCourant(QStringLiteral("un"));
        s.definirPassCourant(QStringLiteral("deux"));
        // A second definirPassCourant replaces the first value and does not keep it alongside.
        QCOMPARE(s.PassCourant(), QStringLiteral("deux"));
        QString t = QStringLiteral("abc");
        // A QStringLiteral shares read-only static data, and detach gives t its own buffer, so
        // EffacerTexte works on writable memory.
        t.detach();
        EffacerTexte(t);
        QVERIFY(t.isEmpty());
    }
};

// QTEST_GUILESS_MAIN builds a main() with a QCoreApplication and no GUI. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstMotDePasse)
#include "tst_motdepasse.moc"
