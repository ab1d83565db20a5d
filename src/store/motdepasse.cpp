#include "motdepasse.h"

#include "base.h"

#include <QByteArray>
#include <QList>

#include <sodium.h>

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
