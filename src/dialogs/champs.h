#pragma once
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace cofrelis {

class FenetreHabillee;

// Pieces shared by the login and change-password dialogs.

// A text box that shows "*" for each character.
QLineEdit *CreerChampMotDePasse(QWidget *parent);
// Selects the whole text each time the box gets the focus, so that typing replaces it.
void SelectionnerAuFocus(QLineEdit *champ);
// A caption panel at a place in twips, its small picture (a theme icon) and its bold caption.
QLabel *CreerLegende(FenetreHabillee &fenetre, double gauche, double haut, const QString &icone, const QString &texte);

} // namespace cofrelis
