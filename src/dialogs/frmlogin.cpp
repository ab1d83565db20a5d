#include "frmlogin.h"

#include "boutonbascule.h"
#include "champs.h"
#include "donnees.h"
#include "espaces.h"
#include "garde.h"
#include "iconestheme.h"
#include "motdepasse.h"
#include "quitter.h"
#include "reglages.h"
#include "textes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace cofrelis {

namespace {

// Longest wait for the window system to show the dialog before its first attempt.
constexpr int DelaiAffichageMs = 1000;

} // namespace

FrmLogin::FrmLogin(Contexte &contexte, QWidget *parent, const std::function<void()> &avantLecture)
    : FenetreHabillee(contexte, parent)
    , m_verifications(contexte.verification)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    creerPiecesDialogue(3840, 2940);
    habillerCadre();

    m_titre = ajouterTitre(QString());
    m_fermer = ajouterBoutonFermer();
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmLogin::Im_Commande_Click);

    CreerLegende(*this, 480, 640, QStringLiteral("user-identity"), QStringLiteral("Login"))->setObjectName(QStringLiteral("L3"));
    CreerLegende(*this, 480, 1320, QStringLiteral("lock"), QStringLiteral("Password"))->setObjectName(QStringLiteral("L2"));

    m_login = new QComboBox(this);
    m_login->setObjectName(QStringLiteral("Login"));
    m_login->setEditable(true);
    m_login->setInsertPolicy(QComboBox::NoInsert);
    // Enter must not pick an entry by itself, nor may typing complete a login: the dialog
    // decides what Enter and a choice in the list do.
    m_login->setDuplicatesEnabled(true);
    m_login->setCompleter(nullptr);
    // Nor may leaving the box (or Enter) with a known login select that entry on its own.
    disconnect(m_login->lineEdit(), &QLineEdit::editingFinished, m_login, nullptr);
    m_login->setFont(police(8));
    placer(m_login, 480, 920, 2800, 315);
    connect(m_login, &QComboBox::activated, this, [this] { Login_Click(); });
    connect(m_login->lineEdit(), &QLineEdit::textEdited, this, &FrmLogin::abandonnerEssai);

    m_pass = CreerChampMotDePasse(this);
    m_pass->setObjectName(QStringLiteral("Pass"));
    placer(m_pass, 480, 1600, 2800, 285);
    SelectionnerAuFocus(m_pass);
    m_substitut = new TexteARemplacer(m_pass);
    connect(m_pass, &QLineEdit::textEdited, this, &FrmLogin::abandonnerEssai); // the user's typing wins over the silent check

    m_ok = new BoutonBascule(this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setImageNormale(IconeValider());
    placer(m_ok, 1320, 1970, 1095, 500);
    connect(m_ok, &QAbstractButton::clicked, this, &FrmLogin::OK_Click);

    setTabOrder(m_login, m_pass);
    setTabOrder(m_pass, m_ok);
    associerEntreeOk(m_login, m_ok, [this] { OK_Click(); });
    associerEntreeOk(m_pass, m_ok, [this] { OK_Click(); });

    if (avantLecture)
        avantLecture();
    FlagSelection = true;
    listerComptes();
    FlagSelection = false;

    m_titre->setText(Res(contexte.session.ModeLogin == 1 ? 101 : 102));
    m_titre->adjustSize();
    habillerFond();
}

FrmLogin *FrmLogin::Afficher(Contexte &contexte, const std::function<void()> &avantLecture)
{
    auto *f = new FrmLogin(contexte, nullptr, avantLecture);
    f->show();
    // The window system shows a window a moment later: wait for it (without taking the user's
    // input yet), so that the dialog is on screen before the attempt's slow check.
    QElapsedTimer attente;
    attente.start();
    while (f->windowHandle() && !f->windowHandle()->isExposed() && attente.elapsed() < DelaiAffichageMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    f->repaint();
    f->FlagSelection = true;
    f->m_essaiDiffere = true;
    f->selectionnerPreselection();
    f->m_essaiDiffere = false;
    f->FlagSelection = false;
    // The dialog takes input while the check runs; a login meanwhile may unload it.
    const QPointer<FrmLogin> garde(f);
    while (garde && garde->m_essaiEnCours)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!garde || garde->connecte() || garde->dechargementDemande())
        return nullptr; // already on its way out
    return f;
}

FrmLogin::~FrmLogin()
{
    // The check only reads its own copies; its result, posted to this object, goes with it.
    m_verifications.attendre();
}

void FrmLogin::ChargerLogin()
{
    listerComptes();
    selectionnerPreselection();
}

void FrmLogin::listerComptes()
{
    const QString dernier = contexte().reglages.lire(Reglages::Username);
    const QString dernierPlie = PlierLogin(dernier);
    const QList<Compte> comptes = Garder(contexte().ui, this, [this] {
        Base b = OuvrirBase(&contexte().session.Cles);
        return ListeComptes(b);
    });

    m_login->clear();
    int choisi = -1;
    for (const Compte &c : comptes) {
        if (c.Login.isNull())
            continue;
        // Accounts are numbered from 1 without gaps: account n stands at position n − 1.
        const int position = qBound(0, c.NumCompte - 1, m_login->count());
        m_login->insertItem(position, c.Login);
        if (c.Login == dernierPlie)
            choisi = position;
    }
    m_login->setCurrentIndex(-1); // the combo box picks its first entry by itself
    m_preselection = choisi;
}

void FrmLogin::selectionnerPreselection()
{
    if (m_preselection >= 0 && m_preselection < m_login->count()) {
        selectionner(m_preselection);
        if (m_connecte)
            return;
    }
    if (contexte().session.ModeLogin != 1 && m_login->count() > 0 && m_login->currentIndex() < 0)
        selectionner(0);
}

void FrmLogin::selectionner(int index)
{
    m_login->setCurrentIndex(index);
    Login_Click();
}

void FrmLogin::Login_Click()
{
    if (m_tentativeEnCours)
        return;
    abandonnerEssai();
    FlagSelection = true;
    m_ok->setValue(true);
    OK_Click();
    FlagSelection = false;
}

void FrmLogin::OK_Click()
{
    if (!m_ok->Value())
        return;
    if (m_tentativeEnCours || m_connecte) {
        // A further OK or Enter while an attempt runs (during its message box): ignored.
        m_ok->setValue(false);
        return;
    }
    if (!FlagSelection)
        abandonnerEssai(); // the user's own attempt: the silent check no longer counts
    // Marks the attempt as running for as long as it lasts, whatever way it ends.
    const QScopedValueRollback<bool> enCours(m_tentativeEnCours, true);
    m_numCompteValide = 1;
    ChercherNumCompteValide();
    m_ok->setValue(false);
    ChercherLogin();
}

void FrmLogin::ChercherNumCompteValide()
{
    m_numCompteValide = Garder(contexte().ui, this, [this] {
        Base b = OuvrirBase(&contexte().session.Cles);
        return ProchainNumCompte(b);
    });
}

void FrmLogin::ChercherLogin()
{
    Contexte &c = contexte();
    const bool silencieux = FlagSelection;
    const QString saisi = m_login->currentText();
    const QString plie = PlierLogin(saisi);
    // The file is closed again before any message box shows.
    const std::optional<Compte> compte = Garder(c.ui, this, [this, &plie] {
        Base b = OuvrirBase(&contexte().session.Cles);
        return CompteParLogin(b, plie);
    });

    auto correspond = [&](const QString &pass) {
        return Garder(c.ui, this, [&] { return m_verifications.verifier(compte->Pass, pass); });
    };
    if (compte) {
        if (silencieux) {
            // A silent attempt can only open an account whose master password is empty; it
            // never learns anything about another one (not even its length).
            if (m_essaiDiffere)
                lancerEssai(compte->NumCompte, compte->Pass);
            else
                conclureEssai(compte->NumCompte, correspond(QString()));
            return;
        }
        // A hash another hand wrote with a huge cost is never computed: the user learns why
        // this account does not open.
        if (HachageHorsLimites(compte->Pass)) {
            c.ui.informer(this, MessageHachageHorsLimites(compte->Login));
            return;
        }
        // The placeholder is not a password: it is never compared with the stored one.
        if (!m_substitut->arme()) {
            if (c.navigation)
                c.navigation->avantVerification(compte->NumCompte);
            if (correspond(m_pass->text())) {
                // The read waiting beside the check goes on before the settings are written.
                if (c.navigation)
                    c.navigation->verificationReussie();
                connecter(compte->NumCompte);
                return;
            }
            if (c.navigation)
                c.navigation->verificationEchouee();
        }
        c.ui.informer(this, Res(103));
        // The refused password is replaced by what the user types next, wherever a click puts
        // the cursor: never a new try appended to the old one.
        m_substitut->armerRemplacement();
        m_pass->selectAll();
        return;
    }

    // No account without a login: the user is told before being asked to create it.
    if (plie.isEmpty()) {
        c.ui.informer(this, TexteLoginVide());
        m_login->setFocus();
        return;
    }
    if (!c.ui.demander(this, Res(104)))
        return;
    const QString pass = m_substitut->arme() ? QString() : m_pass->text();
    if (TrimSpaces(pass).isEmpty()) {
        c.ui.informer(this, Res(105));
        m_pass->setFocus();
        return;
    }
    QString hachage;
    const std::optional<int> numero = GarderEcriture(c.ui, this, [&] {
        // The slow hash is computed before the file is opened, so the exclusive open is short,
        // and once, however many times the user tries again.
        if (hachage.isEmpty())
            hachage = HacherMotDePasse(pass, c.limites);
        Base b = OuvrirBase(&contexte().session.Cles);
        return AjouterCompte(b, m_numCompteValide, plie, hachage);
    });
    // Nothing stored: the login and the password stay as typed, for a further OK.
    if (!numero)
        return;
    m_login->insertItem(qBound(0, *numero - 1, m_login->count()), saisi);
}

void FrmLogin::conclureEssai(int numCompte, bool vide)
{
    if (vide) {
        m_pass->clear();
        m_substitut->desarmer();
        connecter(numCompte);
    } else {
        afficherSubstitut();
    }
}

void FrmLogin::lancerEssai(int numCompte, const QString &hachage)
{
    m_essaiEnCours = true;
    const int generation = ++m_generationEssai;
    m_verifications.lancer(hachage, QString(), [this, generation, numCompte](bool vide) {
        QMetaObject::invokeMethod(this, [this, generation, numCompte, vide] { finirEssai(generation, numCompte, vide); },
                                  Qt::QueuedConnection);
    });
}

void FrmLogin::finirEssai(int generation, int numCompte, bool vide)
{
    if (!m_essaiEnCours || generation != m_generationEssai)
        return; // dropped
    m_essaiEnCours = false;
    if (m_tentativeEnCours || m_connecte)
        return;
    const QScopedValueRollback<bool> enCours(m_tentativeEnCours, true);
    conclureEssai(numCompte, vide);
}

void FrmLogin::abandonnerEssai()
{
    m_essaiEnCours = false;
}

void FrmLogin::afficherSubstitut()
{
    m_pass->setText(Substitut());
    m_substitut->armer();
}

void FrmLogin::connecter(int numCompte)
{
    EtatSession &s = contexte().session;
    s.NumCompteCourant = numCompte;
    s.definirPassCourant(m_pass->text());
    s.LoginCourant = m_login->currentText();
    contexte().reglages.ecrire(Reglages::Username, s.LoginCourant);
    m_pass->clear();
    m_connecte = true;
    // The main window comes up before this one goes, so the application never finds itself
    // without a window in between.
    if (contexte().navigation)
        contexte().navigation->afficherPrincipale();
    decharger();
}

void FrmLogin::Im_Commande_Click()
{
    abandonnerEssai();
    if (contexte().session.ModeLogin == 0) {
        ConfirmerQuitter(contexte(), this);
        return;
    }
    // Creating or changing account: back to the main window, the account logged in before
    // stays logged in.
    if (contexte().navigation)
        contexte().navigation->afficherPrincipale();
    decharger();
}

void FrmLogin::closeEvent(QCloseEvent *event)
{
    if (!dechargementDemande()) {
        // Closed from outside (window manager): the same as the close button.
        event->ignore();
        QTimer::singleShot(0, this, &FrmLogin::Im_Commande_Click);
        return;
    }
    FenetreHabillee::closeEvent(event);
}

} // namespace cofrelis
