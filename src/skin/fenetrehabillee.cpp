/*
 * Builds the frameless skinned window. Pieces made by creerPiece are kept by enum value and
 * dressed later from bitmap names. Every piece, label, title and panel registered as a drag
 * surface gets the window as its event filter, which turns press, move and release into calls on
 * the drag state in the shared Contexte and moves the window. Enter in a field is routed to an OK
 * button by a small filter object. Closing emits fermee, which afficherModal's local loop waits
 * for; decharger emits it itself for a window never shown.
 */
#include "fenetrehabillee.h"

#include "boutonbascule.h"
#include "deplacement.h"
#include "iconeprogramme.h"
#include "iconestheme.h"
#include "imagesskin.h"
#include "pieceskin.h"
#include "twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QApplication>
#include <QScreen>

namespace cofrelis {

namespace {

// The same name serves as the piece's object name and as the skin bitmap's key. A value outside
// the enum gives an empty name.
const char *nomBitmap(FenetreHabillee::Piece piece)
{
    switch (piece) {
    case FenetreHabillee::Piece::Entete: return "enteteh";
    case FenetreHabillee::Piece::Gauche: return "gauche";
    case FenetreHabillee::Piece::Droite: return "droit";
    case FenetreHabillee::Piece::Bas: return "enteteb";
    case FenetreHabillee::Piece::Fond: return "Fond";
    }
    return "";
}

// Enter in one text box: latches the OK button and runs its click handler. A child of the box,
// so it goes with it.
class FiltreEntree : public QObject
{
public:
    FiltreEntree(QWidget *champ, BoutonBascule *ok, std::function<void()> okClick)
        : QObject(champ), m_ok(ok), m_okClick(std::move(okClick))
    {
        champ->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent *>(evenement)->key();
            // The button is held by QPointer, so once it is deleted Enter does nothing. The latch
            // is set before the handler runs, so a handler following the Value() rule sees it
            // pressed.
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && m_ok) {
                m_ok->setValue(true);
                m_okClick();
            }
        }
        return false; // the key still reaches the box
    }

private:
    QPointer<BoutonBascule> m_ok;
    std::function<void()> m_okClick;
};

} // namespace

// Qt::Window keeps it top-level even with a parent. With no system frame, dragging is done by the
// event filter.
FenetreHabillee::FenetreHabillee(Contexte &contexte, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_contexte(contexte)
{
    // An accepted close also deletes the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(police());
}

FenetreHabillee::~FenetreHabillee() = default;

void FenetreHabillee::definirTailleTwips(double largeur, double hauteur)
{
    setFixedSize(TaillePixels(largeur, hauteur));
}

PieceSkin *FenetreHabillee::creerPiece(Piece quoi, double gauche, double haut, double largeur, double hauteur)
{
    // A reference into the hash: the first use inserts a null pointer, so a new widget is made. A
    // later call reuses the existing piece and only moves it, and a piece deleted meanwhile is
    // made again.
    QPointer<PieceSkin> &p = m_pieces[int(quoi)];
    if (!p) {
        p = new PieceSkin(this);
        p->setObjectName(QString::fromLatin1(nomBitmap(quoi)));
        ajouterSurfaceDeplacement(p);
    }
    placer(p, gauche, haut, largeur, hauteur);
    // Lowered on every call, so the background ends up under all sibling widgets that exist at
    // that moment.
    if (quoi == Piece::Fond)
        p->lower();
    p->show();
    return p;
}

PieceSkin *FenetreHabillee::piece(Piece quoi) const
{
    return m_pieces.value(int(quoi));
}

void FenetreHabillee::creerPiecesDialogue(double largeur, double hauteur)
{
    constexpr double Entete = 360, Bord = 45, Bas = 405;
    definirTailleTwips(largeur, hauteur);
    // For 3840 by 2940, the middle is 2940 − 360 − 405 = 2175. The background is placed at 45, 360
    // with size 3750 by 2175, and the bottom strip starts at 2535.
    const double milieu = hauteur - Entete - Bas;
    creerPiece(Piece::Fond, Bord, Entete, largeur - 2 * Bord, milieu);
    creerPiece(Piece::Entete, 0, 0, largeur, Entete);
    creerPiece(Piece::Gauche, 0, Entete, Bord, milieu);
    creerPiece(Piece::Droite, largeur - Bord, Entete, Bord, milieu);
    creerPiece(Piece::Bas, 0, hauteur - Bas, largeur, Bas);
}

void FenetreHabillee::habillerCadre()
{
    // Pieces never created are skipped; the background is left for habillerFond.
    for (Piece quoi : {Piece::Entete, Piece::Gauche, Piece::Droite, Piece::Bas})
        if (PieceSkin *p = piece(quoi))
            p->definirImage(ImageSkin(QString::fromLatin1(nomBitmap(quoi))));
}

void FenetreHabillee::habillerFond()
{
    if (PieceSkin *p = piece(Piece::Fond))
        p->definirImage(ImageSkin(QString::fromLatin1(nomBitmap(Piece::Fond))));
}

PieceSkin *FenetreHabillee::ajouterPanneau(QWidget *parent, double gauche, double haut, double largeur, double hauteur)
{
    auto *p = new PieceSkin(parent ? parent : this);
    placer(p, gauche, haut, largeur, hauteur);
    ajouterSurfaceDeplacement(p);
    return p;
}

QLabel *FenetreHabillee::ajouterLibelle(QWidget *parent, const QString &texte, double gauche, double haut, bool gras)
{
    auto *l = new QLabel(texte, parent ? parent : this);
    l->setFont(police(8, gras));
    // The label is sized to its text before being moved to its twips place.
    l->adjustSize();
    l->move(VersPixels(gauche), VersPixels(haut));
    ajouterSurfaceDeplacement(l);
    return l;
}

QLabel *FenetreHabillee::ajouterTitre(const QString &texte, double gauche, double haut)
{
    // Without a header piece, the picture and title go on the window itself.
    QWidget *entete = piece(Piece::Entete) ? static_cast<QWidget *>(piece(Piece::Entete)) : this;
    auto *image = new QLabel(entete);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(IconeProgramme().pixmap(16, 16));
    // 120, 60 twips is 8, 4 pixels, and 16 pixels is 240 twips.
    placer(image, 120, 60, VersTwips(16), VersTwips(16));
    ajouterSurfaceDeplacement(image);
    QLabel *titre = ajouterLibelle(entete, texte, gauche, haut, true);
    titre->setObjectName(QStringLiteral("L1"));
    titre->setStyleSheet(QStringLiteral("color: rgb(20, 45, 80);"));
    return titre;
}

BoutonBascule *FenetreHabillee::ajouterBoutonFermer(double gauche, double haut)
{
    QWidget *entete = piece(Piece::Entete) ? static_cast<QWidget *>(piece(Piece::Entete)) : this;
    auto *b = new BoutonBascule(entete);
    b->setObjectName(QStringLiteral("Im_Commande"));
    b->setPlat(true);
    // Undoes the constructor's setCheckable(true), so clicked() fires with no latch and Value()
    // stays false.
    b->setCheckable(false); // acts on every click, never stays latched
    b->setFocusPolicy(Qt::NoFocus);
    b->setImageNormale(IconeFermer());
    b->setToolTip(QStringLiteral("Fermer"));
    // 300 twips makes a 20-pixel square.
    placer(b, gauche, haut, 300, 300);
    return b;
}

void FenetreHabillee::ajouterSurfaceDeplacement(QWidget *surface)
{
    surface->installEventFilter(this);
}

void FenetreHabillee::associerEntreeOk(QWidget *champ, BoutonBascule *ok, std::function<void()> okClick)
{
    // The filter is not kept here: the field owns it.
    new FiltreEntree(champ, ok, std::move(okClick));
}

void FenetreHabillee::placer(QWidget *controle, double gauche, double haut, double largeur, double hauteur)
{
    // Each value is rounded on its own; for example, 3840 twips gives 256 pixels.
    controle->setGeometry(RectPixels(gauche, haut, largeur, hauteur));
}

QFont FenetreHabillee::police(double points, bool gras)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

void FenetreHabillee::setVisible(bool visible)
{
    // Placed before the window system shows it: a window moved while it is being shown is
    // drawn in the middle, but Qt keeps believing it sits at the screen's corner until the user
    // first clicks it, and a combo box's list opened before then appears in that corner.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)) {
        // Only on the step from hidden to shown, and only if nothing has called move yet. The
        // frame's centre goes on the screen's available area.
        if (const QScreen *ecran = screen()) {
            QRect cadre = frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            move(cadre.topLeft());
        }
    }
    QWidget::setVisible(visible);
}

void FenetreHabillee::afficherModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    // Connected before show, so a close at any point quits the loop.
    connect(this, &FenetreHabillee::fermee, &boucle, &QEventLoop::quit);
    show();
    boucle.exec();
}

void FenetreHabillee::lacherFocus()
{
    // Only a focus widget inside this window is cleared.
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

void FenetreHabillee::decharger()
{
    // Set before close, so the close steps can read dechargementDemande as true.
    m_dechargement = true;
    if (isVisible()) {
        close();
    } else {
        // Unloaded before it was ever shown (a login that succeeds while the window loads).
        Q_EMIT fermee();
        // A window never shown gets no closeEvent, so it emits fermee and schedules its own
        // deletion.
        deleteLater();
    }
}

bool FenetreHabillee::eventFilter(QObject *objet, QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Both press and double click start the drag, and the event is consumed, so the surface
        // itself never receives it.
        auto *w = qobject_cast<QWidget *>(objet);
        if (!w)
            break;
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        // The press point in the window's coordinates: a label passes its own Left and Top on,
        // a piece its own, so the grab point is the same whichever surface was pressed.
        DebuterDeplacement(m_contexte.deplacement, w->mapTo(this, souris->position()));
        return true;
    }
    case QEvent::MouseMove: {
        if (!objet->isWidgetType())
            break;
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        // A move with no drag held changes nothing but is still consumed.
        if (const auto pos = PositionDeplacement(m_contexte.deplacement, souris->globalPosition().toPoint()))
            move(*pos);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!objet->isWidgetType())
            break;
        // Every release ends the drag and runs both end steps, even with no earlier press.
        FinirDeplacement(m_contexte.deplacement);
        finDeplacement();
        Q_EMIT deplacementTermine();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objet, evenement);
}

void FenetreHabillee::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // fermee is emitted only when the close was accepted.
    if (event->isAccepted())
        Q_EMIT fermee();
}

} // namespace cofrelis
