#pragma once
#include <cstddef>
#include <new>

namespace cofrelis {

// Room for a large array that is filled at once (a grid's rows, an account's documents, the
// memory of a password check). On this kind of machine each fresh 4 KiB page costs a fault that
// can take microseconds; a block of 2 MiB or more is mapped on its own, aligned, and the system
// is asked for huge pages, which fault 2 MiB at a time. Smaller blocks come from the usual
// allocator. The memory goes back to the system when it is freed.
void *AllouerGrand(std::size_t octets);
// The size of a huge page: a block of at least this much is mapped on its own.
inline constexpr std::size_t PageEnorme = std::size_t(2) << 20;
void LibererGrand(void *bloc, std::size_t octets) noexcept;
// Maps `octets` bytes of private memory (at least PageEnorme) that start on a huge-page boundary
// and asks the system for huge pages; munmap(bloc, octets) gives them back. nullptr when refused.
void *ProjeterAligne(std::size_t octets) noexcept;
// Has the system give the pages of [debut, debut + octets) now rather than at their first
// write, where it can: for room that is about to be filled, while there is time to spare.
void PreparerGrand(void *debut, std::size_t octets) noexcept;

template<class T>
struct AllocateurGrand
{
    using value_type = T;

    AllocateurGrand() = default;
    template<class U>
    AllocateurGrand(const AllocateurGrand<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(AllouerGrand(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { LibererGrand(p, n * sizeof(T)); }

    template<class U>
    bool operator==(const AllocateurGrand<U> &) const noexcept
    {
        return true;
    }
};

} // namespace cofrelis
