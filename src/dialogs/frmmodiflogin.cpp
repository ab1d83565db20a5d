/*
 * Changes the logged-in account's master password. The constructor lays out a read-only login box,
 * two password boxes and an OK button, fills the login from the session and puts a row of
 * asterisks in the first box. OK_Click blocks re-entry and calls ChercherLogin. ChercherLogin
 * looks the account up by its folded login and requires both entries to match. It then hashes the
 * new password and writes it under a guarded exclusive open. Only a successful write updates the
 * session's password, clears both boxes and unloads the dialog.
 */
#include "frmmodiflogin.h"

#include "boutonbascule.h"
#include "champs.h"
#include "donnees.h"
#include "garde.h"
#include "iconestheme.h"
#include "motdepasse.h"
#include "reglages.h"
#include "textes.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace cofrelis {

FrmModifLogin::FrmModifLogin(Contexte &contexte, QWidget *parent) : FenetreHabillee(contexte, parent)
{
    setObjectName(QStringLiteral("FrmModifLogin"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    creerPiecesDialogue(3840, 3705);
    habillerCadre();

    m_titre = ajouterTitre(QString());
    m_fermer = ajouterBoutonFermer();
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmModifLogin::Im_Commande_Click);

    CreerLegende(*this, 480, 550, QStringLiteral("user-identity"), QStringLiteral("Login"))->setObjectName(QStringLiteral("L3"));
    CreerLegende(*this, 480, 1320, QStringLiteral("lock"), QStringLiteral("Password"))->setObjectName(QStringLiteral("L2"));
    QLabel *verification = CreerLegende(*this, 480, 2040, QStringLiteral("lock"), QString());
    verification->setObjectName(QStringLiteral("L0"));

    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("Login"));
    m_login->setReadOnly(true);
    m_login->setFont(police(8));
    placer(m_login, 480, 850, 2800, 285);

    m_pass = CreerChampMotDePasse(this);
    m_pass->setObjectName(QStringLiteral("Pass"));
    placer(m_pass, 480, 1620, 2800, 285);
    SelectionnerAuFocus(m_pass);
    m_remplacerPass = new TexteARemplacer(m_pass);
    m_remplacerPass->armerAuFocus();

    m_pass2 = CreerChampMotDePasse(this);
    m_pass2->setObjectName(QStringLiteral("Pass2"));
    placer(m_pass2, 480, 2310, 2800, 285);
    SelectionnerAuFocus(m_pass2);
    m_remplacerPass2 = new TexteARemplacer(m_pass2);
    m_remplacerPass2->armerAuFocus();

    m_ok = new BoutonBascule(this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setImageNormale(IconeValider());
    placer(m_ok, 1320, 2720, 1095, 465);
    connect(m_ok, &QAbstractButton::clicked, this, &FrmModifLogin::OK_Click);

    setTabOrder(m_login, m_pass);
    setTabOrder(m_pass, m_pass2);
    setTabOrder(m_pass2, m_ok);
    associerEntreeOk(m_pass, m_ok, [this] { OK_Click(); });
    associerEntreeOk(m_pass2, m_ok, [this] { OK_Click(); });

    const EtatSession &s = contexte.session;
    m_login->setText(s.LoginCourant);
    // A placeholder, not the password.
    m_pass->setText(QString(2 * s.PassCourant().size(), QLatin1Char('*')));
    verification->setText(Res(108));
    verification->adjustSize();
    m_titre->setText(Res(106));
    m_titre->adjustSize();
    habillerFond();
}

void FrmModifLogin::OK_Click()
{
    if (m_ok->Value() && !m_enCours) {
        // A further OK or Enter while this change runs (during its message box) starts nothing.
        const QScopedValueRollback<bool> enCours(m_enCours, true);
        ChercherLogin();
    }
    // The toggle is released on every path, including an OK pressed while a change was already
    // running.
    m_ok->setValue(false);
}

void FrmModifLogin::ChercherLogin()
{
    Contexte &c = contexte();
    const QString plie = PlierLogin(m_login->text());
    const std::optional<Compte> compte = Garder(c.ui, this, [this, &plie] {
        Base b = OuvrirBase(&contexte().session.Cles);
        return CompteParLogin(b, plie);
    });
    // If no account is found for the login, nothing is said and the dialog stays open.
    if (!compte)
        return;
    if (m_pass->text() != m_pass2->text()) {
        c.ui.informer(this, Res(105));
        // Both entries stay as they are, but what the user types next in either replaces it.
        m_remplacerPass->armerRemplacement();
        m_remplacerPass2->armerRemplacement();
        // Only a password box holding the focus gets its text selected; with the focus elsewhere,
        // for example on OK, neither is.
        if (QLineEdit *champ = qobject_cast<QLineEdit *>(focusWidget()); champ == m_pass || champ == m_pass2)
            champ->selectAll();
        return;
    }
    const QString nouveau = m_pass->text();
    QString hachage;
    // The lambda returns nothing, so has_value only tells whether the guarded write went through.
    const bool ecrit = GarderEcriture(c.ui, this, [&] {
        // Computed once, however many times the user tries again.
        if (hachage.isEmpty())
            hachage = HacherMotDePasse(nouveau, c.limites);
        Base b = OuvrirBase(&contexte().session.Cles);
        ModifierPass(b, compte->NumCompte, hachage);
    }).has_value();
    // Nothing stored: the dialog stays with both entries, and the session keeps the old password.
    if (!ecrit)
        return;
    // The session takes the new plain password only after the write succeeded, so a failed write
    // leaves it matching what the file holds.
    c.session.definirPassCourant(nouveau);
    m_pass->clear();
    m_pass2->clear();
    c.ui.informer(this, Res(107));
    decharger();
}

void FrmModifLogin::Im_Commande_Click()
{
    decharger();
}

} // namespace cofrelis
