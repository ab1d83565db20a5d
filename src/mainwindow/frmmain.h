#pragma once
#include "disposition.h"
#include "fenetrehabillee.h"
#include "hotegrille.h"
#include "listeimages.h"

#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCalendarWidget;
class QLineEdit;
class QTextBrowser;

namespace cofrelis {

class BoutonBascule;
class CompteLu;
class FrmPop;
class LectureAnticipee;
class MyCoolGrid;
class PieceSkin;

// The working window of the logged-in account: the skinned frame, the two toolbar strips of 17
// commands, the tree grid of the account's folders and documents, the status line and clock,
// the help viewer, and the in-place editors with their date panel. Built anew after every
// login; it reads contexte.session (NumCompteCourant, LoginCourant) when it loads.
class frmMain : public FenetreHabillee, public HoteGrille
{
    Q_OBJECT

public:
    // The screen's geometry in pixels; by default the primary screen's.
    using Ecran = std::function<QRect()>;

    // Builds the controls and runs the load step.
    // `anticipee`: the account possibly read ahead during the login, for the first load.
    explicit frmMain(Contexte &contexte, QWidget *parent = nullptr, Ecran ecran = {},
                     LectureAnticipee *anticipee = nullptr);
    ~frmMain() override;

    // --- Controls -----------------------------------------------------------------------
    MyCoolGrid *MG() const override { return m_mg; }
    PieceSkin *Fond(int index) const; // 0 header (carries the title), 1 left edge, 2 right edge
    PieceSkin *EnteteB() const;       // bottom piece, its caption is the status line
    PieceSkin *FondBleu() const;      // background piece between the strips
    PieceSkin *Heure() const { return m_heure; }
    QWidget *PP() const { return m_pp; }
    PieceSkin *TbToolbar(int index) const { return m_barres.at(size_t(index)); }
    BoutonBascule *Boutons(int index) const { return m_boutons.at(size_t(index)); }
    BoutonBascule *Im_Commande(int index) const { return m_commandes.at(size_t(index)); }
    QTextBrowser *WB() const { return m_wb; }
    QLineEdit *Saisie(int index) const { return m_saisies.value(index); }
    PieceSkin *PanCal() const { return m_panCal; }
    QCalendarWidget *Calendrier() const { return m_calendrier; }
    QTimer *Timer1() { return &m_timer; }
    ListeImages &imgCONTENU() { return m_imgContenu; }
    ListeImages &imgContenuTemp() { return m_imgContenuTemp; }

    // The places of the controls in twips, as the load and resize steps left them.
    const DispositionPrincipale &disposition() const { return m_dispo; }
    // The editors' places in twips from the last layout (their texts went to the editors).
    const QList<PlaceEditeur> &placesEditeurs() const { return m_placesEditeurs; }
    // The date panel's place in twips when it was last shown.
    const RectTwips &placePanneauDate() const { return m_placePanCal; }

    // --- Window state -------------------------------------------------------------------
    QString DossierCourant() const { return m_dossierCourant; }
    QString TexteStatut() const { return m_texteStatut; }
    bool SaisieVisible() const { return m_saisieVisible; }
    QString statut() const;
    QString titre() const;

    // --- Loading the account into the grid ----------------------------------------------
    void ChargerMG() override;
    void ChargerTreeview(int NumCompteEncours);
    void ChargerIconesDatabase();
    // Called by the dialogs around a reload; they do nothing.
    void MemoriserMG() override {}
    void RaffraichirMG() override {}
    // The icon picker of this window, created at its first use.
    FrmPop *Pop() override;

    // --- In-place editors -------------------------------------------------------------
    void RendreSaisieVisible(bool Visible, int FlagDebut, int PositionTop);
    void RendreSaisieVisibleCalendrier(bool Visible);

    // --- Handlers (the platform's events call them; tests call them directly) -----------
    void Form_Load();
    void Form_Resize();
    // Closing from outside: true when the close is cancelled (the answer No).
    bool Form_Unload();
    void Im_Commande_Click(int Index);
    void Boutons_Click(int Index);
    void Boutons_MouseEnter(int Index);
    void Boutons_MouseExit(int Index);
    void MG_Click();
    // The grid scrolled: the open editors are laid out again over their row.
    void MG_Defilement();
    void Timer1_Timer();
    void Saisie_GotFocus(int Index);
    void Saisie_KeyPress(int Index, int KeyAscii);
    void Saisie_LostFocus(int Index);
    void Calendrier_Click();

    // The help page shown by command 7: "Aide/index.htm" of the program's folder when there
    // is one, otherwise the one beside the executable.
    static QString cheminAide();

protected:
    void finDeplacement() override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    // Overwrites what every in-place editor holds before the window goes.
    void ecraserSaisies();
    void creerControles();
    void appliquerDisposition();
    void relacher(int index);
    // The maximise-or-restore button's picture, after the "Windowstate" setting.
    void majImageAgrandir();
    void activerSelon(const QHash<int, bool> &etats);
    void definirStatut(const QString &texte);
    void retourLogin(int mode);
    QRect ecranTwips() const;
    bool estNormale() const;
    QString texteCellule(int ligne, int colonne) const;
    // The editors are laid out again once the pending events have run, when they are shown.
    void prevoirPlacesEditeurs();
    // The shown editor that holds this window's focus, also while another window is active;
    // -1 when none does.
    int saisieEnCours() const;
    // Stores again the editors whose store the user gave up (the file was in use or could not be
    // written); false when one is still not stored.
    bool enregistrerEnAttente();
    // After the grid is loaded anew: the editors holding such text go to their document's new row.
    void retrouverSaisie();

    // Toolbar commands.
    void ouvrirAutreBase();
    void enregistrerCopie();
    void supprimerDossier();
    void supprimerDocument();
    // Stores one field of the document under the editors; false when nothing was stored.
    bool enregistrerChamp(int index, const QString &texte);
    // A write found the document changed or removed by another program: the user is told and
    // the grid loaded again.
    void documentChangeAilleurs();
    // The same for a folder: told, then the grid loaded again.
    void dossierChangeAilleurs();
    void afficherAide();
    void lienAide(const QUrl &lien);

    // The commands that show a dialog or the icon picker.
    void dialogueRecherche();
    void dialogueOptions();
    void dialogueAPropos();
    void dialogueNouveauDossier();
    void dialogueRenommerDossier();
    void dialogueNouveauDocument();
    void menuIcones();

    // Overwrites and drops the read kept in m_lu.
    void oublierLu();

    Ecran m_ecran;
    LectureAnticipee *m_anticipee = nullptr;
    // The read the grid was last built from, kept while it may serve again: a delete that finds
    // the file otherwise unchanged has the grid built again from it, as a fresh read would give
    // it, rather than reading the whole account again. It shares its texts with the grid; an
    // in-place write drops it, so that no replaced text outlives the grid's own copy.
    std::unique_ptr<CompteLu> m_lu;
    bool m_reprendreLu = false; // the next load builds the grid from m_lu
    DispositionPrincipale m_dispo;

    MyCoolGrid *m_mg = nullptr;
    QWidget *m_image1 = nullptr;
    PieceSkin *m_ssPanel1 = nullptr;
    QWidget *m_pp = nullptr;
    PieceSkin *m_heure = nullptr;
    std::array<PieceSkin *, 2> m_barres{};
    std::array<BoutonBascule *, NombreBoutons> m_boutons{};
    std::array<BoutonBascule *, 3> m_commandes{};
    QTextBrowser *m_wb = nullptr;
    QList<QLineEdit *> m_saisies;
    PieceSkin *m_panCal = nullptr;
    QCalendarWidget *m_calendrier = nullptr;
    QTimer m_timer;
    ListeImages m_imgContenu;
    ListeImages m_imgContenuTemp;

    QString m_dossierCourant;
    QString m_texteStatut;
    bool m_saisieVisible = false;
    QList<PlaceEditeur> m_placesEditeurs; // their texts go to the editors
    const QObject *m_zoneCellules = nullptr; // the grid's area that shows the cells
    bool m_placesPrevues = false; // the editors are about to be laid out again
    int m_ligneSaisie = 0;  // the grid row the editors were last laid over
    int m_tagPanCal = 0;    // the date editor the panel serves
    bool m_retourCalendrier = false; // the focus comes back from the calendar to its editor
    bool m_sansEcriture = false;     // the grid is reloaded after a refused write: the editors store nothing
    bool m_saisieGardee = false;     // the user gave up storing an edit: the editors stay, with its text
    QSet<int> m_saisiesEnAttente;    // editors whose text the user gave up storing: tried again before they close
    std::optional<std::pair<int, int>> m_documentSaisi; // number and folder of the document the editors edit
    RectTwips m_placePanCal;
    std::unique_ptr<FrmPop> m_pop;
};

} // namespace cofrelis
