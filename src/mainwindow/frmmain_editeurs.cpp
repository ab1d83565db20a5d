// The main window's in-place editors over the selected document's row, and its date panel.
#include "frmmain.h"

#include "champs.h"
#include "chiffre.h"
#include "donnees.h"
#include "effacement.h"
#include "garde.h"
#include "lecturemycoolgrid.h"
#include "operationsgrille.h"
#include "panneaudate.h"
#include "pieceskin.h"
#include "textesprincipale.h"
#include "vuecellules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <utility>

namespace cofrelis {

namespace {

// Gives an editor another text. What it held, a deciphered field, is overwritten once the editor
// has let it go: its text and the copy its layout draws. A buffer someone else still shares (what
// the user copied to the clipboard) is left whole to its holder.
void remplacerTexte(QLineEdit *e, const QString &texte)
{
    QString ancien = e->text();
    QString affiche = e->displayText();
    e->setText(texte);
    EcraserTexte(ancien);
    EcraserTexte(affiche);
}

bool estDate(int index)
{
    return index == ChampDateDebut || index == ChampDateFin;
}

} // namespace

void frmMain::ecraserSaisies()
{
    m_placesEditeurs.clear();
    m_saisiesEnAttente.clear();
    for (QLineEdit *e : std::as_const(m_saisies)) {
        const QSignalBlocker silence(e);
        remplacerTexte(e, QString());
    }
}

void frmMain::RendreSaisieVisible(bool Visible, int FlagDebut, int)
{
    m_mg->setRedraw(false);

    int ligne = contexte().session.LigneDocumentCourante;
    if (m_saisies.size() == NombreEditeurs && (!Visible || ligne != m_ligneSaisie)) {
        // The editor being typed in stores its text before the editors go away (the focus-out
        // that follows finds it stored).
        if (const int i = saisieEnCours(); i > 0 && !Visible) {
            Saisie_LostFocus(i);
            m_saisies[i]->clearFocus();
        }
        // So does every editor whose store the user gave up: the user is asked again, and once
        // the file is free it is stored.
        enregistrerEnAttente();
        // Given up again: the editors stay over their row with what was typed, however the
        // selection moved, until it is stored.
        if (!m_sansEcriture && !m_saisiesEnAttente.isEmpty()) {
            Visible = true;
            ligne = m_ligneSaisie;
        }
    }
    m_saisieVisible = Visible;

    if (FlagDebut == 0 && m_saisies.size() == 1) {
        QLineEdit *modele = m_saisies[0];
        for (int i = 1; i < NombreEditeurs; ++i) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Saisie%1").arg(i));
            e->setFrame(modele->hasFrame());
            e->setPalette(modele->palette());
            e->setFont(modele->font());
            e->hide();
            if (estDate(i))
                e->setReadOnly(true); // filled from the calendar only: what it shows is stored
            else if (i >= ChampTitre)
                // Once the user leaves the field, the status line shows the selection again.
                LimiterChamp(e, [this](const QString &texte) { definirStatut(texte.isEmpty() ? m_texteStatut : texte); });
            e->installEventFilter(this);
            m_saisies.append(e);
        }
    }
    if (m_saisies.size() != NombreEditeurs) {
        m_mg->setRedraw(true);
        return;
    }

    // Laid out again over the same row (a resize): the editor being typed in keeps its text, and
    // so do those whose store the user gave up.
    const bool memeLigne = Visible && ligne == m_ligneSaisie;
    const int enCours = memeLigne ? saisieEnCours() : -1;
    if (!memeLigne)
        m_saisiesEnAttente.clear();
    // Only the area that shows the cells counts, not the scroll bars under it and beside it.
    const QWidget *cellules = m_mg->vue()->viewport();
    const QPoint coinVue = cellules->mapTo(m_mg, QPoint(cellules->width(), cellules->height()));
    // Without a scroll bar beside it the area ends with the grid (not a pixel's rounding before).
    const int largeurVue = coinVue.x() < m_mg->width() ? VersTwips(coinVue.x()) : -1;
    m_placesEditeurs = PlacerEditeurs(LectureMyCoolGrid(*m_mg), ligne, m_dispo.grille, Visible, VersTwips(coinVue.y()),
                                      largeurVue);
    if (Visible && !memeLigne) {
        m_ligneSaisie = ligne;
        // The document they edit, to find its row again when the grid is loaded anew.
        const LectureMyCoolGrid grille(*m_mg, ligne);
        const auto cles = ClesDocument(grille, ligne);
        m_documentSaisi = cles ? std::optional<std::pair<int, int>>({cles->numDocument, cles->numDossier}) : std::nullopt;
    }
    // The editor being typed in scrolled out of view: its text is stored before it hides.
    if (enCours > 0 && !m_placesEditeurs.at(enCours).visible) {
        Saisie_LostFocus(enCours);
        m_saisies[enCours]->clearFocus();
    }
    for (int i = 0; i < NombreEditeurs; ++i) {
        QLineEdit *e = m_saisies[i];
        PlaceEditeur &p = m_placesEditeurs[i];
        // The editor keeps the only share of its text, so that it can overwrite it later.
        QString texte = std::exchange(p.texte, QString());
        if (i != enCours && !m_saisiesEnAttente.contains(i)) {
            remplacerTexte(e, texte);
            e->setCursorPosition(0);
        } else {
            EcraserTexte(texte);
        }
        placer(e, p.rect.gauche, p.rect.haut, p.rect.largeur, p.rect.hauteur);
        e->setProperty("Tag", p.tag);
        if (p.visible) {
            e->show();
            e->raise();
        } else {
            e->hide();
        }
    }
    for (int i = 0; i < 3; ++i)
        m_saisies[i]->hide();
    m_mg->setRedraw(true);
}

void frmMain::MG_Defilement()
{
    if (!m_saisieVisible || m_saisies.size() != NombreEditeurs)
        return;
    RendreSaisieVisible(true, 1, 0);
    RendreSaisieVisibleCalendrier(false);
}

void frmMain::prevoirPlacesEditeurs()
{
    if (!m_saisieVisible || std::exchange(m_placesPrevues, true))
        return;
    // Laid out once the grid has taken in the new size: the widths of its columns follow.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placesPrevues = false;
            if (m_saisieVisible && m_saisies.size() == NombreEditeurs)
                RendreSaisieVisible(true, 1, 0);
        },
        Qt::QueuedConnection);
}

void frmMain::RendreSaisieVisibleCalendrier(bool Visible)
{
    m_panCal->setVisible(Visible);
    if (Visible)
        m_panCal->raise();
    m_mg->setRedraw(true);
}

int frmMain::saisieEnCours() const
{
    // The window's own focus widget: it stays the editor while another window is active, when
    // the application's focus widget is elsewhere.
    const int i = int(m_saisies.indexOf(qobject_cast<QLineEdit *>(focusWidget())));
    return i > 0 && !m_saisies[i]->isHidden() ? i : -1;
}

bool frmMain::eventFilter(QObject *objet, QEvent *evenement)
{
    // The area that shows the cells changes size after the window does, when the grid shows or
    // hides a scroll bar: the editors end where it ends.
    if (objet == m_zoneCellules) {
        if (evenement->type() == QEvent::Resize)
            prevoirPlacesEditeurs();
        return false;
    }
    const int index = m_saisies.indexOf(qobject_cast<QLineEdit *>(objet));
    if (index > 0) {
        // Switching to another window, or a popup, leaves the editor its focus.
        const auto changeDeFenetre = [evenement] {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(evenement)->reason();
            return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
        };
        switch (evenement->type()) {
        case QEvent::FocusIn:
            if (!changeDeFenetre() && !m_retourCalendrier)
                Saisie_GotFocus(index);
            break;
        case QEvent::FocusOut: {
            if (changeDeFenetre())
                break;
            // A click in the grid: the text is stored when the grid reports the click, before
            // it selects anything else, so that a base in use asks once for the click.
            const auto raison = static_cast<QFocusEvent *>(evenement)->reason();
            const QWidget *suivant = QApplication::focusWidget();
            if (raison == Qt::MouseFocusReason && suivant && m_mg->isAncestorOf(suivant)) {
                if (!m_sansEcriture && index >= ChampTitre && index <= ChampRemarques && !estDate(index)
                    && texteCellule(m_ligneSaisie, index) != m_saisies[index]->text())
                    m_saisiesEnAttente.insert(index);
                break;
            }
            Saisie_LostFocus(index);
            break;
        }
        case QEvent::MouseButtonPress:
            // A date editor that already has the focus opens its calendar again when clicked.
            if (estDate(index) && !m_panCal->isVisible() && m_saisies[index]->hasFocus())
                Saisie_GotFocus(index);
            break;
        case QEvent::KeyPress: {
            const auto *touche = static_cast<QKeyEvent *>(evenement);
            if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
                Saisie_KeyPress(index, 13);
            break;
        }
        default:
            break;
        }
        return false;
    }
    return FenetreHabillee::eventFilter(objet, evenement);
}

void frmMain::Saisie_GotFocus(int Index)
{
    if (!estDate(Index)) {
        RendreSaisieVisibleCalendrier(false);
        return;
    }
    int l = 0, haut = 0, h = 0;
    m_mg->GetColumnInfos(m_ligneSaisie, 0, l, haut, h);
    // Whole inside the window, wherever the row is.
    m_placePanCal = PlacePanneauDate(m_placesEditeurs.value(Index).rect, m_dispo.grille.haut, haut, VersTwips(width()),
                                     VersTwips(height()));
    placer(m_panCal, m_placePanCal.gauche, m_placePanCal.haut, m_placePanCal.largeur, m_placePanCal.hauteur);
    // A text that is not a date opens the calendar on today's date.
    ProposerDate(m_calendrier, DateDuTexte(m_saisies[Index]->text()));
    m_tagPanCal = Index;
    RendreSaisieVisibleCalendrier(true);
}

void frmMain::Saisie_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    m_saisieGardee = false;
    Saisie_LostFocus(Index);
    if (!m_saisieGardee)
        enregistrerEnAttente();
    // The user gave up storing while the base was in use: the editor stays, with the text.
    if (std::exchange(m_saisieGardee, false))
        return;
    RendreSaisieVisible(false, 1, 0);
    RendreSaisieVisibleCalendrier(false);
}

void frmMain::Saisie_LostFocus(int Index)
{
    // The date fields are stored only from the calendar.
    if (m_sansEcriture || Index < ChampTitre || Index > ChampRemarques || estDate(Index))
        return;
    const QString texte = m_saisies[Index]->text();
    if (texteCellule(m_ligneSaisie, Index) == texte)
        return;
    enregistrerChamp(Index, texte);
}

bool frmMain::enregistrerChamp(int index, const QString &texte)
{
    // The keys are those of the row the editors stand over, read before anything else runs.
    const LectureMyCoolGrid grille(*m_mg, m_ligneSaisie);
    if (!ClesDocument(grille, m_ligneSaisie))
        return false;
    const int ligne = m_ligneSaisie;
    const QString chiffre = Crypter(texte);
    const auto ecriture = GarderEcriture(contexte().ui, this, [&] {
        return MajDocument(contexte().session, grille, index, chiffre);
    });
    if (!ecriture) {
        // Nothing stored: the cell keeps the stored text, the editor what was typed, until it
        // is stored or the user is asked again.
        m_saisieGardee = true;
        m_saisiesEnAttente.insert(index);
        return false;
    }
    m_saisiesEnAttente.remove(index);
    if (ecriture->issue == IssueEcriture::Refusee) {
        documentChangeAilleurs();
        return false;
    }
    m_mg->MajColumnInfos(ligne, index, texte);
    m_mg->MajColumnInfos(ligne, ColonneEmpreinte, ecriture->empreinte);
    // The file changed: the kept read can no longer serve, and the replaced text goes with it.
    oublierLu();
    return true;
}

bool frmMain::enregistrerEnAttente()
{
    if (m_sansEcriture || m_saisies.size() != NombreEditeurs)
        return true;
    // A copy: each store changes the set, and a refused one reloads the grid and empties it.
    const QSet<int> enAttente = m_saisiesEnAttente;
    for (const int i : enAttente) {
        if (!m_saisiesEnAttente.contains(i))
            continue;
        const QString texte = m_saisies[i]->text();
        if (texteCellule(m_ligneSaisie, i) == texte) {
            m_saisiesEnAttente.remove(i);
            continue;
        }
        if (!enregistrerChamp(i, texte)) {
            if (!m_saisiesEnAttente.isEmpty())
                m_saisieGardee = true;
            return false;
        }
    }
    return true;
}

void frmMain::documentChangeAilleurs()
{
    // The editors stand over rows that are about to change: they store nothing more.
    const QScopedValueRollback<bool> sansEcriture(m_sansEcriture, true);
    contexte().ui.message(this, TexteDocumentChangeAilleurs(), ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    m_mg->setRedraw(false);
    RendreSaisieVisible(false, 1, 0);
    RendreSaisieVisibleCalendrier(false);
    rechargerGrille();
    m_mg->setRedraw(true);
}

void frmMain::Calendrier_Click()
{
    const int k = m_tagPanCal;
    if (!estDate(k))
        return;
    const QString texte = m_calendrier->selectedDate().toString(FormatDate());
    remplacerTexte(m_saisies[k], texte);
    if (!enregistrerChamp(k, texte) && !m_saisieVisible)
        return; // another program changed the document: the grid was loaded again
    // The focus goes back to the date editor before the panel hides, or it would move on to
    // the next editor and the next key would replace that one's text. The panel stays shut.
    if (!m_saisies[k]->isHidden()) {
        const QScopedValueRollback<bool> retour(m_retourCalendrier, true);
        m_saisies[k]->setFocus(Qt::OtherFocusReason);
        m_saisies[k]->deselect();
        m_saisies[k]->end(false);
    }
    RendreSaisieVisibleCalendrier(false);
}

} // namespace cofrelis
