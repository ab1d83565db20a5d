/*
 * These tests cover CellulesGrille, the row store behind the grid: texts per column, row heights
 * and their running tops, per-cell styles, bounds checks, and wiping deciphered secrets. The
 * memory tests put one secret per row into the cells, directly or through a PaquetFils shared with
 * the row, count what is left readable with MemoireProcessus, and expect zero once the last holder
 * lets go. comparer checks a grid against a plain vector model after random inserts and removals.
 * Further tests check the pure width arithmetic of LargeursColonnesInfo with ArrondiPair, icon
 * keys and ListeImages positions counted from 1, the property bag that drops default values, and
 * the title images.
 */
#include "cellulesgrille.h"
#include "effacement.h"
#include "imagestitre.h"
#include "largeurscolonnes.h"
#include "listeimages.h"
#include "memoireprocessus.h"
#include "paquetfils.h"
#include "sacproprietes.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>
#include <thread>

using namespace cofrelis;
using cofrelis::test::MemoireProcessus;

namespace {

// What the grid must hold, kept the simple way.
struct LigneModele
{
    // One text per grid column, all empty unless a test sets them, as an unset grid cell is.
    std::array<QString, CellulesGrille::NombreColonnes> textes;
    int hauteur = CellulesGrille::HauteurDefaut;
};

// Besides every text and height, comparer checks that each row's top equals the sum of the heights
// above it. For heights 370 then 340, haut(0) = 0, haut(1) = 370 and the total is 710.
void comparer(const CellulesGrille &g, const std::vector<LigneModele> &m)
{
    QCOMPARE(g.lignes(), int(m.size()));
    long long haut = 0;
    for (int r = 0; r < g.lignes(); ++r) {
        for (int c = 0; c < CellulesGrille::NombreColonnes; ++c)
            QCOMPARE(g.texte(r, c), m[size_t(r)].textes[size_t(c)]);
        QCOMPARE(g.hauteur(r), m[size_t(r)].hauteur);
        QCOMPARE(g.haut(r), haut);
        haut += m[size_t(r)].hauteur;
    }
    QCOMPARE(g.hauteurTotale(), haut);
}

} // namespace

class TstGrilleCellules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows hold deciphered secrets: once emptied, removed, rewritten or freed with the cells,
    // none of them is left readable in the process's memory, freed blocks included.
    void textesEcrasesAvantLiberation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("vider") << QStringLiteral("vider");
        QTest::newRow("destruction") << QStringLiteral("destruction");
        QTest::newRow("lignes supprimées") << QStringLiteral("supprimer");
        QTest::newRow("texte remplacé") << QStringLiteral("remplacer");
        QTest::newRow("textes de la ligne remplacés") << QStringLiteral("textes");
    }
    void textesEcrasesAvantLiberation()
    {
        QFETCH(QString, operation);
        constexpr int Lignes = 40;
        PASSER_SANS_LECTURE_MEMOIRE();
        // compter() finds each row's secret exactly once after setup, and none at the end. It
        // counts every readable copy, so any stray copy would change the count.
        MemoireProcessus memoire;
        auto cellules = std::make_unique<CellulesGrille>();
        for (int r = 0; r < Lignes; ++r) {
            cellules->ajouterLigne();
            std::array<QString, CellulesGrille::NombreColonnes> textes;
            textes[3] = QStringLiteral("Titre");
            textes[5] = memoire.secret(r);
            textes[11] = QStringLiteral("F");
            // Even rows go through definirTextes and odd rows through definirPaquet, so both ways
            // of filling a row are wiped.
            if (r % 2 == 0) {
                cellules->definirTextes(r, textes);
            } else {
                // As a read builds it: the packed string enters the row as it is.
                QString paquet;
                paquet.reserve(64);
                // fins[c] is the end offset of column c in the packed string. With "Titre" in
                // column 3 and a secret of length L in column 5, fins[3] = 5, fins[5] = 5 + L, and
                // "F" in column 11 ends at 6 + L.
                std::array<qint32, CellulesGrille::NombreColonnes> fins{};
                for (size_t c = 0; c < textes.size(); ++c) {
                    paquet += textes[c];
                    fins[c] = qint32(paquet.size());
                }
                cellules->definirPaquet(r, std::move(paquet), fins);
            }
            // The local copy is wiped, so the only readable secrets left are the ones held by the
            // cells.
            EcraserTexte(textes[5]);
        }
        QCOMPARE(memoire.compter(), Lignes);
        if (operation == QLatin1String("vider")) {
            cellules->vider();
        } else if (operation == QLatin1String("destruction")) {
            cellules.reset();
        } else if (operation == QLatin1String("supprimer")) {
            while (cellules->lignes() > 0)
                cellules->supprimerLigne(0);
        } else if (operation == QLatin1String("remplacer")) {
            for (int r = 0; r < Lignes; ++r)
                cellules->definirTexte(r, 5, QStringLiteral("nouveau"));
            // Row 39 is odd, so it was built from a packet. Rewriting column 5 must leave columns
            // 3 and 11 of that packet intact.
            QCOMPARE(cellules->texte(Lignes - 1, 3), QStringLiteral("Titre"));
            QCOMPARE(cellules->texte(Lignes - 1, 5), QStringLiteral("nouveau"));
            QCOMPARE(cellules->texte(Lignes - 1, 11), QStringLiteral("F"));
        } else {
            std::array<QString, CellulesGrille::NombreColonnes> vides;
            for (int r = 0; r < Lignes; ++r)
                cellules->definirTextes(r, vides);
        }
        QCOMPARE(memoire.compter(), 0);
    }

    // A read's packets and the rows that show their texts: the first to let a text go leaves
    // it whole under the other, the last one overwrites it.
    void texteDUnPaquetEcraseParSonDernierDetenteur_data()
    {
        QTest::addColumn<bool>("grilleDAbord");
        QTest::newRow("la grille d'abord") << true;
        QTest::newRow("les paquets d'abord") << false;
    }
    void texteDUnPaquetEcraseParSonDernierDetenteur()
    {
        QFETCH(bool, grilleDAbord);
        constexpr int Lignes = 20;
        PASSER_SANS_LECTURE_MEMOIRE();
        MemoireProcessus memoire;
        std::vector<PaquetFils> paquets;
        ConstructeurPaquet constructeur;
        for (int r = 0; r < Lignes; ++r) {
            QString secret = memoire.secret(r);
            // The fifth argument comes back as column 16's text. For r = 19 it is "119", which is
            // checked below.
            constructeur.commencer(0, 0, 0, 1, 100 + r, 3);
            // suite(n) hands out room for n characters. The secret is copied into that room and
            // finirChamp closes the field at that length.
            std::copy_n(reinterpret_cast<const char16_t *>(secret.constData()), secret.size(), constructeur.suite(secret.size()));
            constructeur.finirChamp(secret.size());
            paquets.push_back(constructeur.terminer());
            EcraserTexte(secret);
        }
        CellulesGrille cellules;
        for (int r = 0; r < Lignes; ++r) {
            cellules.ajouterLigne();
            // The row shares the packet's text instead of copying it, so each secret is held once
            // by two owners.
            cellules.definirPaquet(r, paquets[size_t(r)].texteAPartager(), paquets[size_t(r)].fins());
        }
        // One text for a packet and its row.
        QCOMPARE(memoire.compter(), Lignes);
        QCOMPARE(cellules.vueTexte(Lignes - 1, 16), QStringLiteral("119"));
        if (grilleDAbord)
            cellules.vider();
        else
            for (PaquetFils &p : paquets)
                p.effacer();
        // After only one owner has let go, every secret is still counted once.
        QCOMPARE(memoire.compter(), Lignes);
        if (grilleDAbord) {
            // The packets still read whole after the grid has been emptied.
            QCOMPARE(paquets.back().cellule(16), QStringLiteral("119"));
            for (PaquetFils &p : paquets)
                p.effacer();
        } else {
            // The rows still read whole after the packets have been wiped.
            QCOMPARE(cellules.vueTexte(Lignes - 1, 16), QStringLiteral("119"));
            cellules.vider();
        }
        QCOMPARE(memoire.compter(), 0);
    }

    // Packets built in numbers share their builder's blocks: a row's text stays whole after its
    // builder is gone, and the last holder may let it go on another thread.
    void texteDUnPaquetSurvitASonConstructeur()
    {
        constexpr int Lignes = 3000; // beyond the first, small block
        const QString champ(100, QLatin1Char('x'));
        std::vector<PaquetFils> gardes;
        {
            ConstructeurPaquet constructeur;
            for (int r = 0; r < Lignes; ++r) {
                constructeur.commencer(0, 0, 0, 1, r, 3);
                std::copy_n(reinterpret_cast<const char16_t *>(champ.constData()), champ.size(), constructeur.suite(champ.size()));
                constructeur.finirChamp(champ.size());
                // All 3000 packets are built, but only r = 999, 1999 and 2999 are kept, three
                // packets spread over the builder's later blocks.
                PaquetFils p = constructeur.terminer();
                if (r % 1000 == 999)
                    gardes.push_back(std::move(p));
            }
        }
        CellulesGrille cellules;
        for (size_t k = 0; k < gardes.size(); ++k) {
            cellules.ajouterLigne();
            cellules.definirPaquet(int(k), gardes[k].texteAPartager(), gardes[k].fins());
            // Once a packet is wiped, the row becomes the text's only holder.
            gardes[k].effacer();
        }
        QStringList lus;
        // Reading and emptying happen on a second thread, and join() finishes both before the
        // comparisons.
        std::thread([&] {
            for (int k = 0; k < cellules.lignes(); ++k)
                lus << cellules.vueTexte(k, 3).toString() + QLatin1Char(' ') + cellules.vueTexte(k, 16).toString();
            cellules.vider();
        }).join();
        QCOMPARE(lus, QStringList({champ + QStringLiteral(" 999"), champ + QStringLiteral(" 1999"), champ + QStringLiteral(" 2999")}));
        QCOMPARE(cellules.lignes(), 0);
    }

    // Inserts and removals anywhere, across many block splits and merges, keep every row
    // in its place with its texts and heights.
    void insertionsEtSuppressionsCommeUnVecteur()
    {
        CellulesGrille g;
        std::vector<LigneModele> m;
        // The fixed seed makes the 4000 steps the same on every run.
        QRandomGenerator alea(42);
        for (int n = 0; n < 4000; ++n) {
            const int choix = int(alea.bounded(10));
            // About seven steps in ten insert. An empty grid always inserts, because there is
            // nothing to remove.
            if (choix < 7 || m.empty()) {
                // r ranges from 0 to size inclusive, so appending after the last row is tried as
                // well.
                const int r = int(alea.bounded(int(m.size()) + 1));
                g.insererLigne(r);
                LigneModele l;
                const int c = int(alea.bounded(CellulesGrille::NombreColonnes));
                l.textes[size_t(c)] = QString::number(n);
                g.definirTexte(r, c, l.textes[size_t(c)]);
                if (n % 3 == 0) {
                    // On every third insert the height becomes 0, 185 or 370. A height of 0 is the
                    // same as a folded row.
                    l.hauteur = int(alea.bounded(3)) * 185;
                    g.definirHauteur(r, l.hauteur);
                }
                m.insert(m.begin() + r, l);
            } else {
                const int r = int(alea.bounded(int(m.size())));
                g.supprimerLigne(r);
                m.erase(m.begin() + r);
            }
        }
        comparer(g, m);
    }

    // Inserting always directly under one row, as documents go under their folder.
    void insertionsSousUneLigne()
    {
        CellulesGrille g;
        std::vector<LigneModele> m;
        for (int n = 0; n < 3000; ++n) {
            // The first row goes to 0 and every later one to 1. Rows end as 0, 2999, 2998, … 1,
            // which gives "2999" at row 1 and "1" at row 2999.
            const int r = m.empty() ? 0 : 1;
            g.insererLigne(r);
            LigneModele l;
            l.textes[3] = QString::number(n);
            g.definirTexte(r, 3, l.textes[3]);
            m.insert(m.begin() + r, l);
        }
        comparer(g, m);
        QCOMPARE(g.texte(1, 3), QStringLiteral("2999"));
        QCOMPARE(g.texte(2999, 3), QStringLiteral("1"));
    }

    void textesDUneLigne()
    {
        CellulesGrille g;
        g.ajouterLigne();
        std::array<QString, CellulesGrille::NombreColonnes> textes;
        for (int c = 0; c < CellulesGrille::NombreColonnes; ++c)
            textes[size_t(c)] = QString(c % 3, QChar(u'a' + c));
        g.definirTextes(0, textes);
        // A longer text replaces a short one, and then column 6 is emptied. Neither change must
        // shift the columns around them.
        g.definirTexte(0, 5, QStringLiteral("un texte plus long"));
        g.definirTexte(0, 6, QString());
        textes[5] = QStringLiteral("un texte plus long");
        textes[6] = QString();
        for (int c = 0; c < CellulesGrille::NombreColonnes; ++c)
            QCOMPARE(g.texte(0, c), textes[size_t(c)]);
        QVERIFY(g.vueTexte(0, 5) == u"un texte plus long");
    }

    void hauteursEtLigneSousUnPoint_data()
    {
        QTest::addColumn<long long>("y");
        QTest::addColumn<int>("ligne");
        // Rows: 370, 340, 0, 0, 240, 0, 240.
        QTest::newRow("haut de la grille") << 0LL << 0;
        QTest::newRow("fin de la ligne 0") << 369LL << 0;
        QTest::newRow("début de la ligne 1") << 370LL << 1;
        // Row tops are 0, 370, 710, 710, 710, 950 and 950. At 710 the zero-height rows 2 and 3 are
        // skipped and row 4 is found, and at 950 row 5 is skipped for row 6.
        QTest::newRow("les lignes de hauteur 0 sont sautées") << 710LL << 4;
        QTest::newRow("après une ligne repliée") << 950LL << 6;
        QTest::newRow("fin de la dernière ligne") << 1189LL << 6;
        QTest::newRow("sous la dernière ligne") << 1190LL << -1;
        QTest::newRow("au-dessus") << -1LL << -1;
    }

    void hauteursEtLigneSousUnPoint()
    {
        QFETCH(long long, y);
        QFETCH(int, ligne);
        CellulesGrille g;
        const int hauteurs[] = {370, 340, 0, 0, 240, 0, 240};
        for (int h : hauteurs) {
            g.ajouterLigne();
            g.definirHauteur(g.lignes() - 1, h);
        }
        QCOMPARE(g.hauteurTotale(), 1190LL);
        QCOMPARE(g.ligneA(y), ligne);
    }

    // Styles are kept per cell, only where one was set; changing one attribute keeps the others.
    void stylesParCellule()
    {
        CellulesGrille g;
        g.ajouterLigne();
        g.ajouterLigne();
        // A cell that was never styled reads as a default StyleCellule.
        QVERIFY(g.style(0, 4) == StyleCellule());

        QPixmap image(4, 4);
        image.fill(Qt::red);
        StyleCellule s;
        s.couleurTexte = 255;
        s.alignement = Qt::AlignLeft | Qt::AlignVCenter;
        s.image = image;
        // The range is inclusive: columns 3 and 10 take the style and column 2 keeps the default.
        g.definirStyles(1, 3, 10, s);
        QVERIFY(g.style(1, 3) == s);
        QVERIFY(g.style(1, 10) == s);
        QVERIFY(g.style(1, 2) == StyleCellule());
        QVERIFY(g.style(0, 3) == StyleCellule());

        // Only columns 3 and 4 change their background. Column 5 keeps the 0 from s.
        g.definirCouleurFond(1, 3, 4, 14737632);
        QCOMPARE(g.style(1, 3).couleurFond, 14737632LL);
        QCOMPARE(g.style(1, 3).couleurTexte, 255LL);
        QCOMPARE(g.style(1, 3).image.cacheKey(), image.cacheKey());
        QCOMPARE(g.style(1, 5).couleurFond, 0LL);

        g.definirGras(1, 4, true);
        QVERIFY(g.style(1, 4).gras);
        QVERIFY(!g.style(1, 3).gras);
        QCOMPARE(g.style(1, 4).couleurFond, 14737632LL);

        // A null image clears only the image and leaves the alignment set earlier.
        g.definirImage(1, 3, QPixmap());
        QVERIFY(g.style(1, 3).image.isNull());
        QCOMPARE(g.style(1, 3).alignement, Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }

    // Emptying drops rows and styles but keeps the widths and the grid's colours.
    void viderGardeLargeursEtCouleurs()
    {
        CellulesGrille g;
        g.definirLargeur(3, 1234);
        g.couleurFond = 255;
        g.ajouterLigne();
        StyleCellule s;
        s.gras = true;
        g.definirStyle(0, 1, s);
        // Rows, heights and styles go away, while the widths and couleurFond stay.
        g.vider();
        QCOMPARE(g.lignes(), 0);
        QCOMPARE(g.hauteurTotale(), 0LL);
        QCOMPARE(g.largeur(3), 1234);
        QCOMPARE(g.couleurFond, 255LL);
        g.ajouterLigne();
        // A row added after emptying does not inherit the style of the old row 0.
        QVERIFY(g.style(0, 1) == StyleCellule());
    }

    void horsDeLaGrille_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("colonne");
        // There are only rows 0 and 1, so 2 and -1 are out of range, as are columns 20 and -1.
        QTest::newRow("ligne après la fin") << 2 << 0;
        QTest::newRow("ligne négative") << -1 << 0;
        QTest::newRow("colonne 20") << 0 << 20;
        QTest::newRow("colonne négative") << 0 << -1;
    }

    void horsDeLaGrille()
    {
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        CellulesGrille g;
        g.ajouterLigne();
        g.ajouterLigne();
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.texte(ligne, colonne));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.definirTexte(ligne, colonne, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.style(ligne, colonne));
        // The calls that threw added no rows.
        QCOMPARE(g.lignes(), 2);
    }

    void arrondiAuPair_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<long long>("arrondi");
        // Exact halves go to the even neighbour on both sides of zero. Anything off the half
        // rounds to the nearest integer.
        QTest::newRow("2,5 vers 2") << 2.5 << 2LL;
        QTest::newRow("3,5 vers 4") << 3.5 << 4LL;
        QTest::newRow("-2,5 vers -2") << -2.5 << -2LL;
        QTest::newRow("-3,5 vers -4") << -3.5 << -4LL;
        QTest::newRow("2,4999 vers 2") << 2.4999 << 2LL;
        QTest::newRow("2,5001 vers 3") << 2.5001 << 3LL;
        QTest::newRow("entier") << 2933.0 << 2933LL;
    }

    void arrondiAuPair()
    {
        QFETCH(double, valeur);
        QFETCH(long long, arrondi);
        QCOMPARE(ArrondiPair(valeur), arrondi);
    }

    void largeursDesColonnesInfo_data()
    {
        QTest::addColumn<double>("largeur");
        QTest::addColumn<QList<bool>>("affichees");
        QTest::addColumn<QList<int>>("attendues");
        const QList<bool> toutes(8, true);
        // Each column takes its part of the width less 67 twips: 15000 × 0.2 − 67 = 2933 and 15000
        // × 0.1 − 67 = 1433.
        QTest::newRow("toutes affichées") << 15000.0 << toutes
                                          << QList<int>{2933, 1433, 1433, 2933, 1433, 1433, 1433, 1433};
        // 9015 x 0.1 - 67 = 834.5: the half goes to the even neighbour.
        QTest::newRow("moitié vers le pair") << 9015.0 << toutes
                                             << QList<int>{1736, 834, 834, 1736, 834, 834, 834, 834};
        // 9025 × 0.1 − 67 = 835.5, whose even neighbour is 836, and 9025 × 0.2 − 67 = 1738.
        QTest::newRow("moitié vers le pair, au-dessus") << 9025.0 << toutes
                                                        << QList<int>{1738, 836, 836, 1738, 836, 836, 836, 836};
        // Columns 1 and 5 hidden: their 0.2 is spread over six, X = 0.2 / 6.
        QList<bool> sans15 = toutes;
        sans15[1] = false;
        sans15[5] = false;
        // Hidden columns get 0. A 0.2 column becomes 15000 × (0.2 + 0.2 / 6) − 67 = 3433 and a 0.1
        // column 1933.
        QTest::newRow("colonnes 1 et 5 masquées")
            << 15000.0 << sans15 << QList<int>{3433, 0, 1933, 3433, 1933, 0, 1933, 1933};
        QTest::newRow("toutes masquées") << 15000.0 << QList<bool>(8, false) << QList<int>(8, 0);
    }

    void largeursDesColonnesInfo()
    {
        QFETCH(double, largeur);
        QFETCH(QList<bool>, affichees);
        QFETCH(QList<int>, attendues);
        std::array<bool, 8> a{};
        for (size_t i = 0; i < 8; ++i)
            a[i] = affichees.at(qsizetype(i));
        const auto l = LargeursColonnesInfo(largeur, PartsColonnesInfo, a);
        for (size_t i = 0; i < 8; ++i)
            QCOMPARE(l[i], attendues.at(qsizetype(i)));
    }

    // With every info column shown the ten visible columns take W + 54 twips.
    void colonnesVisiblesToutesAffichees()
    {
        // The parts add up to 1, so the eight info columns take 12000 − 8 × 67 = 11464. The fixed
        // columns add 590, the figure used further down, for 12054.
        const auto l = LargeursColonnesInfo(12000, PartsColonnesInfo, {true, true, true, true, true, true, true, true});
        int total = LargeursColonnesFixes[0] + LargeursColonnesFixes[1] + LargeursColonnesFixes[2];
        for (int w : l)
            total += w;
        QCOMPARE(total, 12000 + 54);
    }

    void derniereColonneCedeLeSurplus_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QList<bool>>("affichees");
        QTest::addColumn<int>("colonne");  // the info column that gives up twips
        QTest::addColumn<int>("cedees");
        const QList<bool> toutes(8, true);
        QList<bool> sansLaDerniere = toutes;
        sansLaDerniere[7] = false;
        // The columns need 12054 twips and 12000 fit, so the last column gives up 54.
        QTest::newRow("la grille") << 12000 << toutes << 7 << 54;
        // A vertical bar takes 225 more, so 279 twips are given up.
        QTest::newRow("une barre verticale") << 12000 - 225 << toutes << 7 << 54 + 225;
        // 13000 is more than the 12054 needed, so nothing is given up.
        QTest::newRow("de la place en trop") << 13000 << toutes << 7 << 0;
        // Seven shown columns give up 7 × 67 twips only: 590 − 469 = 121 are left over, less the 3
        // twips that rounding the sevenths took already.
        QTest::newRow("dernière masquée") << 12000 << sansLaDerniere << 6 << 118;
        // With only 600 twips the last column cannot give enough and shrinks to 0, giving up its
        // whole 12000 × 0.1 − 67 = 1133.
        QTest::newRow("jusqu'à zéro") << 600 << toutes << 7 << int(ArrondiPair(12000 * 0.1 - 67));
    }

    void derniereColonneCedeLeSurplus()
    {
        QFETCH(int, place);
        QFETCH(QList<bool>, affichees);
        QFETCH(int, colonne);
        QFETCH(int, cedees);
        std::array<bool, 8> a{};
        for (size_t i = 0; i < 8; ++i)
            a[i] = affichees.at(qsizetype(i));
        const auto libres = LargeursColonnesInfo(12000, PartsColonnesInfo, a);
        // The fourth argument is the room available. Without it, the widths are the free ones
        // computed just before.
        const auto l = LargeursColonnesInfo(12000, PartsColonnesInfo, a, place);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(l[size_t(i)], libres[size_t(i)] - (i == colonne ? cedees : 0));
        int total = 590;
        for (int w : l)
            total += w;
        // Either everything fits in place, or the column that gives up twips has reached 0.
        QVERIFY(total <= place || l[size_t(colonne)] == 0);
    }

    void cleIcone_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cle");
        // The key is "A" and then the number, with a space before zero or a positive number and
        // the minus sign before a negative one, so -1 gives "A-1".
        QTest::newRow("5") << 5 << QStringLiteral("A 5");
        QTest::newRow("0") << 0 << QStringLiteral("A 0");
        QTest::newRow("123") << 123 << QStringLiteral("A 123");
        QTest::newRow("-1") << -1 << QStringLiteral("A-1");
    }

    void cleIcone()
    {
        QFETCH(int, numero);
        QFETCH(QString, cle);
        QCOMPARE(ListeImages::CleIcone(numero), cle);
    }

    void listeImages()
    {
        QPixmap rouge(2, 2), vert(2, 2), bleu(2, 2);
        rouge.fill(Qt::red);
        vert.fill(Qt::green);
        bleu.fill(Qt::blue);
        ListeImages l;
        l.ajouter(rouge, QStringLiteral("A 1"), QStringLiteral("Rouge"));
        l.ajouter(bleu, QStringLiteral("A 3"), QStringLiteral("Bleu"));
        // Adding at position 2 moves "Bleu" to position 3. Positions count from 1.
        l.ajouter(vert, QStringLiteral("A 2"), QStringLiteral("Vert"), 2);
        QCOMPARE(l.nombre(), 3);
        QCOMPARE(l.cle(2), QStringLiteral("A 2"));
        QCOMPARE(l.tag(3), QStringLiteral("Bleu"));
        QCOMPARE(l.image(2).cacheKey(), vert.cacheKey());
        QCOMPARE(l.position(QStringLiteral("A 3")), 3);
        // An unknown key gives position 0, which holds no image.
        QCOMPARE(l.position(QStringLiteral("A 9")), 0);
        QVERIFY(!l.contient(0));
        QVERIFY(!l.contient(4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.image(4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.image(0));
        // Position 5 lies beyond the three images, so the add throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.ajouter(rouge, {}, {}, 5));
        l.supprimer(1);
        // Removing position 1 moves every following image up one place.
        QCOMPARE(l.cle(1), QStringLiteral("A 2"));
        QCOMPARE(l.nombre(), 2);
    }

    void sacEnMemoire()
    {
        SacProprietesMemoire sac;
        sac.ecrire(QStringLiteral("BackColor"), 255, 16777215);
        // A value equal to its default is not stored, so only BackColor is kept.
        sac.ecrire(QStringLiteral("Appearance"), 0, 0);
        QCOMPARE(sac.valeurs.size(), 1);
        // Names are matched without regard to case, and a missing one reads as the default passed
        // in.
        QCOMPARE(sac.lire(QStringLiteral("backcolor"), 16777215).toLongLong(), 255LL);
        QCOMPARE(sac.lire(QStringLiteral("Appearance"), 7).toLongLong(), 7LL);
        // Writing the default value takes a value back out.
        sac.ecrire(QStringLiteral("BACKCOLOR"), 16777215, 16777215);
        QVERIFY(sac.valeurs.isEmpty());
    }

    void imagesTitre()
    {
        const ListeImages l = ImagesTitre();
        // Eight images, read by position from 1 to 8.
        QCOMPARE(l.nombre(), 8);
        const QSize tailles[] = {{2500, 24}, {2500, 24}, {20, 16}, {20, 24}, {20, 24}, {2500, 24}, {2500, 24}, {2500, 24}};
        for (int p = 1; p <= 8; ++p)
            QCOMPARE(l.image(p).size(), tailles[p - 1]);
        // Images 1 and 6 have identical pixels.
        QCOMPARE(l.image(1).toImage(), l.image(6).toImage());
        QCOMPARE(l.image(2).toImage().pixelColor(1200, 12), QColor(Qt::black));
        QCOMPARE(l.image(7).toImage().pixelColor(0, 0), QColor(Qt::black));
        QVERIFY(l.image(4).toImage() != l.image(5).toImage());
        // Gradients run from top to bottom: the top is lighter.
        const QImage jaune = l.image(8).toImage();
        QVERIFY(jaune.pixelColor(10, 0).lightness() > jaune.pixelColor(10, 23).lightness());
        QCOMPARE(jaune.pixelColor(10, 5), jaune.pixelColor(2400, 5));
        const QImage bleu = l.image(1).toImage();
        QVERIFY(bleu.pixelColor(10, 23).blue() > bleu.pixelColor(10, 23).red());
    }
};

int main(int argc, char **argv)
{
    // QPixmap needs a GUI application, so the tests build a QGuiApplication before they run.
    QGuiApplication app(argc, argv);
    TstGrilleCellules t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_grid_cellules.moc"
