#include "memoiregrande.h"

#include <algorithm>
#include <cstdint>
#include <new>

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

} // namespace cofrelis
