#pragma once
// How many pages of a range of this process's memory are in memory now (Linux).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace cofrelis::test {

// The pages of [debut, debut + octets) that are in memory; -1 when the range is not mapped.
// `debut` starts a page.
inline int PagesPresentes(void *debut, std::size_t octets)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> etat((octets + page - 1) / page);
    if (mincore(debut, octets, etat.data()) != 0)
        return -1;
    int n = 0;
    for (unsigned char e : etat)
        n += e & 1;
    return n;
}

} // namespace cofrelis::test
