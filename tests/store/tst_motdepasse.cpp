#include "motdepasse.h"
#include "session.h"

#include <QTest>

#ifdef __linux__
#include "pagespresentes.h"

#include <sys/mman.h>
#include <unistd.h>
#endif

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
        if (!motDePasse.isEmpty())
            QVERIFY(!h.contains(motDePasse)); // never in clear
        QVERIFY(VerifierMotDePasse(h, motDePasse));
        QVERIFY(!VerifierMotDePasse(h, motDePasse + QLatin1Char('x')));
        // Nor does it match another password's hash, the empty password included.
        QVERIFY(!VerifierMotDePasse(HacherMotDePasse(motDePasse + QLatin1Char('x'), LimitesHachage::minimales()), motDePasse));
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

#ifdef __linux__
    // The hash's memory is mapped by libsodium, filled at once: a large mapping of that kind is
    // there whole as soon as it is given, on huge pages where the system has them, and unmapping
    // what was asked leaves nothing behind. Any other mapping is left as it is asked.
    void grandeProjection_data()
    {
        QTest::addColumn<qulonglong>("octets");
        QTest::addColumn<bool>("remplie");
        QTest::newRow("grande, remplie") << qulonglong((6u << 20) + 12288) << true;
        QTest::newRow("grande, remplie, longueur impaire") << qulonglong((6u << 20) + 5) << true;
        QTest::newRow("grande, non remplie") << qulonglong((6u << 20) + 12288) << false;
        QTest::newRow("petite, remplie") << qulonglong(1u << 20) << true;
    }

    void grandeProjection()
    {
        QFETCH(qulonglong, octets);
        QFETCH(bool, remplie);
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const auto kioDemandes = qlonglong((octets + page - 1) / page * page / 1024);
        // Huge pages are expected where the system gives them and has free blocks for them.
        const bool systemeLesDonne = test::GrandesPagesDisponibles();
        test::Kio("/proc/self/status", nullptr, "VmSize"); // its reading's own memory, once
        const long long avant = test::Kio("/proc/self/status", nullptr, "VmSize");
        void *p = mmap(nullptr, size_t(octets), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | (remplie ? MAP_POPULATE : 0), -1, 0);
        QVERIFY(p != MAP_FAILED);
        QCOMPARE(test::Kio("/proc/self/status", nullptr, "VmSize") - avant, kioDemandes);
        QCOMPARE(test::PagesPresentes(p, size_t(octets)), remplie ? int((octets + page - 1) / page) : 0);
        const auto *octet = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < octets; i += 4093)
            QCOMPARE(octet[i], 0);
        // Builds for the sanitizers keep the C library's own mapping.
#if (defined(__x86_64__) || defined(__aarch64__)) && defined(MADV_POPULATE_WRITE) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
        if (remplie && octets >= (2u << 20) && systemeLesDonne)
            QVERIFY2(test::Kio("/proc/self/smaps", p, "AnonHugePages") > 0, "pas de grande page");
#else
        Q_UNUSED(systemeLesDonne);
#endif
        static_cast<unsigned char *>(p)[size_t(octets) - 1] = 1;
        const long long projetee = test::Kio("/proc/self/status", nullptr, "VmSize");
        QCOMPARE(munmap(p, size_t(octets)), 0);
        QCOMPARE(projetee - test::Kio("/proc/self/status", nullptr, "VmSize"), kioDemandes);
    }
#endif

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
