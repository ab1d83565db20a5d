#pragma once
#include "fenetrehabillee.h"
#include "fichiersexport.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace cofrelis {

class ApercuExport;
class BoutonBascule;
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

    // The main window's side: its grid, closing its in-place editors, the window itself.
    struct Hote
    {
        MyCoolGrid *grille = nullptr;
        std::function<void()> fermerEditeurs;
        QWidget *principale = nullptr;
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

Q_SIGNALS:
    // The dialog has been hidden by its close step.
    void masquee();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void creerControles();
    void ecrireExports();
    QString cheminExport(FormatExport format) const;

    bool m_charge = false;
    Hote m_hote;

    std::array<BoutonBascule *, 4> m_onglets{};
    std::array<PieceSkin *, 4> m_pages{};
    ApercuExport *m_wb = nullptr;
    std::array<QRadioButton *, 4> m_oexport{};
    BoutonBascule *m_exp = nullptr;
    std::array<QCheckBox *, 8> m_info{};
    BoutonBascule *m_oinfo = nullptr;
    std::array<Pastille *, 6> m_ocoul{};
    BoutonBascule *m_ointerface = nullptr;
    std::array<QLabel *, 8> m_l{};
    BoutonBascule *m_fermer = nullptr;
};

} // namespace cofrelis
