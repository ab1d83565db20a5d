// The main window's layout arithmetic without a display: its places, the window buttons and
// toolbar, the in-place editors over a grid row, the date panel.
#include "disposition.h"
#include "grillelecture.h"
#include "outilstest.h"
#include "session.h"

#include <QMap>
#include <QTest>
#include <cmath>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Builds the eleven column widths that the layout tests give GrilleTable::placer: three fixed
// widths (270, 270, 50) and then eight info columns, each its share of W less 67 twips, rounded to
// the nearest integer. For W = 14600 the shares 0.2 and 0.1 give 2920 − 67 = 2853 and 1460 − 67 =
// 1393, so the list is 270, 270, 50, 2853, 1393, 1393, 2853, 1393, 1393, 1393, 1393. Index i of
// the list is the width of editor i in PlacerEditeurs.
QList<int> largeursParDefaut(int W)
{
    // The grid control's widths with every info column shown.
    static const double parts[8] = {0.2, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1, 0.1};
    // Indices 0 to 2 keep these fixed widths whatever W is. Only indices 3 to 10 scale with the
    // grid's width.
    QList<int> l{270, 270, 50};
    for (double p : parts)
        l.append(int(std::nearbyint(W * p - 67)));
    return l;
}

using Valeurs = QMap<QString, QString>;

} // namespace

// Checks the layout functions as pure arithmetic in twips. No window is shown
// (QTEST_GUILESS_MAIN), so nothing here depends on a display or a window manager.
class TstDisposition : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test function by init and dropped by cleanup, so stored settings do not
    // leak from one test into the next.
    std::unique_ptr<Environnement> env;

private Q_SLOTS:
    void init() { env = std::make_unique<Environnement>(); }
    void cleanup() { env.reset(); }

    // --- Layout --------------------------------------------------------------------------

    void redimensionnementExempleDeConception()
    {
        // The bar widths are the window width less 80 twips (15000 → 14920). The status line sits
        // 405 + 50 twips above the bottom (12000 → 11545), and the lower bar sits 1020 above that
        // (10525). The grid's bottom (1500 + 8825 = 10325) stays 200 twips over the lower bar. The
        // blue background runs from 1365 down to the lower bar, giving 10525 − 1365 = 9160.
        DispositionPrincipale d = DispositionPrincipale::conception();
        PlacerBarreEtGrille(d);
        Redimensionner(d, 15000, 12000);
        QCOMPARE(d.barreHaut.largeur, 14920);
        QCOMPARE(d.barreBas.largeur, 14920);
        QCOMPARE(d.pp.gauche, 14000);
        QCOMPARE(d.entete.largeur, 15000);
        QCOMPARE(d.statut.largeur, 15000);
        QCOMPARE(d.statut.haut, 11545);
        QCOMPARE(d.barreBas.haut, 10525);
        QCOMPARE(d.grille, (RectTwips{200, 1500, 14600, 8825}));
        QCOMPARE(d.grille.bas(), d.barreBas.haut - 200);
        QCOMPARE(d.aide, d.grille);
        QCOMPARE(d.heure.gauche, 15000 - 975);
        QCOMPARE(d.fondBleu.haut, 1365);
        QCOMPARE(d.fondBleu.hauteur, 9160);
        QCOMPARE(d.fondBleu.largeur, 15000);
        QCOMPARE(d.barreHaut.haut, 345);
        QCOMPARE(d.bordDroit, (RectTwips{14955, 0, 45, 12000}));
    }

    void imageEtNomCoteACoteDansLEntete()
    {
        const DispositionPrincipale d = DispositionPrincipale::conception();
        // The header's image must end left of the name panel and lie within the header's height.
        QVERIFY(d.image1.droite() < d.ssPanel1.gauche);
        QVERIFY(d.image1.haut >= 0 && d.image1.bas() <= d.entete.hauteur);
    }

    void redimensionnementTropPetitSauteLesTaillesNegatives()
    {
        DispositionPrincipale d = DispositionPrincipale::conception();
        PlacerBarreEtGrille(d);
        Redimensionner(d, 15000, 12000);
        // Resized to 60 × 1000 after 15000 × 12000. Widths and heights that would turn negative
        // keep their previous values (14920, 14600, 8825). Positions are still computed from the
        // new size, so they may go negative: 60 − 1000 = −940 for pp and 545 − 1020 = −475 for the
        // lower bar.
        Redimensionner(d, 60, 1000);
        // Negative widths and heights are skipped; the places still follow.
        QCOMPARE(d.barreHaut.largeur, 14920);
        QCOMPARE(d.grille.largeur, 14600);
        QCOMPARE(d.grille.hauteur, 8825);
        QCOMPARE(d.pp.gauche, 60 - 1000);
        QCOMPARE(d.statut.haut, 1000 - 405 - 50);
        QCOMPARE(d.barreBas.haut, 545 - 1020);
    }

    void placeDemarrage_data()
    {
        // Each row writes its settings under "Settings", then places a 15000 × 12000 window on a
        // screen of ecranL × ecranH twips.
        QTest::addColumn<Valeurs>("reglages");
        QTest::addColumn<int>("ecranL");
        QTest::addColumn<int>("ecranH");
        QTest::addColumn<RectTwips>("attendu");
        using M = Valeurs;
        // With no settings the window is centred: (28800 − 15000) / 2 = 6900 and (16200 − 12000) /
        // 2 = 2100. The odd-screen row expects the same numbers, so the half twip left over by an
        // odd size is dropped.
        QTest::newRow("aucun réglage, centrée") << M{} << 28800 << 16200 << RectTwips{6900, 2100, 15000, 12000};
        QTest::newRow("écran impair") << M{} << 28801 << 16201 << RectTwips{6900, 2100, 15000, 12000};
        // A Windowstate of 2 ignores the stored place and covers the whole screen.
        QTest::newRow("plein écran") << M{{"Windowstate", "2"}, {"MainLeft", "700"}, {"MainTop", "800"}} << 28800
                                     << 16200 << RectTwips{0, 0, 28800, 16200};
        // When the screen is lower than 12000, the height shrinks to the screen's and the top goes
        // to 0, while the stored left of 300 is kept. The next row does the same sideways: the
        // width becomes 12000 and the left 0, and the top of 900 is kept.
        QTest::newRow("écran moins haut") << M{{"MainLeft", "300"}, {"MainTop", "900"}} << 28800 << 11520
                                          << RectTwips{300, 0, 15000, 11520};
        QTest::newRow("écran moins large") << M{{"MainLeft", "300"}, {"MainTop", "900"}} << 12000 << 16200
                                           << RectTwips{0, 900, 12000, 12000};
        QTest::newRow("écran plus petit, centrée") << M{} << 12000 << 9000 << RectTwips{0, 0, 12000, 9000};
        // A stored place off the screen is moved so that the title bar (345 twips high) is on it.
        QTest::newRow("place hors de l'écran") << M{{"MainLeft", "-40000"}, {"MainTop", "99000"}} << 28800 << 16200
                                               << RectTwips{0, 16200 - 345, 15000, 12000};
        // A left of 300000 is brought back to 28800 − 15000 = 13800, the furthest the window can
        // go while staying whole. A top of −20 becomes 0.
        QTest::newRow("place très à droite") << M{{"MainLeft", "300000"}, {"MainTop", "-20"}} << 28800 << 16200
                                             << RectTwips{13800, 0, 15000, 12000};
        // Values too large for an int come out the same as the far-right place of the previous
        // row, not as some small value from wrapping.
        QTest::newRow("valeur qui déborde un int") << M{{"MainLeft", "4294967396"}, {"MainTop", "-4294966296"}} << 28800
                                                   << 16200 << RectTwips{13800, 0, 15000, 12000};
        // A place that sends the window partly off the screen is kept as it is, as long as its
        // title bar (15000 + 345 ≤ 16200) stays on the screen.
        QTest::newRow("partiellement hors de l'écran, la barre de titre visible")
            << M{{"MainLeft", "13000"}, {"MainTop", "15000"}} << 28800 << 16200 << RectTwips{13000, 15000, 15000, 12000};
    }

    void placeDemarrage()
    {
        QFETCH(Valeurs, reglages);
        QFETCH(int, ecranL);
        QFETCH(int, ecranH);
        QFETCH(RectTwips, attendu);
        // Settings are written through Reglages, which is the same path the window reads at
        // start-up.
        Reglages r;
        for (auto it = reglages.cbegin(); it != reglages.cend(); ++it)
            r.ecrire(QStringLiteral("Settings"), it.key(), it.value());
        QCOMPARE(PlaceDemarrage(r, ecranL, ecranH), attendu);
    }

    void placeRestaureeNonAjustee()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("123"));
        // Not fitted: wider and higher than the screen, it covers it from its top left corner.
        QCOMPARE(PlaceRestauree(r, 9000, 9000), (RectTwips{0, 0, 15000, 12000}));
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("-2000"));
        QCOMPARE(PlaceRestauree(r, 9000, 9000), (RectTwips{-2000, 0, 15000, 12000}));
    }

    void placesDesBoutons()
    {
        // Visual order of the upper strip: 1, 2, 9, 0, 4, 5, 6, 7, 8; of the lower: 10, 14, 12, 11, 15, 16, 13.
        const QList<int> haut{1, 2, 9, 0, 4, 5, 6, 7, 8};
        // Each button must start strictly right of the one before it in visual order. The button
        // numbers themselves are not in that order.
        for (int i = 1; i < haut.size(); ++i)
            QVERIFY(PlaceBoutonBarre(haut[i - 1]).gauche < PlaceBoutonBarre(haut[i]).gauche);
        const QList<int> bas{10, 14, 12, 11, 15, 16, 13};
        for (int i = 1; i < bas.size(); ++i)
            QVERIFY(PlaceBoutonBarre(bas[i - 1]).gauche < PlaceBoutonBarre(bas[i]).gauche);
        // Upper-strip buttons are 1200 twips high and lower-strip buttons 960, both 900 wide.
        QCOMPARE(PlaceBoutonBarre(9), (RectTwips{2350, 0, 900, 1200}));
        QCOMPARE(PlaceBoutonBarre(13), (RectTwips{5880, 0, 900, 960}));
        QCOMPARE(PlaceBoutonFenetre(0).gauche, 650);
        QCOMPARE(PlaceBoutonFenetre(1).gauche, 0);
        QCOMPARE(PlaceBoutonFenetre(2).gauche, 320);
    }

    // --- Editors' layout -----------------------------------------------------------------

    void editeursSurUneLigneDeDocument()
    {
        GrilleTable g;
        const int W = 14600;
        // With W = 14600 the info columns are 2853 and 1393 wide, as traced in largeursParDefaut.
        // Cells are defined only for row 3, columns 3 to 10.
        g.placer(largeursParDefaut(W), 5);
        for (int c = 3; c <= 10; ++c)
            g.definir(3, c, QStringLiteral("c%1").arg(c));
        const RectTwips grille{200, 1500, W, 8825};
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, grille, true);
        // Each editor is its column's width plus 2 twips (270 → 272). It starts 3 twips after the
        // previous editor ends. It sits at row 3's top, 710 + 240 = 950 twips below the grid's
        // top, and is 240 high.
        QCOMPARE(e.size(), 11);
        QCOMPARE(e[0].rect.gauche, 200);
        QCOMPARE(e[0].rect.largeur, 272);
        for (int i = 1; i < 11; ++i) {
            QCOMPARE(e[i].rect.gauche, e[i - 1].rect.droite() + 3);
            QCOMPARE(e[i].rect.haut, 1500 + 710 + 240);
            QCOMPARE(e[i].rect.hauteur, 240);
        }
        QCOMPARE(e[3].texte, QStringLiteral("c3"));
        QCOMPARE(e[3].rect.largeur, largeursParDefaut(W)[3] + 2);
        // The editors over the three fixed columns (indices 0 to 2) are placed but never shown.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!e[i].visible);
        for (int i = 3; i < 11; ++i) {
            QVERIFY(e[i].visible);
            QCOMPARE(e[i].tag, QStringLiteral("V"));
        }
        // The whole row fits: the last editor ends inside the grid.
        QVERIFY(e[10].rect.droite() <= grille.droite());
        // Hidden ones stay hidden.
        for (const PlaceEditeur &p : PlacerEditeurs(g, 3, grille, false))
            QVERIFY(!p.visible);
    }

    void editeursCoupesOuCachesAuBord()
    {
        GrilleTable g;
        g.placer(largeursParDefaut(14600), 5);
        // The grid is narrower than its columns: the editors of the last columns are cut or hidden.
        const RectTwips grille{200, 1500, 6000, 8825};
        // Here the grid is only 6000 twips wide, so its right edge is at 6200. Summing width + 2
        // and the 3-twip gaps gives editor 3 from 805 to 3660 and editor 4 from 3663 to 5058.
        // Editor 5 would then reach 6456, so it is the one cut at 6200.
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, grille, true);
        int coupe = -1;
        for (int i = 3; i < 11; ++i) {
            if (e[i].rect.droite() == grille.droite() && e[i].visible)
                coupe = i;
        }
        QVERIFY(coupe > 3);
        // The editor that is cut is narrower than its full width + 2. Every editor after it is
        // hidden, has no tag and has zero width.
        QVERIFY(e[coupe].rect.largeur < largeursParDefaut(14600)[coupe] + 2);
        for (int i = coupe + 1; i < 11; ++i) {
            QVERIFY(!e[i].visible);
            QCOMPARE(e[i].tag, QString());
            QCOMPARE(e[i].rect.largeur, 0);
        }
    }

    // With the vertical scroll bar shown, the editors stop at the area that shows the cells.
    void editeursSArretentALaVue_data()
    {
        QTest::addColumn<int>("largeurVue");
        QTest::addColumn<int>("droite");
        // A largeurVue of −1 means no vertical scroll bar, so the editors end at the grid's right
        // edge, 200 + 14600. A view 255 twips narrower moves that end left by 255. A view wider
        // than the grid never pushes the end past the grid.
        QTest::newRow("sans barre") << -1 << 200 + 14600;
        QTest::newRow("barre de 255 twips") << 14600 - 255 << 200 + 14600 - 255;
        QTest::newRow("vue plus large que la grille") << 20000 << 200 + 14600;
    }

    void editeursSArretentALaVue()
    {
        QFETCH(int, largeurVue);
        QFETCH(int, droite);
        GrilleTable g;
        QList<int> l = largeursParDefaut(14600);
        // Column 10 is widened by 400 so that, without the clamp, editor 10 would run past every
        // right edge tried here.
        l[10] += 400; // the last column reaches past the grid's edge
        g.placer(l, 5);
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, {200, 1500, 14600, 8825}, true, -1, largeurVue);
        QVERIFY(e[10].visible);
        QCOMPARE(e[10].rect.droite(), droite);
        // Columns 3 to 9 are untouched and end before the clamp, so only the last editor is
        // shortened.
        for (int i = 3; i < 10; ++i)
            QVERIFY(e[i].rect.droite() < droite);
    }

    void editeursSuiventLeDefilement_data()
    {
        // Row 3 lies at 950 to 1190 twips from the grid's top until the grid scrolls.
        QTest::addColumn<int>("defilement");
        QTest::addColumn<int>("hauteurVue");
        QTest::addColumn<int>("haut");
        QTest::addColumn<int>("hauteur");
        // Row 3 spans 950 to 1190 in grid coordinates. With a view 1100 high, only 1100 − 950 =
        // 150 twips show. With a view 950 high the row starts at the view's bottom and is hidden.
        QTest::newRow("en vue") << 0 << 5000 << 1500 + 950 << 240;
        QTest::newRow("coupé en bas") << 0 << 1100 << 1500 + 950 << 150;
        QTest::newRow("sous la vue") << 0 << 950 << 0 << 0;
        // Scrolling by 1000 puts the row at −50 to 190. Its top is clipped to the grid's top
        // (1500), which leaves 190 twips. Scrolling by 1190 puts its bottom at 0, so it is hidden.
        QTest::newRow("défilé de 300") << 300 << 5000 << 1500 + 650 << 240;
        QTest::newRow("coupé en haut") << 1000 << 5000 << 1500 << 190;
        QTest::newRow("au-dessus de la vue") << 1190 << 5000 << 0 << 0;
    }

    void editeursSuiventLeDefilement()
    {
        QFETCH(int, defilement);
        QFETCH(int, hauteurVue);
        QFETCH(int, haut);
        QFETCH(int, hauteur);
        GrilleTable g;
        g.placer(largeursParDefaut(14600), 5);
        // Scrolling is simulated by moving every cell up by defilement twips before the editors
        // are placed.
        for (auto it = g.cellules.begin(); it != g.cellules.end(); ++it)
            it->haut -= defilement;
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, {200, 1500, 14600, 8825}, true, hauteurVue);
        for (int i = 3; i < 11; ++i) {
            // A visible editor has the "V" tag. A hidden one has an empty tag and zero height; its
            // top is not checked.
            QCOMPARE(e[i].visible, hauteur > 0);
            QCOMPARE(e[i].tag, hauteur > 0 ? QStringLiteral("V") : QString());
            QCOMPARE(e[i].rect.hauteur, hauteur);
            if (hauteur > 0)
                QCOMPARE(e[i].rect.haut, haut);
        }
    }

    void colonneCacheeEditeurDeDeuxTwips()
    {
        GrilleTable g;
        QList<int> l = largeursParDefaut(14600);
        // A width of 0 still yields a 2-twip editor. The next editor starts 2 + 3 twips after it,
        // so the column order is kept.
        l[4] = 0; // info column 1 hidden by the options
        g.placer(l, 5);
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, {200, 1500, 14600, 8825}, true);
        QCOMPARE(e[4].rect.largeur, 2);
        QCOMPARE(e[5].rect.gauche, e[4].rect.gauche + 2 + 3);
    }

    void editeursSurUneLigneAbsente()
    {
        GrilleTable g;
        g.placer(largeursParDefaut(14600), 5);
        for (int c = 0; c < 11; ++c)
            g.definir(1, c, QStringLiteral("entête"));
        // With no document selected, the editors stay empty and sit over the header row: 370 twips
        // below the grid's top and 340 high. This holds even though row 1 holds "entête" text.
        const QList<PlaceEditeur> e = PlacerEditeurs(g, EtatSession::AucunDocument, {200, 1500, 14600, 8825}, true);
        for (int i = 3; i < 11; ++i) {
            QCOMPARE(e[i].texte, QString());
            QCOMPARE(e[i].rect.haut, 1500 + 370); // the header row's place
            QCOMPARE(e[i].rect.hauteur, 340);
        }
    }

    void panneauDateCentre()
    {
        // A narrow date editor: the panel is centred on it, 240 twips under the row's top.
        const RectTwips editeur{5000, 2450, 1000, 240};
        // The panel is 3375 × 2545 twips, centred on the editor to within one twip. Here the left
        // is 5000 + 1000 − 3375 + 1187 = 3812, and the top is the grid's top + the row's top + 240
        // = 2690.
        const RectTwips p = PlacePanneauDate(editeur, 1500, 950);
        QVERIFY(std::abs((2 * p.gauche + p.largeur) - (2 * editeur.gauche + editeur.largeur)) <= 1);
        QCOMPARE(p.gauche, 5000 + 1000 - 3375 + (3375 - 1000) / 2);
        QCOMPARE(p.haut, 1500 + 950 + 240);
        QCOMPARE(p.largeur, 3375);
        QCOMPARE(p.hauteur, 2545);
        // A wide editor: centred too.
        const RectTwips large{1000, 0, 5375, 240};
        // The wide editor's centre is 1000 + 5375 / 2 = 3687.5, and half the panel is 1687.5, so
        // the left is 2000.
        QCOMPARE(PlacePanneauDate(large, 0, 0).gauche, 2000);
    }

    // Inside a window of 15000 × 12000 twips the panel is always whole: under the row when it
    // fits there, otherwise above it (its bottom at the row's top), moved sideways only as far
    // as the window's edges ask.
    void panneauDateEntierDansLaFenetre_data()
    {
        QTest::addColumn<int>("gaucheEditeur");
        QTest::addColumn<int>("hautLigne"); // from the grid's top (1500)
        QTest::addColumn<int>("hauteurZone");
        QTest::addColumn<int>("gauche");
        QTest::addColumn<int>("haut");
        // Row at 7000: the top is 1500 + 7000 + 240 = 8740 and the bottom 11285, which fits under
        // the row. Row at 7715 (the "juste la place" row): the bottom lands exactly on 12000.
        QTest::newRow("place sous la ligne") << 5000 << 7000 << 12000 << 3812 << 8740;
        QTest::newRow("juste la place") << 5000 << 12000 - 2545 - 240 - 1500 << 12000 << 3812 << 12000 - 2545;
        // Row at 7800: under it, the panel would end at 9540 + 2545 = 12085 > 12000. So it goes
        // above, with its bottom on the row's top 9300, giving a top of 6755.
        QTest::newRow("au-dessus") << 5000 << 7800 << 12000 << 3812 << 1500 + 7800 - 2545;
        QTest::newRow("dernière ligne") << 5000 << 8600 << 12000 << 3812 << 1500 + 8600 - 2545;
        // When the panel fits neither under the row (1840 + 2545 > 3600) nor above it (1600 <
        // 2545), it is set against the area's bottom: 3600 − 2545 = 1055. When the area is lower
        // than the panel, the top is 0.
        QTest::newRow("ni dessous ni dessus") << 5000 << 100 << 3600 << 3812 << 3600 - 2545;
        QTest::newRow("fenêtre plus basse que le panneau") << 5000 << 100 << 2000 << 3812 << 0;
        // Centred on an editor at 100, the left would be negative, so it is set to 0. Centred on
        // an editor at 14500, it would end past 15000, so the left becomes 15000 − 3375 = 11625.
        QTest::newRow("bord gauche") << 100 << 1000 << 12000 << 0 << 2740;
        QTest::newRow("bord droit") << 14500 << 1000 << 12000 << 15000 - 3375 << 2740;
    }

    void panneauDateEntierDansLaFenetre()
    {
        QFETCH(int, gaucheEditeur);
        QFETCH(int, hautLigne);
        QFETCH(int, hauteurZone);
        QFETCH(int, gauche);
        QFETCH(int, haut);
        // The editor's top is the grid's top plus the row's top. The same row offset is passed
        // separately to PlacePanneauDate.
        const RectTwips editeur{gaucheEditeur, 1500 + hautLigne, 1000, 240};
        const RectTwips p = PlacePanneauDate(editeur, 1500, hautLigne, 15000, hauteurZone);
        QCOMPARE(p.gauche, gauche);
        QCOMPARE(p.haut, haut);
        QCOMPARE(p.largeur, 3375);
        QCOMPARE(p.hauteur, 2545);
    }

    void dateDuTexte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date");
        // Dates are read as day/month/year with a four-digit year. Leading zeros are optional and
        // surrounding spaces are ignored. Empty, wordy, impossible (30 February), month-first and
        // two-digit-year texts all give a null QDate.
        QTest::newRow("forme courte") << QStringLiteral("05/03/2024") << QDate(2024, 3, 5);
        QTest::newRow("sans zéros") << QStringLiteral("14/2/2020") << QDate(2020, 2, 14);
        QTest::newRow("jour sans zéro") << QStringLiteral("1/12/2021") << QDate(2021, 12, 1);
        QTest::newRow("mois sans zéro") << QStringLiteral("31/1/1999") << QDate(1999, 1, 31);
        QTest::newRow("espaces autour") << QStringLiteral(" 7/7/2007 ") << QDate(2007, 7, 7);
        QTest::newRow("vide") << QString() << QDate();
        QTest::newRow("pas une date") << QStringLiteral("bientôt") << QDate();
        QTest::newRow("jour qui n'existe pas") << QStringLiteral("30/2/2020") << QDate();
        QTest::newRow("mois et jour inversés") << QStringLiteral("2/14/2020") << QDate();
        QTest::newRow("année sur deux chiffres") << QStringLiteral("14/02/20") << QDate();
    }

    void dateDuTexte()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        QCOMPARE(DateDuTexte(texte), date);
    }
};

QTEST_GUILESS_MAIN(TstDisposition)
#include "tst_disposition.moc"
