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

// A salted slow hash of the master password, in libsodium's self-describing text form.
QString HacherMotDePasse(const QString &motDePasse, const LimitesHachage &limites);
// True when the password matches the hash. A stored value that is not a hash never matches.
bool VerifierMotDePasse(const QString &hachage, const QString &motDePasse);

// Overwrites a text's characters before it is dropped.
void EffacerTexte(QString &texte);

} // namespace cofrelis
