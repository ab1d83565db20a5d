#include "memoiregrande.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace cofrelis {

namespace {

// Up to a huge-page boundary: a size, or an address.
std::size_t arrondi(std::size_t octets)
{
    return (octets + PageEnorme - 1) & ~(PageEnorme - 1);
}

// Mapped on its own (the bound keeps the rounding from overflowing).
bool aPart(std::size_t octets)
{
    return octets >= PageEnorme && octets <= std::size_t(-1) / 2;
}

} // namespace

void *ProjeterAligne(std::size_t octets) noexcept
{
#ifdef __linux__
    if (!aPart(octets))
        return nullptr;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (octets + page - 1) & ~(page - 1); // what munmap(bloc, octets) takes
    // One huge page more, so that an aligned block fits; the ends are given back at once.
    void *m = mmap(nullptr, pages + PageEnorme, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    const auto debut = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t aligne = arrondi(debut);
    if (aligne > debut)
        munmap(m, aligne - debut);
    if (const std::size_t fin = PageEnorme - (aligne - debut); fin > 0)
        munmap(reinterpret_cast<void *>(aligne + pages), fin);
    void *bloc = reinterpret_cast<void *>(aligne);
    madvise(bloc, octets, MADV_HUGEPAGE); // a hint: without huge pages it works as before
    return bloc;
#else
    (void)octets;
    return nullptr;
#endif
}

void *AllouerGrand(std::size_t octets)
{
#ifdef __linux__
    if (aPart(octets)) {
        void *bloc = ProjeterAligne(arrondi(octets));
        if (!bloc)
            throw std::bad_alloc();
        return bloc;
    }
#endif
    return ::operator new(octets);
}

void LibererGrand(void *bloc, std::size_t octets) noexcept
{
    if (!bloc)
        return;
#ifdef __linux__
    if (aPart(octets)) {
        munmap(bloc, arrondi(octets));
        return;
    }
#endif
    ::operator delete(bloc);
}

void PreparerGrand(void *debut, std::size_t octets) noexcept
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto d = (reinterpret_cast<std::uintptr_t>(debut) + page - 1) & ~(page - 1);
    const auto f = (reinterpret_cast<std::uintptr_t>(debut) + octets) & ~(page - 1);
    // A huge page at a time: while it fills a range the system lets no other thread map memory.
    for (std::uintptr_t p = d; p < f; p += PageEnorme)
        if (madvise(reinterpret_cast<void *>(p), std::min<std::uintptr_t>(PageEnorme, f - p), MADV_POPULATE_WRITE) != 0)
            break; // a hint: older systems refuse it
#else
    (void)debut;
    (void)octets;
#endif
}

namespace {

// A header keeps the objects cut after it apart from its count, which other threads write.
constexpr std::size_t TailleEntete = 64;
constexpr std::size_t TailleTranche = 64 * 1024;
constexpr std::size_t Alignement = alignof(std::max_align_t);

} // namespace

// A large block slabs are cut from; it counts the slabs still held.
class BlocPartage
{
public:
    explicit BlocPartage(std::size_t taille) noexcept : m_taille(taille), m_pris(TailleEntete) {}
    void tenir() noexcept { m_tenus.fetch_add(1, std::memory_order_relaxed); }
    void lacher() noexcept
    {
        if (m_tenus.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        const std::size_t taille = m_taille;
        this->~BlocPartage();
        LibererGrand(this, taille);
    }

    std::atomic<std::size_t> m_tenus{1}; // the source's hold, then one per slab
    std::size_t m_taille;
    std::size_t m_pris;
};

BlocDecoupe::BlocDecoupe(std::size_t taille, BlocPartage *bloc) noexcept : m_bloc(bloc), m_taille(taille), m_pris(TailleEntete)
{
    static_assert(sizeof(BlocDecoupe) <= TailleEntete && sizeof(BlocPartage) <= TailleEntete);
}

void BlocDecoupe::lacher() noexcept
{
    if (m_tenus.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    BlocPartage *bloc = m_bloc;
    const std::size_t taille = m_taille;
    this->~BlocDecoupe();
    if (bloc)
        bloc->lacher();
    else
        LibererGrand(this, taille);
}

SourceDecoupe::~SourceDecoupe()
{
    if (m_bloc)
        m_bloc->lacher();
}

BlocDecoupe *SourceDecoupe::tranche()
{
    const std::lock_guard verrou(m_mutex);
    if (m_premiere) {
        m_premiere = false;
        return ::new (AllouerGrand(TailleTranche)) BlocDecoupe(TailleTranche, nullptr);
    }
    // A block's end too small for a useful slab is left unused.
    if (!m_bloc || m_bloc->m_taille - m_bloc->m_pris < TailleTranche / 4) {
        auto *nouveau = ::new (AllouerGrand(PageEnorme)) BlocPartage(PageEnorme);
        if (m_bloc)
            m_bloc->lacher();
        m_bloc = nouveau;
    }
    const std::size_t taille = std::min(TailleTranche, m_bloc->m_taille - m_bloc->m_pris);
    void *place = reinterpret_cast<std::byte *>(m_bloc) + m_bloc->m_pris;
    m_bloc->m_pris += taille;
    m_bloc->tenir();
    return ::new (place) BlocDecoupe(taille, m_bloc);
}

ReserveDecoupe::ReserveDecoupe(ReserveDecoupe &&autre) noexcept
    : m_source(std::move(autre.m_source)), m_bloc(std::exchange(autre.m_bloc, nullptr))
{
}

ReserveDecoupe &ReserveDecoupe::operator=(ReserveDecoupe &&autre) noexcept
{
    if (this != &autre) {
        if (m_bloc)
            m_bloc->lacher();
        m_source = std::move(autre.m_source);
        m_bloc = std::exchange(autre.m_bloc, nullptr);
    }
    return *this;
}

ReserveDecoupe::~ReserveDecoupe()
{
    if (m_bloc)
        m_bloc->lacher();
}

void ReserveDecoupe::partager(std::shared_ptr<SourceDecoupe> source)
{
    m_source = std::move(source);
}

void *ReserveDecoupe::prendre(std::size_t octets, BlocDecoupe *&bloc)
{
    if (octets > PlusGrand)
        throw std::bad_alloc();
    octets = (octets + Alignement - 1) & ~(Alignement - 1);
    if (!m_bloc || m_bloc->m_taille - m_bloc->m_pris < octets) {
        if (!m_source)
            m_source = std::make_shared<SourceDecoupe>();
        BlocDecoupe *nouveau = m_source->tranche();
        if (m_bloc)
            m_bloc->lacher();
        m_bloc = nouveau;
    }
    void *p = reinterpret_cast<std::byte *>(m_bloc) + m_bloc->m_pris;
    m_bloc->m_pris += octets;
    m_bloc->tenir();
    bloc = m_bloc;
    return p;
}

} // namespace cofrelis
