#include "serviceui.h"

#include "reglages.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

namespace cofrelis {

namespace {

QString titre()
{
    return QString::fromLatin1(TitreApplication);
}

// "Les bases de Cofrelis|*.cfl" is the program's form of a filter, its patterns separated by
// ";"; Qt wants "name (*.htm *.html)".
QStringList motifs(const QString &filtre)
{
    return filtre.mid(filtre.indexOf(QLatin1Char('|')) + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString filtreQt(const QString &filtre)
{
    const int barre = filtre.indexOf(QLatin1Char('|'));
    if (barre < 0)
        return filtre;
    return filtre.left(barre) + QStringLiteral(" (") + motifs(filtre).join(QLatin1Char(' ')) + QLatin1Char(')');
}

// A dialog centred on the window it speaks for, or on the screen when there is none, once it
// knows its own size (a message box sizes itself as it shows). Without this a box of the first
// window of the program could open in a corner of the screen.
template<class Dialogue>
class Centree : public Dialogue
{
public:
    using Dialogue::Dialogue;

protected:
    void showEvent(QShowEvent *evenement) override
    {
        Dialogue::showEvent(evenement);
        QRect cadre;
        if (const QWidget *parent = this->parentWidget())
            cadre = parent->window()->frameGeometry();
        else if (const QScreen *ecran = this->screen())
            cadre = ecran->availableGeometry();
        else
            return;
        QRect moi = this->frameGeometry();
        moi.moveCenter(cadre.center());
        this->move(moi.topLeft());
    }
};

// Qt's French translation lacks the file dialog's kind of a folder.
class TypesEnFrancais : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir() && !info.isRoot())
            return QStringLiteral("Dossier");
        return QFileIconProvider::type(info);
    }
};

// A file dialog of the program: centred on its window, in French.
class DialogueFichier : public Centree<QFileDialog>
{
public:
    DialogueFichier(QWidget *parent) : Centree<QFileDialog>(parent)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&m_types);
    }

private:
    TypesEnFrancais m_types;
};

} // namespace

ServiceUi::Reponse ServiceUiReel::message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone)
{
    Centree<QMessageBox> box(parent);
    box.setWindowTitle(titre());
    box.setText(texte);
    box.setIcon(icone == Icone::Question ? QMessageBox::Question
                : icone == Icone::Erreur ? QMessageBox::Critical
                                         : QMessageBox::Information);
    if (boutons == Boutons::OuiNon) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int r = box.exec();
    if (boutons == Boutons::Ok)
        return Reponse::Ok;
    return r == QMessageBox::Yes ? Reponse::Oui : Reponse::Non;
}

QString ServiceUiReel::ouvrirFichier(QWidget *parent, const QString &filtre)
{
    DialogueFichier dialogue(parent);
    dialogue.setWindowTitle(titre());
    dialogue.setNameFilter(filtreQt(filtre));
    dialogue.setFileMode(QFileDialog::ExistingFile);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}

void PreparerEnregistrement(QFileDialog &dialogue, const QString &filtre)
{
    dialogue.setWindowTitle(titre());
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilter(filtreQt(filtre));
    // A name typed without an extension gets the filter's first one, or the open dialog would
    // hide it.
    const QStringList m = motifs(filtre);
    if (!m.isEmpty() && m.constFirst().startsWith(QLatin1String("*.")))
        dialogue.setDefaultSuffix(m.constFirst().mid(2));
}

QString ServiceUiReel::enregistrerFichier(QWidget *parent, const QString &filtre)
{
    DialogueFichier dialogue(parent);
    PreparerEnregistrement(dialogue, filtre);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}

std::optional<QColor> ServiceUiReel::choisirCouleur(QWidget *parent, const QColor &initiale)
{
    const QColor c = QColorDialog::getColor(initiale, parent, titre());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void ServiceUiReel::erreurFatale(QWidget *parent, const QString &texte)
{
    // Also on the standard error, so that the reason is known where no one sees the box; with
    // no screen to show it on, the box would wait for ever.
    const QByteArray ligne = titre().toUtf8() + " : " + texte.toUtf8() + '\n';
    std::fwrite(ligne.constData(), 1, size_t(ligne.size()), stderr);
    const QString plateforme = QGuiApplication::platformName();
    if (!plateforme.isEmpty() && plateforme != QLatin1String("offscreen") && plateforme != QLatin1String("minimal"))
        message(parent, texte, Boutons::Ok, Icone::Erreur);
    std::fflush(nullptr);
    std::_Exit(1);
}

void ServiceUiReel::quitter()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

ServiceUi::Reponse ServiceUiScripte::message(QWidget *, const QString &texte, Boutons boutons, Icone icone)
{
    messages.append({texte, boutons, icone});
    if (boutons == Boutons::Ok)
        return Reponse::Ok;
    if (pendantQuestion)
        pendantQuestion();
    return reponses.isEmpty() ? Reponse::Oui : reponses.takeFirst();
}

QString ServiceUiScripte::ouvrirFichier(QWidget *, const QString &)
{
    ++demandesDeFichier;
    return fichiersOuverts.isEmpty() ? QString() : fichiersOuverts.takeFirst();
}

QString ServiceUiScripte::enregistrerFichier(QWidget *, const QString &)
{
    ++demandesDeFichier;
    return fichiersEnregistres.isEmpty() ? QString() : fichiersEnregistres.takeFirst();
}

std::optional<QColor> ServiceUiScripte::choisirCouleur(QWidget *, const QColor &)
{
    return couleurs.isEmpty() ? std::nullopt : couleurs.takeFirst();
}

void ServiceUiScripte::erreurFatale(QWidget *, const QString &message)
{
    erreursFatales.append(message);
    throw ArretProgramme(1);
}

void ServiceUiScripte::quitter()
{
    aQuitte = true;
    throw ArretProgramme(0);
}

QStringList ServiceUiScripte::textes() const
{
    QStringList t;
    for (const Message &m : messages)
        t.append(m.texte);
    return t;
}

} // namespace cofrelis
