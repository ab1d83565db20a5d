#pragma once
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
// Selects the whole text each time the box gets the focus, so that typing replaces it.
void SelectionnerAuFocus(QLineEdit *champ);

// Makes a box's text a placeholder that the first key changing the text (typing, erasing,
// pasting) replaces, wherever the cursor was: a click into the box leaves the text unselected,
// so selecting it on focus is not enough. Other ways in (the context menu's paste, a drop) keep
// only what was added.
class TexteARemplacer : public QObject
{
public:
    explicit TexteARemplacer(QLineEdit *champ);

    // The box's current text is replaced by the next change.
    void armer();
    void desarmer() { m_arme = false; }
    bool arme() const { return m_arme; }
    // Arms again each time the box gets the focus, however it came.
    void armerAuFocus() { m_auFocus = true; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QLineEdit *m_champ;
    QString m_substitut;
    bool m_arme = false;
    bool m_auFocus = false;
};

// Keeps a document field's text within what the stored field holds: input that does not fit,
// typed or pasted, is cut to what fits (see ValidateurChamp). Each time the user's input is
// refused or cut (the field has the focus) the bell rings and `annoncer` receives the French
// message to show (a status line, a label...); a text the program sets is cut silently. When
// the user then leaves the field, `annoncer` receives the empty text: the message is about
// that field only and goes. Returns the validator it gave the line edit.
class ValidateurChamp;
ValidateurChamp *LimiterChamp(QLineEdit *champ, std::function<void(const QString &)> annoncer);
// A caption panel at a place in twips, its small picture (a theme icon) and its bold caption.
QLabel *CreerLegende(FenetreHabillee &fenetre, double gauche, double haut, const QString &icone, const QString &texte);

} // namespace cofrelis
