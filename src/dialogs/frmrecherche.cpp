#include "frmrecherche.h"

#include "boutonbascule.h"
#include "espaces.h"
#include "hotegrille.h"
#include "iconestheme.h"
#include "reglages.h"
#include "textes.h"
#include "vuemycoolgrid.h"

#include <QAbstractListModel>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QRadioButton>

namespace cofrelis {

// The result list's entries, shown by a view: filling it is one reset, however many match.
class ModeleTrouvailles : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    ~ModeleTrouvailles() override { EffacerTrouvailles(m_entrees); }

    void remplacer(QList<Trouvaille> entrees)
    {
        beginResetModel();
        EffacerTrouvailles(m_entrees);
        m_entrees = std::move(entrees);
        endResetModel();
    }
    const QList<Trouvaille> &entrees() const { return m_entrees; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_entrees.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_entrees.size())
            return {};
        const Trouvaille &t = m_entrees.at(index.row());
        if (role == Qt::DisplayRole)
            return t.texte;
        if (role == Qt::UserRole)
            return t.cle;
        return {};
    }

private:
    QList<Trouvaille> m_entrees;
};

// Draws an entry's text itself, from a copy of the model's string it lets go at once. The style
// keeps a copy of the last item option it laid out, text included, and the styled delegate the
// last item's data, for as long as no other item is laid out: a title handed to either would
// stay shared there, and the list could not overwrite it when it lets the entries go.
class DelegueTrouvailles : public QAbstractItemDelegate
{
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        o.index = index;
        o.showDecorationSelected = true; // the whole row shows the selection, not an empty text's box
        style(o)->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const QRect zone = o.rect.adjusted(marge(o), 0, -marge(o), 0);
        const QPalette::ColorGroup groupe = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setClipRect(zone);
        painter->setFont(o.font);
        painter->setPen(o.palette.color(groupe, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(zone, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics m(option.font);
        return {m.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * marge(option), m.height() + 2};
    }

private:
    static QStyle *style(const QStyleOptionViewItem &o) { return o.widget ? o.widget->style() : QApplication::style(); }
    static int marge(const QStyleOptionViewItem &o)
    {
        return style(o)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    }
};

namespace {

constexpr double Largeur = 4800;
constexpr double Hauteur = 4725;

} // namespace

FrmRecherche::FrmRecherche(Contexte &contexte, HoteGrille &hote, QWidget *parent)
    : FenetreHabillee(contexte, parent), m_hote(hote)
{
    setObjectName(QStringLiteral("FrmRecherche"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    creerPiecesDialogue(Largeur, Hauteur);
    habillerCadre();

    m_titre = ajouterTitre(Res(966));
    m_fermer = ajouterBoutonFermer(Largeur - 410);
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmRecherche::Im_Commande_Click);

    m_saisie = new QLineEdit(this);
    m_saisie->setObjectName(QStringLiteral("Saisie"));
    m_saisie->setFont(police(8));
    placer(m_saisie, 240, 600, 3000, 330);

    m_optDossier = new QRadioButton(Res(123), this);
    m_optDossier->setObjectName(QStringLiteral("OptRec0"));
    m_optDocument = new QRadioButton(Res(124), this);
    m_optDocument->setObjectName(QStringLiteral("OptRec1"));
    for (QRadioButton *o : {m_optDossier, m_optDocument}) {
        o->setFont(police(8, true));
        o->setStyleSheet(QStringLiteral("color: rgb(15, 35, 70);"));
    }
    placer(m_optDossier, 240, 1050, 1500, 300);
    placer(m_optDocument, 1800, 1050, 1800, 300);
    m_optDocument->setChecked(true);

    m_valider = new BoutonBascule(this);
    m_valider->setObjectName(QStringLiteral("OInterface0"));
    m_valider->setText(Res(952));
    m_valider->setImageNormale(IconeTheme(QStringLiteral("edit-find")));
    m_valider->setImageSurvol(IconeValider());
    placer(m_valider, 3360, 533, 1200, 465);
    connect(m_valider, &QAbstractButton::clicked, this, [this] { OInterface_Click(0); });
    associerEntreeOk(m_saisie, m_valider, [this] { OInterface_Click(0); });

    m_l0 = ajouterLibelle(this, Res(967), 240, 1530, true);
    m_l0->setObjectName(QStringLiteral("L0"));
    m_l0->setStyleSheet(QStringLiteral("color: rgb(15, 35, 70);"));

    m_modele = new ModeleTrouvailles(this);
    m_liste = new QListView(this);
    m_liste->setObjectName(QStringLiteral("Liste"));
    m_liste->setFont(police(8));
    m_liste->setModel(m_modele);
    m_liste->setItemDelegate(new DelegueTrouvailles(m_liste));
    m_liste->setUniformItemSizes(true);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    placer(m_liste, 240, 1830, Largeur - 480, 2370);
    connect(m_liste, &QListView::doubleClicked, this, [this] { Liste_DblClick(); });
    m_liste->viewport()->installEventFilter(this);

    setTabOrder(m_saisie, m_valider);
    setTabOrder(m_valider, m_optDossier);
    setTabOrder(m_optDossier, m_optDocument);
    setTabOrder(m_optDocument, m_liste);

    habillerFond();
    m_saisie->setFocus();
}

const QList<Trouvaille> &FrmRecherche::entrees() const
{
    return m_modele->entrees();
}

void FrmRecherche::OInterface_Click(int)
{
    if (!m_valider->Value())
        return;
    const QString q = TrimSpaces(m_saisie->text());
    if (q.isEmpty()) {
        contexte().ui.informer(this, Res(968));
        m_saisie->setFocus();
    } else {
        const GenreRecherche genre = m_optDossier->isChecked() ? GenreRecherche::Dossier : GenreRecherche::Document;
        m_modele->remplacer(Rechercher(VueMyCoolGrid(*m_hote.MG()), q, genre));
    }
    m_valider->setValue(false);
}

void FrmRecherche::Liste_DblClick()
{
    const QModelIndex choisi = m_liste->currentIndex();
    if (!choisi.isValid() || !m_liste->selectionModel()->isSelected(choisi))
        return;
    if (const auto ligne = LigneDeCle(choisi.data(Qt::UserRole).toString())) {
        MyCoolGrid *grille = m_hote.MG();
        // What is selected must be seen: a document of a folded folder has no height, so its
        // folder is unfolded first, as a click on it would, then the row scrolled into view.
        if (!grille->IsLigneParent(*ligne)) {
            int dossier = *ligne;
            while (dossier > 1 && !grille->IsLigneParent(dossier))
                --dossier;
            if (dossier > 1 && grille->GetParentEtat(dossier) == QLatin1String("A"))
                grille->SelectLine(dossier);
        }
        grille->SelectLine(*ligne);
        grille->RendreLigneVisible(*ligne);
    }
    // The double click's second press is still down: the window goes once it is released here.
    // Gone before, the release would reach the main window after this dialog's loop, and Qt
    // would take the toolbar button that opened the dialog for the widget under the mouse: it
    // would show its hover picture and the status line its name instead of the choice.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_fermerAuRelachement = true;
        return;
    }
    decharger();
}

bool FrmRecherche::eventFilter(QObject *objet, QEvent *evenement)
{
    if (!m_liste || objet != m_liste->viewport())
        return FenetreHabillee::eventFilter(objet, evenement); // the frame's drag surfaces
    if (m_fermerAuRelachement && evenement->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evenement)->buttons() == Qt::NoButton) {
        m_fermerAuRelachement = false;
        // After the release has gone its whole way through this window.
        QMetaObject::invokeMethod(this, &FrmRecherche::decharger, Qt::QueuedConnection);
    }
    return false;
}

void FrmRecherche::Im_Commande_Click()
{
    decharger();
}

void FrmRecherche::finDeplacement()
{
    m_hote.MG()->setRedraw(true);
}

} // namespace cofrelis
