#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
// and, if `grandesPages`, asks the system for huge pages (else its pages come one at a time, as
// they are written); munmap(bloc, octets) gives them back. nullptr when refused.
void *ProjeterAligne(std::size_t octets, bool grandesPages = true) noexcept;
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

class BlocPartage;

// A slab that many small objects are cut from, one after the other, by one thread (a
// ReserveDecoupe): none is given back on its own, the slab goes back once the last object cut
// from it and its reserve have let it go, on whatever thread; a large block once all its slabs
// went back. Slabs are aligned on their size, so that an object finds its slab by its address
// alone.
class BlocDecoupe
{
public:
    static constexpr std::size_t Taille = 64 * 1024;

    BlocDecoupe(const BlocDecoupe &) = delete;
    BlocDecoupe &operator=(const BlocDecoupe &) = delete;

    // The slab an object cut from a slab lies in.
    static BlocDecoupe *de(const void *objet) noexcept
    {
        return reinterpret_cast<BlocDecoupe *>(reinterpret_cast<std::uintptr_t>(objet) & ~std::uintptr_t(Taille - 1));
    }
    void tenir() noexcept { m_tenus.fetch_add(1, std::memory_order_relaxed); }
    void lacher() noexcept;

private:
    friend class ReserveDecoupe;
    friend class SourceDecoupe;
    BlocDecoupe(BlocPartage *bloc, std::size_t pris) noexcept : m_bloc(bloc), m_pris(pris) {}

    std::atomic<std::size_t> m_tenus{1}; // the reserve's hold, then one per object
    BlocPartage *m_bloc;                 // the large block it was cut from; none: a block of its own
    std::size_t m_pris;                  // cut so far, this header included
};

// Hands out slabs to the reserves of the threads of one task (the parts of a read), so that they
// share large blocks: each part leaves at most a slab unused, not a large block. Any thread.
// The first slab is on its own, from the usual allocator, so that a small account takes no more
// than it did; the next ones are cut from large blocks (ProjeterAligne), faulted a huge page at
// a time.
class SourceDecoupe
{
public:
    SourceDecoupe() = default;
    ~SourceDecoupe();
    SourceDecoupe(const SourceDecoupe &) = delete;
    SourceDecoupe &operator=(const SourceDecoupe &) = delete;

    // A large block is faulted a huge page at a time only while `permis` says so (called when a
    // block is taken, on any thread): a huge page counts whole from its first byte, so that
    // while memory is tight a block's unused part would cost as much as its used part.
    void permettreGrandesPages(std::function<bool()> permis) { m_permis = std::move(permis); }
    // A fresh slab, held once for the caller.
    BlocDecoupe *tranche();
    // No more slabs from the current large block: those never handed out go back to the system
    // now, rather than when the block's last slab goes. For the end of a read, which otherwise
    // keeps up to a large block it will not use. The next slab starts a new block.
    void finir() noexcept;

private:
    std::mutex m_mutex;
    BlocPartage *m_bloc = nullptr; // the large block slabs are being cut from
    bool m_premiere = true;
    std::function<bool()> m_permis;
};

// Where one thread cuts the objects it builds in numbers (a large account's row texts): each
// fresh 4 KiB page of the usual allocator costs a fault, and threads that fill their heaps at
// once take most of their time in them. Used by one thread at a time.
class ReserveDecoupe
{
public:
    // The largest object cut from a slab; a larger one goes to the usual allocator.
    static constexpr std::size_t PlusGrand = 16 * 1024;

    ReserveDecoupe() = default;
    ReserveDecoupe(ReserveDecoupe &&autre) noexcept;
    ReserveDecoupe &operator=(ReserveDecoupe &&autre) noexcept;
    ~ReserveDecoupe();

    // Takes its slabs from `source`, shared with other threads; by default from its own.
    void partager(std::shared_ptr<SourceDecoupe> source);
    // Lets its current slab go, the pages of it nothing was cut from going back to the system
    // at once: for a builder done with its objects, which still live.
    void finir() noexcept;
    // Room for `octets` bytes (at most PlusGrand), aligned for any object, cut from the current
    // slab, which is held once more for it: BlocDecoupe::de(room)->lacher() lets it go.
    void *prendre(std::size_t octets);

private:
    std::shared_ptr<SourceDecoupe> m_source;
    BlocDecoupe *m_bloc = nullptr;
};

// Hands objects room cut from a reserve (for std::allocate_shared); any thread lets it go, once
// the reserve is gone too.
template<class T>
struct AllocateurDecoupe
{
    using value_type = T;

    explicit AllocateurDecoupe(ReserveDecoupe *r) noexcept : reserve(r) {}
    template<class U>
    AllocateurDecoupe(const AllocateurDecoupe<U> &a) noexcept : reserve(a.reserve)
    {
    }

    T *allocate(std::size_t n)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n > ReserveDecoupe::PlusGrand / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(reserve->prendre(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t) noexcept { BlocDecoupe::de(p)->lacher(); }

    template<class U>
    bool operator==(const AllocateurDecoupe<U> &a) const noexcept
    {
        return reserve == a.reserve;
    }

    ReserveDecoupe *reserve; // only used while allocating, on the reserve's thread
};

} // namespace cofrelis
