#pragma once
// Overwriting what held secrets in clear before it goes back to the heap.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <utility>

namespace cofrelis {

// Overwrites `taille` bytes at `debut` with zeros, in a way the compiler keeps even when the
// memory is freed right after. Every overwrite of a secret in the program goes through it.
void Ecraser(void *debut, std::size_t taille);

// Overwrites the characters of a text about to be freed. Deciphered secrets freed as they are
// would stay readable in the process's memory. A text that shares its characters with another
// is first given a copy of its own (writing to it detaches it), and only that copy is
// overwritten: the other holder still shows them, and overwrites or frees them in its turn.
inline void EcraserTexte(QString &texte)
{
    if (!texte.isEmpty())
        Ecraser(texte.data(), std::size_t(texte.size()) * sizeof(QChar));
}

// The same for the bytes of a buffer about to be freed or emptied (an export file's bytes hold
// every secret in clear).
inline void EcraserOctets(QByteArray &octets)
{
    if (!octets.isEmpty())
        Ecraser(octets.data(), std::size_t(octets.size()));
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
