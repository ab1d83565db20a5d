#pragma once
#include <QString>

#include <functional>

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
// Keeps a document field's text within what the stored field holds: input that does not fit,
// typed or pasted, is cut to what fits (see ValidateurChamp). Each time the user's input is
// refused or cut (the field has the focus) the bell rings and `annoncer` receives the French
// message to show (a status line, a label...); a text the program sets is cut silently.
// Returns the validator it gave the line edit.
class ValidateurChamp;
ValidateurChamp *LimiterChamp(QLineEdit *champ, std::function<void(const QString &)> annoncer);
// A caption panel at a place in twips, its small picture (a theme icon) and its bold caption.
QLabel *CreerLegende(FenetreHabillee &fenetre, double gauche, double haut, const QString &icone, const QString &texte);

} // namespace cofrelis
