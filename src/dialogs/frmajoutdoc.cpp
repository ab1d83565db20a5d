#include "frmajoutdoc.h"

#include "boutonbascule.h"
#include "champs.h"
#include "donnees.h"
#include "espaces.h"
#include "frmpop.h"
#include "garde.h"
#include "hotegrille.h"
#include "iconestheme.h"
#include "lecturemycoolgrid.h"
#include "nouveaudocument.h"
#include "panneaudate.h"
#include "piecesdialogue.h"
#include "pieceskin.h"
#include "reglages.h"
#include "textes.h"
#include "textesprincipale.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace cofrelis {

namespace {

constexpr double Largeur = 6000;
constexpr double Hauteur = 6090;
constexpr double GaucheLibelle = 240;
constexpr double LargeurLibelle = 1800;
constexpr double GaucheChamp = 2100;
constexpr double LargeurChamp = 3660;
constexpr double HautPremierChamp = 1260;
constexpr double Interligne = 360;
constexpr double HauteurChamp = 300;

constexpr int ChampDebut = 5; // Saisie(5) and Saisie(6) are the two dates
constexpr int ChampFin = 6;

bool estDate(int index)
{
    return index == ChampDebut || index == ChampFin;
}

} // namespace

FrmAjoutDoc::FrmAjoutDoc(Contexte &contexte, HoteGrille &hote, QWidget *parent)
    : FenetreHabillee(contexte, parent), m_hote(hote)
{
    setObjectName(QStringLiteral("FrmAjoutDoc"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    creerPiecesDialogue(Largeur, Hauteur);
    habillerCadre();

    m_titre = ajouterTitre(Res(964));
    m_fermer = ajouterBoutonFermer(Largeur - 410);
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmAjoutDoc::Im_Commande_Click);

    m_fond1 = PanneauImageGrille(*this, m_hote, 0, GaucheLibelle, 480, Largeur - 2 * GaucheLibelle, 315);
    m_fond1->setObjectName(QStringLiteral("Fond1"));
    m_l0 = ajouterLibelle(m_fond1, Res(123), 120, 40, true);
    m_l0->setObjectName(QStringLiteral("L0"));
    ColorerLibelle(m_l0, contexte.reglages, Reglages::CouleurTitre);

    m_fond2 = PanneauImageGrille(*this, m_hote, 2, GaucheLibelle, 795, Largeur - 2 * GaucheLibelle, 330);
    m_fond2->setObjectName(QStringLiteral("Fond2"));
    m_l2 = ajouterLibelle(m_fond2, QString(), 120, 45, true);
    m_l2->setObjectName(QStringLiteral("L2"));
    m_l2->resize(m_fond2->width() - m_l2->x(), m_l2->height());
    ColorerLibelle(m_l2, contexte.reglages, Reglages::CouleurParentAjoutDocument);

    auto libelle = [this](int i, double haut, double largeur) {
        auto *l = new QLabel(QStringLiteral("  ") + Res(i < 8 ? 110 + i : 965), this);
        l->setObjectName(QStringLiteral("Libelle%1").arg(i));
        l->setFont(police(8, true));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        placer(l, GaucheLibelle, haut, largeur, HauteurChamp);
        l->installEventFilter(this);
        m_libelles.append(l);
    };
    for (int k = 0; k < 8; ++k) {
        auto *s = new QLineEdit(this);
        s->setObjectName(QStringLiteral("Saisie%1").arg(k));
        s->setFont(police(8));
        if (k < 7) {
            libelle(k, HautPremierChamp + k * Interligne, LargeurLibelle);
            placer(s, GaucheChamp, HautPremierChamp + k * Interligne, LargeurChamp, HauteurChamp);
        } else {
            libelle(k, HautPremierChamp + 7 * Interligne + 60, Largeur - 2 * GaucheLibelle);
            placer(s, GaucheLibelle, HautPremierChamp + 8 * Interligne + 60, Largeur - 2 * GaucheLibelle, 780);
            s->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        if (estDate(k))
            s->setReadOnly(true); // filled from the calendar only
        else // what is typed fits the stored field; the bottom strip says when input is cut
            LimiterChamp(s, [this](const QString &texte) { EnteteB()->definirTexte(texte); });
        s->installEventFilter(this);
        m_saisies.append(s);
    }
    libelle(8, 5160, LargeurLibelle);

    m_mIcone = new BoutonBascule(this);
    m_mIcone->setObjectName(QStringLiteral("MIcone"));
    m_mIcone->setImageNormale(IconeTheme(QStringLiteral("insert-image")));
    m_mIcone->setToolTip(Res(940));
    placer(m_mIcone, GaucheChamp, 5070, 900, 450);
    connect(m_mIcone, &QAbstractButton::clicked, this, &FrmAjoutDoc::MIcone_Click);
    // The chosen icon lies on the button, in its frame.
    m_icone = new QLabel(m_mIcone);
    m_icone->setObjectName(QStringLiteral("Icone"));
    m_icone->setFrameShape(QFrame::Box);
    m_icone->setAlignment(Qt::AlignCenter);
    m_icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    placer(m_icone, 540, 75, 300, 300);

    m_ok = CreerBoutonOk(*this, Largeur - GaucheLibelle - 1095, 5070);
    connect(m_ok, &QAbstractButton::clicked, this, &FrmAjoutDoc::OK_Click);
    for (QLineEdit *s : std::as_const(m_saisies))
        associerEntreeOk(s, m_ok, [this] { OK_Click(); });
    for (int k = 1; k < 8; ++k)
        setTabOrder(m_saisies[k - 1], m_saisies[k]);
    setTabOrder(m_saisies[7], m_mIcone);
    setTabOrder(m_mIcone, m_ok);

    m_panCal = CreerPanneauDate(this, m_calendrier, LargeurPanneauDate, HauteurPanneauDate,
                                QRectF(PlaceCalendrier.gauche, PlaceCalendrier.haut, PlaceCalendrier.largeur,
                                       PlaceCalendrier.hauteur));
    connect(m_calendrier, &QCalendarWidget::clicked, this, [this] { Calendrier_Click(); });
    // Enter in the calendar stores only a day the user selected, never the one it opened on.
    connect(m_calendrier, &QCalendarWidget::activated, this, [this] {
        if (DateChoisie(m_calendrier))
            Calendrier_Click();
    });

    habillerFond();
    m_saisies[0]->setFocus();
}

QLabel *FrmAjoutDoc::L(int index) const
{
    switch (index) {
    case 0: return m_l0;
    case 1: return m_titre;
    case 2: return m_l2;
    default: return nullptr;
    }
}

int FrmAjoutDoc::ChercherNouveauNumDocument()
{
    return cofrelis::ChercherNouveauNumDocument();
}

bool FrmAjoutDoc::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type type = evenement->type();
    if (type == QEvent::MouseButtonPress
        && (objet == piece(Piece::Fond) || m_libelles.contains(qobject_cast<QLabel *>(objet))))
        RendrePanneauVisible(false);

    const int index = int(m_saisies.indexOf(qobject_cast<QLineEdit *>(objet)));
    if (index >= 0) {
        if (type == QEvent::FocusIn) {
            // Coming back from another window or a popup is no entry into the field.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(evenement)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::OtherFocusReason)
                Saisie_GotFocus(index);
        } else if (type == QEvent::MouseButtonPress && estDate(index)) {
            // A date field that already has the focus opens its calendar again when clicked.
            Saisie_GotFocus(index);
        }
        return false;
    }
    return FenetreHabillee::eventFilter(objet, evenement);
}

void FrmAjoutDoc::Saisie_GotFocus(int Index)
{
    if (!estDate(Index)) {
        RendrePanneauVisible(false);
        return;
    }
    m_panCalTag = Index;
    const QRect champ = m_saisies[Index]->geometry();
    m_panCal->move(m_libelles[Index]->x(), champ.top() - m_panCal->height());
    ProposerDate(m_calendrier, QDate::fromString(m_saisies[Index]->text(), FormatDate()));
    RendrePanneauVisible(true);
}

void FrmAjoutDoc::RendrePanneauVisible(bool visible)
{
    m_panCal->setVisible(visible);
    if (visible)
        m_panCal->raise();
}

void FrmAjoutDoc::Calendrier_Click()
{
    if (!estDate(m_panCalTag))
        return;
    QLineEdit *champ = m_saisies[m_panCalTag];
    champ->setText(m_calendrier->selectedDate().toString(FormatDate()));
    // The focus goes back to the date field, without opening the panel again (a programmatic
    // focus change), before the panel that holds it goes away.
    champ->setFocus(Qt::OtherFocusReason);
    RendrePanneauVisible(false);
}

void FrmAjoutDoc::MIcone_Click()
{
    RendrePanneauVisible(false);
    if (m_mIcone->Value()) {
        // The icon picker writes into this dialog while the grid's tag is "A".
        m_hote.MG()->Tag = QStringLiteral("A");
        if (FrmPop *pop = m_hote.Pop())
            pop->Afficher(QCursor::pos(), [this](const QString &numero, const QPixmap &image) {
                setTag(numero);
                m_icone->setPixmap(image);
            });
        m_hote.MG()->Tag.clear();
    }
    m_mIcone->setValue(false);
}

void FrmAjoutDoc::OK_Click()
{
    RendrePanneauVisible(false);
    if (!m_ok->Value() || m_enCours)
        return;
    // A further Enter while this step shows its message starts nothing.
    const QScopedValueRollback<bool> enCours(m_enCours, true);
    if (TrimSpaces(m_saisies[0]->text()).isEmpty()) {
        contexte().ui.informer(this, Res(970));
        m_saisies[0]->setFocus();
        m_ok->setValue(false);
        return;
    }
    QStringList champs;
    for (const QLineEdit *s : std::as_const(m_saisies))
        champs.append(s->text());
    const LectureMyCoolGrid grille(*m_hote.MG());
    // The number is taken when the row is created, in the same step. While the base stays in
    // use and the user gives up, the dialog stays with what was typed.
    const auto issue = GarderEcriture(contexte().ui, this,
                                      [&] { return EnregistrerNouveauDocument(contexte().session, grille, champs, m_tag); });
    if (!issue) {
        m_ok->setValue(false);
        return;
    }
    // Another program deleted its folder: nothing stored, and the dialog stays with what was
    // typed. The grid, whose current row names the folder, is read again once it closes.
    if (*issue == IssueEcriture::Refusee) {
        contexte().ui.message(this, TexteDossierSupprimeAilleurs(), ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
        m_dossierDisparu = true;
        m_ok->setValue(false);
        return;
    }
    // Stored, in its folder even if renamed meanwhile: the grid shows the file as it is now.
    m_dossierDisparu = false;
    m_hote.rechargerGrille();
    m_ok->setValue(false);
    decharger();
}

void FrmAjoutDoc::Im_Commande_Click()
{
    decharger();
}

FrmAjoutDoc::~FrmAjoutDoc()
{
    lacherFocus();
}

void FrmAjoutDoc::closeEvent(QCloseEvent *event)
{
    if (m_dossierDisparu) {
        m_dossierDisparu = false;
        m_hote.rechargerGrille();
    }
    FenetreHabillee::closeEvent(event);
}

void FrmAjoutDoc::finDeplacement()
{
    m_hote.MG()->setRedraw(true);
}

} // namespace cofrelis
