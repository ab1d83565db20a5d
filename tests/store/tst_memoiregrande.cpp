#include "memoiregrande.h"
#include "pagespresentes.h"

#include <QTest>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace cofrelis;

class TstMemoireGrande : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every byte asked for can be written and read back; a large block starts on a huge-page
    // boundary, so that none of its huge pages is shared with another allocation.
    void blocUtilisable_data()
    {
        QTest::addColumn<qulonglong>("octets");
        QTest::newRow("petit") << qulonglong(24);
        QTest::newRow("juste sous 2 Mio") << qulonglong((2u << 20) - 1);
        QTest::newRow("2 Mio") << qulonglong(2u << 20);
        QTest::newRow("plus de 5 Mio, impair") << qulonglong((5u << 20) + 3);
    }

    void blocUtilisable()
    {
        QFETCH(qulonglong, octets);
        auto *bloc = static_cast<unsigned char *>(AllouerGrand(size_t(octets)));
        QVERIFY(bloc);
        if (octets >= (2u << 20))
            QCOMPARE(reinterpret_cast<std::uintptr_t>(bloc) % (2u << 20), std::uintptr_t(0));
        for (size_t i = 0; i < octets; ++i)
            bloc[i] = static_cast<unsigned char>(i * 31);
        for (size_t i = 0; i < octets; i += 4093)
            QCOMPARE(bloc[i], static_cast<unsigned char>(i * 31));
        QCOMPARE(bloc[octets - 1], static_cast<unsigned char>((octets - 1) * 31));
        LibererGrand(bloc, size_t(octets));
    }

    // Prepared room is in memory at once, whole pages within the range only, and reads as zeros.
    void piecePreparee()
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t octets = (5u << 20) + 3;
        auto *bloc = static_cast<unsigned char *>(AllouerGrand(octets));
        const auto residentes = [&](size_t debut, size_t longueur) { return test::PagesPresentes(bloc + debut, longueur); };
        // Older kernels cannot fill pages in advance: then preparing is only a hint.
#ifdef MADV_POPULATE_WRITE
        void *essai = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        const bool possible = essai != MAP_FAILED && madvise(essai, page, MADV_POPULATE_WRITE) == 0;
        if (essai != MAP_FAILED)
            munmap(essai, page);
#else
        const bool possible = false;
#endif
        if (!possible) {
            LibererGrand(bloc, octets);
            QSKIP("this system does not fill pages in advance");
        }
        QCOMPARE(residentes(0, octets), 0); // nothing of it was touched yet
        PreparerGrand(bloc + 100, 3u << 20);
        // The whole pages of the range are there; a page the range only begins in is not asked for.
        QCOMPARE(residentes(page, (3u << 20) - page), int(((3u << 20) - page) / page));
        for (size_t i = 100; i < 100 + (3u << 20); i += 4093)
            QCOMPARE(bloc[i], 0);
        bloc[100] = 7;
        QCOMPARE(bloc[100], 7);
        LibererGrand(bloc, octets);
    }

    // A large block lies in huge pages once written, where the system has them free, and goes
    // back to the system whole: the memory of a password check is taken this way.
    void grandBlocEnGrandesPages_data()
    {
        QTest::addColumn<qulonglong>("octets");
        QTest::newRow("64 Mio") << qulonglong(64u << 20);
        QTest::newRow("6 Mio et 5 octets") << qulonglong((6u << 20) + 5);
    }

    void grandBlocEnGrandesPages()
    {
        QFETCH(qulonglong, octets);
        const bool grandesPages = test::GrandesPagesDisponibles();
        test::Kio("/proc/self/status", nullptr, "VmSize"); // its reading's own memory, once
        const long long avant = test::Kio("/proc/self/status", nullptr, "VmSize");
        auto *bloc = static_cast<unsigned char *>(AllouerGrand(size_t(octets)));
        std::memset(bloc, 0x5a, size_t(octets));
        QCOMPARE(bloc[octets - 1], 0x5a);
        if (grandesPages)
            QVERIFY2(test::Kio("/proc/self/smaps", bloc, "AnonHugePages") >= 2048, "pas de grande page");
        LibererGrand(bloc, size_t(octets));
        QCOMPARE(test::Kio("/proc/self/status", nullptr, "VmSize"), avant);
    }

    // A vector on this room keeps its elements as it grows from small blocks to large ones.
    void vecteurQuiGrandit()
    {
        std::vector<int, AllocateurGrand<int>> v;
        for (int i = 0; i < 1500000; ++i)
            v.push_back(i);
        QCOMPARE(v.size(), size_t(1500000));
        for (int i = 0; i < 1500000; i += 997)
            QCOMPARE(v[size_t(i)], i);
        v.clear();
        v.shrink_to_fit();
        QCOMPARE(v.capacity(), size_t(0));
    }

    // A block mapped without huge pages takes only the pages written, as a read's budget
    // counts them; with them, a huge page from its first byte where the system has one free.
    void blocSansGrandesPages()
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        auto *bloc = static_cast<unsigned char *>(ProjeterAligne(PageEnorme, false));
        QVERIFY(bloc);
        std::memset(bloc, 0x5a, page);
        QCOMPARE(test::PagesPresentes(bloc, PageEnorme), 1);
        munmap(bloc, PageEnorme);
        if (!test::GrandesPagesDisponibles())
            QSKIP("pas de grande page libre ici");
        bloc = static_cast<unsigned char *>(ProjeterAligne(PageEnorme, true));
        QVERIFY(bloc);
        std::memset(bloc, 0x5a, page);
        QCOMPARE(test::PagesPresentes(bloc, PageEnorme), int(PageEnorme / page));
        munmap(bloc, PageEnorme);
    }

    // At the end of a read the room no object was cut from goes back to the system, while what
    // was cut stays whole; a slab cut from after that is a fresh one.
    void resteRenduALaFin()
    {
        constexpr size_t Taille = 1000;
        constexpr int Objets = 100; // past the first slab, which is not from a large block
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        auto source = std::make_shared<SourceDecoupe>();
        ReserveDecoupe reserve;
        reserve.partager(source);
        std::vector<unsigned char *> objets;
        for (int k = 0; k < Objets; ++k) {
            objets.push_back(static_cast<unsigned char *>(reserve.prendre(Taille)));
            std::memset(objets.back(), 1 + k, Taille);
        }
        const auto fin = reinterpret_cast<std::uintptr_t>(objets.back()) + Taille;
        const std::uintptr_t bloc = fin & ~std::uintptr_t(PageEnorme - 1);
        const std::uintptr_t reste = (fin + page - 1) & ~std::uintptr_t(page - 1);
        const size_t octetsReste = bloc + PageEnorme - reste;
        const int presentesAvant = test::PagesPresentes(reinterpret_cast<void *>(reste), octetsReste);

        reserve.finir();
        source->finir();
        for (int k = 0; k < Objets; ++k)
            for (size_t i = 0; i < Taille; i += 97)
                QCOMPARE(int(objets[size_t(k)][i]), 1 + k);
        QCOMPARE(test::PagesPresentes(reinterpret_cast<void *>(reste), octetsReste), 0);
        if (presentesAvant == 0)
            qInfo("pas de grande page ici : le reste n'était pas en mémoire avant");

        auto *apres = static_cast<unsigned char *>(reserve.prendre(Taille));
        QVERIFY(BlocDecoupe::de(apres) != BlocDecoupe::de(objets.back()));
        std::memset(apres, 0xee, Taille);
        BlocDecoupe::de(apres)->lacher();
        for (unsigned char *o : objets)
            BlocDecoupe::de(o)->lacher();
    }
};

QTEST_GUILESS_MAIN(TstMemoireGrande)
#include "tst_memoiregrande.moc"
