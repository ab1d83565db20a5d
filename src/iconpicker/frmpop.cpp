/*
 * Builds and runs the icon picker's popup. The constructor adds the banner item and a blank
 * element 0, then fills one item per icon from the database. Afficher reloads when IconesModifiees
 * is set, hands the pictures and this window to the menu layer through AfficherIcones, then runs
 * the menu modally. A chosen item reaches Icone_Click through a lambda that holds its index, and
 * the item's data holds the icon key from which the number is read. The choice goes to the waiting
 * dialog while the grid's Tag is set; otherwise it is written to the current document's record,
 * then to the grid's cells.
 */
#include "frmpop.h"

#include "banniere.h"
#include "contexte.h"
#include "donnees.h"
#include "garde.h"
#include "icones.h"
#include "lecturemycoolgrid.h"
#include "listeimages.h"
#include "operationsgrille.h"

#include <QScopedValueRollback>

namespace cofrelis {

using namespace menus;

FrmPop::FrmPop(Contexte &contexte, MyCoolGrid &grille, const ListeImages &imgCONTENU, std::function<void()> aPropos,
               std::function<void()> documentChange)
    : m_contexte(contexte), m_grille(grille), m_imgContenu(imgCONTENU), m_aPropos(std::move(aPropos)),
      m_documentChange(std::move(documentChange)), m_couche(contexte.ui, contexte.reglages), m_images(imgCONTENU)
{
    setObjectName(QStringLiteral("FrmPop"));
    // The banner's caption (LegendeBarre) names its picture "ImTool(1)", so the picture must be
    // registered under exactly that name.
    m_controles.addPicture(QStringLiteral("ImTool(1)"), ImageBanniere(QString::fromLatin1(TitreApplication)));

    m_icones = new MenuPopup(QStringLiteral("&Icones"), this);
    m_icones->setObjectName(QStringLiteral("Icones"));
    m_barre = m_icones->addAction(QString::fromLatin1(LegendeBarre));
    connect(m_barre, &QAction::triggered, this, &FrmPop::Barre_Click);
    // Element 0 is there from the start, blank and without a tag.
    QAction *premier = m_icones->addAction(LegendeIcone(QString(), QString()));
    // Element 0 keeps this connection through every reload, because ChargerIconesDatabase only
    // relabels it.
    connect(premier, &QAction::triggered, this, [this] { Icone_Click(0); });
    m_items.append(premier);

    ChargerIconesDatabase();
}

FrmPop::~FrmPop()
{
    // The menu and the registration go before the layer they belong to.
    delete m_icones;
    m_couche.ReleaseMenus(this);
}

QString FrmPop::tagIcone(int index) const
{
    // QList::value gives null for an index outside the list, so such an index yields an empty tag
    // rather than a read past the end.
    return m_items.value(index) ? m_items.at(index)->data().toString() : QString();
}

void FrmPop::ChargerIconesDatabase()
{
    // Deleting a QAction also takes it out of the menu. Element 0 is kept so that it always
    // exists.
    while (m_items.size() > 1)
        delete m_items.takeLast();
    const QList<cofrelis::Icone> icones = Garder(m_contexte.ui, this, [this] { return ListeIcones(&m_contexte.session.Cles); });
    // Icon i lands on item i, so element 0 takes the first icon of the list.
    for (int i = 0; i < icones.size(); ++i) {
        if (i > 0) {
            QAction *item = m_icones->addAction(QString());
            // i is captured by value, so each item reports its own position when chosen.
            connect(item, &QAction::triggered, this, [this, i] { Icone_Click(i); });
            m_items.append(item);
        }
        // The key goes into the item's data, where tagIcone reads it back, and into the caption,
        // where the layer looks up the picture of that name.
        const QString cle = ListeImages::CleIcone(icones.at(i).Num);
        m_items.at(i)->setText(LegendeIcone(icones.at(i).Libelle, cle));
        m_items.at(i)->setData(cle);
    }
}

void FrmPop::AfficherIcones()
{
    m_couche.SetSelectDisabled(true);
    m_couche.SetGradientSelection(true);
    m_couche.SetItalicSelection(false);
    m_couche.SetRaisedIcons(true);
    // Each item names its picture by the icon's key, found in the library whatever its place.
    for (int i = 0; i < m_items.size(); ++i) {
        const QString cle = tagIcone(i);
        if (cle.isEmpty())
            continue;
        const int position = m_imgContenu.position(cle);
        // A position of 0 registers an empty picture under the key.
        m_controles.addPicture(cle, position ? m_imgContenu.image(position).toImage() : QImage());
    }
    m_couche.InitializeMenus(this, &m_images, myTips, 0, &m_controles);
    // Cleared here, so the next Afficher reloads only after something sets the flag again.
    m_contexte.IconesModifiees = false;
}

void FrmPop::Icone_Click(int Index)
{
    const QString cle = tagIcone(Index);
    // NumeroIcone drops the tag's first character, so the key "A 5" gives "5". Element 0 without a
    // tag gives an empty number, and the choice is ignored.
    const QString numero = NumeroIcone(cle);
    if (numero.isEmpty())
        return;
    if (!m_grille.Tag.isEmpty()) {
        // The add-document dialog is waiting.
        if (m_dialogue) {
            const int position = m_imgContenu.position(cle);
            // As in AfficherIcones, a position of 0 sends a null pixmap.
            m_dialogue(numero, position ? m_imgContenu.image(position) : QPixmap());
        }
        return;
    }
    const LectureMyCoolGrid lecture(m_grille);
    const int ligne = m_grille.CurrentRow;
    // Only a document row has an icon to change (the command is enabled on no other).
    if (!ClesDocument(lecture, ligne))
        return;
    const auto ecriture = GarderEcriture(m_contexte.ui, this, [&] {
        return MajDocument(m_contexte.session, lecture, ChampNumIcone, numero);
    });
    if (!ecriture)
        return; // the base stayed in use: the row keeps its icon
    if (ecriture->issue == IssueEcriture::Refusee) {
        if (m_documentChange)
            m_documentChange();
        return;
    }
    // The grid is changed only after the record was written. Both cells are set before the single
    // repaint.
    m_grille.MajColumnInfos(ligne, ColonneIcone, numero);
    m_grille.MajColumnInfos(ligne, ColonneEmpreinte, ecriture->empreinte);
    m_grille.ReDessiner();
}

void FrmPop::Barre_Click()
{
    if (m_aPropos)
        m_aPropos();
}

void FrmPop::Afficher(const QPoint &position, const RecevoirIcone &dialogue)
{
    if (m_contexte.IconesModifiees)
        ChargerIconesDatabase();
    AfficherIcones();
    // The dialog callback is set only while exec runs and is restored afterwards, even on an
    // exception. Since the choice is handled inside exec, a later choice finds the previous value.
    const QScopedValueRollback<RecevoirIcone> attente(m_dialogue, dialogue);
    m_icones->exec(position);
}

} // namespace cofrelis
