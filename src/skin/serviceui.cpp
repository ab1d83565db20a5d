#include "serviceui.h"

#include "reglages.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace cofrelis {

namespace {

QString titre()
{
    return QString::fromLatin1(TitreApplication);
}

// "Les bases de Cofrelis|*.cfl" is the program's form of a filter; Qt wants "name (*.cfl)".
QString filtreQt(const QString &filtre)
{
    const int barre = filtre.indexOf(QLatin1Char('|'));
    if (barre < 0)
        return filtre;
    return filtre.left(barre) + QStringLiteral(" (") + filtre.mid(barre + 1) + QLatin1Char(')');
}

} // namespace

ServiceUi::Reponse ServiceUiReel::message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone)
{
    QMessageBox box(parent);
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
    return QFileDialog::getOpenFileName(parent, titre(), QString(), filtreQt(filtre));
}

QString ServiceUiReel::enregistrerFichier(QWidget *parent, const QString &filtre)
{
    return QFileDialog::getSaveFileName(parent, titre(), QString(), filtreQt(filtre));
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
