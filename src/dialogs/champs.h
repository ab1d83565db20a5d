#pragma once
#include "validateurchamp.h"

#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace cofrelis {

class FenetreHabillee;

// Pieces shared by the login and change-password dialogs.

// A text box that shows "*" for each character.
QLineEdit *CreerChampMotDePasse(QWidget *parent);
// Selects the whole text each time the box gets the focus, so that typing replaces it; also when
// a click gives the focus, whose press would otherwise put the cursor where it landed.
void SelectionnerAuFocus(QLineEdit *champ);

// Makes a box's text one that the first key changing the text (typing, erasing, pasting)
// replaces, wherever the cursor was: a click into a box that has the focus already leaves the
// text unselected, so selecting it on focus is not enough. Other ways in (the context menu's
// paste, a drop) keep only what was added.
class TexteARemplacer : public QObject
{
public:
    explicit TexteARemplacer(QLineEdit *champ);

    // The box's current text is a placeholder, not a value, until the next change replaces it.
    void armer();
    // The box's current text stays a value (OK uses it as it is), but the next change replaces it.
    void armerRemplacement();
    void desarmer() { m_arme = false; }
    // The placeholder is still in the box.
    bool arme() const { return m_arme && m_substitutArme; }
    // Arms again each time the box gets the focus, however it came.
    void armerAuFocus() { m_auFocus = true; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QLineEdit *m_champ;
    QString m_substitut;
    bool m_arme = false;
    bool m_substitutArme = false;
    bool m_auFocus = false;
};

// Keeps a field's text within what the stored field holds (a document field by default, or a
// folder name): input that does not fit, typed or pasted, is cut to what fits (see
// ValidateurChamp). Each time the user's input is refused or cut (the field has the focus) the
// bell rings and `annoncer` receives the French message to show (a status line, a label...); a
// text the program sets is cut silently. When the user then leaves the field, `annoncer`
// receives the empty text: the message is about that field only and goes. Returns the
// validator it gave the line edit.
ValidateurChamp *LimiterChamp(QLineEdit *champ, std::function<void(const QString &)> annoncer,
                              LimiteChamp limite = LimiteChamp::Document);
// A caption panel at a place in twips, its small picture (a theme icon) and its bold caption.
QLabel *CreerLegende(FenetreHabillee &fenetre, double gauche, double haut, const QString &icone, const QString &texte);

} // namespace cofrelis
