/*
 * Runs password checks one after another: lancer and verifier first join the previous worker
 * thread, so a new check starts only once it has ended, and the destructor joins the last one.
 */
#include "verifications.h"

#include <utility>

namespace cofrelis {

VerificationsMotDePasse::VerificationsMotDePasse(SondeVerification sonde) : m_sonde(std::move(sonde))
{
    // Falls back to the real check, so an empty probe still leaves a callable check.
    if (!m_sonde.verifier)
        m_sonde.verifier = VerifierMotDePasse;
}

VerificationsMotDePasse::~VerificationsMotDePasse()
{
    if (m_fil.joinable())
        m_fil.join();
}

void VerificationsMotDePasse::attendre()
{
    if (!m_fil.joinable())
        return;
    if (m_sonde.avantAttente)
        m_sonde.avantAttente();
    m_fil.join();
}

void VerificationsMotDePasse::lancer(const QString &hachage, const QString &motDePasse, std::function<void(bool)> fin)
{
    // The join must come first, because assigning over a joinable std::thread calls
    // std::terminate.
    attendre();
    m_fil = std::thread([verifier = m_sonde.verifier, hachage, motDePasse, fin = std::move(fin)] {
        const bool ok = verifier(hachage, motDePasse);
        fin(ok);
    });
}

bool VerificationsMotDePasse::verifier(const QString &hachage, const QString &motDePasse)
{
    attendre();
    return m_sonde.verifier(hachage, motDePasse);
}

} // namespace cofrelis
