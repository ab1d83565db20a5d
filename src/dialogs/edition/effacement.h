#pragma once
#include <QByteArray>

#include <string.h>
#include <utility>

namespace cofrelis {

// Overwrites the bytes of a buffer about to be freed or emptied. The export files' bytes hold
// every secret in clear. A buffer that shares its bytes with another is first given a copy of
// its own (writing to it detaches it), and only that copy is overwritten: the other holder
// still shows them, and overwrites or frees them in its turn.
inline void EcraserOctets(QByteArray &octets)
{
    if (!octets.isEmpty())
        explicit_bzero(octets.data(), size_t(octets.size()));
}

// Room for `n` more bytes without a reallocation: a larger buffer takes the bytes, the old one
// is overwritten before it goes (a buffer grown in place would leave its old bytes behind).
inline void PlaceOctets(QByteArray &octets, qsizetype n)
{
    const qsizetype besoin = octets.size() + n;
    if (besoin <= octets.capacity())
        return;
    QByteArray plus;
    plus.reserve(qMax(besoin, 2 * octets.capacity()));
    plus.append(octets);
    EcraserOctets(octets);
    octets = std::move(plus);
}

} // namespace cofrelis
