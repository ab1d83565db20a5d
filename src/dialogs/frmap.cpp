/*
 * Builds the about box as a skinned frame in a 3840 × 2400 twip window, made of four pieces: a
 * header, left and right borders, and a bottom. It then adds a title label and a close button that
 * unloads the dialog. When the user finishes moving the window, the host's grid is told to redraw.
 */
#include "frmap.h"

#include "boutonbascule.h"
#include "hotegrille.h"
#include "reglages.h"
#include "textes.h"

#include <QLabel>

namespace cofrelis {

namespace {

constexpr double Largeur = 3840;
constexpr double Hauteur = 2400;
constexpr double Entete = 360, Bord = 45, Bas = 405;

} // namespace

FrmAP::FrmAP(Contexte &contexte, HoteGrille &hote, QWidget *parent) : FenetreHabillee(contexte, parent), m_hote(hote)
{
    setObjectName(QStringLiteral("FrmAP"));
    setWindowTitle(QString::fromLatin1(TitreApplication));
    definirTailleTwips(Largeur, Hauteur);
    // No background piece: the body shows the window's own colour.
    creerPiece(Piece::Entete, 0, 0, Largeur, Entete);
    // The side borders fill the height between header and bottom: 2400 − 360 − 405 = 1635 twips.
    creerPiece(Piece::Gauche, 0, Entete, Bord, Hauteur - Entete - Bas);
    creerPiece(Piece::Droite, Largeur - Bord, Entete, Bord, Hauteur - Entete - Bas);
    creerPiece(Piece::Bas, 0, Hauteur - Bas, Largeur, Bas);
    habillerCadre();
    m_titre = ajouterTitre(QString::fromLatin1(TitreApplication));
    m_fermer = ajouterBoutonFermer();
    connect(m_fermer, &QAbstractButton::clicked, this, &FrmAP::Im_Commande_Click);
}

void FrmAP::Im_Commande_Click()
{
    decharger();
}

void FrmAP::finDeplacement()
{
    m_hote.MG()->setRedraw(true);
}

} // namespace cofrelis
