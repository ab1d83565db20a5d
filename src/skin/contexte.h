#pragma once
#include "motdepasse.h"
#include "reglages.h"
#include "serviceui.h"
#include "session.h"
#include "verifications.h"

#include <QVariant>
#include <QWidget>
#include <memory>

namespace cofrelis {

// Shared drag state of the skinned windows: one drag at a time.
struct EtatDeplacement
{
    QVariant Deplacement; // empty before the first press, then 1 while held and 0 after release
    double PosX = 0;      // press point in twips from the window's left edge
    double PosY = 0;      // and from its top edge
    bool enCours() const { return Deplacement.isValid() && Deplacement.toInt() == 1; }
};

// Moves between the login dialog and the main window; the application implements it.
class Navigation
{
public:
    virtual ~Navigation() = default;
    // The login succeeded: the login dialog is going away, the main window must show.
    virtual void afficherPrincipale() = 0;
    // The main window is going away (new account, change of account, other database).
    virtual void afficherLogin() = 0;
    // The master password of this account is about to be checked: reading it may start, to
    // serve only if the check succeeds.
    virtual void avantVerification(int numCompte) { Q_UNUSED(numCompte); }
    // The check succeeded: what was started for it may go on at full speed.
    virtual void verificationReussie() {}
    // The check failed: what was started for it is dropped.
    virtual void verificationEchouee() {}
};

// What the windows of one application share. Owned by the application, handed to every window.
struct Contexte
{
    explicit Contexte(ServiceUi &service) : ui(service) { session.Cles.definirReglages(&reglages); }

    ServiceUi &ui;
    Navigation *navigation = nullptr;
    // The settings file, read once for the whole run.
    Reglages reglages;
    EtatSession session;
    EtatDeplacement deplacement;
    bool IconesModifiees = false;
    // The options dialog: loaded at its first showing, it serves the whole run (across logins).
    std::unique_ptr<QWidget> fenetreOptions;
    LimitesHachage limites = LimitesHachage::interactives();
    // How the login dialog computes its checks (tests watch them here).
    SondeVerification verification;
};

} // namespace cofrelis
