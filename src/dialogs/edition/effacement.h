#pragma once
#include <QByteArray>

#include <string.h>

namespace cofrelis {

// Overwrites the bytes of a buffer about to be freed or emptied, unless another holder shares
// them (that one still shows them). The export files' bytes hold every secret in clear.
inline void EcraserOctets(QByteArray &octets)
{
    if (!octets.isEmpty() && octets.isDetached())
        explicit_bzero(octets.data(), size_t(octets.size()));
}

} // namespace cofrelis
