#pragma once
#include "listeimages.h"
#include "paquetfils.h"
#include "sacproprietes.h"

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <span>

namespace cofrelis {

class CellulesGrille;
class Reglages;
struct StyleCellule;
class TrousseauCles;
class VueCellules;

// The tree grid: a title row, a header row, then each folder row followed by its document
// rows; every value the host keeps with a row is the text of one of its 20 cells
// (columns 11 to 19 are never shown).
//
// Failures: members that the host must call within the grid's limits (a row or column
// outside the grid, a folder index never handed out, a picture position outside imgTITRE)
// throw std::out_of_range. ChargerIconesDatabase, and so the constructor, throw ErreurBase.
class MyCoolGrid : public QFrame
{
    Q_OBJECT

public:
    // Creates the 20 columns and loads the icon library from the database (ChargerIconesDatabase):
    // throws ErreurBase when the database cannot be read. With the session's key ring the file
    // opens without deriving its key again. Colours and shown columns come from `reglages`, the
    // application's settings, or from a store of the grid's own.
    explicit MyCoolGrid(QWidget *parent = nullptr, TrousseauCles *cles = nullptr, Reglages *reglages = nullptr);
    ~MyCoolGrid() override;

    // Row chosen by the last click or SelectLine; building and Clear leave it alone.
    int CurrentRow = 0;
    // Rows added since start or the last Clear; removals do not subtract.
    int RowCount = 0;
    // Free text for the host: the add-document dialog sets "A" while it waits for an icon.
    QString Tag;

    // Number of info columns minus one; the main window sets 7.
    int NbColonnes() const { return m_nbColonnes; }
    void setNbColonnes(int NewMyNbColonnes);

    // Properties saved with the host window (colours are Windows colour numbers, 0x00BBGGRR).
    long long Backcolor() const { return m_backcolor; }
    void setBackcolor(long long NewMyBackColor);
    long long LineColor1() const { return m_lineColor1; }
    void setLineColor1(long long NewMyCouleur01);
    long long LineColor2() const { return m_lineColor2; }
    void setLineColor2(long long NewMyCouleur02);
    long long GridColor() const { return m_gridColor; }
    void setGridColor(long long NewMyGridColor);
    long long Appearance() const { return m_appearance; }
    void setAppearance(long long newAppearance);
    long long BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(long long newMyBorderStyle);
    bool Enabled() const { return m_enabled; }
    // Also enables or disables the widget; hides QWidget::setEnabled so the value is kept.
    void setEnabled(bool NewMyEnabledDisabled);
    // What the host last assigned; the members switch drawing without changing it.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool NewMyRedraw);

    // Row building.
    void AddTitle(const QString &pstrTitre);
    void AddSection(const QStringList &pstrZone, int pintIcon01, int pintIcon02);
    // ID carries the folder key in (stored as its text in column 17) and the folder index out.
    void AddParent(const QString &pstrTitle, QVariant &ID);
    void AddFils(const QStringList &pstrZone, int pintIdParent, int pintIcon01, int pintIcon02,
                 const QVariant &Cle1, const QVariant &Cle2, const QVariant &Cle3);
    // The same for a document whose texts were packed beforehand (a zone of 13 texts); the row
    // shares the packet's string, with no copy.
    void AddFils(const PaquetFils &paquet);
    // Many documents of one folder at once, packed beforehand: the grid ends as AddFils called
    // for each in turn leaves it (each goes right under its folder).
    void AddFils(std::span<const PaquetFils *const> paquets);
    // Room for this many rows in all, before a large grid is built.
    void ReserverLignes(int lignes);
    // The same, the rows' memory taken from the system now, while there is time to spare.
    void PreparerLignes(int lignes);
    void DelParent(int pintId);
    void DelFils(int pintId);
    void Clear();

    // Cells.
    void SetColumnInfos(int pintRow, int pintCol, const QVariant &data);
    void MajColumnInfos(int pintRow, int pintCol, const QString &TexteMaj);
    // The cell's text, its width, its top (from the top of the visible grid area) and its
    // height, in twips. Outside the grid: the empty text, and the outputs not yet written
    // keep their values.
    QString GetColumnInfos(int pintRow, int pintCol, int &Largeur, int &CellTop, int &CellHeight);
    // A cell's text alone, read without touching the view (the grid's readers use it); empty
    // outside the grid.
    QString TexteCellule(int ligne, int colonne) const;
    // The picture of column 1 of the row (a null pixmap when it has none).
    QPixmap GetCellPicture(int NRow);

    // Row questions; a row at or past the end answers the empty text or false.
    QString GetParentEtat(int pintIndex) const;
    bool IsLigneParent(int pintIndex) const;
    bool HasLigneFils(int pintIndex) const;

    // Selection and folding: each runs the click handling, which raises Click.
    void SelectLine(int Ligne);
    void Expend(bool pblnChoix);
    // Scrolls the row into the visible area; folding is left as it is.
    void RendreLigneVisible(int Ligne);
    // Drawing on and an immediate repaint.
    void Refresh();

    // Looks and icons.
    void ReDessiner();
    void ChargerParamCouleurs();
    // A picture that cannot be decoded keeps its position with no picture.
    void ChargerIconesDatabase();
    void ReChargerIcones(const ListeImages &source);

    // Saved properties, read and written through the host's bag.
    void UserControl_ReadProperties(const SacProprietes &PropBag);
    void UserControl_WriteProperties(SacProprietes &PropBag) const;

    // The control's pictures and its copy of the icon library.
    const ListeImages &imgTITRE() const { return m_imgTitre; }
    const ListeImages &imgCONTENU() const { return m_imgContenu; }

    // The colour texts last loaded from the settings (section "Couleurs").
    QString CouleurTitre() const { return m_couleurTitre; }
    QString CouleurSection() const { return m_couleurSection; }
    QString CouleurParent() const { return m_couleurParent; }
    QString CouleurFils() const { return m_couleurFils; }
    QString CouleurSelection() const { return m_couleurSelection; }

    // The cell grid under the control, for reading cell looks (tests, exports, placement).
    const CellulesGrille &cellules() const { return *m_cellules; }
    VueCellules *vue() const { return m_vue; }

signals:
    void Click();
    void DblClick();
    // The saved properties changed (the host should save them).
    void proprietesModifiees();
    // Clear is about to drop every row: what the host keeps of their texts goes first, so that
    // the grid, then their last holder, overwrites them.
    void avantVidage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UserControl_Initialize();
    void UserControl_Resize();
    void appliquerLargeursInfo();
    void appliquerCadres();
    // A document row under folder idParent: inserted, styled for a zone of textesZone texts and
    // its icon, counted; returns its number.
    int insererFils(int idParent, int textesZone, int icone1);
    // The looks of a document row's text cells and of its icon cell.
    StyleCellule styleTexteFils() const;
    StyleCellule styleIconeFils(int icone1) const;
    // Rows added under folder idParent: counted, and the later folders moved down.
    void compterFils(int idParent, int nombre);

    void flxGrd_Click();
    void flxGrd_DblClick();
    void SurlignerLigne();
    void Replier(int f, int e);
    void Deplier(int f, int e);
    int finDuBloc(int f) const;

    void verifierCellule(int row, int col) const;

    std::unique_ptr<CellulesGrille> m_cellules;
    TrousseauCles *m_cles = nullptr;
    std::unique_ptr<Reglages> m_reglagesPropres;
    Reglages *m_reglages = nullptr;
    VueCellules *m_vue = nullptr;
    ListeImages m_imgTitre;
    ListeImages m_imgContenu;

    int m_nbColonnes = 0;
    int m_nbParents = 0;
    QVector<int> m_tabParents;
    int m_ligneSelectionnee = 0;
    QString m_ancienneCouleur;
    int m_ligneParentGras = 0;

    QString m_couleurTitre;
    QString m_couleurSection;
    QString m_couleurParent;
    QString m_couleurFils;
    QString m_couleurSelection;
    std::array<double, 8> m_largeurColonnes{};

    long long m_backcolor = 16777215;
    long long m_lineColor1 = 16777215;
    long long m_lineColor2 = 16777215;
    long long m_gridColor = 16777215;
    long long m_appearance = 0;
    long long m_borderStyle = 1;
    bool m_enabled = true;
    bool m_redraw = true;
};

} // namespace cofrelis
