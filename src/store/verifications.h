#pragma once
#include "motdepasse.h"

#include <QString>
#include <functional>
#include <thread>

namespace cofrelis {

// How a login dialog's checks are computed; tests replace the check and watch the waits.
struct SondeVerification
{
    std::function<bool(const QString &hachage, const QString &motDePasse)> verifier = VerifierMotDePasse;
    // Called when a check must wait for the one running before it.
    std::function<void()> avantAttente;
};

// Runs a login dialog's password checks one at a time: each takes the memory its hash asks for
// (64 MiB for the program's own, hundreds at the ceiling) and a core, so a check asked while
// another runs waits for it rather than running beside it.
class VerificationsMotDePasse
{
public:
    explicit VerificationsMotDePasse(SondeVerification sonde = {});
    ~VerificationsMotDePasse(); // waits for the check running
    VerificationsMotDePasse(const VerificationsMotDePasse &) = delete;
    VerificationsMotDePasse &operator=(const VerificationsMotDePasse &) = delete;

    // Starts a check on a thread of its own, once the one running is over; `fin` gets the
    // result on that thread.
    void lancer(const QString &hachage, const QString &motDePasse, std::function<void(bool)> fin);
    // Checks on the calling thread, once the check started by lancer (if any) is over.
    bool verifier(const QString &hachage, const QString &motDePasse);
    // Waits for the check started by lancer, if any.
    void attendre();

private:
    SondeVerification m_sonde;
    std::thread m_fil;
};

} // namespace cofrelis
