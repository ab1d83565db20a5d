#include "disposition.h"

#include "lecturegrille.h"
#include "reglages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cofrelis {

namespace {

// A size the platform would refuse: the step is skipped, the others still run.
void tailler(int &cible, int valeur)
{
    if (valeur >= 0)
        cible = valeur;
}

// "(screen − window) \ 2": a whole number halved with the remainder dropped.
int moitieEcart(int ecran, int fenetre)
{
    return (ecran - fenetre) / 2;
}

} // namespace

DispositionPrincipale DispositionPrincipale::conception()
{
    DispositionPrincipale d;
    d.entete = {0, 0, 15000, 345};
    d.bordGauche = {0, 0, 45, 12000};
    d.bordDroit = {14955, 0, 45, 12000};
    // The key picture and the name "Cofrelis" side by side, the picture inside the header.
    d.image1 = {60, 15, 300, 300};
    d.ssPanel1 = {450, 60, 2200, 375};
    d.pp = {12360, 40, 1000, 375};
    d.barreHaut = {45, 360, 15000, 1020};
    d.barreBas = {45, 10560, 15000, 1020};
    d.fondBleu = {40, 1320, 2775, 2535};
    d.grille = {0, 0, 0, 0};
    d.aide = {0, 0, 0, 0};
    d.statut = {0, 11595, 15000, 405};
    d.heure = {10080, 10, 975, 375};
    return d;
}

void PlacerBarreEtGrille(DispositionPrincipale &d)
{
    d.barreHaut.haut = d.entete.haut + d.entete.hauteur;
    d.grille.haut = 1500;
    d.grille.gauche = 200;
}

void Redimensionner(DispositionPrincipale &d, int W, int H)
{
    tailler(d.barreHaut.largeur, W - 80);
    tailler(d.barreBas.largeur, W - 80);
    d.pp.gauche = W - d.pp.largeur;
    tailler(d.entete.largeur, W - 2 * d.entete.gauche);
    d.statut.haut = H - d.statut.hauteur - 50;
    tailler(d.statut.largeur, d.entete.largeur);
    tailler(d.grille.largeur, W - d.grille.gauche - 200);
    tailler(d.grille.hauteur, d.statut.haut - d.grille.haut - 200 - d.barreBas.hauteur);
    d.aide = d.grille;
    d.heure.gauche = d.statut.largeur - d.heure.largeur;
    d.barreBas.haut = d.statut.haut - d.barreBas.hauteur;
    d.fondBleu.haut = d.barreHaut.haut + d.barreHaut.hauteur;
    tailler(d.fondBleu.largeur, d.entete.largeur);
    tailler(d.fondBleu.hauteur, d.barreBas.haut - d.barreHaut.haut - d.barreHaut.hauteur);

    tailler(d.bordGauche.hauteur, H);
    d.bordDroit.gauche = W - d.bordDroit.largeur;
    tailler(d.bordDroit.hauteur, H);
}

RectTwips PlaceBoutonFenetre(int index)
{
    static constexpr int gauches[3] = {650, 0, 320}; // close, minimise, maximise or restore
    return {gauches[index], 0, 300, 300};
}

RectTwips PlaceBoutonBarre(int index)
{
    static constexpr int gauches[NombreBoutons] = {3240, 240, 1130, 12000, 4120, 5340, 6230, 7500, 8390, 2350,
                                                   200, 3220, 1960, 5880, 1080, 4110, 5000};
    return {gauches[index], 0, 900, BarreDuBouton(index) == 0 ? 1200 : 960};
}

RectTwips PlaceDemarrage(const Reglages &r, int largeurEcran, int hauteurEcran)
{
    RectTwips p;
    if (r.lire(Reglages::Windowstate) != 0) {
        p = {0, 0, largeurEcran, hauteurEcran};
    } else {
        p = PlaceRestauree(r, largeurEcran, hauteurEcran);
    }
    if (p.largeur > largeurEcran) {
        p.largeur = largeurEcran;
        p.gauche = 0;
    }
    if (p.hauteur > hauteurEcran) {
        p.hauteur = hauteurEcran;
        p.haut = 0;
    }
    return p;
}

RectTwips PlaceRestauree(const Reglages &r, int largeurEcran, int hauteurEcran)
{
    RectTwips p;
    p.largeur = LargeurPrincipale;
    p.hauteur = HauteurPrincipale;
    // No stored place: the window is centred.
    const long long gauche = r.lire(Reglages::MainLeft).value_or(moitieEcart(largeurEcran, LargeurPrincipale));
    const long long haut = r.lire(Reglages::MainTop).value_or(moitieEcart(hauteurEcran, HauteurPrincipale));
    // The title bar stays on the screen whatever was stored (a hand-edited value, another
    // screen since gone): across the whole screen width, and its own height down it. Clamped
    // before narrowing, so that a value too large for an int cannot wrap.
    const long long ecartL = (long long)largeurEcran - p.largeur;
    const long long ecartH = (long long)hauteurEcran - DispositionPrincipale::conception().entete.hauteur;
    p.gauche = int(std::clamp(gauche, std::min(0LL, ecartL), std::max(0LL, ecartL)));
    p.haut = int(std::clamp(haut, 0LL, std::max(0LL, ecartH)));
    return p;
}

QList<PlaceEditeur> PlacerEditeurs(const LectureGrille &grille, int ligne, const RectTwips &placeGrille, bool visible,
                                   int hauteurVue, int largeurVue)
{
    const int hautVue = placeGrille.haut;
    const int basVue = placeGrille.haut + (hauteurVue < 0 ? placeGrille.hauteur : hauteurVue);
    const int droiteVue = largeurVue < 0 ? placeGrille.droite() : std::min(placeGrille.droite(), placeGrille.gauche + largeurVue);
    QList<PlaceEditeur> editeurs(NombreEditeurs);
    for (int i = 0; i < NombreEditeurs; ++i) {
        PlaceEditeur &e = editeurs[i];
        int w = 0, top = 0, h = 0;
        // The header cell only provides the place kept when the row does not exist.
        grille.infosColonne(1, i, w, top, h);
        e.texte = grille.infosColonne(ligne, i, w, top, h);
        e.rect.haut = placeGrille.haut + top;
        e.rect.hauteur = h < 0 ? 0 : h;
        e.rect.largeur = w < 0 ? 0 : w + 2;
        if (i == 0) {
            e.rect.gauche = placeGrille.gauche;
        } else {
            const RectTwips &precedent = editeurs[i - 1].rect;
            e.rect.gauche = precedent.gauche + precedent.largeur + 3;
            e.tag = QStringLiteral("V");
            if (e.rect.droite() > droiteVue) {
                const int reste = droiteVue - e.rect.gauche;
                if (reste > 0) {
                    e.rect.largeur = reste;
                } else {
                    e.rect.largeur = 0;
                    e.tag.clear();
                }
            }
            // A row scrolled partly out of view: the editor keeps the part in view.
            const int haut = std::max(e.rect.haut, hautVue);
            const int bas = std::min(e.rect.bas(), basVue);
            if (bas > haut) {
                e.rect.haut = haut;
                e.rect.hauteur = bas - haut;
            } else {
                e.rect.hauteur = 0;
                e.tag.clear();
            }
        }
        e.visible = !e.tag.isEmpty() && visible && i > 2;
    }
    return editeurs;
}

RectTwips PlacePanneauDate(const RectTwips &editeur, int hautGrille, int hautLigne, int largeurZone, int hauteurZone)
{
    // Centred on the editor whichever is wider; when the panel is wider this is the
    // original's rule (right edge − panel width + half the difference).
    const int d = std::abs(LargeurPanneauDate - editeur.largeur) / 2;
    RectTwips p;
    p.largeur = LargeurPanneauDate;
    p.hauteur = HauteurPanneauDate;
    p.gauche = LargeurPanneauDate > editeur.largeur ? editeur.droite() - LargeurPanneauDate + d
                                                     : editeur.gauche + d;
    p.haut = hautGrille + hautLigne + PlaceCalendrier.haut;
    // A panel cut by the window's edge leaves days that cannot be clicked.
    if (hauteurZone >= 0 && p.bas() > hauteurZone) {
        const int dessus = hautGrille + hautLigne - p.hauteur;
        // Room neither under nor above the row (a very low window): as low as it stays whole.
        p.haut = dessus >= 0 ? dessus : std::max(0, hauteurZone - p.hauteur);
    }
    if (largeurZone >= 0)
        p.gauche = std::max(0, std::min(p.gauche, largeurZone - p.largeur));
    return p;
}

QDate DateDuTexte(const QString &texte)
{
    // One letter takes the number with or without its leading zero.
    return QDate::fromString(texte.trimmed(), QStringLiteral("d/M/yyyy"));
}

} // namespace cofrelis
