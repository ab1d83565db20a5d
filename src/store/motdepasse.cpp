#include "motdepasse.h"

#include "base.h"

#include <sodium.h>

namespace cofrelis {

namespace {

void initialiser()
{
    static const bool pret = sodium_init() >= 0;
    if (!pret)
        throw ErreurBase(QStringLiteral("La bibliothèque de chiffrement libsodium ne démarre pas."));
}

} // namespace

LimitesHachage LimitesHachage::interactives()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

LimitesHachage LimitesHachage::minimales()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

QString HacherMotDePasse(const QString &motDePasse, const LimitesHachage &limites)
{
    initialiser();
    QByteArray clair = motDePasse.toUtf8();
    char sortie[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(sortie, clair.constData(), static_cast<unsigned long long>(clair.size()),
                                     limites.operations, limites.memoire);
    sodium_memzero(clair.data(), size_t(clair.size()));
    if (rc != 0)
        throw ErreurBase(QStringLiteral("Le mot de passe ne peut pas être protégé : mémoire insuffisante."));
    return QString::fromLatin1(sortie);
}

bool VerifierMotDePasse(const QString &hachage, const QString &motDePasse)
{
    initialiser();
    const QByteArray h = hachage.toLatin1();
    if (!h.startsWith("$argon2"))
        return false;
    QByteArray clair = motDePasse.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), clair.constData(),
                                             static_cast<unsigned long long>(clair.size())) == 0;
    sodium_memzero(clair.data(), size_t(clair.size()));
    return ok;
}

void EffacerTexte(QString &texte)
{
    if (!texte.isEmpty()) {
        texte.detach();
        sodium_memzero(texte.data(), size_t(texte.size()) * sizeof(QChar));
    }
    texte.clear();
}

} // namespace cofrelis
