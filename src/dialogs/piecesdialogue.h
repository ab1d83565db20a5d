#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace cofrelis {

class BoutonBascule;
class FenetreHabillee;
class HoteGrille;
class PieceSkin;
class Reglages;
struct ReglageNombre;

// Pieces shared by the folder and new-document dialogs.

// The colour of a label from a colour of the settings (a Windows colour number).
void ColorerLibelle(QLabel *libelle, const Reglages &reglages, const ReglageNombre &reglage);

// A panel showing the picture that the main grid shows in column 1 of a row (row 0: the title
// strip, row 2: the first folder), stretched over the panel.
PieceSkin *PanneauImageGrille(FenetreHabillee &fenetre, HoteGrille &hote, int ligne, double gauche, double haut,
                              double largeur, double hauteur);

// The latching validation button of the entry dialogs, at a place in twips.
BoutonBascule *CreerBoutonOk(FenetreHabillee &fenetre, double gauche, double haut);

} // namespace cofrelis
