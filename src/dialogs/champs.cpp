#include "champs.h"

#include "fenetrehabillee.h"
#include "iconestheme.h"
#include "pieceskin.h"
#include "validateurchamp.h"

#include <QApplication>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace cofrelis {

namespace {

class SelectionAuFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::FocusIn)
            if (auto *champ = qobject_cast<QLineEdit *>(objet))
                champ->selectAll();
        return false;
    }
};

} // namespace

QLineEdit *CreerChampMotDePasse(QWidget *parent)
{
    auto *champ = new QLineEdit(parent);
    champ->setEchoMode(QLineEdit::Password);
    champ->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    champ->setFont(FenetreHabillee::police(8));
    return champ;
}

void SelectionnerAuFocus(QLineEdit *champ)
{
    champ->installEventFilter(new SelectionAuFocus(champ));
}

ValidateurChamp *LimiterChamp(QLineEdit *champ, std::function<void(const QString &)> annoncer)
{
    auto *validateur = new ValidateurChamp(champ);
    champ->setValidator(validateur);
    QObject::connect(validateur, &ValidateurChamp::saisieCoupee, champ, [champ, annoncer = std::move(annoncer)] {
        // Only what the user enters is announced, not a text the program puts in a field.
        if (!champ->hasFocus())
            return;
        QApplication::beep();
        if (annoncer)
            annoncer(TexteSaisieCoupee());
    });
    return validateur;
}

QLabel *CreerLegende(FenetreHabillee &fenetre, double gauche, double haut, const QString &icone, const QString &texte)
{
    PieceSkin *panneau = fenetre.ajouterPanneau(nullptr, gauche, haut, 2800, 345);
    panneau->definirPetiteImage(IconeTheme(icone).pixmap(16, 16));
    QLabel *l = fenetre.ajouterLibelle(panneau, texte, 360, 0, true);
    l->setStyleSheet(QStringLiteral("color: rgb(15, 35, 70);"));
    l->move(l->x(), (panneau->height() - l->height()) / 2);
    return l;
}

} // namespace cofrelis
