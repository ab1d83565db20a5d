/*
 * Declares the password-change dialog: its handlers, accessors to its controls, and its state. The
 * rest of the dialog reaches those controls through the accessors. m_enCours is set while a change
 * runs, so a further OK starts nothing.
 */
#pragma once
#include "fenetrehabillee.h"

class QLabel;
class QLineEdit;

namespace cofrelis {

class BoutonBascule;
class TexteARemplacer;

// Changes the logged-in account's master password: the new one typed twice. Shown modal
// (afficherModal()) by the main window.
class FrmModifLogin : public FenetreHabillee
{
    Q_OBJECT

public:
    explicit FrmModifLogin(Contexte &contexte, QWidget *parent = nullptr);

    void ChercherLogin();

    void OK_Click();
    void Im_Commande_Click();

    QLineEdit *Login() const { return m_login; }
    QLineEdit *Pass() const { return m_pass; }
    QLineEdit *Pass2() const { return m_pass2; }
    BoutonBascule *OK() const { return m_ok; }
    BoutonBascule *Im_Commande() const { return m_fermer; }
    QLabel *Titre() const { return m_titre; }

private:
    QLineEdit *m_login = nullptr;
    QLineEdit *m_pass = nullptr;
    QLineEdit *m_pass2 = nullptr;
    // One for each password box; both are armed on focus, and both for replacement after a
    // mismatch.
    TexteARemplacer *m_remplacerPass = nullptr;
    TexteARemplacer *m_remplacerPass2 = nullptr;
    BoutonBascule *m_ok = nullptr;
    BoutonBascule *m_fermer = nullptr;
    QLabel *m_titre = nullptr;
    bool m_enCours = false;
};

} // namespace cofrelis
