/*
 * Builders for widgets that the entry dialogs share: a label tinted from a numeric colour setting,
 * a panel that carries the main grid's cell picture for a row, and the OK latching button. Each
 * builder creates its widget on the given window, places it, and returns it; any further setup is
 * left to the caller.
 */
#include "piecesdialogue.h"

#include "boutonbascule.h"
#include "couleurs.h"
#include "fenetrehabillee.h"
#include "hotegrille.h"
#include "iconestheme.h"
#include "pieceskin.h"
#include "reglages.h"

#include <QLabel>

namespace cofrelis {

void ColorerLibelle(QLabel *libelle, const Reglages &reglages, const ReglageNombre &reglage)
{
    const long long couleur = reglages.lire(reglage);
    QPalette p = libelle->palette();
    p.setColor(QPalette::WindowText, DepuisCouleurWindows(couleur));
    // palette() gives a copy, so the changed palette has to be set back on the label.
    libelle->setPalette(p);
}

PieceSkin *PanneauImageGrille(FenetreHabillee &fenetre, HoteGrille &hote, int ligne, double gauche, double haut,
                              double largeur, double hauteur)
{
    PieceSkin *panneau = fenetre.ajouterPanneau(nullptr, gauche, haut, largeur, hauteur);
    panneau->definirImage(hote.MG()->GetCellPicture(ligne));
    return panneau;
}

BoutonBascule *CreerBoutonOk(FenetreHabillee &fenetre, double gauche, double haut)
{
    auto *ok = new BoutonBascule(&fenetre);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setText(QStringLiteral("OK"));
    ok->setImageNormale(IconeValider());
    FenetreHabillee::placer(ok, gauche, haut, 1095, 465);
    return ok;
}

} // namespace cofrelis
