#include "motdepasse.h"

#include "base.h"
#include "memoiregrande.h"

#include <QByteArray>
#include <QList>

#include <sodium.h>

#ifdef __linux__
#include <cerrno>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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
    sodium_memzero(clair.data(), size_t(clair.size()));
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

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__)) && defined(MADV_POPULATE_WRITE) \
    && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// libsodium maps the memory of each Argon2id hash (64 MiB for a master password) with
// MAP_POPULATE, which fills it in 4 KiB pages: where the system gives huge pages only on request,
// those sixteen thousand faults took three quarters of the check. This definition comes before
// the C library's for every library of the process. A large private anonymous mapping asked to be
// filled at once, and nothing else, is placed on a huge-page boundary and asked for huge pages;
// it has the length asked, so that it is unmapped as usual. Every other mapping goes through
// unchanged.
// It is filled by writing to one byte of each huge page: a fault takes only this mapping's lock,
// where a fill asked of the system holds the whole process's, and the threads reading the account
// beside the check would wait for it each time their memory grows. What that left in small pages
// (the system found no huge page free) is then filled as asked.
extern "C" void *mmap(void *adresse, size_t longueur, int protection, int drapeaux, int fd, off_t decalage)
{
    if (drapeaux == (MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE) && adresse == nullptr
        && protection == (PROT_READ | PROT_WRITE) && longueur >= cofrelis::PageEnorme) {
        const int erreur = errno;
        if (void *bloc = cofrelis::ProjeterAligne(longueur)) {
            for (size_t position = 0; position < longueur; position += cofrelis::PageEnorme)
                static_cast<volatile char *>(bloc)[position] = 0; // fresh memory reads as zero
            const size_t page = size_t(sysconf(_SC_PAGESIZE));
            cofrelis::PreparerGrand(bloc, (longueur + page - 1) & ~(page - 1)); // its last page too
            errno = erreur;
            return bloc;
        }
        errno = erreur; // then as asked
    }
    return reinterpret_cast<void *>(syscall(SYS_mmap, adresse, longueur, protection, drapeaux, fd, decalage));
}
#endif
