/*
 * Implements a tree grid control: a QFrame hosting a VueCellules view over a CellulesGrille store
 * of cells. Title and section rows go in at row 0, folder rows are appended, and each document row
 * is inserted right under its folder. m_tabParents maps a folder index to its row, and compterFils
 * shifts the later folders' rows after each insertion. A click on a folder row flips its state in
 * hidden column 12 ("B" shown, "A" folded), and Replier or Deplier hide or restore its rows; a
 * click elsewhere highlights the row and bolds its folder. Colours come from the settings store as
 * number text.
 */
#include "mycoolgrid.h"

#include "base.h"
#include "cellulesgrille.h"
#include "donnees.h"
#include "imagestitre.h"
#include "largeurscolonnes.h"
#include "lectureimage.h"
#include "reglages.h"
#include "traces.h"
#include "twips.h"
#include "vuecellules.h"

#include <QImage>
#include <stdexcept>

namespace cofrelis {

namespace {

constexpr int Colonnes = CellulesGrille::NombreColonnes;
constexpr int DerniereColonne = Colonnes - 1;

constexpr int HauteurTitre = 370;
constexpr int HauteurSection = 340;
constexpr int HauteurParent = 370;
constexpr int HauteurFilsAffiche = 240;
constexpr double TaillePoliceTitre = 11;
constexpr int MaxTextesLigne = Colonnes - 3; // columns 3 to 19

constexpr long long Blanc = 16777215;

// -1, the "automatic" colour, paints white.
constexpr long long couleurPeinte(long long couleur)
{
    return couleur == -1 ? Blanc : couleur;
}

constexpr Qt::Alignment GaucheCentre = Qt::AlignLeft | Qt::AlignVCenter;

// The colour members hold the number's text; the settings store hands only numbers to them.
long long nombreCouleur(const QString &texte)
{
    // Text that does not read as a number gives 0.
    return texte.trimmed().toLongLong();
}

// Switches the cell grid's drawing off for the duration of a member, and on when it ends,
// also when it ends with a failure.
// The host's zone for a packed document: the eight fields, the icon, the account, the number,
// the folder and an empty text.
constexpr int TextesZonePaquet = 13;

class DessinSuspendu
{
public:
    explicit DessinSuspendu(VueCellules *vue) : m_vue(vue) { m_vue->definirDessin(false); }
    // Drawing is switched on when the object ends, whatever state it had before.
    ~DessinSuspendu() { m_vue->definirDessin(true); }
    // Copying is forbidden, so each object switches drawing on exactly once.
    DessinSuspendu(const DessinSuspendu &) = delete;
    DessinSuspendu &operator=(const DessinSuspendu &) = delete;

private:
    VueCellules *m_vue;
};

// A step of the click handling: its failure is passed over and handling goes on.
template<class F>
void Etape(F &&f)
{
    // Only std::exception failures are caught; anything else still leaves the handler.
    try {
        f();
    } catch (const std::exception &e) {
        qCWarning(lcGrid) << "a step of the click handling failed, the next one runs:" << e.what();
    }
}

} // namespace

// With no settings store given, the control makes its own and m_reglages points to it.
MyCoolGrid::MyCoolGrid(QWidget *parent, TrousseauCles *cles, Reglages *reglages)
    : QFrame(parent), m_cellules(std::make_unique<CellulesGrille>()), m_cles(cles),
      m_reglagesPropres(reglages ? nullptr : std::make_unique<Reglages>()),
      m_reglages(reglages ? reglages : m_reglagesPropres.get())
{
    // The view has to exist before appliquerCadres and UserControl_Resize run, since both use
    // m_vue.
    m_vue = new VueCellules(*m_cellules, this);
    connect(m_vue, &VueCellules::clic, this, &MyCoolGrid::flxGrd_Click);
    connect(m_vue, &VueCellules::doubleClic, this, &MyCoolGrid::flxGrd_DblClick);
    // A change in the view's width, such as a scroll bar appearing, refits the info columns at
    // once.
    connect(m_vue, &VueCellules::largeurVueChangee, this, [this] {
        appliquerLargeursInfo();
        m_vue->actualiser();
    });
    m_imgTitre = ImagesTitre();
    m_largeurColonnes = PartsColonnesInfo;
    appliquerCadres();
    UserControl_Initialize();
    // Hosts build the rows before the control is first shown: the colours and widths of the
    // sizing step must already hold then.
    UserControl_Resize();
}

MyCoolGrid::~MyCoolGrid() = default;

// --- Start, sizing, looks ----------------------------------------------------------------

void MyCoolGrid::UserControl_Initialize()
{
    // Starts from an empty grid and sets the fixed widths of columns 0 to 2, then loads the icon
    // library.
    m_cellules->vider();
    for (int c = 0; c < 3; ++c)
        m_cellules->definirLargeur(c, LargeursColonnesFixes[size_t(c)]);
    ChargerIconesDatabase();
}

void MyCoolGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    UserControl_Resize();
}

void MyCoolGrid::UserControl_Resize()
{
    // The shares go back to their defaults on every resize.
    m_largeurColonnes = PartsColonnesInfo;
    appliquerLargeursInfo();
    m_vue->setGeometry(contentsRect());
    // The area outside the cells takes the background colour, then the text colours are reread
    // from the settings.
    m_cellules->couleurHors = m_cellules->couleurFond;
    ChargerParamCouleurs();
    m_vue->actualiser();
}

void MyCoolGrid::appliquerLargeursInfo()
{
    std::array<bool, 8> affichees{};
    for (size_t i = 0; i < 8; ++i)
        affichees[i] = m_reglages->lire(Reglages::Colonne[i]) == -1;
    // The last shown column fits the area that shows the cells, once the view has one.
    const int place = VersTwips(m_vue->isVisible() ? m_vue->viewport()->width() : contentsRect().width());
    const auto largeurs = LargeursColonnesInfo(VersTwips(contentsRect().width()), m_largeurColonnes, affichees, place);
    for (size_t i = 0; i < 8; ++i)
        m_cellules->definirLargeur(int(i) + 3, largeurs[i]);
}

void MyCoolGrid::appliquerCadres()
{
    // A non-zero appearance gives a sunken panel, zero gives a plain box; the choice matters only
    // when a border style is set.
    const int relief = m_appearance != 0 ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain;
    if (m_borderStyle != 0) {
        setFrameStyle(relief);
        // The view follows the relief only while it has a frame shape.
        if (m_vue->frameShape() != QFrame::NoFrame)
            m_vue->setFrameStyle(relief);
    } else {
        setFrameStyle(QFrame::NoFrame);
        m_vue->setFrameStyle(QFrame::NoFrame);
    }
    setLineWidth(1);
    m_vue->setLineWidth(1);
}

void MyCoolGrid::ChargerParamCouleurs()
{
    // Each colour is kept as the text of its number, and nombreCouleur reads it back.
    const auto lire = [this](const ReglageNombre &reglage) { return QString::number(m_reglages->lire(reglage)); };
    m_couleurTitre = lire(Reglages::CouleurTitre);
    m_couleurSection = lire(Reglages::CouleurSection);
    m_couleurParent = lire(Reglages::CouleurParent);
    m_couleurFils = lire(Reglages::CouleurFils);
    m_couleurSelection = lire(Reglages::CouleurSelection);
}

void MyCoolGrid::ReDessiner()
{
    ChargerParamCouleurs();
    // One setting colours the background, the area outside the cells and the grid lines alike.
    const long long fond = m_reglages->lire(Reglages::Backcolor);
    m_cellules->couleurFond = fond;
    m_cellules->couleurHors = fond;
    m_cellules->couleurLignes = fond;

    {
        DessinSuspendu suspendu(m_vue);
        const int n = m_cellules->lignes();
        // A grid not built yet has no title or header row to recolour.
        if (n > 0)
            m_cellules->definirCouleurTexte(0, 0, DerniereColonne, nombreCouleur(m_couleurTitre));
        if (n > 1)
            m_cellules->definirCouleurTexte(1, 0, DerniereColonne, nombreCouleur(m_couleurSection));
        const long long parent = nombreCouleur(m_couleurParent);
        const long long fils = nombreCouleur(m_couleurFils);
        for (int r = 2; r < n; ++r) {
            // A folder row is marked "P" in column 11, and every other row counts as a document
            // row.
            if (m_cellules->vueTexte(r, 11) == u"P") {
                m_cellules->definirCouleurTexte(r, 0, DerniereColonne, parent);
            } else {
                m_cellules->definirCouleurTexte(r, 0, DerniereColonne, fils);
                // The icon number in column 13 is a position in m_imgContenu. A number the library
                // lacks clears the picture.
                const int icone = m_cellules->vueTexte(r, 13).toInt();
                m_cellules->definirImage(r, 1, m_imgContenu.contient(icone) ? m_imgContenu.image(icone) : QPixmap());
            }
        }
        // The widths are refit while drawing is still off, so the new colours and widths show
        // together.
        appliquerLargeursInfo();
    }
}

// --- Icons --------------------------------------------------------------------------------

void MyCoolGrid::ChargerIconesDatabase()
{
    // The grid reads icons by their position in this list, while the key carries each icon's Num.
    m_imgContenu.vider();
    // Decoded from the bytes in memory: no scratch file, so a read-only folder or a second
    // instance loading at the same moment changes nothing. A picture that cannot be decoded
    // keeps its place with no picture.
    for (const Icone &icone : ListeIcones(m_cles))
        m_imgContenu.ajouter(QPixmap::fromImage(LireImageIconeStockee(icone.ico)), ListeImages::CleIcone(icone.Num),
                             icone.Libelle);
}

void MyCoolGrid::ReChargerIcones(const ListeImages &source)
{
    // Copies the other list's entries in order, so positions stay the same.
    m_imgContenu.vider();
    for (int p = 1; p <= source.nombre(); ++p)
        m_imgContenu.ajouter(source.image(p), source.cle(p), source.tag(p));
}

// --- Properties ---------------------------------------------------------------------------

void MyCoolGrid::setNbColonnes(int NewMyNbColonnes)
{
    // NbColonnes sets how far AddParent spreads a folder's name (columns 1 to NbColonnes + 3).
    m_nbColonnes = NewMyNbColonnes;
    emit proprietesModifiees();
}

void MyCoolGrid::setBackcolor(long long NewMyBackColor)
{
    m_backcolor = NewMyBackColor;
    // The property keeps -1 while the cells are painted white.
    m_cellules->couleurFond = couleurPeinte(NewMyBackColor);
    m_vue->actualiser();
    emit proprietesModifiees();
}

void MyCoolGrid::setLineColor1(long long NewMyCouleur01)
{
    m_lineColor1 = NewMyCouleur01;
    emit proprietesModifiees();
}

void MyCoolGrid::setLineColor2(long long NewMyCouleur02)
{
    m_lineColor2 = NewMyCouleur02;
    emit proprietesModifiees();
}

void MyCoolGrid::setGridColor(long long NewMyGridColor)
{
    m_gridColor = NewMyGridColor;
    m_cellules->couleurLignes = couleurPeinte(NewMyGridColor);
    m_vue->actualiser();
    emit proprietesModifiees();
}

void MyCoolGrid::setAppearance(long long newAppearance)
{
    m_appearance = newAppearance;
    appliquerCadres();
    UserControl_Resize();
}

void MyCoolGrid::setBorderStyle(long long newMyBorderStyle)
{
    m_borderStyle = newMyBorderStyle;
    appliquerCadres();
    UserControl_Resize();
}

void MyCoolGrid::setEnabled(bool NewMyEnabledDisabled)
{
    m_enabled = NewMyEnabledDisabled;
    // Both the stored property and the widget's own enabled state change.
    QFrame::setEnabled(NewMyEnabledDisabled);
    emit proprietesModifiees();
}

void MyCoolGrid::setRedraw(bool NewMyRedraw)
{
    m_redraw = NewMyRedraw;
    // With drawing switched back on, the scroll bars are updated for size changes made while it
    // was off.
    m_vue->definirDessin(NewMyRedraw);
    if (NewMyRedraw)
        m_vue->majBarresApresTaille();
    emit proprietesModifiees();
}

void MyCoolGrid::UserControl_ReadProperties(const SacProprietes &PropBag)
{
    const auto nombre = [&PropBag](const char *nom, long long defaut) {
        // The given default applies when the bag holds no value for the name.
        return PropBag.lire(QString::fromLatin1(nom), defaut).toLongLong();
    };
    setBackcolor(nombre("BackColor", Blanc));
    setGridColor(nombre("GridColor", -1));
    setLineColor1(nombre("LineColor1", Blanc));
    setLineColor2(nombre("LineColor2", Blanc));
    setGridColor(nombre("GridColor", -1));
    // A loaded "automatic" grid colour is stored as white.
    if (m_gridColor == -1)
        setGridColor(Blanc);
    // setAppearance and setBorderStyle each rerun appliquerCadres and UserControl_Resize.
    setAppearance(nombre("Appearance", 0));
    setEnabled(PropBag.lire(QStringLiteral("Enabled"), true).toBool());
    setBorderStyle(nombre("BorderStyle", 1));
    setRedraw(PropBag.lire(QStringLiteral("Redraw"), true).toBool());
}

void MyCoolGrid::UserControl_WriteProperties(SacProprietes &PropBag) const
{
    PropBag.ecrire(QStringLiteral("BackColor"), m_backcolor, Blanc);
    PropBag.ecrire(QStringLiteral("GridColor"), m_gridColor, Blanc);
    PropBag.ecrire(QStringLiteral("LineColor1"), m_lineColor1, Blanc);
    PropBag.ecrire(QStringLiteral("LineColor2"), m_lineColor2, Blanc);
    PropBag.ecrire(QStringLiteral("Appearance"), m_appearance, 0);
    PropBag.ecrire(QStringLiteral("Enabled"), m_enabled, true);
    PropBag.ecrire(QStringLiteral("BorderStyle"), m_borderStyle, 1);
    PropBag.ecrire(QStringLiteral("Redraw"), m_redraw, true);
}

// --- Building -----------------------------------------------------------------------------

void MyCoolGrid::AddTitle(const QString &pstrTitre)
{
    DessinSuspendu suspendu(m_vue);
    // m_tabParents is not shifted here, so the folder rows it holds stay right only when title and
    // section rows are added before any folder.
    ++RowCount;
    m_cellules->insererLigne(0);
    m_cellules->definirHauteur(0, HauteurTitre);
    StyleCellule s;
    s.alignement = Qt::AlignLeft | Qt::AlignTop;
    s.gras = true;
    s.taille = TaillePoliceTitre;
    s.couleurTexte = nombreCouleur(m_couleurTitre);
    // Picture 8 is the band behind the title.
    s.image = m_imgTitre.image(8);
    m_cellules->definirStyles(0, 0, DerniereColonne, s);
    std::array<QString, Colonnes> textes;
    // Every column holds the same title, indented by two spaces.
    textes.fill(QStringLiteral("  ") + pstrTitre);
    m_cellules->definirTextes(0, textes);
    m_cellules->definirFusion(0, true);
}

void MyCoolGrid::AddSection(const QStringList &pstrZone, int pintIcon01, int pintIcon02)
{
    DessinSuspendu suspendu(m_vue);
    ++RowCount;
    m_cellules->insererLigne(0);
    m_cellules->definirHauteur(0, HauteurSection);

    StyleCellule bande;
    bande.couleurTexte = nombreCouleur(m_couleurSection);
    bande.alignement = GaucheCentre;
    // Picture 7 is the band behind the section row.
    bande.image = m_imgTitre.image(7);
    m_cellules->definirStyle(0, 0, bande);
    m_cellules->definirFusion(0, true);
    StyleCellule cote = bande;
    cote.alignementImage = Qt::AlignCenter;
    // Columns 1 and 2 centre their images, which are the section's icons.
    m_cellules->definirStyles(0, 1, 2, cote);

    std::array<QString, Colonnes> textes;
    StyleCellule legende;
    legende.couleurTexte = bande.couleurTexte;
    legende.gras = true;
    legende.image = m_imgTitre.image(7);
    StyleCellule reste;
    reste.couleurTexte = bande.couleurTexte;
    int j = 0;
    // Texts fill columns from 3 onward, and those past the last column are dropped. With 3 texts,
    // columns 3 to 5 get bold legends on the band and columns 6 onward stay plain.
    for (int c = 3; c < Colonnes; ++c) {
        if (j < pstrZone.size()) {
            textes[size_t(c)] = pstrZone.at(j);
            m_cellules->definirStyle(0, c, legende);
            ++j;
        } else {
            m_cellules->definirStyle(0, c, reste);
        }
    }
    m_cellules->definirTextes(0, textes);

    // Icon numbers index m_imgTitre, so a number above 8 throws std::out_of_range.
    if (pintIcon01 > 0)
        m_cellules->definirImage(0, 1, m_imgTitre.image(pintIcon01));
    if (pintIcon02 > 0)
        m_cellules->definirImage(0, 2, m_imgTitre.image(pintIcon02));
}

void MyCoolGrid::AddParent(const QString &pstrTitle, QVariant &ID)
{
    // The name fills columns 1 to NbColonnes + 3, which must lie in the grid.
    if (m_nbColonnes + 3 > DerniereColonne)
        throw std::out_of_range("NbColonnes trop grand pour les colonnes de la grille");
    DessinSuspendu suspendu(m_vue);
    // Folder rows always go at the end, so their rows grow with each folder added.
    const int r = m_cellules->lignes();
    m_cellules->ajouterLigne();

    StyleCellule marqueur;
    // A new folder shows picture 5 and state "B" in column 12, meaning unfolded.
    marqueur.image = m_imgTitre.image(5);
    marqueur.alignementImage = Qt::AlignCenter;
    m_cellules->definirStyle(r, 0, marqueur);
    StyleCellule nom;
    nom.alignement = GaucheCentre;
    nom.couleurTexte = nombreCouleur(m_couleurParent);
    nom.image = m_imgTitre.image(1);
    m_cellules->definirStyle(r, 1, nom);

    std::array<QString, Colonnes> textes;
    textes[1] = pstrTitle;
    for (int c = 2; c <= m_nbColonnes + 3; ++c)
        textes[size_t(c)] = pstrTitle;
    m_cellules->definirFusion(r, true);
    // The hidden columns hold: 11 "P", 12 the fold state, 13 the folder index and 17 the caller's
    // ID.
    textes[11] = QStringLiteral("P");
    textes[12] = QStringLiteral("B");
    textes[13] = QString::number(m_nbParents);
    textes[17] = ID.toString();
    m_cellules->definirTextes(r, textes);
    m_cellules->definirHauteur(r, HauteurParent);

    // The index given back through ID is the value that AddFils expects as pintIdParent.
    m_tabParents.resize(m_nbParents + 1);
    m_tabParents[m_nbParents] = r;
    ID = m_nbParents;
    ++m_nbParents;
    ++RowCount;
}

void MyCoolGrid::AddFils(const QStringList &pstrZone, int pintIdParent, int pintIcon01, int pintIcon02,
                         const QVariant &Cle1, const QVariant &Cle2, const QVariant &Cle3)
{
    if (pintIdParent < 0 || pintIdParent >= m_tabParents.size())
        throw std::out_of_range("index de dossier inconnu");
    if (pstrZone.size() > MaxTextesLigne)
        throw std::out_of_range("trop de textes pour une ligne de la grille");
    DessinSuspendu suspendu(m_vue);
    // The row goes right under the folder, so the latest document of a folder is its first row.
    const int r = insererFils(pintIdParent, int(pstrZone.size()), pintIcon01);

    std::array<QString, Colonnes> textes;
    for (int k = 0; k < pstrZone.size(); ++k)
        textes[size_t(3 + k)] = pstrZone.at(k);
    // The hidden columns hold: 11 "F", 12 the folder index, 13 and 14 the icons, 15 to 17 the
    // three keys.
    textes[11] = QStringLiteral("F");
    textes[12] = QString::number(pintIdParent);
    textes[13] = QString::number(pintIcon01);
    textes[14] = QString::number(pintIcon02);
    textes[15] = Cle1.toString();
    textes[16] = Cle2.toString();
    textes[17] = Cle3.toString();
    m_cellules->definirTextes(r, textes);
}

void MyCoolGrid::AddFils(const PaquetFils &paquet)
{
    if (paquet.idParent() < 0 || paquet.idParent() >= m_tabParents.size())
        throw std::out_of_range("index de dossier inconnu");
    DessinSuspendu suspendu(m_vue);
    // A packed row always styles the full 13-text zone.
    const int r = insererFils(paquet.idParent(), TextesZonePaquet, paquet.icone1());
    m_cellules->definirPaquet(r, paquet.texteAPartager(), paquet.fins());
}

void MyCoolGrid::AddFils(std::span<const PaquetFils *const> paquets)
{
    if (paquets.empty())
        return;
    // Every packet must share the first one's folder, and this is checked before any row is
    // inserted, so a mismatch inserts nothing.
    const int idParent = paquets.front()->idParent();
    if (idParent < 0 || idParent >= m_tabParents.size())
        throw std::out_of_range("index de dossier inconnu");
    for (size_t i = 0; i < paquets.size(); ++i) {
        // The packets lie in reading order, the rows come in title order: each is asked for a
        // few ahead, and is at hand again when its row is made below.
        if (i + 8 < paquets.size())
            __builtin_prefetch(paquets[i + 8]);
        if (paquets[i]->idParent() != idParent)
            throw std::invalid_argument("documents de plusieurs dossiers");
    }
    DessinSuspendu suspendu(m_vue);
    // The looks insererFils gives a row, once for each icon.
    const CellulesGrille::Apparence texte = m_cellules->apparence({}, 3, 3 + TextesZonePaquet - 1, styleTexteFils());
    std::vector<std::pair<int, CellulesGrille::Apparence>> parIcone;
    const auto apparence = [&](int icone1) {
        if (icone1 <= 0)
            return texte;
        for (const auto &[icone, a] : parIcone)
            if (icone == icone1)
                return a;
        parIcone.emplace_back(icone1, m_cellules->apparence(texte, 1, 1, styleIconeFils(icone1)));
        return parIcone.back().second;
    };
    // The last one given ends right under the folder.
    std::vector<CellulesGrille::LigneEnBloc> lignes;
    lignes.reserve(paquets.size());
    // Inserting in reverse gives the same order that a run of single AddFils calls would leave.
    for (auto it = paquets.rbegin(); it != paquets.rend(); ++it)
        lignes.push_back({(*it)->texteAPartager(), (*it)->fins(), apparence((*it)->icone1())});
    m_cellules->insererLignes(m_tabParents.at(idParent) + 1, lignes);
    // RowCount and the later folders are shifted once by the whole count.
    compterFils(idParent, int(paquets.size()));
}

int MyCoolGrid::insererFils(int idParent, int textesZone, int icone1)
{
    const int r = m_tabParents.at(idParent) + 1;
    m_cellules->insererLigne(r);
    if (textesZone > 0)
        m_cellules->definirStyles(r, 3, 3 + textesZone - 1, styleTexteFils());
    if (icone1 > 0)
        m_cellules->definirStyle(r, 1, styleIconeFils(icone1));
    // Each single insertion shifts the later folders by one row.
    compterFils(idParent, 1);
    return r;
}

StyleCellule MyCoolGrid::styleTexteFils() const
{
    StyleCellule info;
    info.alignement = GaucheCentre;
    info.couleurTexte = nombreCouleur(m_couleurFils);
    return info;
}

StyleCellule MyCoolGrid::styleIconeFils(int icone1) const
{
    // An icon number beyond the library shows no picture for now; the cell is still set up
    // centred, so the icon stands like the others once a reloaded library has it.
    StyleCellule icone;
    if (m_imgContenu.contient(icone1))
        icone.image = m_imgContenu.image(icone1);
    icone.alignementImage = Qt::AlignCenter;
    return icone;
}

void MyCoolGrid::compterFils(int idParent, int nombre)
{
    RowCount += nombre;
    // Only folders after idParent move, since their rows lie below the insertion.
    for (qsizetype i = idParent + 1; i < m_tabParents.size(); ++i)
        m_tabParents[i] += nombre;
}

void MyCoolGrid::ReserverLignes(int lignes)
{
    m_cellules->reserver(lignes);
}

void MyCoolGrid::PreparerLignes(int lignes)
{
    m_cellules->preparer(lignes);
}

void MyCoolGrid::DelParent(int pintId)
{
    // Only this row is removed; RowCount and m_tabParents stay as they are.
    m_cellules->supprimerLigne(pintId);
    m_vue->actualiser();
}

void MyCoolGrid::DelFils(int pintId)
{
    DelParent(pintId);
}

void MyCoolGrid::Clear()
{
    // avantVidage is sent while the cells still hold their contents.
    emit avantVidage();
    m_cellules->vider();
    RowCount = 0;
    // This leaves a single entry at row 0 with no folders; the first AddParent overwrites it.
    m_tabParents = {0};
    m_nbParents = 0;
    m_vue->definirLigne(0);
    m_vue->definirColonne(0);
    m_vue->actualiser();
}

// --- Cells --------------------------------------------------------------------------------

void MyCoolGrid::verifierCellule(int row, int col) const
{
    if (!m_cellules->contient(row, col))
        throw std::out_of_range("cellule hors de la grille");
}

void MyCoolGrid::SetColumnInfos(int pintRow, int pintCol, const QVariant &data)
{
    DessinSuspendu suspendu(m_vue);
    m_cellules->definirTexte(pintRow, pintCol, data.toString());
}

void MyCoolGrid::MajColumnInfos(int pintRow, int pintCol, const QString &TexteMaj)
{
    DessinSuspendu suspendu(m_vue);
    m_cellules->definirTexte(pintRow, pintCol, TexteMaj);
}

QString MyCoolGrid::GetColumnInfos(int pintRow, int pintCol, int &Largeur, int &CellTop, int &CellHeight)
{
    DessinSuspendu suspendu(m_vue);
    if (!m_cellules->contient(pintRow, pintCol))
        return {};
    // Reading a cell also moves the view's current cell to it. For a cell outside the grid the
    // outputs keep their values.
    m_vue->definirLigne(pintRow);
    m_vue->definirColonne(pintCol);
    Largeur = m_cellules->largeur(pintCol);
    const QString texte = m_cellules->texte(pintRow, pintCol);
    CellTop = int(m_vue->hautVisible(pintRow));
    CellHeight = m_cellules->hauteur(pintRow);
    return texte;
}

QString MyCoolGrid::TexteCellule(int ligne, int colonne) const
{
    // A cell outside the grid gives empty text instead of failing.
    return m_cellules->contient(ligne, colonne) ? m_cellules->texte(ligne, colonne) : QString();
}

QPixmap MyCoolGrid::GetCellPicture(int NRow)
{
    // A grid without that row (an account whose folders were all deleted) has no picture.
    if (!m_cellules->contient(NRow, 1))
        return {};
    DessinSuspendu suspendu(m_vue);
    return m_cellules->style(NRow, 1).image;
}

// --- Row questions ------------------------------------------------------------------------

QString MyCoolGrid::GetParentEtat(int pintIndex) const
{
    // Only the upper bound is checked here.
    if (pintIndex >= m_cellules->lignes())
        return {};
    return m_cellules->texte(pintIndex, 12);
}

bool MyCoolGrid::IsLigneParent(int pintIndex) const
{
    if (pintIndex >= m_cellules->lignes())
        return false;
    return m_cellules->vueTexte(pintIndex, 11) == u"P";
}

bool MyCoolGrid::HasLigneFils(int pintIndex) const
{
    if (pintIndex < 0)
        throw std::out_of_range("ligne négative");
    // The last row has no rows under it, and a next row that is not a folder is one of this
    // folder's documents.
    if (pintIndex + 1 >= m_cellules->lignes())
        return false;
    return m_cellules->vueTexte(pintIndex + 1, 11) != u"P";
}

// --- Selection and folding ----------------------------------------------------------------

void MyCoolGrid::SelectLine(int Ligne)
{
    // A row outside the grid throws. Otherwise selecting runs the same handling as a user click,
    // which flips a folder row.
    verifierCellule(Ligne, 0);
    m_vue->definirLigne(Ligne);
    flxGrd_Click();
}

void MyCoolGrid::RendreLigneVisible(int Ligne)
{
    m_vue->rendreVisible(Ligne);
}

void MyCoolGrid::Expend(bool pblnChoix)
{
    if (m_tabParents.isEmpty())
        throw std::out_of_range("aucun dossier dans la grille");
    for (qsizetype i = 0; i < m_tabParents.size(); ++i) {
        const int ligne = m_tabParents.at(i);
        verifierCellule(ligne, 12);
        m_vue->definirLigne(ligne);
        const QStringView etat = m_cellules->vueTexte(ligne, 12);
        // Expend(true) sends a click to each folder in state "B" and Expend(false) to each in "A";
        // each click flips that state and emits Click.
        if ((pblnChoix && etat == u"B") || (!pblnChoix && etat == u"A"))
            flxGrd_Click();
    }
}

void MyCoolGrid::Refresh()
{
    m_vue->repeindreMaintenant();
}

int MyCoolGrid::finDuBloc(int f) const
{
    // Column 13 of a folder row holds its index. The block ends on the row before the next folder,
    // or on the last row for the last folder; with folders at rows 2 and 7, folder 0 ends at 6.
    bool nombre = false;
    const int i = m_cellules->vueTexte(f, 13).toInt(&nombre);
    if (!nombre || i < 0 || i >= m_tabParents.size())
        throw std::out_of_range("index de dossier inconnu");
    if (i == m_tabParents.size() - 1)
        return m_cellules->lignes() - 1;
    return m_tabParents.at(i + 1) - 1;
}

void MyCoolGrid::flxGrd_Click()
{
    const int s = m_vue->ligneSelection();
    CurrentRow = s;
    // Drawing is switched off by hand. Every step runs inside Etape, so a failure skips only that
    // step and drawing is still switched back on below.
    m_vue->definirDessin(false);

    bool parent = false;
    Etape([&] { parent = IsLigneParent(s); });
    if (parent) {
        Etape([&] {
            // 0 means no folder is bold yet, since row 0 is never a folder.
            if (m_ligneParentGras > 0)
                m_cellules->definirGras(m_ligneParentGras, 1, false);
        });
        Etape([&] {
            m_cellules->definirGras(s, 1, true);
            m_ligneParentGras = s;
        });
        int e = 0;
        Etape([&] { e = finDuBloc(s); });
        bool affiche = false;
        // A shown folder ("B") is folded and marked "A"; any other state is unfolded and marked
        // "B".
        Etape([&] { affiche = GetParentEtat(s) == QLatin1String("B"); });
        if (affiche) {
            Etape([&] { Replier(s, e); });
            Etape([&] { m_cellules->definirTexte(s, 12, QStringLiteral("A")); });
        } else {
            Etape([&] { Deplier(s, e); });
            Etape([&] { m_cellules->definirTexte(s, 12, QStringLiteral("B")); });
        }
        m_vue->definirLigne(s);
    } else {
        // On a document row, the row is highlighted and its folder, the nearest folder row above
        // it, becomes the bold one.
        const int c = m_vue->ligne();
        Etape([&] { SurlignerLigne(); });
        // This is set only after SurlignerLigne, which still needs the previous row to restore its
        // colour.
        m_ligneSelectionnee = c;
        Etape([&] {
            // The search stops at row 2 and never looks at the title or section rows.
            for (int f = c; f >= 2; --f) {
                if (!IsLigneParent(f))
                    continue;
                Etape([&] {
                    if (m_ligneParentGras > 0)
                        m_cellules->definirGras(m_ligneParentGras, 1, false);
                });
                m_cellules->definirGras(f, 1, true);
                m_ligneParentGras = f;
                break;
            }
        });
        m_vue->definirLigne(c);
    }

    m_vue->definirDessin(true);
    emit Click();
}

void MyCoolGrid::flxGrd_DblClick()
{
    emit DblClick();
}

void MyCoolGrid::SurlignerLigne()
{
    const int c = m_vue->ligne();
    // The previously highlighted row gets back the colour saved when it was highlighted.
    if (m_ligneSelectionnee > 0)
        m_cellules->definirCouleurFond(m_ligneSelectionnee, 3, DerniereColonne, nombreCouleur(m_ancienneCouleur));
    // A back colour of 0 means "no colour of its own": black is painted as 1 instead.
    if (nombreCouleur(m_couleurSelection) == 0)
        m_couleurSelection = QStringLiteral("1");
    // The colour of column 4 is taken as the row's colour and later restored on columns 3 to the
    // last.
    m_ancienneCouleur = QString::number(m_cellules->style(c, 4).couleurFond);
    m_cellules->definirCouleurFond(c, 3, DerniereColonne, nombreCouleur(m_couleurSelection));
}

void MyCoolGrid::Replier(int f, int e)
{
    // Picture 4 marks a folded folder.
    m_cellules->definirImage(f, 0, m_imgTitre.image(4));
    if (f < e) {
        for (int r = f + 1; r <= e; ++r) {
            // Rows are hidden by a zero height. The icon number goes as text into columns 1 and 2
            // so Deplier can read it back, and the text takes the outside colour.
            m_cellules->definirHauteur(r, 0);
            m_vue->definirDessin(true);
            const QString icone = m_cellules->texte(r, 13);
            m_cellules->definirTexte(r, 1, icone);
            m_cellules->definirTexte(r, 2, icone);
            m_cellules->definirImage(r, 1, QPixmap());
            m_cellules->definirImage(r, 2, QPixmap());
            m_cellules->definirCouleurTexte(r, 0, DerniereColonne, m_cellules->couleurHors);
        }
        m_vue->actualiser();
    } else {
        // A folder with no rows under it keeps picture 5.
        m_cellules->definirImage(f, 0, m_imgTitre.image(5));
    }
}

void MyCoolGrid::Deplier(int f, int e)
{
    m_cellules->definirImage(f, 0, m_imgTitre.image(5));
    const long long fils = nombreCouleur(m_couleurFils);
    for (int r = f + 1; r <= e; ++r) {
        bool nombre = false;
        // Replier left the icon number in column 1. Text that is not a number throws and leaves
        // the remaining rows as they were.
        const int icone = m_cellules->vueTexte(r, 1).toInt(&nombre);
        if (!nombre)
            throw std::invalid_argument("numéro d'icône illisible");
        // An icon number beyond the library shows no picture.
        if (icone > 0 && m_imgContenu.contient(icone))
            m_cellules->definirImage(r, 1, m_imgContenu.image(icone));
        m_cellules->definirTexte(r, 1, QString());
        m_cellules->definirTexte(r, 2, QString());
        // Shown document rows are 240 twips high.
        m_cellules->definirHauteur(r, HauteurFilsAffiche);
        m_cellules->definirCouleurTexte(r, 0, DerniereColonne, fils);
    }
    m_vue->actualiser();
}

} // namespace cofrelis
