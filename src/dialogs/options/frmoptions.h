#pragma once
#include "fenetrehabillee.h"
#include "fichiersexport.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace cofrelis {

class ApercuExport;
class BoutonBascule;
class ListeIconesVue;
class ListeImages;
class MyCoolGrid;
class Pastille;
class PieceSkin;

// The options dialog: export of the account with a preview and "Sauvegarder", the grid
// columns shown, the six interface colours, and the page of the icon library. One instance
// serves the whole run: it loads at its first showing and closing only hides it, so every
// later showing finds the tab, ticks, swatches and format as they were left. The four export
// files are written from the main grid at every showing and removed when it closes.
class FrmOptions : public FenetreHabillee
{
    Q_OBJECT

public:
    explicit FrmOptions(Contexte &contexte);
    ~FrmOptions() override;

    // The main window's side: its grid, closing its in-place editors, the window itself, and
    // its icon library with the scratch list the icon editor rebuilds it through. Held only
    // while the dialog is shown: the window may go before the next showing (change of
    // account, another database file).
    struct Hote
    {
        QPointer<MyCoolGrid> grille;
        std::function<void()> fermerEditeurs;
        QPointer<QWidget> principale;
        ListeImages *imgCONTENU = nullptr;
        ListeImages *imgContenuTemp = nullptr;
    };

    // Runs the load step the first time, refreshes the export files and preview the other
    // times, then shows the dialog and returns at once.
    void Ouvrir(const Hote &hote);
    // Ouvrir, then waits until the dialog is closed (modal display).
    void Afficher(const Hote &hote);
    bool charge() const { return m_charge; }

    // --- Controls ---------------------------------------------------------------------
    BoutonBascule *Onglets(int i) const { return m_onglets.at(size_t(i)); }
    PieceSkin *P(int i) const { return m_pages.at(size_t(i)); }
    ApercuExport *WB() const { return m_wb; }
    QRadioButton *OExport(int i) const { return m_oexport.at(size_t(i)); }
    BoutonBascule *Exp() const { return m_exp; }
    QCheckBox *Info(int i) const { return m_info.at(size_t(i)); }
    BoutonBascule *OInfo() const { return m_oinfo; }
    Pastille *OCoul(int i) const { return m_ocoul.at(size_t(i)); }
    BoutonBascule *OInterface() const { return m_ointerface; }
    QLabel *L(int i) const { return m_l.at(size_t(i)); }
    QListWidget *ListeIcones() const;
    BoutonBascule *ValDivers(int i) const { return m_valDivers.at(size_t(i)); }
    BoutonBascule *Im_Commande() const { return m_fermer; }
    // The tab whose page is shown.
    int ongletAffiche() const;

    // --- Handlers -----------------------------------------------------------------------
    void Form_Load();
    void Onglets_Click(int Index);
    void Info_Click(int Index, bool Value);
    void OInfo_Click();
    void OCoul_Click(int Index);
    void OInterface_Click();
    void OExport_Click(int Index);
    void Exp_Click();
    void Im_Commande_Click();
    void ValDivers_Click(int Index);

    // The icon library: the list filled from the main window's library, and its storing (false
    // when nothing was stored: the file could not be written and the user gave up).
    void ChargerIcones();
    bool MajIcones();

Q_SIGNALS:
    // The dialog has been hidden by its close step.
    void masquee();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void creerControles();
    void ecrireExports();
    QString cheminExport(FormatExport format) const;
    void creerPageIcones();
    void ajouterIcone();
    void modifierIcone();
    void validerIcones();
    QImage imageChoisie(const QString &fichier);
    QStringList textesIcones() const;
    QStringList clesIcones() const;
    void editerLibelles(bool parClic);
    void majModifier();
    void ouvrirLibelle(int ligne);

    bool m_charge = false;
    Hote m_hote;

    std::array<BoutonBascule *, 4> m_onglets{};
    std::array<PieceSkin *, 4> m_pages{};
    ApercuExport *m_wb = nullptr;
    std::array<QRadioButton *, 4> m_oexport{};
    BoutonBascule *m_exp = nullptr;
    CaracteresRemplaces m_remplaces{}; // by format, in the files last written
    std::array<QCheckBox *, 8> m_info{};
    BoutonBascule *m_oinfo = nullptr;
    std::array<Pastille *, 6> m_ocoul{};
    BoutonBascule *m_ointerface = nullptr;
    std::array<QLabel *, 8> m_l{};
    BoutonBascule *m_fermer = nullptr;
    ListeIconesVue *m_listeIcones = nullptr;
    std::array<BoutonBascule *, 3> m_valDivers{};
    // The main window whose library the list shows: another one (after a change of account or
    // of database file) has its own library, and the list is filled again from it.
    QPointer<QWidget> m_principaleIcones;
};

} // namespace cofrelis
