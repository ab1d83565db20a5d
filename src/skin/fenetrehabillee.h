#pragma once
#include "contexte.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace cofrelis {

class PieceSkin;
class BoutonBascule;

// The borderless skinned window every window of the program derives from. It has no system
// title bar: it draws its frame from the skin bitmaps, moves when a skin piece or a title label
// is dragged (with any mouse button), and lets Enter in a text box act as its OK button.
// Places and sizes are given in twips. The window frees itself when it closes
// (Qt::WA_DeleteOnClose): every showing creates it anew.
//
// Typical dialog:
//     creerPiecesDialogue(3840, 2940);   // the five pieces at the dialogs' proportions
//     habillerCadre();                    // header, left, right, bottom
//     ... own controls ...
//     habillerFond();                     // background, last
class FenetreHabillee : public QWidget
{
    Q_OBJECT

public:
    // The skin pieces and the bitmap each shows.
    enum class Piece { Entete, Gauche, Droite, Bas, Fond };

    explicit FenetreHabillee(Contexte &contexte, QWidget *parent = nullptr);
    ~FenetreHabillee() override;

    Contexte &contexte() const { return m_contexte; }

    // A fixed window size in twips (the dialogs); a resizable window sizes itself.
    void definirTailleTwips(double largeur, double hauteur);

    // Creates (or moves) one skin piece at a place in twips, as a child of the window, and
    // makes it a drag surface. The background stays below everything else.
    PieceSkin *creerPiece(Piece piece, double gauche, double haut, double largeur, double hauteur);
    PieceSkin *piece(Piece piece) const;
    // The five pieces at the dialogs' proportions for a window of this size in twips: header
    // 360 high, edges 45 wide, bottom 405 high, background between them.
    void creerPiecesDialogue(double largeur, double hauteur);

    // Dressing, in this order at load: header "enteteh", left "gauche", right "droit",
    // bottom "enteteb"; then the window's own set-up; last the background "Fond".
    void habillerCadre();
    void habillerFond();

    // A panel behind a field caption: undressed, but it drags the window like every piece.
    PieceSkin *ajouterPanneau(QWidget *parent, double gauche, double haut, double largeur, double hauteur);
    // A label (title or caption) in "DejaVu Sans" at a place in twips of its parent; a press on
    // it counts as a press on the piece under it at the same point.
    QLabel *ajouterLibelle(QWidget *parent, const QString &texte, double gauche, double haut, bool gras = false);
    // The header's small picture (the program's icon, 16 pixels at 120, 60) and the title label
    // L(1) at a place in twips of the header, bold; the title drags the window.
    QLabel *ajouterTitre(const QString &texte, double gauche = 555, double haut = 75);
    // The dialogs' close button Im_Commande in the header, 300 by 300 twips, tool tip "Fermer".
    // Connect its clicked() to the window's own close step; it acts on every click.
    BoutonBascule *ajouterBoutonFermer(double gauche = 3430, double haut = 30);
    // Makes any other widget a drag surface (a press on it starts the window drag).
    void ajouterSurfaceDeplacement(QWidget *surface);

    // Enter (key code 13) in this box latches the OK button and runs its click handler, exactly
    // as a click would; the key still reaches the box.
    void associerEntreeOk(QWidget *champ, BoutonBascule *ok, std::function<void()> okClick);

    // Places a child at a place in twips of its parent.
    static void placer(QWidget *controle, double gauche, double haut, double largeur, double hauteur);
    // "DejaVu Sans" (the original's "Verdana") at a size in points.
    static QFont police(double points = 8, bool gras = false);

    // Shows the window modal and returns when it has closed.
    void afficherModal();
    // Closes the window and frees it ("unloads" it).
    void decharger();
    // Takes the focus from the window's fields. Called first by a window's destructor: a field
    // that loses the focus as the window goes (its handlers write to the status line) must
    // still find the window whole.
    void lacherFocus();

Q_SIGNALS:
    // A drag ended (every release on a drag surface).
    void deplacementTermine();
    // The window has closed.
    void fermee();

protected:
    // Runs after each release on a drag surface; windows add their own step (saving their
    // position, switching the main grid's drawing back on) here or through deplacementTermine.
    virtual void finDeplacement() {}
    // True once decharger() has asked the window to close (a close from outside, by the
    // window manager, leaves it false).
    bool dechargementDemande() const { return m_dechargement; }

    bool eventFilter(QObject *objet, QEvent *evenement) override;
    // A window that has not been placed opens in the middle of the screen.
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Contexte &m_contexte;
    bool m_dechargement = false;
    QHash<int, QPointer<PieceSkin>> m_pieces;
};

} // namespace cofrelis
