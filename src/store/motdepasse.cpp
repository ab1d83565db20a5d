#include "motdepasse.h"

#include "base.h"
#include "effacement.h"
#include "memoiregrande.h"

#include <QByteArray>
#include <QList>

#include <argon2.h>
#include <sodium.h>

#include <cstdint>
#include <new>
#include <optional>

namespace cofrelis {

namespace {

void initialiser()
{
    static const bool pret = sodium_init() >= 0;
    if (!pret)
        throw ErreurBase(QStringLiteral("La bibliothèque de chiffrement libsodium ne démarre pas."));
}

// Reads "m=<memory>,t=<passes>,p=<lanes>" strictly; false on anything else.
bool lireCouts(const QByteArray &texte, unsigned long long &memoire, unsigned long long &passes,
               unsigned long long &voies)
{
    const QList<QByteArray> parties = texte.split(',');
    if (parties.size() != 3)
        return false;
    const char *cles[3] = {"m=", "t=", "p="};
    unsigned long long *valeurs[3] = {&memoire, &passes, &voies};
    for (int i = 0; i < 3; ++i) {
        const QByteArray &p = parties.at(i);
        // Ten digits at most: no value read here may wrap around.
        if (!p.startsWith(cles[i]) || p.size() < 3 || p.size() > 12)
            return false;
        for (qsizetype j = 2; j < p.size(); ++j)
            if (p.at(j) < '0' || p.at(j) > '9')
                return false;
        *valeurs[i] = p.mid(2).toULongLong();
    }
    return true;
}

// A stored hash in the form libsodium writes: "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>",
// salt and hash in standard base64 without padding. The kinds libsodium checks are read: Argon2id
// and Argon2i, version 19, a hash of 16 bytes or more.
struct HachageLu
{
    argon2_type type = Argon2_id;
    uint32_t memoireKio = 0, passes = 0, voies = 0;
    QByteArray sel, empreinte;
};

std::optional<QByteArray> base64(const QByteArray &texte)
{
    QByteArray octets(texte.size() * 3 / 4 + 1, '\0');
    size_t longueur = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(octets.data()), size_t(octets.size()), texte.constData(),
                          size_t(texte.size()), nullptr, &longueur, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
        != 0)
        return std::nullopt;
    octets.truncate(qsizetype(longueur));
    return octets;
}

std::optional<HachageLu> lireHachage(const QByteArray &h)
{
    const QList<QByteArray> parties = h.split('$');
    if (parties.size() != 6 || !parties.at(0).isEmpty() || parties.at(2) != "v=19")
        return std::nullopt;
    HachageLu lu;
    if (parties.at(1) == "argon2id")
        lu.type = Argon2_id;
    else if (parties.at(1) == "argon2i")
        lu.type = Argon2_i;
    else
        return std::nullopt;
    // The ceiling, as HachageHorsLimites applies it, also keeps each cost within 32 bits.
    unsigned long long memoire = 0, passes = 0, voies = 0;
    if (!lireCouts(parties.at(3), memoire, passes, voies) || memoire > PlafondHachage::MemoireKio
        || passes > PlafondHachage::Passes || voies > PlafondHachage::Voies)
        return std::nullopt;
    lu.memoireKio = uint32_t(memoire);
    lu.passes = uint32_t(passes);
    lu.voies = uint32_t(voies);
    const std::optional<QByteArray> sel = base64(parties.at(4));
    const std::optional<QByteArray> empreinte = base64(parties.at(5));
    if (!sel || !empreinte || empreinte->size() < qsizetype(crypto_pwhash_BYTES_MIN))
        return std::nullopt;
    lu.sel = *sel;
    lu.empreinte = *empreinte;
    return lu;
}

// libargon2 takes the memory of a check (64 MiB for a master password) from these, as its
// context allows. A large one is mapped here on a huge-page boundary and marked for huge pages
// (AllouerGrand): in 4 KiB pages, as the library's own allocation gets it where the system gives
// huge pages only on request, its sixteen thousand faults took most of the check. libargon2
// wipes it before giving it back.
int allouerMemoireHachage(uint8_t **memoire, size_t octets)
{
    try {
        *memoire = static_cast<uint8_t *>(AllouerGrand(octets));
    } catch (const std::bad_alloc &) {
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    }
    return ARGON2_OK;
}

void libererMemoireHachage(uint8_t *memoire, size_t octets)
{
    LibererGrand(memoire, octets);
}

} // namespace

bool HachageHorsLimites(const QString &hachage)
{
    const QByteArray h = hachage.toLatin1();
    if (!h.startsWith("$argon2"))
        return false;
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash": the cost is the first part that starts
    // with "m=".
    for (const QByteArray &partie : h.split('$')) {
        if (!partie.startsWith("m="))
            continue;
        unsigned long long memoire = 0, passes = 0, voies = 0;
        if (!lireCouts(partie, memoire, passes, voies))
            return true;
        return memoire > PlafondHachage::MemoireKio || passes > PlafondHachage::Passes
            || voies > PlafondHachage::Voies;
    }
    return true;
}

QString MessageHachageHorsLimites(const QString &login)
{
    return QStringLiteral("Le mot de passe maître du compte « %1 » est enregistré sous une forme qui demande "
                          "un calcul démesuré (mémoire, passes ou voies) : il n'est pas vérifié, et ce compte "
                          "ne peut pas être ouvert.")
        .arg(login);
}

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
    EcraserOctets(clair);
    if (rc != 0)
        throw ErreurBase(QStringLiteral("Le mot de passe ne peut pas être protégé : mémoire insuffisante."));
    return QString::fromLatin1(sortie);
}

bool VerifierMotDePasse(const QString &hachage, const QString &motDePasse)
{
    initialiser();
    const QByteArray h = hachage.toLatin1();
    if (!h.startsWith("$argon2") || HachageHorsLimites(hachage))
        return false;
    std::optional<HachageLu> lu = lireHachage(h);
    if (!lu)
        return false;
    QByteArray clair = motDePasse.toUtf8();
    QByteArray calcule(lu->empreinte.size(), '\0');
    argon2_context c{};
    c.out = reinterpret_cast<uint8_t *>(calcule.data());
    c.outlen = uint32_t(calcule.size());
    c.pwd = reinterpret_cast<uint8_t *>(clair.data());
    c.pwdlen = uint32_t(clair.size());
    c.salt = reinterpret_cast<uint8_t *>(lu->sel.data());
    c.saltlen = uint32_t(lu->sel.size());
    c.t_cost = lu->passes;
    c.m_cost = lu->memoireKio;
    c.lanes = lu->voies;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = allouerMemoireHachage;
    c.free_cbk = libererMemoireHachage;
    c.flags = ARGON2_DEFAULT_FLAGS;
    const bool ok = argon2_ctx(&c, lu->type) == ARGON2_OK
        && sodium_memcmp(calcule.constData(), lu->empreinte.constData(), size_t(calcule.size())) == 0;
    EcraserOctets(clair);
    EcraserOctets(calcule);
    return ok;
}

void EffacerTexte(QString &texte)
{
    EcraserTexte(texte);
    texte.clear();
}

} // namespace cofrelis
