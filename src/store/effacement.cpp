#include "effacement.h"

#include <openssl/crypto.h>

namespace cofrelis {

// OpenSSL's: the database engine is built on OpenSSL's libcrypto and the page keys are derived
// with it, so the store needs that library whatever else it uses.
void Ecraser(void *debut, std::size_t taille)
{
    if (debut && taille)
        OPENSSL_cleanse(debut, taille);
}

} // namespace cofrelis
