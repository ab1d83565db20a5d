#include "champs.h"

#include "fenetrehabillee.h"
#include "iconestheme.h"
#include "pieceskin.h"
#include "validateurchamp.h"

#include <QApplication>

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

namespace cofrelis {

namespace {

class SelectionAuFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        auto *champ = qobject_cast<QLineEdit *>(objet);
        if (!champ)
            return false;
        switch (evenement->type()) {
        case QEvent::FocusIn:
            champ->selectAll();
            // The press of the click that gave the focus comes next and would place the cursor.
            m_clicDeFocus = static_cast<QFocusEvent *>(evenement)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonPress:
            if (std::exchange(m_clicDeFocus, false) && static_cast<QMouseEvent *>(evenement)->button() == Qt::LeftButton) {
                champ->selectAll();
                return true;
            }
            break;
        case QEvent::FocusOut:
        case QEvent::KeyPress:
            m_clicDeFocus = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_clicDeFocus = false;
};

// What an edit added to the placeholder: the text left once the placeholder's unchanged start
// and end are taken away.
QString SansSubstitut(const QString &substitut, const QString &texte)
{
    const qsizetype plusCourt = qMin(substitut.size(), texte.size());
    qsizetype debut = 0;
    while (debut < plusCourt && substitut.at(debut) == texte.at(debut))
        ++debut;
    qsizetype fin = 0;
    while (fin < plusCourt - debut && substitut.at(substitut.size() - 1 - fin) == texte.at(texte.size() - 1 - fin))
        ++fin;
    return texte.mid(debut, texte.size() - debut - fin);
}

// A key that changes the text: typing, erasing, pasting.
bool Efface(const QKeyEvent &touche)
{
    if (touche.matches(QKeySequence::Paste) || touche.key() == Qt::Key_Backspace || touche.key() == Qt::Key_Delete)
        return true;
    const QString texte = touche.text();
    return !texte.isEmpty() && texte.at(0).isPrint() && !(touche.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

TexteARemplacer::TexteARemplacer(QLineEdit *champ) : QObject(champ), m_champ(champ)
{
    champ->installEventFilter(this);
    connect(champ, &QLineEdit::textEdited, this, [this](const QString &texte) {
        if (!m_arme)
            return;
        m_arme = false;
        m_champ->setText(SansSubstitut(m_substitut, texte));
    });
}

void TexteARemplacer::armer()
{
    m_substitut = m_champ->text();
    m_arme = true;
    m_substitutArme = true;
}

void TexteARemplacer::armerRemplacement()
{
    if (arme())
        return; // a placeholder stays one
    m_substitut = m_champ->text();
    m_arme = true;
    m_substitutArme = false;
}

bool TexteARemplacer::eventFilter(QObject *, QEvent *evenement)
{
    if (evenement->type() == QEvent::FocusIn) {
        // Back from the context menu, the text stays what it was: its paste keeps what it adds.
        if (m_auFocus && static_cast<QFocusEvent *>(evenement)->reason() != Qt::PopupFocusReason)
            armer();
    } else if (evenement->type() == QEvent::KeyPress) {
        if (m_arme && Efface(*static_cast<QKeyEvent *>(evenement))) {
            m_arme = false;
            m_champ->clear();
        }
    }
    return false;
}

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

namespace {

// Says when a field's input was cut, and takes the message away when the user leaves the field.
class AnnonceCoupure : public QObject
{
public:
    AnnonceCoupure(QLineEdit *champ, std::function<void(const QString &)> annoncer)
        : QObject(champ), m_annoncer(std::move(annoncer))
    {
        champ->installEventFilter(this);
    }

    void coupee(const QString &message)
    {
        QApplication::beep();
        if (!m_annoncer)
            return;
        m_annoncer(message);
        m_affichee = true;
    }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        // The context menu keeps the user in the field.
        if (evenement->type() == QEvent::FocusOut && m_affichee
            && static_cast<QFocusEvent *>(evenement)->reason() != Qt::PopupFocusReason) {
            m_affichee = false;
            m_annoncer(QString());
        }
        return false;
    }

private:
    std::function<void(const QString &)> m_annoncer;
    bool m_affichee = false;
};

} // namespace

ValidateurChamp *LimiterChamp(QLineEdit *champ, std::function<void(const QString &)> annoncer, LimiteChamp limite)
{
    auto *validateur = new ValidateurChamp(champ, limite);
    champ->setValidator(validateur);
    auto *annonce = new AnnonceCoupure(champ, std::move(annoncer));
    QObject::connect(validateur, &ValidateurChamp::saisieCoupee, champ, [champ, annonce](const QString &message) {
        // Only what the user enters is announced, not a text the program puts in a field.
        if (champ->hasFocus())
            annonce->coupee(message);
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
