#pragma once
#include "fenetrehabillee.h"
#include "verifications.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace cofrelis {

class BoutonBascule;
class TexteARemplacer;

// The start-up window: lists the accounts, logs one in with its master password, or creates an
// account for a login that is not found. Callers set contexte.session.ModeLogin first
// (0 start-up, 1 create an account, 2 change account). A successful login unloads the dialog
// and calls contexte.navigation->afficherPrincipale().
class FrmLogin : public FenetreHabillee
{
    Q_OBJECT

public:
    // Builds and loads the dialog and lists the accounts; the entry to preselect is chosen but
    // not yet tried (see Afficher). `avantLecture`, when given, runs once the controls are built
    // and before the dialog first reads the file: the start's checks end there.
    explicit FrmLogin(Contexte &contexte, QWidget *parent = nullptr, const std::function<void()> &avantLecture = {});
    ~FrmLogin() override;

    // Creates the dialog, shows and paints it, then selects the preselected entry, which tries
    // it silently: the slow check of that attempt never holds back the first paint, runs off
    // the interface thread, and is dropped as soon as the user types, presses Enter, clicks OK
    // or picks an entry (a check the user asks meanwhile waits for it to end). Returns once that check is over or dropped: the dialog, or nullptr when
    // a login succeeded or the dialog was closed meanwhile (it is then gone).
    static FrmLogin *Afficher(Contexte &contexte, const std::function<void()> &avantLecture = {});

    // Lists the accounts and selects the last login's entry, or the first one (each selection
    // is a silent attempt).
    void ChargerLogin();
    void ChercherNumCompteValide();
    void ChercherLogin();

    // Handlers.
    void Login_Click();
    void OK_Click();
    void Im_Commande_Click();

    // True once a login has succeeded (the dialog is then unloading).
    bool connecte() const { return m_connecte; }
    int NumCompteValide() const { return m_numCompteValide; }

    // The dialog's controls, as the tests and the look need them.
    QComboBox *Login() const { return m_login; }
    QLineEdit *Pass() const { return m_pass; }
    BoutonBascule *OK() const { return m_ok; }
    BoutonBascule *Im_Commande() const { return m_fermer; }
    QLabel *Titre() const { return m_titre; }

    // The placeholder a silent attempt puts in the password box: never the password's length.
    static QString Substitut() { return QStringLiteral("********"); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The two halves of ChargerLogin: the list, then the selection with its attempt.
    void listerComptes();
    void selectionnerPreselection();
    void selectionner(int index);
    void connecter(int numCompte);
    void afficherSubstitut();
    // The silent attempt's outcome: an empty password logs in, any other shows the placeholder.
    void conclureEssai(int numCompte, bool vide);
    // The start-up silent check, on its own thread; its result comes back to this thread.
    void lancerEssai(int numCompte, const QString &hachage);
    void finirEssai(int generation, int numCompte, bool vide);
    void abandonnerEssai();

    QComboBox *m_login = nullptr;
    QLineEdit *m_pass = nullptr;
    TexteARemplacer *m_substitut = nullptr; // armed while the password box holds the placeholder
    BoutonBascule *m_ok = nullptr;
    BoutonBascule *m_fermer = nullptr;
    QLabel *m_titre = nullptr;

    int m_numCompteValide = 0;
    int m_preselection = -1; // entry of the last login, chosen by listerComptes
    bool FlagSelection = false;
    bool m_tentativeEnCours = false;
    bool m_connecte = false;
    bool m_essaiDiffere = false; // a silent attempt starts its check on its own thread
    bool m_essaiEnCours = false;
    int m_generationEssai = 0; // a result of an earlier, dropped check is ignored
    // The silent check and the user's own never run at once: the user's waits for the other.
    VerificationsMotDePasse m_verifications;
};

} // namespace cofrelis
