#pragma once
#include "base.h"
#include "motdepasse.h"

#include <QString>
#include <limits>

namespace cofrelis {

// The logged-in account, shared by the windows of one application.
class EtatSession
{
public:
    // "No document selected": lies outside every grid row.
    static constexpr int AucunDocument = std::numeric_limits<int>::max();

    int NumCompteCourant = 0;
    QString LoginCourant;  // as typed or picked at the successful login
    int ModeLogin = 0;     // 0 start-up / main window up, 1 new account, 2 change account
    int LigneDocumentCourante = 0;
    // Keys of the database file for the whole run: each open of the file would derive again.
    mutable TrousseauCles Cles;

    const QString &PassCourant() const { return m_passCourant; }
    // The master password in clear, in memory only; the old value is wiped.
    void definirPassCourant(const QString &pass)
    {
        EffacerTexte(m_passCourant);
        m_passCourant = pass;
        m_passCourant.detach();
    }

    ~EtatSession() { EffacerTexte(m_passCourant); }

private:
    QString m_passCourant;
};

} // namespace cofrelis
