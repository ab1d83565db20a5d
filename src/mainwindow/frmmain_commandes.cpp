// The main window's toolbar commands and the dialogs they open.
#include "frmmain.h"

#include "boutonbascule.h"
#include "chargement.h"
#include "dossierprogramme.h"
#include "espaces.h"
#include "fichiersbase.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmap.h"
#include "frmmodiflogin.h"
#include "frmoptions.h"
#include "frmpop.h"
#include "frmrecherche.h"
#include "garde.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "textes.h"
#include "textesprincipale.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

namespace cofrelis {

// Turns the toggle button off and restores its normal picture, so the toolbar does not stay
// pressed once its command has run.
void frmMain::relacher(int index)
{
    BoutonBascule *b = m_boutons[size_t(index)];
    b->setValue(false);
    b->afficherImageNormale();
}

// The date panel closes first on every click. The button's Value after the click tells whether
// this click pressed it or released it.
void frmMain::Boutons_Click(int Index)
{
    RendreSaisieVisibleCalendrier(false);
    BoutonBascule *bouton = m_boutons[size_t(Index)];
    if (!bouton->Value()) {
        // A click that released a button runs nothing; it lays the editors again while the edit
        // command is held over a document row.
        const int r = m_mg->CurrentRow;
        if (m_boutons[15]->Value() && r > 1 && !m_mg->IsLigneParent(r)) {
            RendreSaisieVisible(true, 1, 0);
            RendreSaisieVisibleCalendrier(false);
        }
        relacher(Index);
        return;
    }

    // Any command hides the help viewer. Every command but 15 also closes the editors; command 15
    // lays them out itself below.
    m_wb->hide();
    if (Index != 15)
        RendreSaisieVisible(false, 1, 0);

    switch (Index) {
    case 0:
        // Commands 0 and 9 release their button before the window closes, because their early
        // return skips the shared release at the end. Commands 1 and 2 release it on every path
        // inside their own methods.
        relacher(Index);
        retourLogin(1);
        return;
    case 1:
        ouvrirAutreBase();
        return;
    case 2:
        enregistrerCopie();
        return;
    case 4: {
        FrmModifLogin *dialogue = nullptr;
        Garder(contexte().ui, this, [&] { dialogue = new FrmModifLogin(contexte(), this); });
        dialogue->afficherModal();
        break;
    }
    case 5:
        dialogueRecherche();
        break;
    case 6:
        dialogueOptions();
        break;
    case 7:
        afficherAide();
        break;
    case 8:
        dialogueAPropos();
        break;
    case 9:
        relacher(Index);
        retourLogin(2);
        return;
    case 10:
        dialogueNouveauDossier();
        break;
    case 11:
        dialogueNouveauDocument();
        break;
    case 12:
        supprimerDossier();
        break;
    case 13:
        supprimerDocument();
        break;
    case 14:
        dialogueRenommerDossier();
        break;
    case 15: {
        // The editors open only over a row past row 1 that is not a folder (parent) row; on any
        // other row the command does nothing.
        const int r = m_mg->CurrentRow;
        if (r > 1 && !m_mg->IsLigneParent(r)) {
            RendreSaisieVisible(true, 1, 0);
            RendreSaisieVisibleCalendrier(false);
        }
        break;
    }
    case 16:
        menuIcones();
        break;
    default:
        break;
    }
    relacher(Index);
}

// The mode is stored before close(), so it is already set while the window unloads. The login
// dialog then opens through the navigation service when one is present.
void frmMain::retourLogin(int mode)
{
    // The window unloads without the quit question, then the login dialog shows.
    contexte().session.ModeLogin = mode;
    close();
    if (contexte().navigation)
        contexte().navigation->afficherLogin();
}

// Folder deletion asks Res(140) first and reads the current row into a snapshot before any change.
// Redraw stays off during the write and is turned back on along every path, including through
// dossierChangeAilleurs.
void frmMain::supprimerDossier()
{
    if (!contexte().ui.demander(this, Res(140)))
        return;
    const int ligne = m_mg->CurrentRow;
    const LectureMyCoolGrid grille(*m_mg, ligne);
    m_mg->setRedraw(false);
    const auto issue = GarderEcriture(contexte().ui, this, [&] { return SupprimerDossier(contexte().session, grille); });
    if (!issue || *issue == IssueEcriture::SansDossier) {
        m_mg->setRedraw(true); // the base stayed in use, or the row is no folder: nothing deleted
        return;
    }
    // Refusee means another program changed or removed the folder, so the user is told and the
    // grid is loaded again.
    if (*issue == IssueEcriture::Refusee) {
        dossierChangeAilleurs();
        return;
    }
    // On success the row leaves the grid and the whole grid is rebuilt from the account by
    // ChargerMG.
    m_mg->DelParent(ligne);
    MemoriserMG();
    m_mg->Clear();
    ChargerMG();
    m_mg->setRedraw(true);
}

void frmMain::dossierChangeAilleurs()
{
    contexte().ui.message(this, TexteDossierChangeAilleurs(), ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    // Callers turned redraw off before the write, so it is restored here after the reload.
    rechargerGrille();
    m_mg->setRedraw(true);
}

// Document deletion asks Res(141) and stops before touching redraw when the row yields no document
// keys. The witness starts as m_lu's, or empty when no read is kept, and the delete receives it by
// address.
void frmMain::supprimerDocument()
{
    if (!contexte().ui.demander(this, Res(141)))
        return;
    const int ligne = m_mg->CurrentRow;
    const LectureMyCoolGrid grille(*m_mg, ligne);
    const auto cles = ClesDocument(grille, ligne);
    if (!cles)
        return;
    m_mg->setRedraw(false);
    MemoriserMG();
    QByteArray temoin = m_lu ? m_lu->temoin() : QByteArray();
    const auto issue = GarderEcriture(contexte().ui, this,
                                      [&] { return SupprimerDocument(contexte().session, grille, &temoin); });
    if (!issue) {
        m_mg->setRedraw(true); // the base stayed in use: nothing deleted
        return;
    }
    if (*issue == IssueEcriture::Refusee) {
        documentChangeAilleurs();
        return;
    }
    m_mg->DelFils(ligne);
    // The file changed by this delete alone: the load that follows builds the grid from what was
    // read before, less that document, exactly as reading the file again would give it.
    if (!temoin.isEmpty() && m_lu && cles->empreinte && m_lu->retirer(cles->numDocument, cles->numDossier, *cles->empreinte)) {
        m_lu->definirTemoin(temoin);
        m_reprendreLu = true;
    }
    m_mg->Clear();
    ChargerMG();
    RaffraichirMG();
    RendreSaisieVisible(false, 1, 0);
    RendreSaisieVisibleCalendrier(false);
    m_mg->setRedraw(true);
}

// Another database is opened in a fixed order: a cancelled file dialog (empty path) stops at once,
// then the refusal check, then the confirmation of Res(138) and Res(139), then the replacement.
// Each stop releases button 1.
void frmMain::ouvrirAutreBase()
{
    ServiceUi &ui = contexte().ui;
    const QString choisi = ui.ouvrirFichier(this, FiltreBases());
    if (choisi.isEmpty()) {
        relacher(1);
        return;
    }
    const QString base = cheminBase();
    const QString motDePasse = contexte().reglages.lire(Reglages::MotDePasseBase);
    // A file that cannot serve as the database is refused before anything is asked or replaced.
    if (const QString refus = RefusOuverture(choisi, base, motDePasse); !refus.isEmpty()) {
        ui.message(this, refus, ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
        relacher(1);
        return;
    }
    if (!ui.demander(this, Res(138) + QLatin1Char('\n') + Res(139))) {
        relacher(1);
        return;
    }
    const ResultatCopie resultat = RemplacerBase(choisi, base, motDePasse);
    if (!resultat.reussie()) {
        ui.message(this, resultat.message, ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
        relacher(1);
        return;
    }
    relacher(1);
    // No account of the new file is logged in: the login dialog comes back in its start-up mode.
    contexte().session.ModeLogin = 2;
    close();
    contexte().session.ModeLogin = 0;
    if (contexte().navigation)
        contexte().navigation->afficherLogin();
}

// A copy of the current base goes to the chosen file, with the stored base password. A cancelled
// save dialog copies nothing, and button 2 is released in every case.
void frmMain::enregistrerCopie()
{
    ServiceUi &ui = contexte().ui;
    const QString destination = ui.enregistrerFichier(this, FiltreBases());
    if (!destination.isEmpty()) {
        const ResultatCopie resultat =
            EnregistrerCopieBase(cheminBase(), destination, contexte().reglages.lire(Reglages::MotDePasseBase));
        if (resultat.reussie())
            ui.informer(this, Res(142));
        else
            ui.message(this, resultat.message, ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    }
    relacher(2);
}

QString frmMain::cheminAide()
{
    const QString relatif = QStringLiteral("Aide/index.htm");
    // The fallback beside the executable is returned without checking that it exists; afficherAide
    // checks that.
    const QString programme = QDir(dossierProgramme()).filePath(relatif);
    if (QFileInfo::exists(programme))
        return programme;
    return QDir(QCoreApplication::applicationDirPath()).filePath(relatif);
}

void frmMain::afficherAide()
{
    const QString chemin = cheminAide();
    // When neither page exists, the message names the fallback path, escaped for HTML.
    if (QFileInfo::exists(chemin)) {
        m_wb->setSource(QUrl::fromLocalFile(chemin));
        // reload() reads the page again even when the viewer's source was already this file.
        m_wb->reload();
    } else {
        m_wb->setHtml(QStringLiteral("<p>La page d'aide « %1 » est introuvable.</p>")
                          .arg(QDir::toNativeSeparators(chemin).toHtmlEscaped()));
    }
    m_wb->show();
    m_wb->raise();
}

void frmMain::lienAide(const QUrl &lien)
{
    // Links between the help pages and to their anchors; nothing outside is opened or run.
    if (lien.isRelative() && lien.path().isEmpty() && lien.hasFragment()) {
        m_wb->scrollToAnchor(lien.fragment());
        return;
    }
    // Any other link is resolved against the page shown; it is followed only when it names an
    // existing local file, and every other link is ignored.
    const QUrl cible = m_wb->source().resolved(lien);
    if (cible.isLocalFile() && QFileInfo(cible.toLocalFile()).isFile())
        m_wb->setSource(cible);
}

// --- Dialogs --------------------------------------------------------------------------------

void frmMain::dialogueRecherche()
{
    (new FrmRecherche(contexte(), *this, this))->afficherModal();
}

void frmMain::dialogueOptions()
{
    // The options window lives in the context, so it is created at most once and reused by every
    // main window built after later logins.
    std::unique_ptr<QWidget> &fenetre = contexte().fenetreOptions;
    if (!fenetre)
        fenetre = std::make_unique<FrmOptions>(contexte());
    // Afficher receives the grid, a callback that closes this window's editors, this window and
    // both image lists.
    static_cast<FrmOptions *>(fenetre.get())->Afficher(
        {m_mg, [this] { RendreSaisieVisible(false, 1, 0); }, this, &m_imgContenu, &m_imgContenuTemp});
}

void frmMain::dialogueAPropos()
{
    (new FrmAP(contexte(), *this, this))->afficherModal();
}

void frmMain::dialogueNouveauDossier()
{
    // The next free folder number is found under the guard. The dialog opens in creation mode with
    // an empty name and that number.
    const int numero = Garder(contexte().ui, this, [this] { return ChercherNouveauNumDossier(&contexte().session.Cles); });
    auto *dialogue = new FrmAjoutDossier(contexte(), *this, this);
    dialogue->definir(QString(), QString::number(numero));
    dialogue->definirCreation(true);
    dialogue->afficherModal();
    // Redraw is turned back on after the dialog, whatever it did to the grid.
    m_mg->setRedraw(true);
}

void frmMain::dialogueRenommerDossier()
{
    auto *dialogue = new FrmAjoutDossier(contexte(), *this, this);
    // Renaming pre-fills the trimmed current folder name and the folder cell of the current row.
    dialogue->definir(TrimSpaces(m_dossierCourant), texteCellule(m_mg->CurrentRow, ColonneDossier));
    dialogue->afficherModal();
    m_mg->setRedraw(true);
}

void frmMain::dialogueNouveauDocument()
{
    auto *dialogue = new FrmAjoutDoc(contexte(), *this, this);
    // Label 2 of the new-document dialog shows the trimmed current folder name.
    dialogue->L(2)->setText(TrimSpaces(m_dossierCourant));
    dialogue->afficherModal();
    m_mg->setRedraw(true);
}

FrmPop *frmMain::Pop()
{
    // The picker is built once and owned by m_pop. Its callbacks open the about dialog and handle
    // a document changed elsewhere.
    if (!m_pop)
        m_pop = std::make_unique<FrmPop>(contexte(), *m_mg, m_imgContenu, [this] { dialogueAPropos(); },
                                         [this] { documentChangeAilleurs(); });
    return m_pop.get();
}

void frmMain::menuIcones()
{
    // The picker opens at the mouse pointer's position on screen.
    Pop()->Afficher(QCursor::pos());
}

} // namespace cofrelis
