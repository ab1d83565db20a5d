// The main window: its controls, frame and layout, loading the account into the grid, the selection.
#include "frmmain.h"

#include "boutonbascule.h"
#include "chargement.h"
#include "couleurs.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "fichiers.h"
#include "frmpop.h"
#include "garde.h"
#include "iconeprogramme.h"
#include "iconestheme.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "panneaudate.h"
#include "pieceskin.h"
#include "quitter.h"
#include "textes.h"
#include "textesprincipale.h"
#include "vuecellules.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QScopedValueRollback>
#include <QTime>
#include <QTimer>

#include <limits>
#include <optional>
#include <utility>

namespace cofrelis {

namespace {

// Yellow of the in-place editors and of the date panel: RGB(255, 204, 59).
const QColor CouleurSaisie(255, 204, 59);
const QColor CouleurTexteCadre(20, 40, 70);

constexpr int TailleIconeBarre = 32;

// Pictures of the toolbar buttons, from the icon theme, by index.
const char *const NomsIcones[NombreBoutons] = {
    "list-add-user",          // 0 new account
    "document-open",          // 1 open another database
    "document-save-as",       // 2 save a copy
    "document-export",        // 3 (not shown)
    "document-encrypt",       // 4 change the master password
    "edit-find",              // 5 search
    "configure",              // 6 options
    "help-contents",          // 7 help
    "help-about",             // 8 about
    "system-switch-user",     // 9 change account
    "folder-new",             // 10 new folder
    "document-new",           // 11 new document
    "folder",                 // 12 delete a folder (with the delete mark, below)
    "edit-delete",            // 13 delete a document
    "edit-rename",            // 14 rename a folder
    "document-edit",          // 15 edit a document
    "insert-image",           // 16 change the icon
};

// A picture with a small mark in its lower right corner.
QIcon avecMarque(const QIcon &image, const QIcon &marque)
{
    QIcon resultat;
    for (int t : {TailleIconeBarre, TailleIconeBarre * 2}) {
        QPixmap p(t, t);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.drawPixmap(0, 0, image.pixmap(QSize(t, t)));
        const int m = t * 9 / 16;
        g.drawPixmap(t - m, t - m, marque.pixmap(QSize(m, m)));
        g.end();
        resultat.addPixmap(p);
    }
    return resultat;
}

// The hover picture: the same picture on a light rounded plate, a little larger.
QIcon imageSurvol(const QIcon &normale)
{
    QIcon survol;
    for (int t : {TailleIconeBarre, TailleIconeBarre * 2}) {
        QPixmap p(t, t);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(55, 103, 143, 160), t / 32.0));
        g.setBrush(QColor(255, 255, 255, 170));
        g.drawRoundedRect(QRectF(0.5, 0.5, t - 1, t - 1), t / 6.0, t / 6.0);
        const int m = t / 16;
        g.drawPixmap(m, m, normale.pixmap(QSize(t - 2 * m, t - 2 * m)));
        g.end();
        survol.addPixmap(p);
    }
    return survol;
}

QPixmap imageProgramme(int taille)
{
    return QPixmap::fromImage(ImageIconeProgramme(taille));
}

} // namespace

frmMain::frmMain(Contexte &contexte, QWidget *parent, Ecran ecran, LectureAnticipee *anticipee)
    : FenetreHabillee(contexte, parent), m_ecran(std::move(ecran)), m_anticipee(anticipee)
{
    setWindowTitle(QString::fromLatin1(TitreApplication));
    setWindowIcon(IconeProgramme());
    if (!m_ecran) {
        m_ecran = [] {
            const QScreen *s = QGuiApplication::primaryScreen();
            return s ? s->geometry() : QRect(0, 0, 1024, 768);
        };
    }
    creerControles();
    Form_Load();
}

frmMain::~frmMain()
{
    oublierLu();
    lacherFocus();
    // The grid overwrites its own rows as it goes.
    ecraserSaisies();
}

PieceSkin *frmMain::Fond(int index) const
{
    static constexpr Piece pieces[3] = {Piece::Entete, Piece::Gauche, Piece::Droite};
    return piece(pieces[index]);
}

PieceSkin *frmMain::EnteteB() const
{
    return piece(Piece::Bas);
}

PieceSkin *frmMain::FondBleu() const
{
    return piece(Piece::Fond);
}

QString frmMain::statut() const
{
    return EnteteB()->texte();
}

QString frmMain::titre() const
{
    return Fond(0)->texte();
}

void frmMain::creerControles()
{
    m_dispo = DispositionPrincipale::conception();
    const DispositionPrincipale &d = m_dispo;

    creerPiece(Piece::Fond, d.fondBleu.gauche, d.fondBleu.haut, d.fondBleu.largeur, d.fondBleu.hauteur);
    creerPiece(Piece::Entete, d.entete.gauche, d.entete.haut, d.entete.largeur, d.entete.hauteur);
    creerPiece(Piece::Gauche, d.bordGauche.gauche, d.bordGauche.haut, d.bordGauche.largeur, d.bordGauche.hauteur);
    creerPiece(Piece::Droite, d.bordDroit.gauche, d.bordDroit.haut, d.bordDroit.largeur, d.bordDroit.hauteur);
    creerPiece(Piece::Bas, d.statut.gauche, d.statut.haut, d.statut.largeur, d.statut.hauteur);
    // Only the header and the two edges drag this window.
    EnteteB()->removeEventFilter(this);
    FondBleu()->removeEventFilter(this);

    PieceSkin *entete = Fond(0);
    entete->setFont(police(9, true));
    entete->definirCouleurTexte(CouleurTexteCadre);

    auto *image1 = new QLabel(entete);
    image1->setPixmap(imageProgramme(20));
    image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placer(image1, d.image1.gauche, d.image1.haut, d.image1.largeur, d.image1.hauteur);
    image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image1 = image1;

    m_ssPanel1 = new PieceSkin(entete);
    m_ssPanel1->setFont(police(10, true));
    m_ssPanel1->definirCouleurTexte(QColor(55, 103, 143));
    m_ssPanel1->definirTexte(QString::fromLatin1(TitreApplication));
    m_ssPanel1->definirAlignementTexte(Qt::AlignLeft | Qt::AlignTop);
    placer(m_ssPanel1, d.ssPanel1.gauche, d.ssPanel1.haut, d.ssPanel1.largeur, d.ssPanel1.hauteur);
    m_ssPanel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pp = new QWidget(entete);
    placer(m_pp, d.pp.gauche, d.pp.haut, d.pp.largeur, d.pp.hauteur);
    const QIcon imagesCommandes[3] = {IconeFermer(), IconeTheme(QStringLiteral("window-minimize")),
                                      IconeTheme(QStringLiteral("window-maximize"))};
    for (int i = 0; i < 3; ++i) {
        auto *b = new BoutonBascule(m_pp);
        b->setObjectName(QStringLiteral("Im_Commande%1").arg(i));
        b->setPlat(true);
        b->setImageNormale(imagesCommandes[i]);
        b->setFocusPolicy(Qt::NoFocus);
        const RectTwips p = PlaceBoutonFenetre(i);
        placer(b, p.gauche, p.haut, p.largeur, p.hauteur);
        connect(b, &QAbstractButton::clicked, this, [this, i] { Im_Commande_Click(i); });
        m_commandes[size_t(i)] = b;
    }
    m_commandes[0]->setToolTip(QStringLiteral("Fermer"));
    m_commandes[1]->setToolTip(QStringLiteral("Réduire"));

    m_heure = new PieceSkin(EnteteB());
    m_heure->setObjectName(QStringLiteral("Heure"));
    m_heure->definirAlignementTexte(Qt::AlignCenter);
    placer(m_heure, d.heure.gauche, d.heure.haut, d.heure.largeur, d.heure.hauteur);
    EnteteB()->definirCouleurTexte(CouleurTexteCadre);

    for (int b = 0; b < 2; ++b) {
        auto *barre = new PieceSkin(this);
        barre->setObjectName(QStringLiteral("TbToolbar%1").arg(b));
        const RectTwips &p = b == 0 ? d.barreHaut : d.barreBas;
        placer(barre, p.gauche, p.haut, p.largeur, p.hauteur);
        m_barres[size_t(b)] = barre;
    }
    for (int i = 0; i < NombreBoutons; ++i) {
        auto *b = new BoutonBascule(m_barres[size_t(BarreDuBouton(i))]);
        b->setObjectName(QStringLiteral("Boutons%1").arg(i));
        b->setPlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(TailleIconeBarre, TailleIconeBarre));
        QIcon normale = IconeTheme(QString::fromLatin1(NomsIcones[i]));
        if (i == 12)
            normale = avecMarque(normale, IconeTheme(QStringLiteral("edit-delete")));
        b->setImageNormale(normale);
        // Drawn at the first hover: seventeen of them would slow every login.
        b->setImageSurvol(IconeDifferee([normale] { return imageSurvol(normale); }));
        const RectTwips p = PlaceBoutonBarre(i);
        placer(b, p.gauche, p.haut, p.largeur, p.hauteur);
        b->setEnabled(i < 11);
        connect(b, &QAbstractButton::clicked, this, [this, i] { Boutons_Click(i); });
        connect(b, &BoutonBascule::entree, this, [this, i] { Boutons_MouseEnter(i); });
        connect(b, &BoutonBascule::sortie, this, [this, i] { Boutons_MouseExit(i); });
        m_boutons[size_t(i)] = b;
    }
    m_boutons[3]->hide();

    // The grid reads the icon library when it is created.
    Garder(contexte().ui, this,
           [this] { m_mg = new MyCoolGrid(this, &contexte().session.Cles, &contexte().reglages); });
    m_mg->setObjectName(QStringLiteral("MG"));
    m_mg->setBorderStyle(0);
    m_mg->setAppearance(0);
    connect(m_mg, &MyCoolGrid::Click, this, &frmMain::MG_Click);
    // A read kept for the next load goes before the grid lets go of the texts they share, unless
    // that load takes it.
    connect(m_mg, &MyCoolGrid::avantVidage, this, [this] {
        if (!m_reprendreLu)
            oublierLu();
    });
    // The editors follow their row when the grid scrolls, as they do on a resize.
    for (QScrollBar *barre : {m_mg->vue()->verticalScrollBar(), m_mg->vue()->horizontalScrollBar()})
        connect(barre, &QScrollBar::valueChanged, this, &frmMain::MG_Defilement);
    // And the end of the cells, when a scroll bar comes or goes.
    m_zoneCellules = m_mg->vue()->viewport();
    m_mg->vue()->viewport()->installEventFilter(this);

    m_wb = new QTextBrowser(this);
    m_wb->setObjectName(QStringLiteral("WB"));
    m_wb->setOpenLinks(false);
    m_wb->setOpenExternalLinks(false);
    m_wb->hide();
    connect(m_wb, &QTextBrowser::anchorClicked, this, &frmMain::lienAide);

    auto *modele = new QLineEdit(this);
    modele->setObjectName(QStringLiteral("Saisie0"));
    modele->setFrame(false);
    modele->hide();
    m_saisies.append(modele);

    m_panCal = CreerPanneauDate(this, m_calendrier, LargeurPanneauDate, HauteurPanneauDate,
                                QRectF(PlaceCalendrier.gauche, PlaceCalendrier.haut, PlaceCalendrier.largeur,
                                       PlaceCalendrier.hauteur));
    connect(m_calendrier, &QCalendarWidget::clicked, this, [this] { Calendrier_Click(); });
    // Enter in the calendar stores only a day the user selected, never the one it opened on.
    connect(m_calendrier, &QCalendarWidget::activated, this, [this] {
        if (DateChoisie(m_calendrier))
            Calendrier_Click();
    });

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    m_timer.start();
}

// --- Load and resize -------------------------------------------------------------------------

void frmMain::Form_Load()
{
    Reglages &reglages = contexte().reglages;
    EtatSession &session = contexte().session;

    habillerCadre();

    if (reglages.lire(Reglages::Demarrage) == 0) {
        EnregistrerTypeFichier(IconeProgrammePng());
        reglages.ecrire(Reglages::Demarrage, 1);
    }

    session.ModeLogin = 0;

    const QRect ecran = ecranTwips();
    const RectTwips place = PlaceDemarrage(reglages, ecran.width(), ecran.height());
    setGeometry(RectPixels(place.gauche, place.haut, place.largeur, place.hauteur));

    PlacerBarreEtGrille(m_dispo);
    appliquerDisposition();

    Fond(0)->definirTexte(TitreSansCompte());

    ChargerMG();

    const long long fond = reglages.lire(Reglages::Backcolor);
    m_mg->setBackcolor(fond);
    m_mg->setGridColor(m_mg->Backcolor());
    QPalette palette = m_saisies[0]->palette();
    palette.setColor(QPalette::Base, CouleurSaisie);
    m_saisies[0]->setPalette(palette);
    m_heure->definirCouleurTexte(Qt::black);
    QPalette pan = m_panCal->palette();
    pan.setColor(QPalette::Window, CouleurSaisie);
    m_panCal->setPalette(pan);
    QPalette cal = m_calendrier->palette();
    cal.setColor(QPalette::Window, DepuisCouleurWindows(fond));
    cal.setColor(QPalette::Base, DepuisCouleurWindows(fond));
    m_calendrier->setPalette(cal);

    RendreSaisieVisible(false, 0, 0);
    RendreSaisieVisibleCalendrier(false);
    majImageAgrandir();

    Fond(0)->definirTexte(TitrePrincipale(session.LoginCourant));

    for (int i = 0; i < NombreBoutons; ++i)
        m_boutons[size_t(i)]->setToolTip(InfobulleBouton(i));

    habillerFond();

    // From here on a failure is passed over.
    PreparerDossierEdition(dossierProgramme());
    ChargerIconesDatabase();
    m_panCal->definirTexte(Res(963));
}

QRect frmMain::ecranTwips() const
{
    const QRect e = m_ecran();
    return QRect(VersTwips(e.x()), VersTwips(e.y()), VersTwips(e.width()), VersTwips(e.height()));
}

void frmMain::appliquerDisposition()
{
    const DispositionPrincipale &d = m_dispo;
    auto poser = [](QWidget *w, const RectTwips &r) {
        if (w)
            placer(w, r.gauche, r.haut, r.largeur, r.hauteur);
    };
    poser(Fond(0), d.entete);
    poser(Fond(1), d.bordGauche);
    poser(Fond(2), d.bordDroit);
    poser(m_pp, d.pp);
    poser(m_barres[0], d.barreHaut);
    poser(m_barres[1], d.barreBas);
    poser(FondBleu(), d.fondBleu);
    poser(m_mg, d.grille);
    poser(m_wb, d.aide);
    poser(EnteteB(), d.statut);
    poser(m_heure, d.heure);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    FenetreHabillee::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    Redimensionner(m_dispo, VersTwips(width()), VersTwips(height()));
    appliquerDisposition();
    if (m_saisies.size() == NombreEditeurs) {
        RendreSaisieVisible(m_saisieVisible, 1, 0);
        RendreSaisieVisibleCalendrier(false);
    }
}

// --- Frame -----------------------------------------------------------------------------------

bool frmMain::estNormale() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void frmMain::Im_Commande_Click(int Index)
{
    BoutonBascule *bouton = m_commandes[size_t(Index)];
    if (!bouton->Value())
        return;
    Reglages &reglages = contexte().reglages;
    switch (Index) {
    case 0:
        // What is being typed is stored before the question: Yes ends the program at once.
        if (const int i = saisieEnCours(); i > 0)
            Saisie_LostFocus(i);
        enregistrerEnAttente();
        if (estNormale()) {
            reglages.ecrire(Reglages::MainLeft, VersTwips(x()));
            reglages.ecrire(Reglages::MainTop, VersTwips(y()));
        }
        ConfirmerQuitter(contexte(), this);
        break;
    case 1:
        // A maximised window comes back maximised.
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case 2:
        if (reglages.lire(Reglages::Windowstate) == 0) {
            reglages.ecrire(Reglages::Windowstate, 2);
            setWindowState(Qt::WindowMaximized);
            bouton->setToolTip(Res(121));
        } else {
            reglages.ecrire(Reglages::Windowstate, 0);
            setWindowState(Qt::WindowNoState);
            const QRect ecran = ecranTwips();
            const RectTwips p = PlaceRestauree(reglages, ecran.width(), ecran.height());
            setGeometry(RectPixels(p.gauche, p.haut, p.largeur, p.hauteur));
            bouton->setToolTip(Res(122));
        }
        majImageAgrandir();
        Form_Resize();
        break;
    default:
        break;
    }
    bouton->setValue(false);
}

void frmMain::majImageAgrandir()
{
    // The picture shows what a press does next: "Windowstate" not 0 (a window that covers the
    // screen, also after a restart) means the press restores it.
    const bool agrandie = contexte().reglages.lire(Reglages::Windowstate) != 0;
    m_commandes[2]->setImageNormale(
        IconeTheme(agrandie ? QStringLiteral("window-restore") : QStringLiteral("window-maximize")));
}

bool frmMain::Form_Unload()
{
    if (contexte().session.ModeLogin != 0)
        return false; // on the way to the login dialog: nothing to ask
    m_commandes[0]->setValue(true);
    Im_Commande_Click(0); // Yes ends the program in there
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (Form_Unload()) {
        event->ignore();
        return;
    }
    m_timer.stop();
    FenetreHabillee::closeEvent(event);
}

void frmMain::finDeplacement()
{
    Reglages &reglages = contexte().reglages;
    reglages.ecrire(Reglages::MainLeft, VersTwips(x()));
    reglages.ecrire(Reglages::MainTop, VersTwips(y()));
}

void frmMain::Timer1_Timer()
{
    m_heure->definirTexte(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void frmMain::definirStatut(const QString &texte)
{
    EnteteB()->definirTexte(texte);
}

void frmMain::Boutons_MouseEnter(int Index)
{
    definirStatut(TexteSurvol(m_boutons[size_t(Index)]->toolTip()));
}

void frmMain::Boutons_MouseExit(int)
{
    definirStatut(m_texteStatut);
}

// --- Loading the account -----------------------------------------------------------------------

void frmMain::ChargerMG()
{
    // Loads cannot nest: nothing in a load runs the event loop (the cipher never does).
    QStringList titresColonnes;
    for (int i = 0; i < 8; ++i)
        titresColonnes.append(Res(110 + i));
    m_mg->setNbColonnes(int(titresColonnes.size()) - 1);
    m_mg->AddSection(titresColonnes, 2, 2);
    m_mg->AddTitle(Res(118));
    m_mg->setRedraw(true);
    ChargerTreeview(contexte().session.NumCompteCourant);

    // The rows may have moved under CurrentRow: nothing counts as selected.
    contexte().session.LigneDocumentCourante = 0;
    for (int i = 11; i <= 16; ++i)
        m_boutons[size_t(i)]->setEnabled(false);
    retrouverSaisie();
}

void frmMain::retrouverSaisie()
{
    if (m_saisiesEnAttente.isEmpty())
        return;
    // Editors that still hold what the user gave up storing follow their document to its new
    // row; the user is asked again there. A document no longer shown takes nothing more.
    int trouvee = -1;
    if (m_documentSaisi) {
        const LectureMyCoolGrid grille(*m_mg, 0);
        for (int r = 2; r < m_mg->RowCount && trouvee < 0; ++r) {
            if (m_mg->IsLigneParent(r))
                continue;
            const auto cles = ClesDocument(grille, r);
            if (cles && cles->numDocument == m_documentSaisi->first && cles->numDossier == m_documentSaisi->second)
                trouvee = r;
        }
    }
    if (trouvee < 0) {
        const QScopedValueRollback<bool> sansEcriture(m_sansEcriture, true);
        RendreSaisieVisible(false, 1, 0);
        return;
    }
    m_ligneSaisie = trouvee;
    RendreSaisieVisible(false, 1, 0);
}

void frmMain::ChargerTreeview(int NumCompteEncours)
{
    // On a reload the grid was just cleared: the read takes the memory it freed back from the
    // allocator, rather than handing it to the system and faulting it in again.
    m_dossierCourant.clear();
    m_mg->setRedraw(false);
    std::unique_ptr<CompteLu> lu;
    if (std::exchange(m_reprendreLu, false) && m_lu && m_lu->numCompte() == NumCompteEncours)
        lu = std::move(m_lu);
    oublierLu();
    if (!lu) {
        std::optional<CompteLu> nouveau;
        // The first load may find the account already read during the login.
        if (LectureAnticipee *anticipee = std::exchange(m_anticipee, nullptr)) {
            // While the read ends, the grid's rows get their memory and the buttons draw the
            // pictures of the window's first paint.
            if (const qsizetype prevues = anticipee->lignesPrevues(); prevues > 0)
                m_mg->PreparerLignes(int(std::min<qsizetype>(m_mg->RowCount + prevues, std::numeric_limits<int>::max())));
            for (const BoutonBascule *b : findChildren<BoutonBascule *>())
                if (!b->isHidden())
                    b->preparerImage();
            nouveau = anticipee->prendre(NumCompteEncours);
        }
        if (!nouveau)
            nouveau = Garder(contexte().ui, this, [&] { return LireCompteLu(NumCompteEncours, &contexte().session.Cles); });
        lu = std::make_unique<CompteLu>(std::move(*nouveau));
    }
    const CompteLu &compte = *lu;
    bool enBloc = true;
    m_mg->ReserverLignes(m_mg->RowCount + int(compte.dossiers().size() + compte.nombreDocuments()));
    QStringList zone;
    std::vector<const PaquetFils *> paquets;
    for (int i = 0; i < compte.dossiers().size(); ++i) {
        const CompteLu::Dossier &dossier = compte.dossiers().at(i);
        QVariant id = dossier.id;
        m_mg->AddParent(dossier.titre, id);
        // Packed for this folder, as all but a hand-made file's are: added in one go.
        paquets.clear();
        for (qsizetype k = dossier.premier; k < dossier.fin; ++k)
            paquets.push_back(&compte.document(k).paquet);
        if (std::all_of(paquets.begin(), paquets.end(), [i](const PaquetFils *p) { return p->idParent() == i; })) {
            m_mg->AddFils(paquets);
            continue;
        }
        enBloc = false;
        for (qsizetype k = dossier.premier; k < dossier.fin; ++k) {
            const CompteLu::Document &doc = compte.document(k);
            // Packed for the first folder of its number; a second folder of the same number
            // (a file put together by hand) shows the documents again.
            if (doc.paquet.idParent() == i) {
                m_mg->AddFils(doc.paquet);
                continue;
            }
            compte.zone(doc, zone);
            // Columns 16 and 17 take the keys; 18 what was loaded.
            zone.resize(ColonneEmpreinte - 2);
            zone.back() = TexteEmpreinte(doc.empreinte);
            m_mg->AddFils(zone, i, CompteLu::icone(doc), 0, NumCompteEncours, doc.num, doc.numDossier);
        }
    }
    // Kept when the grid holds its texts as they are, for a file that can tell it is unchanged.
    if (enBloc && !compte.temoin().isEmpty())
        m_lu = std::move(lu);
    else
        lu->effacer();
    m_mg->setRedraw(true);
}

void frmMain::oublierLu()
{
    m_reprendreLu = false;
    if (!m_lu)
        return;
    m_lu->effacer();
    m_lu.reset();
}

void frmMain::ChargerIconesDatabase()
{
    m_imgContenu.vider();
    for (const IconeChargee &icone : LireBibliotheque(&contexte().session.Cles))
        m_imgContenu.ajouter(QPixmap::fromImage(icone.image), icone.cle, icone.libelle);
}

// --- Selection -------------------------------------------------------------------------------

QString frmMain::texteCellule(int ligne, int colonne) const
{
    int l = 0, h = 0, ht = 0;
    return m_mg->GetColumnInfos(ligne, colonne, l, h, ht);
}

void frmMain::activerSelon(const QHash<int, bool> &etats)
{
    for (auto it = etats.cbegin(); it != etats.cend(); ++it)
        m_boutons[size_t(it.key())]->setEnabled(it.value());
}

void frmMain::MG_Click()
{
    EtatSession &session = contexte().session;
    const int r = m_mg->CurrentRow;

    m_boutons[10]->setEnabled(true);
    if (m_saisieVisible) {
        m_boutons[15]->setValue(false);
        m_mg->setRedraw(false);
        RendreSaisieVisible(false, 1, 0);
        RendreSaisieVisibleCalendrier(false);
    }

    if (m_mg->IsLigneParent(r)) {
        const QString libelle = texteCellule(r, 2);
        definirStatut(StatutDossier(libelle));
        m_dossierCourant = libelle;
        m_texteStatut = statut();
        activerSelon(BoutonsDeLaSelection(GenreLigne::Dossier, m_mg->HasLigneFils(r)));
        RendreSaisieVisibleCalendrier(false);
        session.LigneDocumentCourante = EtatSession::AucunDocument;
        return;
    }
    if (r == 0 || r == 1) {
        activerSelon(BoutonsDeLaSelection(GenreLigne::TitreOuEntete, false));
        return;
    }
    activerSelon(BoutonsDeLaSelection(GenreLigne::Document, false));
    if (r == session.LigneDocumentCourante)
        return;
    session.LigneDocumentCourante = r;
    for (int f = r; f >= 1; --f) {
        if (!m_mg->IsLigneParent(f))
            continue;
        const QString libelle = texteCellule(f, 2);
        const QString statutDossier = StatutDossier(libelle);
        definirStatut(statutDossier);
        m_dossierCourant = libelle;
        definirStatut(StatutDocument(statutDossier, texteCellule(r, 3)));
        m_texteStatut = statut();
        return;
    }
}

} // namespace cofrelis
