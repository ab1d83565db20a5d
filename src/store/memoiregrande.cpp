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

void *ProjeterAligne(std::size_t octets, bool grandesPages) noexcept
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
    if (grandesPages)
        madvise(bloc, octets, MADV_HUGEPAGE); // a hint: without huge pages it works as before
    return bloc;
#else
    (void)octets;
    (void)grandesPages;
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
constexpr std::size_t Alignement = alignof(std::max_align_t);
constexpr std::size_t TranchesParBloc = PageEnorme / BlocDecoupe::Taille;

// Gives back to the system the whole pages of [debut, fin), mapped by ProjeterAligne and never
// written since it handed them out: nothing in them has to be overwritten.
void rendrePages(std::byte *debut, std::byte *fin) noexcept
{
#ifdef __linux__
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t d = (reinterpret_cast<std::uintptr_t>(debut) + page - 1) & ~(page - 1);
    const std::uintptr_t f = reinterpret_cast<std::uintptr_t>(fin) & ~(page - 1);
    if (d < f)
        madvise(reinterpret_cast<void *>(d), f - d, MADV_DONTNEED); // a hint: on refusal they stay
#else
    (void)debut;
    (void)fin;
#endif
}

} // namespace

// A large block slabs are cut from; it counts the slabs still held. It lies in its first slab,
// after that slab's header.
class BlocPartage
{
public:
    explicit BlocPartage(bool projete) noexcept : m_projete(projete) {}
    void tenir() noexcept { m_tenus.fetch_add(1, std::memory_order_relaxed); }
    void lacher() noexcept
    {
        if (m_tenus.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        const bool projete = m_projete;
        void *debut = reinterpret_cast<std::byte *>(this) - TailleEntete;
        this->~BlocPartage();
        if (projete)
            LibererGrand(debut, PageEnorme);
        else
            ::operator delete(debut, std::align_val_t(PageEnorme));
    }

    std::atomic<std::size_t> m_tenus{1}; // the source's hold, then one per slab
    std::size_t m_suivante = 0;          // the next slab to hand out
    bool m_projete;
};

void BlocDecoupe::lacher() noexcept
{
    static_assert(sizeof(BlocDecoupe) <= TailleEntete && sizeof(BlocPartage) <= TailleEntete);
    if (m_tenus.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    BlocPartage *bloc = m_bloc;
    this->~BlocDecoupe();
    if (bloc)
        bloc->lacher();
    else
        ::operator delete(static_cast<void *>(this), std::align_val_t(Taille));
}

SourceDecoupe::~SourceDecoupe()
{
    finir();
}

void SourceDecoupe::finir() noexcept
{
    const std::lock_guard verrou(m_mutex);
    if (!m_bloc)
        return;
    if (m_bloc->m_projete) {
        std::byte *debut = reinterpret_cast<std::byte *>(m_bloc) - TailleEntete;
        rendrePages(debut + m_bloc->m_suivante * BlocDecoupe::Taille, debut + PageEnorme);
    }
    std::exchange(m_bloc, nullptr)->lacher();
}

BlocDecoupe *SourceDecoupe::tranche()
{
    const std::lock_guard verrou(m_mutex);
    if (m_premiere) {
        m_premiere = false;
        return ::new (::operator new(BlocDecoupe::Taille, std::align_val_t(BlocDecoupe::Taille))) BlocDecoupe(nullptr, TailleEntete);
    }
    if (!m_bloc || m_bloc->m_suivante == TranchesParBloc) {
        void *memoire = ProjeterAligne(PageEnorme, !m_permis || m_permis());
        const bool projete = memoire != nullptr;
        if (!projete)
            memoire = ::operator new(PageEnorme, std::align_val_t(PageEnorme));
        auto *nouveau = ::new (static_cast<std::byte *>(memoire) + TailleEntete) BlocPartage(projete);
        if (m_bloc)
            m_bloc->lacher();
        m_bloc = nouveau;
    }
    const std::size_t k = m_bloc->m_suivante++;
    std::byte *debut = reinterpret_cast<std::byte *>(m_bloc) - TailleEntete + k * BlocDecoupe::Taille;
    m_bloc->tenir();
    return ::new (debut) BlocDecoupe(m_bloc, k == 0 ? 2 * TailleEntete : TailleEntete);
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
    finir();
}

void ReserveDecoupe::finir() noexcept
{
    if (!m_bloc)
        return;
    // Past m_pris nothing was written: no text to overwrite there.
    if (m_bloc->m_bloc && m_bloc->m_bloc->m_projete) {
        std::byte *debut = reinterpret_cast<std::byte *>(m_bloc);
        rendrePages(debut + m_bloc->m_pris, debut + BlocDecoupe::Taille);
    }
    std::exchange(m_bloc, nullptr)->lacher();
}

void ReserveDecoupe::partager(std::shared_ptr<SourceDecoupe> source)
{
    m_source = std::move(source);
}

void *ReserveDecoupe::prendre(std::size_t octets)
{
    if (octets > PlusGrand)
        throw std::bad_alloc();
    // Never empty: the room lies within its slab, which its address then finds.
    octets = (std::max<std::size_t>(octets, 1) + Alignement - 1) & ~(Alignement - 1);
    if (!m_bloc || BlocDecoupe::Taille - m_bloc->m_pris < octets) {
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
    return p;
}

} // namespace cofrelis
