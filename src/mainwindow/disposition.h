#pragma once
#include "placesdate.h"

#include <QDate>
#include <QList>
#include <QString>

namespace cofrelis {

class LectureGrille;
class Reglages;

// Design size of the main window, in twips.
inline constexpr int LargeurPrincipale = 15000;
inline constexpr int HauteurPrincipale = 12000;

// The controls of the main window that its load and resize steps place, in twips. Each is in
// its container's coordinates: the window, except `pp` (in the header) and `heure` (in the
// status line).
struct DispositionPrincipale
{
    RectTwips entete;     // Fond(0), carries the title
    RectTwips bordGauche; // Fond(1)
    RectTwips bordDroit;  // Fond(2)
    RectTwips image1;     // small picture at the left end of the header
    RectTwips ssPanel1;   // picture panel in the header
    RectTwips pp;         // holder of the three window buttons
    RectTwips barreHaut;  // TbToolbar(0)
    RectTwips barreBas;   // TbToolbar(1)
    RectTwips fondBleu;   // background piece between the strips
    RectTwips grille;     // MG
    RectTwips aide;       // WB, the help viewer over the grid
    RectTwips statut;     // EnteteB, the status line
    RectTwips heure;      // the clock

    // The design places.
    static DispositionPrincipale conception();
};

// Load step 5: the upper strip just under the header, the grid at (200, 1500).
void PlacerBarreEtGrille(DispositionPrincipale &d);

// The resize step for a window of this size, table row by table row; a row that would give a
// negative size is skipped and the next one runs. The edge pieces follow the window's right
// edge and height as well, so that a maximised window keeps its frame.
void Redimensionner(DispositionPrincipale &d, int largeur, int hauteur);

// Design places of the window buttons inside `pp`: minimise, maximise or restore, close.
RectTwips PlaceBoutonFenetre(int index);

// Design place of toolbar button `index` in its strip (0 to 9 upper, 10 to 16 lower).
RectTwips PlaceBoutonBarre(int index);
// The strip of a toolbar button: 0 upper, 1 lower.
inline int BarreDuBouton(int index) { return index < 10 ? 0 : 1; }
inline constexpr int NombreBoutons = 17;

// The window's place at start-up (load step 4), for a screen of this size in twips:
// whole screen when "Windowstate" is not 0, else 15000 × 12000 at "MainLeft", "MainTop"
// (centred by default) with the title bar kept on the screen, then fitted to the screen.
RectTwips PlaceDemarrage(const Reglages &reglages, int largeurEcran, int hauteurEcran);
// The place the maximise-or-restore button gives back: 15000 × 12000 at the stored place,
// moved so that the title bar is on the screen, its size not fitted to the screen.
RectTwips PlaceRestauree(const Reglages &reglages, int largeurEcran, int hauteurEcran);

// --- In-place editors ------------------------------------------------------------------------

inline constexpr int NombreEditeurs = 11; // Saisie(0) to Saisie(10)

struct PlaceEditeur
{
    QString texte;
    RectTwips rect; // in the window's coordinates
    QString tag;    // "V" while it has a place over the grid
    bool visible = false;
};

// The editors' layout over one row of the grid: one editor per column 0 to 10, side by side
// from the grid's left edge, each 2 twips wider than its column and 3 twips after the previous
// one, at the row's top and height. An editor that would start past the grid's right edge gets
// no place; the last one that starts inside is cut at the edge. Editors 0 to 2 never show.
// When the row does not exist the header row's places are kept and the texts are empty.
// Rows follow the grid's scrolling: an editor is cut at the top and bottom of the area that
// shows the cells (`hauteurVue` twips from the grid's top, the whole grid when negative), and
// gets no place when nothing of its row is in view. The right edge is that of the same area
// (`largeurVue` twips from the grid's left, the whole grid when negative): a vertical scroll
// bar is never covered.
QList<PlaceEditeur> PlacerEditeurs(const LectureGrille &grille, int ligne, const RectTwips &placeGrille,
                                   bool visible, int hauteurVue = -1, int largeurVue = -1);

// The date panel's place for a date editor: centred horizontally on the editor, its top the
// row's top plus the calendar's top within the panel. Inside an area of the window's size
// (`largeurZone` × `hauteurZone` twips from the window's corner; no limit when negative) the
// panel is always whole: when it does not fit under the row it opens above it, its bottom at
// the row's top, and it is moved sideways no more than it must to stay inside.
RectTwips PlacePanneauDate(const RectTwips &editeur, int hautGrille, int hautLigne, int largeurZone = -1,
                           int hauteurZone = -1);

// The day a date field's text stands for: the short form "05/03/2024", also without its
// leading zeros ("5/3/2024", as files written by other hands hold it). Not a date: an invalid
// QDate.
QDate DateDuTexte(const QString &texte);

} // namespace cofrelis
