#pragma once
#include <QString>

namespace cofrelis {

// Cost of the master-password hash (Argon2id). The program uses the interactive limits;
// tests may use the minimum ones.
struct LimitesHachage
{
    unsigned long long operations;
    size_t memoire;
    static LimitesHachage interactives();
    static LimitesHachage minimales();
};

// A salted slow hash of the master password, in libsodium's self-describing text form
// ("$argon2id$v=19$m=…,t=…,p=…$salt$hash").
QString HacherMotDePasse(const QString &motDePasse, const LimitesHachage &limites);
// True when the password matches the hash. The kinds libsodium checks are read (Argon2id and
// Argon2i, version 19); the hash is computed with libargon2, whose memory this program provides.
// A stored value that is not such a hash never matches, nor does a hash beyond the ceiling
// below: it is never computed.
bool VerifierMotDePasse(const QString &hachage, const QString &motDePasse);

// The most a stored Argon2 hash may ask for, well above what HacherMotDePasse writes: checking
// one costs at most a few seconds and a few hundred megabytes.
struct PlafondHachage
{
    static constexpr unsigned long long MemoireKio = 256 * 1024;
    static constexpr unsigned long long Passes = 8;
    static constexpr unsigned long long Voies = 8;
};

// True for an Argon2 hash whose cost cannot be read or exceeds the ceiling: a file holding one
// was written by another hand, and computing it could hang the program or exhaust its memory.
bool HachageHorsLimites(const QString &hachage);
// Tells the user why the account's master password cannot be checked.
QString MessageHachageHorsLimites(const QString &login);

// Overwrites a text's characters before it is dropped.
void EffacerTexte(QString &texte);

} // namespace cofrelis
