/*
 * The options dialog's behaviour. The constructor builds nothing: the first Ouvrir runs Form_Load,
 * which creates every control (the four tab pages and the icon page), then fills them from the
 * stored settings and the main window's icon library. Later showings only rewrite the export files
 * and, if the main window changed, refill the icon list. The main window's side (m_hote) is read
 * by most handlers and is emptied by the close step. The command buttons' handlers act only when
 * the button's Value() is true, then set it back to false. The icon page turns each list item into
 * an entry through its key stored under RoleCle: adding or changing an icon rebuilds the library
 * and refills the list, and "Valider" stores the records.
 */
#include "frmoptions.h"

#include "apercuexport.h"
#include "bibliothequeicones.h"
#include "boutonbascule.h"
#include "couleurs.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "garde.h"
#include "iconesdefaut.h"
#include "iconestheme.h"
#include "imagesskin.h"
#include "listeimages.h"
#include "mycoolgrid.h"
#include "pastille.h"
#include "pieceskin.h"
#include "reglagesoptions.h"
#include "textes.h"
#include "twips.h"
#include "vuemycoolgrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>

namespace cofrelis {

// The list of the icon library: icons with their labels, typed in place.
class ListeIconesVue : public QListWidget
{
public:
    explicit ListeIconesVue(QWidget *parent) : QListWidget(parent) {}

    // A label being typed is kept before the commands read the labels: the buttons take no
    // keyboard focus, so the editor would otherwise stay open with its text unread.
    void terminerSaisie()
    {
        // indexWidget gives a widget only while the current item is being edited; otherwise
        // nothing is done.
        if (QWidget *editeur = indexWidget(currentIndex())) {
            // The typed text is written into the item first; closing the editor alone would drop
            // it.
            commitData(editeur);
            closeEditor(editeur, QAbstractItemDelegate::NoHint);
        }
    }
};

namespace {

// Where a list item keeps the key of its icon ("A 5").
constexpr int RoleCle = Qt::UserRole;

using reglagesoptions::Couleur;

// The dialog's size and the rectangle every tab page takes, in the units placer uses; the close
// button is placed from Largeur.
constexpr double Largeur = 7525, Hauteur = 5626;
constexpr double GauchePage = 110, HautPage = 676, LargeurPage = 7305, HauteurPage = 4455;

// The colour each swatch edits, in the order of the swatches.
constexpr Couleur CouleursPastilles[6] = {Couleur::Fond, Couleur::Titre, Couleur::Section,
                                           Couleur::Parent, Couleur::Fils, Couleur::Selection};

// The hover picture: the same picture lightened.
QIcon imageEclairee(const QIcon &normale)
{
    // The pixmap is taken at 16 by 16. SourceAtop paints only over pixels that are already opaque,
    // so transparent areas stay transparent, and an alpha of 110 out of 255 lightens them.
    QPixmap p = normale.pixmap(16, 16);
    QPainter g(&p);
    g.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    g.fillRect(p.rect(), QColor(255, 255, 255, 110));
    // The painter must end before the pixmap is copied into the icon.
    g.end();
    return QIcon(p);
}

// A toggle button with its name, its picture, and that picture lightened for hovering.
BoutonBascule *creerBouton(QWidget *parent, const QString &nom, const QIcon &image)
{
    auto *b = new BoutonBascule(parent);
    b->setObjectName(nom);
    b->setImageNormale(image);
    b->setImageSurvol(imageEclairee(image));
    return b;
}

// The open dialog's filter: "Fichiers icones|*.ico".
QString FiltreIcones()
{
    return Res(960) + QStringLiteral("|*.ico");
}

// The settings hold a Windows-form colour; this gives it as a QColor.
QColor couleurStockee(const Reglages &reglages, Couleur quelle)
{
    return DepuisCouleurWindows(reglagesoptions::couleur(reglages, quelle));
}

} // namespace

// No control is created here: creerControles runs from Form_Load at the first Ouvrir.
FrmOptions::FrmOptions(Contexte &contexte) : FenetreHabillee(contexte)
{
    // Closing only hides it: it serves the whole run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // While it is shown, every other window of the application is blocked; Afficher adds the wait
    // for the close.
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(Res(946));
}

FrmOptions::~FrmOptions() = default;

void FrmOptions::creerControles()
{
    creerPiecesDialogue(Largeur, Hauteur);
    m_l[1] = ajouterTitre(Res(946));
    m_fermer = ajouterBoutonFermer(Largeur - 410, 30);
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmOptions::Im_Commande_Click);

    for (int i = 0; i < 4; ++i) {
        // Captions only, in a lighter font: "Gestion des icônes" must fit a quarter of the page.
        auto *b = new BoutonBascule(this);
        b->setObjectName(QStringLiteral("Onglets%1").arg(i));
        b->setFont(police(7.5));
        b->setFocusPolicy(Qt::NoFocus);
        // Tab i starts at 110 + i × 1845. Tab 3 starts at 5645 and ends at 5645 + 1770 = 7415, the
        // right edge of the page (110 + 7305).
        placer(b, GauchePage + i * 1845, 375, 1770, 285);
        connect(b, &QAbstractButton::clicked, this, [this, i] { Onglets_Click(i); });
        m_onglets[size_t(i)] = b;

        auto *page = new PieceSkin(this);
        page->setObjectName(QStringLiteral("P%1").arg(i));
        // Hidden until Form_Load shows the stored tab's page.
        page->hide();
        m_pages[size_t(i)] = page;
    }

    // Page 0: the export.
    QWidget *p0 = m_pages[0];
    m_wb = new ApercuExport(p0);
    m_wb->setObjectName(QStringLiteral("WB"));
    placer(m_wb, 120, 120, 5400, 4215);
    // The button group makes the four choices exclusive; button i stands for FormatExport(i).
    auto *groupe = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto *o = new QRadioButton(p0);
        o->setObjectName(QStringLiteral("OExport%1").arg(i));
        o->setFont(police(8, true));
        placer(o, 5700, 200 + i * 360, 1500, 300);
        groupe->addButton(o, i);
        // clicked comes only from the user, not from setChecked, so Form_Load calls OExport_Click
        // itself.
        connect(o, &QAbstractButton::clicked, this, [this, i] { OExport_Click(i); });
        m_oexport[size_t(i)] = o;
    }
    m_exp = creerBouton(p0, QStringLiteral("Exp0"), IconeTheme(QStringLiteral("document-save-as")));
    placer(m_exp, 5640, 1800, 1545, 450);
    connect(m_exp, &QAbstractButton::clicked, this, &FrmOptions::Exp_Click);

    // Page 1: the columns shown.
    QWidget *p1 = m_pages[1];
    // Box i matches caption Res(110 + i) and setting column i.
    for (int i = 0; i < 8; ++i) {
        auto *c = new QCheckBox(p1);
        c->setObjectName(QStringLiteral("Info%1").arg(i));
        c->setFont(police(8, true));
        placer(c, 600, 300 + i * 420, 3000, 300);
        connect(c, &QAbstractButton::clicked, this, [this, i](bool coche) { Info_Click(i, coche); });
        m_info[size_t(i)] = c;
    }
    m_oinfo = creerBouton(p1, QStringLiteral("OInfo0"), IconeValider());
    placer(m_oinfo, 600, 3800, 1500, 450);
    connect(m_oinfo, &QAbstractButton::clicked, this, &FrmOptions::OInfo_Click);

    // Page 2: the colours; label L(0), then L(2) to L(6), beside their swatch.
    QWidget *p2 = m_pages[2];
    for (int k = 0; k < 6; ++k) {
        // k = 0 gives L0 and k = 1 to 5 give L2 to L6. L1 is the title and L7 is the icon page's
        // label.
        const int indexLibelle = k == 0 ? 0 : k + 1;
        QLabel *l = ajouterLibelle(p2, QString(), 300, 345 + k * 600, true);
        l->setObjectName(QStringLiteral("L%1").arg(indexLibelle));
        m_l[size_t(indexLibelle)] = l;
        auto *s = new Pastille(p2);
        s->setObjectName(QStringLiteral("OCoul%1").arg(k));
        placer(s, 3000, 270 + k * 600, 4000, 360);
        connect(s, &QAbstractButton::clicked, this, [this, k] { OCoul_Click(k); });
        m_ocoul[size_t(k)] = s;
    }
    // The parts of the grid whose text they show stand on these backgrounds.
    m_ocoul[1]->setBackColor(QColor(232, 240, 250));
    m_ocoul[2]->setBackColor(QColor(55, 103, 143));
    m_ocoul[3]->setBackColor(Qt::white);
    m_ointerface = creerBouton(p2, QStringLiteral("OInterface0"), IconeValider());
    placer(m_ointerface, 300, 3900, 1500, 450);
    connect(m_ointerface, &QAbstractButton::clicked, this, &FrmOptions::OInterface_Click);

    creerPageIcones();
}

// The library page: an icon grid whose labels are edited in place, with the Ajouter, Modifier and
// Valider buttons.
void FrmOptions::creerPageIcones()
{
    QWidget *p3 = m_pages[3];
    m_l[7] = ajouterLibelle(p3, QString(), 300, 300, true);
    m_l[7]->setObjectName(QStringLiteral("L7"));

    m_listeIcones = new ListeIconesVue(p3);
    m_listeIcones->setObjectName(QStringLiteral("ListeIcones"));
    m_listeIcones->setViewMode(QListView::IconMode);
    // Static movement keeps items where the grid puts them, so row order stays the library's
    // order.
    m_listeIcones->setMovement(QListView::Static);
    m_listeIcones->setResizeMode(QListView::Adjust);
    m_listeIcones->setWrapping(true);
    m_listeIcones->setWordWrap(true);
    m_listeIcones->setIconSize(QSize(TailleIcone, TailleIcone));
    m_listeIcones->setGridSize(TaillePixels(1200, 780));
    m_listeIcones->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listeIcones->setFont(police(8));
    placer(m_listeIcones, 300, 720, 5100, 3480);
    // Labels can be edited from the start, by a click on a selected item or by the edit key.
    editerLibelles(true);

    const QIcon images[3] = {IconeTheme(QStringLiteral("list-add")), IconeTheme(QStringLiteral("document-edit")),
                             IconeValider()};
    for (int i = 0; i < 3; ++i) {
        BoutonBascule *b = creerBouton(p3, QStringLiteral("ValDivers%1").arg(i), images[i]);
        // Clicking these buttons therefore never takes focus from an open label editor;
        // terminerSaisie commits that editor's text.
        b->setFocusPolicy(Qt::NoFocus);
        placer(b, 5640, 720 + i * 600, 1545, 450);
        connect(b, &QAbstractButton::clicked, this, [this, i] { ValDivers_Click(i); });
        m_valDivers[size_t(i)] = b;
    }
    connect(m_listeIcones, &QListWidget::itemSelectionChanged, this, &FrmOptions::majModifier);
    majModifier();
}

void FrmOptions::majModifier()
{
    // "Modifier" gives the selected icon a new picture: it waits until an icon is selected.
    m_valDivers[1]->setEnabled(!m_listeIcones->selectedItems().isEmpty());
}

// Controls are created before anything is placed or filled. m_charge is set last, so Ouvrir runs
// this only once.
void FrmOptions::Form_Load()
{
    creerControles();
    habillerCadre();
    for (PieceSkin *page : m_pages) {
        page->definirImage(ImageSkin(QStringLiteral("Fond")));
        placer(page, GauchePage, HautPage, LargeurPage, HauteurPage);
    }
    // The stored tab is used directly as an index, so it must lie in 0 to 3.
    const int t = reglagesoptions::onglet(contexte().reglages);
    m_pages[size_t(t)]->show();
    m_onglets[size_t(t)]->setValue(true);
    for (int i = 0; i < 4; ++i)
        m_onglets[size_t(i)]->setText(Res(954 + i));
    for (int i = 0; i < 8; ++i) {
        m_info[size_t(i)]->setText(Res(110 + i));
        m_info[size_t(i)]->setChecked(reglagesoptions::colonneAffichee(contexte().reglages, i));
    }
    m_oinfo->setText(Res(952));
    for (int i = 0; i <= 6; ++i) {
        if (i == 1)
            continue;
        // L0 takes Res(945) and Li takes Res(945 + i), so L2 takes Res(947) and L6 takes Res(951).
        m_l[size_t(i)]->setText(Res(i == 0 ? 945 : 945 + i));
        m_l[size_t(i)]->adjustSize();
    }
    m_ointerface->setText(Res(952));

    m_ocoul[0]->setBackColor(couleurStockee(contexte().reglages, Couleur::Fond));
    m_ocoul[1]->setText(QStringLiteral("  ") + Res(118));
    m_ocoul[1]->setForeColor(couleurStockee(contexte().reglages, Couleur::Titre));
    // The spaces set the two column captions apart as they appear on the grid's section row.
    m_ocoul[2]->setText(QString(10, QLatin1Char(' ')) + Res(110) + QString(40, QLatin1Char(' ')) + Res(111));
    m_ocoul[2]->setForeColor(couleurStockee(contexte().reglages, Couleur::Section));
    m_ocoul[3]->setText(QString(5, QLatin1Char(' ')) + Res(143));
    m_ocoul[3]->setForeColor(couleurStockee(contexte().reglages, Couleur::Parent));
    // Swatch 4 shows child text on the grid's own background, so it copies swatch 0's background.
    m_ocoul[4]->setBackColor(m_ocoul[0]->BackColor());
    m_ocoul[4]->setText(QString(5, QLatin1Char(' ')) + Res(144));
    m_ocoul[4]->setForeColor(couleurStockee(contexte().reglages, Couleur::Fils));
    m_ocoul[5]->setBackColor(couleurStockee(contexte().reglages, Couleur::Selection));
    m_ocoul[5]->setForeColor(couleurStockee(contexte().reglages, Couleur::Fils));

    for (int i = 0; i < 4; ++i)
        m_oexport[size_t(i)]->setText(Res(150 + i));
    // The files are written before the stored format's button is checked, so its preview shows a
    // file written now.
    ecrireExports();
    const FormatExport e = reglagesoptions::format(contexte().reglages);
    m_oexport[size_t(e)]->setChecked(true);
    OExport_Click(int(e));

    m_exp->setText(Res(953));
    m_l[7]->setText(Res(944));
    m_l[7]->adjustSize();
    for (int i = 0; i < 3; ++i)
        m_valDivers[size_t(i)]->setText(Res(i == 2 ? 952 : 958 + i));
    ChargerIcones();
    habillerFond();
    m_charge = true;
}

void FrmOptions::Ouvrir(const Hote &hote)
{
    // Stored before Form_Load, since ecrireExports and ChargerIcones read it.
    m_hote = hote;
    if (!m_charge) {
        Form_Load();
    } else {
        // The account may have changed since the last showing.
        ecrireExports();
        // The preview is pointed again at the file just rewritten for the checked format.
        for (int i = 0; i < 4; ++i)
            if (m_oexport[size_t(i)]->isChecked())
                OExport_Click(i);
        // So may the main window: its library is the one to edit and store.
        if (m_principaleIcones != hote.principale)
            ChargerIcones();
    }
    show();
    raise();
    activateWindow();
}

void FrmOptions::Afficher(const Hote &hote)
{
    // Connected before Ouvrir, so that a close during the showing still ends the loop.
    QEventLoop boucle;
    connect(this, &FrmOptions::masquee, &boucle, &QEventLoop::quit);
    Ouvrir(hote);
    // If the dialog is not visible, no masquee would ever end the loop, so it is not entered.
    if (isVisible())
        boucle.exec();
}

QString FrmOptions::cheminExport(FormatExport format) const
{
    return CheminExport(dossierProgramme(), format);
}

void FrmOptions::ecrireExports()
{
    // Without a grid nothing is written and m_remplaces keeps its last counts.
    if (!m_hote.grille)
        return;
    const VueMyCoolGrid vue(*m_hote.grille);
    // The result kept in m_remplaces is what Exp_Click reads when it reports the save.
    m_remplaces = Garder(contexte().ui, this, [&] { return EcrireExports(vue, dossierProgramme()); });
}

int FrmOptions::ongletAffiche() const
{
    // isVisibleTo(this) answers even while the dialog itself is hidden. Before the pages exist,
    // the result is -1.
    for (int i = 0; i < 4; ++i)
        if (m_pages[size_t(i)] && m_pages[size_t(i)]->isVisibleTo(this))
            return i;
    return -1;
}

void FrmOptions::Onglets_Click(int Index)
{
    // The stored tab, not the visible page, decides which page to hide. Clicking the shown tab
    // changes no page.
    const int stocke = reglagesoptions::onglet(contexte().reglages);
    if (Index != stocke) {
        m_pages[size_t(Index)]->show();
        m_pages[size_t(stocke)]->hide();
        reglagesoptions::definirOnglet(contexte().reglages, Index);
    }
    // Only the shown tab's button stays pressed.
    for (int i = 0; i < 4; ++i)
        m_onglets[size_t(i)]->setValue(m_pages[size_t(i)]->isVisibleTo(this));
}

void FrmOptions::Info_Click(int Index, bool Value)
{
    // Stored at once; the grid shows the change only after OInfo redraws it.
    reglagesoptions::definirColonneAffichee(contexte().reglages, Index, Value);
}

void FrmOptions::OInfo_Click()
{
    // Redraws the grid with the columns now stored and closes the main window's in-place editors.
    if (!m_oinfo->Value())
        return;
    if (m_hote.grille)
        m_hote.grille->ReDessiner();
    if (m_hote.fermerEditeurs)
        m_hote.fermerEditeurs();
    m_oinfo->setValue(false);
}

void FrmOptions::OCoul_Click(int Index)
{
    Pastille *s = m_ocoul[size_t(Index)];
    if (!s->Value())
        return;
    if (const std::optional<QColor> c = contexte().ui.choisirCouleur(this, s->BackColor())) {
        // Swatch 0 is the background, and swatch 4 is kept on it. Swatch 4's colour is its text.
        // Swatch 5 is the selection background. Swatches 1 to 3 are text colours on fixed
        // backgrounds. Nothing is stored until OInterface.
        switch (Index) {
        case 0:
            s->setBackColor(*c);
            m_ocoul[4]->setBackColor(m_ocoul[0]->BackColor());
            break;
        case 4:
            s->setBackColor(m_ocoul[0]->BackColor());
            s->setForeColor(*c);
            break;
        case 5:
            s->setBackColor(*c);
            break;
        default:
            s->setForeColor(*c);
        }
    }
    // Done even when the colour dialog was cancelled.
    if (m_hote.grille)
        m_hote.grille->ReDessiner();
    update();
    s->setValue(false);
}

void FrmOptions::OInterface_Click()
{
    if (!m_ointerface->Value())
        return;
    // Swatch 0's background becomes both the stored background and the dialog's own window colour.
    reglagesoptions::definirCouleur(contexte().reglages, Couleur::Fond, VersCouleurWindows(m_ocoul[0]->BackColor()));
    QPalette fond = palette();
    fond.setColor(QPalette::Window, m_ocoul[0]->BackColor());
    setPalette(fond);
    // For k = 1 to 4, the text colours go to Titre, Section, Parent and Fils, through
    // CouleursPastilles[k]. Swatch 4's background is brought back to swatch 0's first.
    for (int k = 1; k <= 4; ++k) {
        if (k == 4)
            m_ocoul[4]->setBackColor(m_ocoul[0]->BackColor());
        reglagesoptions::definirCouleur(contexte().reglages, CouleursPastilles[k],
                                        VersCouleurWindows(m_ocoul[size_t(k)]->ForeColor()));
    }
    // The selection is taken from swatch 5's background, not its text.
    reglagesoptions::definirCouleur(contexte().reglages, Couleur::Selection,
                                    VersCouleurWindows(m_ocoul[5]->BackColor()));
    if (m_hote.grille)
        m_hote.grille->ReDessiner();
    update();
    m_ointerface->setValue(false);
}

void FrmOptions::OExport_Click(int Index)
{
    const auto format = FormatExport(Index);
    // The second argument is true only for the Html format. The chosen format is stored at once
    // and is the one Exp_Click saves.
    m_wb->Navigate2(cheminExport(format), format == FormatExport::Html);
    reglagesoptions::definirFormat(contexte().reglages, format);
}

void FrmOptions::Exp_Click()
{
    if (!m_exp->Value())
        return;
    const FormatExport format = reglagesoptions::format(contexte().reglages);
    const QString cible = contexte().ui.enregistrerFichier(this, FiltreSauvegarde(format));
    // An empty path means the save dialog was cancelled; nothing is copied.
    if (!cible.isEmpty()) {
        const QString raison = CopierFichierRemplacer(cheminExport(format), cible);
        // The user learns that the copy is not whole when characters had to become "?".
        const qsizetype remplaces = m_remplaces[size_t(format)];
        if (raison.isEmpty())
            contexte().ui.informer(this, remplaces > 0 ? TexteSauvegardeAvecRemplacements(remplaces) : Res(142));
        else
            contexte().ui.message(this, raison, ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    }
    m_exp->setValue(false);
}

void FrmOptions::Im_Commande_Click()
{
    // The steps run in this order: files removed, preview emptied, dialog hidden, then masquee,
    // which ends Afficher's loop.
    SupprimerExports(dossierProgramme());
    // The preview held the account in clear: its words are overwritten now, not when the
    // next showing replaces them.
    m_wb->vider();
    hide();
    Q_EMIT masquee();
    // The main window may go before the next showing (change of account, another database):
    // the dialog keeps nothing of it.
    const QPointer<QWidget> principale = m_hote.principale;
    m_hote = {};
    if (principale)
        principale->show();
}

void FrmOptions::closeEvent(QCloseEvent *event)
{
    // A close from the window manager is the close button: hidden, never freed.
    event->ignore();
    // The visibility check keeps the close step from running for a dialog already hidden.
    if (isVisible())
        Im_Commande_Click();
}

// --- Icon library ----------------------------------------------------------------------------

QListWidget *FrmOptions::ListeIcones() const
{
    return m_listeIcones;
}

void FrmOptions::ChargerIcones()
{
    // Emptied and m_principaleIcones updated even when the host has no library, so the list never
    // shows a former window's icons.
    m_listeIcones->clear();
    m_principaleIcones = m_hote.principale;
    if (!m_hote.imgCONTENU)
        return;
    const ListeImages &bibliotheque = *m_hote.imgCONTENU;
    // Library positions count from 1; list row p − 1 holds entry p, with its key under RoleCle.
    for (int p = 1; p <= bibliotheque.nombre(); ++p) {
        auto *item = new QListWidgetItem(QIcon(bibliotheque.image(p)), bibliotheque.tag(p), m_listeIcones);
        item->setData(RoleCle, bibliotheque.cle(p));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    majModifier();
}

bool FrmOptions::MajIcones()
{
    // Set before anything is stored, whatever the result.
    contexte().IconesModifiees = true;
    if (!m_hote.imgCONTENU)
        return true;
    const ListeImages &bibliotheque = *m_hote.imgCONTENU;
    TrousseauCles *cles = &contexte().session.Cles;
    return GarderEcriture(contexte().ui, this, [&] {
               // Keys and labels are read in the list's row order, so the i-th key goes with the
               // i-th label.
               EnregistrerIcones(IconesAEnregistrer(bibliotheque, clesIcones(), textesIcones(), cofrelis::ListeIcones(cles)),
                                 cles);
           }).has_value();
}

void FrmOptions::ValDivers_Click(int Index)
{
    BoutonBascule *b = m_valDivers[size_t(Index)];
    if (!b->Value())
        return;
    // The label being typed reaches the items before any command reads them through textesIcones.
    m_listeIcones->terminerSaisie();
    switch (Index) {
    case 0:
        ajouterIcone();
        break;
    case 1:
        modifierIcone();
        break;
    default:
        validerIcones();
    }
    b->setValue(false);
}

void FrmOptions::ajouterIcone()
{
    const QString fichier = contexte().ui.ouvrirFichier(this, FiltreIcones());
    if (!fichier.isEmpty() && m_hote.imgCONTENU && m_hote.imgContenuTemp) {
        const QImage image = imageChoisie(fichier);
        if (!image.isNull()) {
            // The typed labels go in too, because the rebuild takes each entry's label from the
            // list item at its position.
            AjouterIcone(*m_hote.imgCONTENU, *m_hote.imgContenuTemp, image, textesIcones());
            ChargerIcones();
        }
    }
    // The new icon is named at once.
    ouvrirLibelle(m_listeIcones->count() - 1);
}

void FrmOptions::modifierIcone()
{
    QListWidgetItem *choisi = m_listeIcones->currentItem();
    if (!choisi || !choisi->isSelected())
        return;
    // Row and key are read before anything else, because ChargerIcones deletes the items and
    // choisi would no longer be valid.
    const int ligne = m_listeIcones->row(choisi);
    const QString cle = choisi->data(RoleCle).toString();
    const QString fichier = contexte().ui.ouvrirFichier(this, FiltreIcones());
    if (!fichier.isEmpty() && m_hote.imgCONTENU && m_hote.imgContenuTemp) {
        const QImage image = imageChoisie(fichier);
        if (!image.isNull()) {
            ModifierIcone(*m_hote.imgCONTENU, *m_hote.imgContenuTemp, cle, image, textesIcones());
            ChargerIcones();
        }
    }
    // A cancelled file dialog thus renames the icon.
    ouvrirLibelle(ligne);
}

void FrmOptions::validerIcones()
{
    // Nothing stored: the list keeps its pictures and the labels typed, still open to editing.
    if (!MajIcones())
        return;
    // Once stored, the grid reloads its icons from the library and redraws.
    if (m_hote.grille && m_hote.imgCONTENU) {
        m_hote.grille->ReChargerIcones(*m_hote.imgCONTENU);
        m_hote.grille->ReDessiner();
    }
    // Labels stay read-only until Ajouter or Modifier opens one again.
    editerLibelles(false);
    m_listeIcones->raise();
}

QImage FrmOptions::imageChoisie(const QString &fichier)
{
    const QImage image = LireImageIcone(fichier);
    // A null image has already been reported here, so callers only skip the change.
    if (image.isNull())
        contexte().ui.message(this,
                              QStringLiteral("Le fichier « %1 » ne contient aucune image lisible : "
                                             "la bibliothèque d'icônes n'est pas modifiée.")
                                  .arg(QDir::toNativeSeparators(fichier)),
                              ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    return image;
}

QStringList FrmOptions::textesIcones() const
{
    QStringList textes;
    // In row order, matching clesIcones index by index.
    for (int i = 0; i < m_listeIcones->count(); ++i)
        textes.append(m_listeIcones->item(i)->text());
    return textes;
}

QStringList FrmOptions::clesIcones() const
{
    QStringList cles;
    for (int i = 0; i < m_listeIcones->count(); ++i)
        cles.append(m_listeIcones->item(i)->data(RoleCle).toString());
    return cles;
}

void FrmOptions::editerLibelles(bool parClic)
{
    // SelectedClicked edits a label on a second click on an already selected item; NoEditTriggers
    // blocks all in-place editing.
    m_listeIcones->setEditTriggers(parClic ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                           : QAbstractItemView::NoEditTriggers);
}

void FrmOptions::ouvrirLibelle(int ligne)
{
    // This opens editing again, even after Valider closed it.
    editerLibelles(true);
    m_listeIcones->raise();
    QListWidgetItem *item = m_listeIcones->item(ligne);
    // A row out of range, such as −1 for an empty list, opens nothing.
    if (!item)
        return;
    m_listeIcones->setCurrentItem(item);
    m_listeIcones->scrollToItem(item);
    m_listeIcones->editItem(item);
}

} // namespace cofrelis

