/*
 * Qt Test suite for the MyCoolGrid widget. It builds grids through the shared fixture (construire,
 * textesDocument, legendes), which lays out a title row, a header row, then each folder row
 * followed by its documents. Each test then checks the cells, heights, pictures, widths and
 * colours that the grid's building, click, redraw, icon and property members leave behind. Clicks
 * are driven two ways: by real mouse events on the shown view, and by SelectLine on hidden grids.
 * Grids are compared cell by cell, with pictures matched by pixels or by their place in imgTITRE
 * and imgCONTENU. Settings are cleared before every test; the temporary folder and the icon
 * database made in initTestCase last for the whole run.
 */
#include "cellulesgrille.h"
#include "couleurs.h"
#include "fichiers.h"
#include "fixturegrille.h"
#include "lectureseule.h"
#include "largeurscolonnes.h"
#include "mycoolgrid.h"
#include "reglages.h"
#include "twips.h"
#include "vuecellules.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Colour number the tests expect for default backgrounds and header captions, and what a colour
// property of -1 resolves to in the cells.
constexpr long long Blanc = 16777215;
// Colour number of the default selection paint; CouleurSelection() reports it as the text
// "14737632" on a fresh grid.
constexpr long long GrisSelection = 14737632;

// What a click changes, to compare two grids.
struct Etat
{
    // Cell values appended row after row, twenty per row, so equal lists mean equal cells at equal
    // places.
    QList<QString> textes;
    QList<long long> fonds;
    QList<bool> gras;
    QList<int> hauteurs;
    // Codes from originImage rather than cache keys, because two grids load their own pixmaps and
    // their keys never match even for the same icon.
    QList<qint64> images;
    // Copied from the grid's CurrentRow member at capture time.
    int currentRow;
    // Defaulted equality is there for whole-state checks; selectLineCommeUnClic compares field by
    // field instead, so a failure names the list that differs.
    bool operator==(const Etat &) const = default;
};

// Where a cell's picture comes from: 100 + its place in imgTITRE, 200 + its place in
// imgCONTENU, 0 for none.
qint64 originImage(const MyCoolGrid &g, const QPixmap &image)
{
    // A cell with no picture codes as 0, so the lists of two grids match on empty cells.
    if (image.isNull())
        return 0;
    // Positions are 1-based, matching how ListeImages::image is indexed everywhere in this suite.
    for (int p = 1; p <= g.imgTITRE().nombre(); ++p)
        if (g.imgTITRE().image(p).cacheKey() == image.cacheKey())
            return 100 + p;
    for (int p = 1; p <= g.imgCONTENU().nombre(); ++p)
        if (g.imgCONTENU().image(p).cacheKey() == image.cacheKey())
            return 200 + p;
    // -1 marks a picture found in neither library, which can only match another unknown picture.
    return -1;
}

Etat etat(const MyCoolGrid &g)
{
    // Walks cellules() row by row; rows with height 0 (folded documents) are captured too, so a
    // fold is checked through hauteurs and texts rather than skipped.
    Etat e;
    const CellulesGrille &c = g.cellules();
    for (int r = 0; r < c.lignes(); ++r) {
        e.hauteurs.append(c.hauteur(r));
        for (int col = 0; col < CellulesGrille::NombreColonnes; ++col) {
            e.textes.append(c.texte(r, col));
            e.fonds.append(c.style(r, col).couleurFond);
            e.gras.append(c.style(r, col).gras);
            e.images.append(originImage(g, c.style(r, col).image));
        }
    }
    // CurrentRow is part of the state because a click and SelectLine must both move it.
    e.currentRow = g.CurrentRow;
    return e;
}

// Centre of a shown cell, in the view's viewport.
QPoint centreCellule(MyCoolGrid &g, int ligne, int colonne)
{
    // Twips are summed in a long long; column widths are ints, and twenty of them are added before
    // conversion.
    long long gauche = 0;
    for (int c = 0; c < colonne; ++c)
        gauche += g.cellules().largeur(c);
    int largeur = 0, haut = 0, hauteur = 0;
    // GetColumnInfos fills the row's top and height in twips; its returned text and the width it
    // reports are not needed here.
    g.GetColumnInfos(ligne, colonne, largeur, haut, hauteur);
    // Each part is converted on its own before halving, e.g. a row at top 1080 twips with height
    // 240 gives VersPixels(1080) + VersPixels(240) / 2.
    return {VersPixels(double(gauche)) + VersPixels(largeur) / 2, VersPixels(haut) + VersPixels(hauteur) / 2};
}

qint64 cleImage(const QPixmap &p)
{
    // Maps a null pixmap to 0 so tests can compare against 0 for "no picture" in one QCOMPARE.
    return p.isNull() ? 0 : p.cacheKey();
}

} // namespace

// The same texts and looks in every cell of row `l` of two grids; each grid loads its own
// pictures, so they are compared by their pixels.
bool memeLigne(const CellulesGrille &c, const CellulesGrille &a, int l)
{
    // Stops at the first differing column and warns with both texts, so the failing test reports
    // where the rows part.
    for (int col = 0; col < CellulesGrille::NombreColonnes; ++col) {
        StyleCellule sc = c.style(l, col), sa = a.style(l, col);
        // Pixels are compared through QImage because each grid's pixmaps carry their own cache
        // keys.
        const bool memesImages = sc.image.toImage() == sa.image.toImage();
        // The pictures are blanked in both copies so that the StyleCellule equality below judges
        // every other field but not the picture again.
        sc.image = sa.image = QPixmap();
        if (c.texte(l, col) != a.texte(l, col) || !memesImages || !(sc == sa)) {
            qWarning("ligne %d, colonne %d : « %s » / « %s »", l, col, qPrintable(c.texte(l, col)),
                     qPrintable(a.texte(l, col)));
            return false;
        }
    }
    return true;
}

class TstMyCoolGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_dossier;

    // Every test grid starts from these sizes; largeursDesColonnes relies on the 900-pixel width
    // and on border style 0 giving a contents width of 900 pixels.
    std::unique_ptr<MyCoolGrid> nouvelleGrille()
    {
        auto g = std::make_unique<MyCoolGrid>();
        // Border style 0 leaves no frame, so the contents rect is the whole 900 pixels wide;
        // largeursSuiventLaTaille shows a style of 1 taking 2 pixels.
        g->setBorderStyle(0);
        g->resize(900, 300);
        return g;
    }

    void ecrireReglage(const QString &section, const QString &cle, long long valeur)
    {
        // Writes through a fresh Reglages; tests call it before building or redrawing the grid,
        // since the grid reads these values then.
        Reglages().ecrire(section, cle, valeur);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Kept in a member so the folder lives until the test case object is destroyed, after
        // every test has run.
        m_dossier = std::make_unique<DossierTemporaire>();
        // The test database holds the three icons that every new grid loads into imgCONTENU
        // (checked in iconesDeLaBase).
        creerBaseDeTest();
    }

    // Runs before each test, so a colour or column setting written by one test never reaches the
    // next.
    void init() { viderReglages(); }

    // --- Building ---------------------------------------------------------------------

    void ordreDeConstruction_data()
    {
        // True adds the header section before the title; the row added first ends up on top either
        // way.
        QTest::addColumn<bool>("sectionDAbord");
        QTest::newRow("en-tête puis titre: le titre en haut") << true;
        QTest::newRow("titre puis en-tête: l'en-tête en haut") << false;
    }

    void ordreDeConstruction()
    {
        QFETCH(bool, sectionDAbord);
        auto g = nouvelleGrille();
        g->setNbColonnes(7);
        if (sectionDAbord) {
            g->AddSection(legendes(), 2, 2);
            g->AddTitle(QStringLiteral("Mes documents"));
        } else {
            g->AddTitle(QStringLiteral("Mes documents"));
            g->AddSection(legendes(), 2, 2);
        }
        // Two rows whichever the order: neither AddTitle nor AddSection moves a row already
        // present.
        QCOMPARE(g->RowCount, 2);
        const CellulesGrille &c = g->cellules();
        QCOMPARE(c.lignes(), 2);
        const int titre = sectionDAbord ? 0 : 1;
        const int entete = 1 - titre;

        // The title row is 370 twips high and merged; the header row below checks 340.
        QCOMPARE(c.hauteur(titre), 370);
        QVERIFY(c.fusion(titre));
        // The title text, with its two leading spaces, and its style are set on all twenty
        // columns, so a merged row shows it whatever column is drawn.
        for (int col = 0; col < 20; ++col) {
            QCOMPARE(c.texte(titre, col), QStringLiteral("  Mes documents"));
            const StyleCellule &s = c.style(titre, col);
            QVERIFY(s.gras);
            QCOMPARE(s.taille, 11.0);
            QCOMPARE(s.alignement, Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
            // The title band picture is imgTITRE position 8 in every column.
            QCOMPARE(s.image.cacheKey(), g->imgTITRE().image(8).cacheKey());
        }
        QCOMPARE(c.hauteur(entete), 340);
        QVERIFY(c.fusion(entete));
        // Header captions start in column 3; legendes() supplies "Titre" first.
        QCOMPARE(c.texte(entete, 3), QStringLiteral("Titre"));
    }

    void legendesDeLEnTete_data()
    {
        QTest::addColumn<int>("nombre");
        // Side icons for columns 1 and 2; a value of 0 or below means the band picture is used
        // there instead.
        QTest::addColumn<int>("icone1");
        QTest::addColumn<int>("icone2");
        QTest::newRow("huit légendes, images 2 et 2") << 8 << 2 << 2;
        // Seventeen captions exactly fill columns 3 to 19.
        QTest::newRow("dix-sept légendes, sans image de côté") << 17 << 0 << -1;
        // An eighteenth caption has no column left and is dropped without error.
        QTest::newRow("dix-huit légendes: la dernière est ignorée") << 18 << 3 << 0;
    }

    void legendesDeLEnTete()
    {
        QFETCH(int, nombre);
        QFETCH(int, icone1);
        QFETCH(int, icone2);
        auto g = nouvelleGrille();
        QStringList zone;
        for (int i = 0; i < nombre; ++i)
            zone.append(QStringLiteral("L%1").arg(i));
        g->AddSection(zone, icone1, icone2);
        const CellulesGrille &c = g->cellules();
        // imgTITRE position 7 is the header band, drawn behind every captioned column.
        const qint64 bande = g->imgTITRE().image(7).cacheKey();
        for (int col = 0; col < 3; ++col)
            QCOMPARE(c.texte(0, col), QString());
        QCOMPARE(c.style(0, 0).image.cacheKey(), bande);
        // Shows the rule: a positive icon number picks imgTITRE at that place, otherwise the band;
        // icone2 = -1 also gives the band.
        QCOMPARE(c.style(0, 1).image.cacheKey(), icone1 > 0 ? g->imgTITRE().image(icone1).cacheKey() : bande);
        QCOMPARE(c.style(0, 2).image.cacheKey(), icone2 > 0 ? g->imgTITRE().image(icone2).cacheKey() : bande);
        QCOMPARE(c.style(0, 1).alignementImage, Qt::Alignment(Qt::AlignCenter));
        for (int col = 3; col < 20; ++col) {
            const int j = col - 3;
            const StyleCellule &s = c.style(0, col);
            // Caption text colour is white on every column 3 to 19, filled or not.
            QCOMPARE(s.couleurTexte, Blanc);
            if (j < nombre) {
                QCOMPARE(c.texte(0, col), QStringLiteral("L%1").arg(j));
                QVERIFY(s.gras);
                QCOMPARE(s.image.cacheKey(), bande);
            } else {
                QCOMPARE(c.texte(0, col), QString());
                // Columns past the captions keep no band picture, which leaves the header's right
                // part unpainted.
                QVERIFY(s.image.isNull());
            }
        }
    }

    void dossiers_data()
    {
        // The folder key is passed as a QVariant; the grid writes it back as column 17 text
        // unchanged, so a text keeps its leading space and an int becomes its decimal form.
        QTest::addColumn<QVariant>("cle");
        QTest::addColumn<QString>("texteCle");
        QTest::newRow("texte avec espace gardé tel quel") << QVariant(QStringLiteral(" 5")) << QStringLiteral(" 5");
        QTest::newRow("nombre en texte décimal") << QVariant(5) << QStringLiteral("5");
    }

    void dossiers()
    {
        QFETCH(QVariant, cle);
        QFETCH(QString, texteCle);
        auto g = nouvelleGrille();
        // An empty list still builds the title and header rows, so the folders land at rows 2 and
        // 3.
        construire(*g, {});
        QVariant id = cle;
        // AddParent takes the id by reference and overwrites it with the folder's index: the first
        // folder gets 0 whatever key was passed.
        g->AddParent(QStringLiteral("Banque"), id);
        QCOMPARE(id.toInt(), 0);
        QVariant id2 = 9;
        g->AddParent(QStringLiteral("Travail"), id2);
        QCOMPARE(id2.toInt(), 1);
        // Two fixture rows plus two folders give RowCount 4.
        QCOMPARE(g->RowCount, 4);

        const CellulesGrille &c = g->cellules();
        QCOMPARE(c.texte(2, 0), QString());
        // With NbColonnes 7 the fixture leaves, the name runs from column 1 to column 10
        // (NbColonnes + 3).
        for (int col = 1; col <= 10; ++col)
            QCOMPARE(c.texte(2, col), QStringLiteral("Banque"));
        // Folder rows carry "P" in column 11, the state "B" (shown) in column 12 and the folder
        // index in column 13.
        QCOMPARE(c.texte(2, 11), QStringLiteral("P"));
        QCOMPARE(c.texte(2, 12), QStringLiteral("B"));
        QCOMPARE(c.texte(2, 13), QStringLiteral("0"));
        QCOMPARE(c.texte(2, 17), texteCle);
        QCOMPARE(c.texte(3, 13), QStringLiteral("1"));
        QCOMPARE(c.texte(3, 17), QStringLiteral("9"));
        for (int col : {14, 15, 16, 18, 19})
            QCOMPARE(c.texte(2, col), QString());
        QCOMPARE(c.hauteur(2), 370);
        QVERIFY(c.fusion(2));
        // A shown folder has imgTITRE 5 in column 0 and the folder band, imgTITRE 1, in column 1.
        QCOMPARE(c.style(2, 0).image.cacheKey(), g->imgTITRE().image(5).cacheKey());
        QCOMPARE(c.style(2, 1).image.cacheKey(), g->imgTITRE().image(1).cacheKey());

        // After Clear the folder indexes start again from 0.
        g->Clear();
        // Clear resets the row count and the folder numbering together; the next AddParent returns
        // index 0 again.
        QCOMPARE(g->RowCount, 0);
        QVariant id3 = 1;
        g->AddParent(QStringLiteral("Autre"), id3);
        QCOMPARE(id3.toInt(), 0);
    }

    // Clear empties the rows and keeps the rest: current row, column count, widths, colours.
    void clearGardeLeReste()
    {
        auto g = nouvelleGrille();
        // Builds rows 0 title, 1 header, 2 folder 0, 3-4 its documents, 5 folder 1, 6 its
        // document.
        construire(*g, {2, 1});
        g->SelectLine(3);
        const int largeur = g->cellules().largeur(5);
        g->Clear();
        QCOMPARE(g->RowCount, 0);
        QCOMPARE(g->cellules().lignes(), 0);
        // Clear empties rows but keeps CurrentRow at 3, which now lies past the end;
        // clicApresUneReconstruction relies on such stale rows.
        QCOMPARE(g->CurrentRow, 3);
        QCOMPARE(g->NbColonnes(), 7);
        QCOMPARE(g->cellules().largeur(5), largeur);
        QCOMPARE(g->CouleurSelection(), QStringLiteral("14737632"));
        // On an empty grid the row questions answer empty and false rather than throwing.
        QCOMPARE(g->GetParentEtat(0), QString());
        QVERIFY(!g->IsLigneParent(0));
        QVERIFY(!g->HasLigneFils(0));
        // The one folder entry left points at row 0: a document goes to row 1.
        g->AddTitle(QStringLiteral("Titre"));
        // AddFils arguments after the texts are: folder index, icon number (column 13), then the
        // values for columns 14, 15, 16 and 17.
        g->AddFils(textesDocument(QStringLiteral("Seul")), 0, 0, 0, 1, 2, 3);
        // The document lands at row 1, straight after row 0, the row the leftover folder entry
        // points at.
        QCOMPARE(g->cellules().texte(1, 3), QStringLiteral("Seul"));
    }

    void nombreDeColonnesTropGrand()
    {
        auto g = nouvelleGrille();
        // 17 would put the name up to column 20, one past the last of the twenty columns.
        g->setNbColonnes(17);
        QVariant id = 1;
        // The throw comes from AddParent, not from setNbColonnes, and the grid's view must have
        // drawing back on afterwards.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->AddParent(QStringLiteral("Trop large"), id));
        QVERIFY(g->vue()->dessin());
        g->setNbColonnes(16);
        g->AddParent(QStringLiteral("Juste"), id);
        // 16 is the largest count that fits: the name reaches column 19.
        QCOMPARE(g->cellules().texte(0, 19), QStringLiteral("Juste"));
    }

    // Column 1 always holds the name; columns 2 to NbColonnes + 3 repeat it.
    void nomDuDossierSelonNbColonnes_data()
    {
        QTest::addColumn<int>("nbColonnes");
        QTest::addColumn<int>("derniere");
        // Worked example: 7 columns gives 7 + 3 = 10 as the last column holding the name.
        QTest::newRow("7: colonnes 1 à 10") << 7 << 10;
        // 0 still fills columns 1 to 3.
        QTest::newRow("0: colonnes 1 à 3") << 0 << 3;
        // A negative count leaves only column 1, which always holds the name.
        QTest::newRow("-3: la colonne 1 seule") << -3 << 1;
        QTest::newRow("16: colonnes 1 à 19") << 16 << 19;
    }

    void nomDuDossierSelonNbColonnes()
    {
        QFETCH(int, nbColonnes);
        QFETCH(int, derniere);
        auto g = nouvelleGrille();
        g->setNbColonnes(nbColonnes);
        QVariant id = 4;
        g->AddParent(QStringLiteral("Banque"), id);
        for (int col = 0; col < 20; ++col) {
            // The row's kind, state, index and key are written after the name.
            QString attendu;
            // The markers below overwrite the name in columns 11, 12, 13 and 17 even when the
            // name's range covers them, as with 16.
            if (col == 11)
                attendu = QStringLiteral("P");
            else if (col == 12)
                attendu = QStringLiteral("B");
            else if (col == 13)
                attendu = QStringLiteral("0");
            else if (col == 17)
                attendu = QStringLiteral("4");
            else if (col >= 1 && col <= derniere)
                attendu = QStringLiteral("Banque");
            QCOMPARE(g->cellules().texte(0, col), attendu);
        }
    }

    // Under one folder the document added last stands first, and the later folders move down.
    void documentsEnOrdreInverse()
    {
        auto g = nouvelleGrille();
        // Three empty folders at rows 2, 3 and 4.
        construire(*g, {0, 0, 0});
        // Each document goes straight under its folder row, so A, B, C end up as C, B, A at rows 3
        // to 5 and folders 1 and 2 move to rows 6 and 7.
        for (const char *titre : {"A", "B", "C"})
            g->AddFils(textesDocument(QString::fromLatin1(titre)), 0, 1, 0, 1, 5, QStringLiteral(" 7"));
        const CellulesGrille &c = g->cellules();
        QCOMPARE(c.texte(3, 3), QStringLiteral("C"));
        QCOMPARE(c.texte(4, 3), QStringLiteral("B"));
        QCOMPARE(c.texte(5, 3), QStringLiteral("A"));
        QVERIFY(g->IsLigneParent(6));
        // Row 6 is folder 1 after the move; column 13 still holds its index 1.
        QCOMPARE(c.texte(6, 13), QStringLiteral("1"));
        QVERIFY(g->IsLigneParent(7));

        // The folder table followed the move: a document of the last folder goes under its row.
        g->AddFils(textesDocument(QStringLiteral("D")), 2, 0, 0, 1, 6, 102);
        QCOMPARE(c.texte(8, 3), QStringLiteral("D"));
        // E under folder 1 (row 6) goes to row 7 and pushes folder 2 to 8 and D to 9, ten rows in
        // all.
        g->AddFils(textesDocument(QStringLiteral("E")), 1, 0, 0, 1, 7, 101);
        QCOMPARE(c.texte(7, 3), QStringLiteral("E"));
        QVERIFY(g->IsLigneParent(8));
        QCOMPARE(c.texte(9, 3), QStringLiteral("D"));
        QCOMPARE(g->RowCount, 10);

        // Document rows carry "F" in column 11 and "0" in column 12, then columns 15 to 17 take
        // the values passed to AddFils as given, text key included.
        QCOMPARE(c.texte(3, 11), QStringLiteral("F"));
        QCOMPARE(c.texte(3, 12), QStringLiteral("0"));
        QCOMPARE(c.texte(3, 15), QStringLiteral("1"));
        QCOMPARE(c.texte(3, 16), QStringLiteral("5"));
        QCOMPARE(c.texte(3, 17), QStringLiteral(" 7"));
    }

    void documentEtSonIcone_data()
    {
        QTest::addColumn<int>("icone");
        QTest::addColumn<bool>("image");
        QTest::newRow("icône 0: pas d'image") << 0 << false;
        QTest::newRow("icône 2 de la bibliothèque") << 2 << true;
        // The fixture library holds three icons, so icon 9 gives no picture; its number is still
        // written in column 13.
        QTest::newRow("icône au-delà de la bibliothèque: pas d'image") << 9 << false;
    }

    void documentEtSonIcone()
    {
        QFETCH(int, icone);
        QFETCH(bool, image);
        auto g = nouvelleGrille();
        construire(*g, {0});
        g->AddFils(textesDocument(QStringLiteral("Doc")), 0, icone, 4, 1, 2, 3);
        const CellulesGrille &c = g->cellules();
        QCOMPARE(c.texte(3, 13), QString::number(icone));
        QCOMPARE(c.texte(3, 14), QStringLiteral("4"));
        // A null picture has cache key 0 here, which the no-picture rows expect.
        QCOMPARE(c.style(3, 1).image.cacheKey(), image ? g->imgCONTENU().image(icone).cacheKey() : 0);
        // The info texts in columns 3 to 10, left and centred, in the document colour.
        const QStringList t = textesDocument(QStringLiteral("Doc"));
        // textesDocument supplies eight texts, which go to columns 3 to 10 in order.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(c.texte(3, 3 + k), t.at(k));
        QCOMPARE(c.style(3, 5).alignement, Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        // Document rows use the default row height and are never merged, unlike titles, headers
        // and folders.
        QCOMPARE(c.hauteur(3), CellulesGrille::HauteurDefaut);
        QVERIFY(!c.fusion(3));
    }

    // A document packed beforehand gives the same cells, texts and styles, as AddFils from its
    // zone, between other rows and in a second folder.
    void documentEmpaquete_data()
    {
        QTest::addColumn<int>("icone");
        QTest::addColumn<qlonglong>("cle");
        QTest::newRow("icône de la bibliothèque") << 2 << qlonglong(42);
        // A key below the 32-bit range checks that a 64-bit key survives packing and comes out as
        // its decimal text in column 16.
        QTest::newRow("sans icône, clé négative") << 0 << qlonglong(-1234567890123LL);
        QTest::newRow("icône au-delà de la bibliothèque") << 9 << qlonglong(0);
    }

    void documentEmpaquete()
    {
        QFETCH(int, icone);
        QFETCH(qlonglong, cle);
        const QStringList zone = textesDocument(QStringLiteral("Doc é €"));
        auto attendue = nouvelleGrille();
        // Both grids get the same rows; the packed document goes to folder 1 at row 5, so it lands
        // at row 6 in each.
        construire(*attendue, {2, 1});
        attendue->AddFils(zone, 1, icone, 0, 1, cle, 101);
        auto g = nouvelleGrille();
        construire(*g, {2, 1});
        ConstructeurPaquet paquet;
        // commencer takes the same six numbers as AddFils after the texts, in the same order.
        paquet.commencer(1, icone, 0, 1, cle, 101);
        for (int k = 0; k < 8; ++k) {
            const QString &champ = zone.at(k);
            // suite(n) returns room for n UTF-16 units and finirChamp(n) closes the field at n
            // units; the copy goes between them, once per field, eight times.
            std::copy(champ.utf16(), champ.utf16() + champ.size(), paquet.suite(champ.size()));
            paquet.finirChamp(champ.size());
        }
        g->AddFils(paquet.terminer());

        QCOMPARE(g->RowCount, attendue->RowCount);
        const CellulesGrille &a = attendue->cellules(), &c = g->cellules();
        for (int l = 0; l < g->RowCount; ++l)
            QVERIFY(memeLigne(c, a, l));
        QCOMPARE(c.texte(6, 16), QString::number(cle));
        // Column 12 of folder 1 must come out the same as through AddFils.
        QCOMPARE(g->GetParentEtat(5), attendue->GetParentEtat(5));
    }

    // Many packed documents of one folder at once leave the grid as AddFils for each in turn:
    // texts, looks, heights, folder rows; also under a folder that is not the last one, and for
    // more rows than one storage block holds.
    void documentsEmpaquetesEnBloc_data()
    {
        // Document counts per folder built before the block is added, one entry per folder.
        QTest::addColumn<QList<int>>("avant");  // documents of each folder before
        QTest::addColumn<int>("dossier");        // the folder that receives them
        QTest::addColumn<int>("nombre");
        QTest::addColumn<bool>("longue"); // the second row's texts beyond 65,535 code units
        QTest::newRow("dernier dossier, vide") << QList<int>{0, 0} << 1 << 5 << false;
        QTest::newRow("premier dossier, suivi d'autres") << QList<int>{3, 2, 4} << 0 << 40 << false;
        // 2 + 700 documents already in place, plus 1300 new ones, pushes the cell storage past one
        // block.
        QTest::newRow("plus d'un bloc") << QList<int>{2, 700} << 1 << 1300 << false;
        QTest::newRow("une ligne très longue") << QList<int>{1, 1} << 0 << 3 << true;
    }

    void documentsEmpaquetesEnBloc()
    {
        QFETCH(QList<int>, avant);
        QFETCH(int, dossier);
        QFETCH(int, nombre);
        QFETCH(bool, longue);
        std::vector<PaquetFils> paquets;
        for (int k = 0; k < nombre; ++k) {
            // Icons with a picture, none, and beyond the library.
            const int icone = QList<int>{2, 0, 9, 3}.at(k % 4);
            QStringList zone = textesDocument(QStringLiteral("Doc %1 é").arg(k));
            if (longue && k == 1)
                zone[6] = QString(70000, QLatin1Char('r')) + QStringLiteral("fin");
            ConstructeurPaquet paquet;
            // Keys 5000 + k make each document's column 16 distinct, so an ordering slip shows up
            // in the check after the block.
            paquet.commencer(dossier, icone, 0, 1, 5000 + k, 100 + dossier);
            for (int c = 0; c < 8; ++c) {
                const QString &champ = zone.at(c);
                std::copy(champ.utf16(), champ.utf16() + champ.size(), paquet.suite(champ.size()));
                paquet.finirChamp(champ.size());
            }
            paquets.push_back(paquet.terminer());
        }
        auto attendue = nouvelleGrille();
        construire(*attendue, avant);
        for (const PaquetFils &p : paquets)
            attendue->AddFils(p);
        auto g = nouvelleGrille();
        construire(*g, avant);
        std::vector<const PaquetFils *> pointeurs;
        for (const PaquetFils &p : paquets)
            pointeurs.push_back(&p);
        // One call with all pointers; the packets must stay alive, since the vector holds their
        // addresses.
        g->AddFils(pointeurs);

        QCOMPARE(g->RowCount, attendue->RowCount);
        const CellulesGrille &a = attendue->cellules(), &c = g->cellules();
        QCOMPARE(c.lignes(), a.lignes());
        // Total height and each row's top are compared as well as cells, so a block add that
        // forgot to record heights would fail here.
        QCOMPARE(c.hauteurTotale(), a.hauteurTotale());
        for (int l = 0; l < c.lignes(); ++l) {
            QCOMPARE(c.haut(l), a.haut(l));
            QCOMPARE(g->IsLigneParent(l), attendue->IsLigneParent(l));
            QVERIFY(memeLigne(c, a, l));
        }
        // A row added afterwards under the same folder lands where it would have.
        g->AddFils(paquets.front());
        attendue->AddFils(paquets.front());
        QCOMPARE(g->TexteCellule(g->RowCount - 1, 3), attendue->TexteCellule(attendue->RowCount - 1, 3));
        for (int l = 0; l < c.lignes(); ++l)
            QCOMPARE(c.texte(l, 16), a.texte(l, 16));
        if (longue) {
            // Cell 9 holds the seventh field (columns 3 to 10 take fields 0 to 7) at its full
            // 70,003 units, and the field after it is unharmed.
            QCOMPARE(paquets[1].cellule(9).size(), 70003);
            QCOMPARE(paquets[1].cellule(10).toString(), textesDocument(QStringLiteral("Doc 1 é")).at(7));
        }
    }

    // Documents of two folders, or of a folder the grid does not have, are refused whole.
    void documentsEnBlocRefuses_data()
    {
        QTest::addColumn<QList<int>>("dossiers");
        QTest::newRow("deux dossiers") << QList<int>{0, 1};
        // The fixture makes folders 0 and 1 only, so folder 2 is unknown to the grid.
        QTest::newRow("dossier inconnu") << QList<int>{2, 2};
    }

    void documentsEnBlocRefuses()
    {
        QFETCH(QList<int>, dossiers);
        auto g = nouvelleGrille();
        construire(*g, {1, 1});
        std::vector<PaquetFils> paquets;
        for (int d : dossiers) {
            ConstructeurPaquet paquet;
            // Packets with no fields are enough here, since the refusal comes before any cell is
            // written.
            paquet.commencer(d, 0, 0, 1, 2, 3);
            paquets.push_back(paquet.terminer());
        }
        const std::vector<const PaquetFils *> pointeurs{&paquets[0], &paquets[1]};
        const int lignes = g->RowCount;
        // Any std::exception is accepted; what matters is that the rows count is unchanged
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(std::exception, g->AddFils(pointeurs));
        QCOMPARE(g->RowCount, lignes);
        QCOMPARE(g->cellules().lignes(), lignes);
    }

    // A field that does not fit the room asked for, or a ninth field, is refused.
    void paquetHorsDeSaPlace()
    {
        ConstructeurPaquet paquet;
        paquet.commencer(0, 1, 0, 1, 2, 3);
        // Reserves room for four units; the next call claims 70,000 units, more than was reserved.
        paquet.suite(4);
        // The failed call must not count as a field: eight more fields are still accepted after
        // it.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, paquet.finirChamp(70000));
        for (int k = 0; k < 8; ++k)
            paquet.finirChamp(0);
        // A ninth field is refused, as a document has only eight info texts.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, paquet.finirChamp(0));
        const PaquetFils p = paquet.terminer();
        // The packet text is "F", the marker document rows carry in column 11, followed by the
        // digits of the six numbers given to commencer in order.
        QCOMPARE(p.texte(), QStringLiteral("F010123"));
    }

    void limitesDeAddFils_data()
    {
        QTest::addColumn<int>("dossier");
        QTest::addColumn<int>("textes");
        // construire(*g, {1}) makes folder 0 only.
        QTest::newRow("dossier inconnu") << 3 << 13;
        QTest::newRow("dossier négatif") << -1 << 13;
        // Eighteen texts are more than the columns 3 to 19 can take, so the call throws.
        QTest::newRow("dix-huit textes") << 0 << 18;
    }

    void limitesDeAddFils()
    {
        QFETCH(int, dossier);
        QFETCH(int, textes);
        auto g = nouvelleGrille();
        construire(*g, {1});
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 g->AddFils(QStringList(textes, QStringLiteral("t")), dossier, 0, 0, 1, 2, 3));
        // A refused call must leave the grid at its four rows, with drawing back on.
        QCOMPARE(g->RowCount, 4);
        QCOMPARE(g->cellules().lignes(), 4);
        QVERIFY(g->vue()->dessin());
    }

    void supprimerUneLigneGardeRowCount()
    {
        auto g = nouvelleGrille();
        // Rows: 0 title, 1 header, 2 folder 0, 3-5 its documents, 6 folder 1, 7 its document.
        construire(*g, {3, 1});
        QCOMPARE(g->RowCount, 8);
        const QString suivante = g->cellules().texte(4, 3);
        g->DelFils(3);
        // DelFils removes the cell row but leaves RowCount at 8; RowCount and cellules().lignes()
        // disagree from then on.
        QCOMPARE(g->RowCount, 8);
        QCOMPARE(g->cellules().lignes(), 7);
        QCOMPARE(g->cellules().texte(3, 3), suivante);
        // After the deletion folder 1 sits at row 5.
        g->DelParent(5);
        QCOMPARE(g->RowCount, 8);
        QCOMPARE(g->cellules().lignes(), 6);
        // Only six cell rows remain (0 to 5), so row 6 is out of range even though RowCount still
        // reads 8.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->DelFils(6));
    }

    // --- Row questions ----------------------------------------------------------------

    void questionsSurLesLignes_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<bool>("parent");
        QTest::addColumn<bool>("fils");
        QTest::addColumn<QString>("etat");
        // Rows: 0 title, 1 header, 2 folder 0, 3-4 its documents, 5 empty folder 1,
        // 6 folder 2, 7 its document (last row).
        QTest::newRow("dossier avec documents") << 2 << true << true << QStringLiteral("B");
        // HasLigneFils is true when the next row is a document.
        QTest::newRow("document suivi d'un document") << 3 << false << true << QStringLiteral("0");
        QTest::newRow("document suivi d'un dossier") << 4 << false << false << QStringLiteral("0");
        // A folder followed by another folder has no documents, whatever its state letter.
        QTest::newRow("dossier vide") << 5 << true << false << QStringLiteral("B");
        // The last row has no following row, so HasLigneFils is false; GetParentEtat returns that
        // document row's column 12 text.
        QTest::newRow("dernière ligne") << 7 << false << false << QStringLiteral("2");
        // RowCount itself and anything past it answer empty and false instead of throwing.
        QTest::newRow("RowCount, après la fin") << 8 << false << false << QString();
        QTest::newRow("bien après la fin") << 50 << false << false << QString();
    }

    void questionsSurLesLignes()
    {
        QFETCH(int, ligne);
        QFETCH(bool, parent);
        QFETCH(bool, fils);
        QFETCH(QString, etat);
        auto g = nouvelleGrille();
        construire(*g, {2, 0, 1});
        QCOMPARE(g->IsLigneParent(ligne), parent);
        QCOMPARE(g->HasLigneFils(ligne), fils);
        QCOMPARE(g->GetParentEtat(ligne), etat);
    }

    // The answer depends on the rows only, not on the selection.
    void aDesDocumentsQuandLeDossierEstSelectionne()
    {
        auto g = nouvelleGrille();
        construire(*g, {2, 0});
        // Selecting row 2 folds folder 0; the question still finds its documents, whose heights
        // are now 0.
        g->SelectLine(2);
        QVERIFY(g->HasLigneFils(2));
        g->SelectLine(5);
        QVERIFY(!g->HasLigneFils(5));
        QVERIFY(g->HasLigneFils(2));
    }

    // --- Cells ------------------------------------------------------------------------

    void infosDUneCellule()
    {
        auto g = nouvelleGrille();
        construire(*g, {2});
        // -7 sentinels show the out parameters are written here, unlike in infosHorsDeLaGrille.
        int largeur = -7, haut = -7, hauteur = -7;
        // The returned text is the cell's text: row 3, column 4 holds the document's "login"
        // field.
        QCOMPARE(g->GetColumnInfos(3, 4, largeur, haut, hauteur), QStringLiteral("login"));
        QCOMPARE(largeur, g->cellules().largeur(4));
        // Row 3's top is the sum of the rows above: 370 (title) + 340 (header) + 370 (folder) =
        // 1080 twips.
        QCOMPARE(haut, 370 + 340 + 370);
        QCOMPARE(hauteur, CellulesGrille::HauteurDefaut);
        // Column 16 is empty on a folder row and holds the document's value on a document row.
        QCOMPARE(g->GetColumnInfos(2, 16, largeur, haut, hauteur), QString());
        QCOMPARE(g->GetColumnInfos(3, 16, largeur, haut, hauteur), QStringLiteral("1"));
    }

    void infosHorsDeLaGrille_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("colonne");
        QTest::newRow("ligne après la fin") << 5 << 3;
        QTest::newRow("colonne 20") << 2 << 20;
        // Negative rows are answered the same way as rows past the end.
        QTest::newRow("ligne négative") << -1 << 3;
    }

    void infosHorsDeLaGrille()
    {
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        auto g = nouvelleGrille();
        construire(*g, {2});
        // Drawing is switched off first to check that the call still ends with it back on.
        g->setRedraw(false);
        QVERIFY(!g->vue()->dessin());
        int largeur = -7, haut = -7, hauteur = -7;
        QCOMPARE(g->GetColumnInfos(ligne, colonne, largeur, haut, hauteur), QString());
        // Out of range, the out parameters keep their -7 values: callers cannot tell a miss from
        // the returned text alone unless they check it is empty.
        QCOMPARE(largeur, -7);
        QCOMPARE(haut, -7);
        QCOMPARE(hauteur, -7);
        QVERIFY(g->vue()->dessin());
    }

    void imageDeLaColonne1_data()
    {
        QTest::addColumn<int>("ligne");
        // Which library the expected picture comes from; position is 1-based within it.
        QTest::addColumn<int>("liste"); // 1 imgTITRE, 2 imgCONTENU
        QTest::addColumn<int>("position");
        QTest::newRow("titre: bande du titre") << 0 << 1 << 8;
        // The header's column 1 holds its side icon, imgTITRE 2, as the fixture asks for.
        QTest::newRow("en-tête: image de côté") << 1 << 1 << 2;
        QTest::newRow("dossier: bande du dossier") << 2 << 1 << 1;
        // The fixture gives the first document of a folder the highest icon number; with two
        // documents that is icon 1.
        QTest::newRow("document: son icône") << 3 << 2 << 1;
    }

    void imageDeLaColonne1()
    {
        QFETCH(int, ligne);
        QFETCH(int, liste);
        QFETCH(int, position);
        auto g = nouvelleGrille();
        construire(*g, {2});
        g->setRedraw(false);
        const QPixmap attendue = liste == 1 ? g->imgTITRE().image(position) : g->imgCONTENU().image(position);
        // GetCellPicture reads column 1 of the row and, like the other readers, leaves drawing on.
        QCOMPARE(g->GetCellPicture(ligne).cacheKey(), attendue.cacheKey());
        QVERIFY(g->vue()->dessin());
    }

    void ecrireUneCellule()
    {
        auto g = nouvelleGrille();
        construire(*g, {1});
        // SetColumnInfos with an int writes its decimal text.
        g->SetColumnInfos(3, 13, 5);
        QCOMPARE(g->cellules().texte(3, 13), QStringLiteral("5"));
        g->MajColumnInfos(3, 4, QStringLiteral("élodie"));
        QCOMPARE(g->cellules().texte(3, 4), QStringLiteral("élodie"));
        // The neighbouring cells keep their texts.
        QCOMPARE(g->cellules().texte(3, 3), QStringLiteral("D0-0"));
        QCOMPARE(g->cellules().texte(3, 5), QStringLiteral("secret"));
        // Row 4 does not exist in a four-row grid; column 20 is one past the last.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->SetColumnInfos(4, 3, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->MajColumnInfos(3, 20, QString()));
        QVERIFY(g->vue()->dessin());
    }

    // --- Clicks -----------------------------------------------------------------------

    // A user's click on document rows: paint, bold folder, Click once each.
    void clicSurUnDocument()
    {
        auto g = nouvelleGrille();
        // Rows: 0 title, 1 header, 2 folder 0, 3-4 its documents, 5 folder 1, 6-7 its documents.
        construire(*g, {2, 2});
        g->show();
        // Real mouse clicks need the widget mapped, or the events would hit nothing.
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        QWidget *vue = g->vue()->viewport();
        const CellulesGrille &c = g->cellules();

        // The click lands in column 5 but paints the whole row from column 3 on.
        QTest::mouseClick(vue, Qt::LeftButton, {}, centreCellule(*g, 3, 5));
        QCOMPARE(clics.count(), 1);
        QCOMPARE(g->CurrentRow, 3);
        for (int col = 0; col < 20; ++col)
            QCOMPARE(c.style(3, col).couleurFond, col >= 3 ? GrisSelection : 0);
        // The document's folder name, column 1 of row 2, turns bold.
        QVERIFY(c.style(2, 1).gras);

        QTest::mouseClick(vue, Qt::LeftButton, {}, centreCellule(*g, 6, 3));
        QCOMPARE(clics.count(), 2);
        QCOMPARE(g->CurrentRow, 6);
        // Choosing another document removes the paint from the previous one.
        QCOMPARE(c.style(3, 5).couleurFond, 0);
        QCOMPARE(c.style(6, 5).couleurFond, GrisSelection);
        // The bold moves with the selection to the new document's folder at row 5.
        QVERIFY(!c.style(2, 1).gras);
        QVERIFY(c.style(5, 1).gras);

        // A second click on the painted row leaves it painted.
        QTest::mouseClick(vue, Qt::LeftButton, {}, centreCellule(*g, 6, 3));
        QCOMPARE(clics.count(), 3);
        QCOMPARE(c.style(6, 19).couleurFond, GrisSelection);
    }

    // The host's Click handler runs after drawing is back on and already sees the new
    // current row, paint, bold name and folder state.
    void leClicVoitLeNouvelEtat_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::newRow("document") << 4;
        QTest::newRow("dossier") << 2;
    }

    void leClicVoitLeNouvelEtat()
    {
        QFETCH(int, ligne);
        auto g = nouvelleGrille();
        construire(*g, {2, 1});
        // Drawing is off before the click so the handler can show that it is already back on when
        // Click fires.
        g->setRedraw(false);
        int appels = 0;
        bool dessin = false;
        int ligneVue = -1;
        bool gras = false;
        QString etatDossier;
        long long fond = -1;
        // The handler captures the grid as the host sees it at the moment Click is emitted.
        connect(g.get(), &MyCoolGrid::Click, g.get(), [&] {
            ++appels;
            dessin = g->vue()->dessin();
            ligneVue = g->CurrentRow;
            gras = g->cellules().style(2, 1).gras;
            etatDossier = g->GetParentEtat(2);
            fond = g->cellules().style(ligne, 3).couleurFond;
        });
        g->SelectLine(ligne);
        QCOMPARE(appels, 1);
        QVERIFY(dessin);
        QCOMPARE(ligneVue, ligne);
        QVERIFY(gras);
        // A click on the folder folds it to "A"; a click on a document leaves its folder shown at
        // "B".
        QCOMPARE(etatDossier, ligne == 2 ? QStringLiteral("A") : QStringLiteral("B"));
        // A folder row is not painted by its own click; a document row is.
        QCOMPARE(fond, ligne == 2 ? 0 : GrisSelection);
    }

    // SelectLine(r) does what a click on row r does.
    void selectLineCommeUnClic()
    {
        auto a = nouvelleGrille();
        auto b = nouvelleGrille();
        // Rows: 0 title, 1 header, 2 folder 0, 3-5 its documents, 6 folder 1, 7-8 its documents.
        construire(*a, {3, 2});
        construire(*b, {3, 2});
        a->show();
        QVERIFY(QTest::qWaitForWindowExposed(a.get()));
        // The sequence mixes documents and folders and ends by clicking folder 0 a second time,
        // which shows it again; each step must match.
        for (int ligne : {5, 2, 7, 6, 2}) {
            // centreCellule still works once folder 0 is folded, since it reads each row's top
            // from the grid.
            QTest::mouseClick(a->vue()->viewport(), Qt::LeftButton, {}, centreCellule(*a, ligne, 4));
            b->SelectLine(ligne);
            const Etat ea = etat(*a), eb = etat(*b);
            QCOMPARE(ea.currentRow, eb.currentRow);
            QCOMPARE(ea.textes, eb.textes);
            QCOMPARE(ea.fonds, eb.fonds);
            QCOMPARE(ea.gras, eb.gras);
            QCOMPARE(ea.hauteurs, eb.hauteurs);
            QCOMPARE(ea.images, eb.images);
        }
    }

    // A shown folder of three documents folds and shows again.
    void clicSurUnDossier()
    {
        auto g = nouvelleGrille();
        // Four documents under folder 0 and one under folder 1, which sits at row 7.
        construire(*g, {4, 1});
        // Documents 3 (icon 3), 4 (2), 5 (1), 6 (0) under folder row 2.
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        const CellulesGrille &c = g->cellules();
        const ListeImages &titre = g->imgTITRE();

        g->SelectLine(2);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(g->CurrentRow, 2);
        QCOMPARE(g->GetParentEtat(2), QStringLiteral("A"));
        // A folded folder shows imgTITRE 4 in column 0; a shown one imgTITRE 5.
        QCOMPARE(c.style(2, 0).image.cacheKey(), titre.image(4).cacheKey());
        QVERIFY(c.style(2, 1).gras);
        for (int r = 3; r <= 6; ++r) {
            // Folding sets the four document heights to 0 rather than removing the rows.
            QCOMPARE(c.hauteur(r), 0);
            // Folded rows hold their icon number, from column 13, as text in columns 1 and 2, and
            // lose the picture.
            QCOMPARE(c.texte(r, 1), c.texte(r, 13));
            QCOMPARE(c.texte(r, 2), c.texte(r, 13));
            QVERIFY(c.style(r, 1).image.isNull());
            QCOMPARE(c.style(r, 7).couleurTexte, c.couleurHors);
        }
        // Folding stops at the next folder: row 7 keeps its 370 twips and row 8 its default
        // height.
        QCOMPARE(c.hauteur(7), 370);
        QCOMPARE(c.hauteur(8), CellulesGrille::HauteurDefaut);

        g->SelectLine(2);
        QCOMPARE(clics.count(), 2);
        QCOMPARE(g->GetParentEtat(2), QStringLiteral("B"));
        QCOMPARE(c.style(2, 0).image.cacheKey(), titre.image(5).cacheKey());
        for (int r = 3; r <= 6; ++r) {
            // Showing restores 240 twips per document, clears columns 1 and 2 and rebuilds the
            // picture from the icon number in column 13.
            QCOMPARE(c.hauteur(r), 240);
            QCOMPARE(c.texte(r, 1), QString());
            QCOMPARE(c.texte(r, 2), QString());
            QCOMPARE(c.style(r, 7).couleurTexte, 0);
            const int icone = c.texte(r, 13).toInt();
            // Icon 0 gives no picture, hence 0 on that side.
            QCOMPARE(cleImage(c.style(r, 1).image), icone > 0 ? g->imgCONTENU().image(icone).cacheKey() : 0);
        }
    }

    void clicSurUnDossierVide()
    {
        auto g = nouvelleGrille();
        construire(*g, {0, 1});
        // An empty folder keeps imgTITRE 5 whether its state reads "A" or "B".
        const qint64 moins = g->imgTITRE().image(5).cacheKey();
        for (const char *etatAttendu : {"A", "B", "A"}) {
            g->SelectLine(2);
            QCOMPARE(g->GetParentEtat(2), QString::fromLatin1(etatAttendu));
            QCOMPARE(g->cellules().style(2, 0).image.cacheKey(), moins);
        }
        // Folder 1 right after it keeps its height, since there are no rows to fold between them.
        QCOMPARE(g->cellules().hauteur(3), 370);
    }

    void replierLeDernierDossier()
    {
        auto g = nouvelleGrille();
        // Rows: 2 folder 0, 3 its document, 4 folder 1, 5-7 its documents.
        construire(*g, {1, 3});
        // Folding the last folder hides rows up to the end of the grid.
        g->SelectLine(4);
        for (int r = 5; r <= 7; ++r)
            QCOMPARE(g->cellules().hauteur(r), 0);
        // Rows above the folded folder are left alone.
        QCOMPARE(g->cellules().hauteur(3), CellulesGrille::HauteurDefaut);
    }

    // A document of a folded folder keeps its paint through folding and showing.
    void laSelectionSurvitAuRepli()
    {
        auto g = nouvelleGrille();
        construire(*g, {2});
        // Paints document row 4 first, then folds and shows its folder.
        g->SelectLine(4);
        g->SelectLine(2);
        g->SelectLine(2);
        // The paint stays on the row through the fold, and the height comes back as 240.
        QCOMPARE(g->cellules().style(4, 3).couleurFond, GrisSelection);
        QCOMPARE(g->cellules().hauteur(4), 240);
    }

    void clicSurTitreOuEnTete_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::newRow("titre") << 0;
        QTest::newRow("en-tête") << 1;
    }

    void clicSurTitreOuEnTete()
    {
        QFETCH(int, ligne);
        auto g = nouvelleGrille();
        construire(*g, {2});
        // A document is chosen first, so folder 0 is bold before the title or header click.
        g->SelectLine(3);
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        g->SelectLine(ligne);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(g->CurrentRow, ligne);
        for (int col = 3; col < 20; ++col)
            QCOMPARE(g->cellules().style(ligne, col).couleurFond, GrisSelection);
        // The previous document row loses its paint.
        QCOMPARE(g->cellules().style(3, 3).couleurFond, 0);
        // The folder name stays bold: only a document in another folder moves the bold.
        QVERIFY(g->cellules().style(2, 1).gras);
    }

    void couleurDeSelectionNoire()
    {
        // Stored before the grid is built, since the grid reads the colour setting when it is
        // made.
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurSelection"), 0);
        auto g = nouvelleGrille();
        construire(*g, {1});
        g->SelectLine(3);
        // A stored selection colour of 0 comes out as 1, both in the paint and in
        // CouleurSelection().
        QCOMPARE(g->cellules().style(3, 3).couleurFond, 1);
        QCOMPARE(g->CouleurSelection(), QStringLiteral("1"));
    }

    // After a rebuild the remembered rows may lie past the end: the click still raises Click,
    // paints nothing that time, and the next click paints.
    void clicApresUneReconstruction()
    {
        auto g = nouvelleGrille();
        // Four folders with one document each fill rows 2 to 9; selecting row 9 remembers row 9
        // and its folder at row 8.
        construire(*g, {1, 1, 1, 1});
        g->SelectLine(9);
        QVERIFY(g->cellules().style(8, 1).gras);
        g->Clear();
        // The new grid has four rows, so the remembered rows lie past its end.
        construire(*g, {1});
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        g->SelectLine(3);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(g->CurrentRow, 3);
        // This first click raises Click and moves CurrentRow but leaves row 3 unpainted.
        QCOMPARE(g->cellules().style(3, 3).couleurFond, 0);
        // The folder of the clicked document turns bold on that same click.
        QVERIFY(g->cellules().style(2, 1).gras);
        QVERIFY(g->vue()->dessin());
        g->SelectLine(3);
        QCOMPARE(clics.count(), 2);
        // The second click on the same row paints it.
        QCOMPARE(g->cellules().style(3, 3).couleurFond, GrisSelection);
    }

    // Showing stops at a folded row whose column 1 does not hold a number; Click still comes.
    void deplierSArreteSurUneIconeIllisible()
    {
        auto g = nouvelleGrille();
        construire(*g, {3});
        // Folds folder 0, whose documents are rows 3, 4 and 5.
        g->SelectLine(2);
        // While folded, column 1 holds the icon number; "?" replaces it on the middle row.
        g->MajColumnInfos(4, 1, QStringLiteral("?"));
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        g->SelectLine(2);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(g->GetParentEtat(2), QStringLiteral("B"));
        // Showing restores row 3, stops at row 4 and never reaches row 5, yet the state turns "B".
        QCOMPARE(g->cellules().hauteur(3), 240);
        QCOMPARE(g->cellules().hauteur(4), 0);
        QCOMPARE(g->cellules().hauteur(5), 0);
    }

    void selectLineHorsDeLaGrille()
    {
        auto g = nouvelleGrille();
        construire(*g, {1});
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        // Row 4 is past the end of a four-row grid; the throw comes before Click.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->SelectLine(4));
        QCOMPARE(clics.count(), 0);
    }

    void toutReplierEtToutDeplier()
    {
        auto g = nouvelleGrille();
        // construire returns the folder rows, here 2, 4 and 7.
        const QList<int> dossiers = construire(*g, {1, 2, 1});
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        // Expend(true) folds each shown folder through a click, so three folders raise Click three
        // times and CurrentRow ends on the last one.
        g->Expend(true);
        QCOMPARE(clics.count(), 3);
        QCOMPARE(g->CurrentRow, dossiers.last());
        for (int r : dossiers)
            QCOMPARE(g->GetParentEtat(r), QStringLiteral("A"));
        // Only folders in the other state are toggled.
        g->SelectLine(dossiers.first());
        clics.clear();
        g->Expend(false);
        // Only the two folders still folded are clicked.
        QCOMPARE(clics.count(), 2);
        for (int r : dossiers)
            QCOMPARE(g->GetParentEtat(r), QStringLiteral("B"));
        // Once every folder is shown no row has height 0.
        for (int r = 0; r < g->cellules().lignes(); ++r)
            QVERIFY(g->cellules().hauteur(r) > 0);
    }

    void toutReplierSansDossier()
    {
        auto g = nouvelleGrille();
        // A grid never built has no folder entry at all, and Expend throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g->Expend(true));
        // After Clear the one entry points at row 0, the title: nothing happens.
        construire(*g, {1});
        // After Clear, the leftover folder entry points at row 0, which is the title once AddTitle
        // runs.
        g->Clear();
        g->setNbColonnes(7);
        g->AddTitle(QStringLiteral("Titre"));
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        g->Expend(true);
        // The title is not a folder, so nothing is toggled and no Click is raised.
        QCOMPARE(clics.count(), 0);
    }

    void doubleClic()
    {
        auto g = nouvelleGrille();
        construire(*g, {1});
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        QSignalSpy doubles(g.get(), &MyCoolGrid::DblClick);
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        // What a window system delivers for a double click: press, release, press, double
        // click, release.
        QWidget *vue = g->vue()->viewport();
        const QPointF point = centreCellule(*g, 3, 4);
        const QPointF global = vue->mapToGlobal(point);
        // Sends each event straight to the viewport, so the exact order of press, release and
        // double click is fixed instead of left to QTest's timing.
        const auto envoyer = [&](QEvent::Type type, Qt::MouseButtons boutons) {
            QMouseEvent e(type, point, global, Qt::LeftButton, boutons, Qt::NoModifier);
            QApplication::sendEvent(vue, &e);
        };
        envoyer(QEvent::MouseButtonPress, Qt::LeftButton);
        envoyer(QEvent::MouseButtonRelease, Qt::NoButton);
        envoyer(QEvent::MouseButtonPress, Qt::LeftButton);
        envoyer(QEvent::MouseButtonDblClick, Qt::LeftButton);
        envoyer(QEvent::MouseButtonRelease, Qt::NoButton);
        // One DblClick for the sequence.
        QCOMPARE(doubles.count(), 1);
        // The first press and release make one click; the second press is the double click.
        QCOMPARE(clics.count(), 1);
    }

    // A click below the last row chooses nothing.
    void clicSousLaDerniereLigne()
    {
        auto g = nouvelleGrille();
        // Four rows (title, header, folder, one document) end well above y = 250 of a 300-pixel
        // grid.
        construire(*g, {1});
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        QSignalSpy clics(g.get(), &MyCoolGrid::Click);
        QTest::mouseClick(g->vue()->viewport(), Qt::LeftButton, {}, QPoint(200, 250));
        QCOMPARE(clics.count(), 0);
    }

    // --- Drawing ----------------------------------------------------------------------

    void redraw()
    {
        auto g = nouvelleGrille();
        construire(*g, {2});
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        // The picture before any change is kept to show that nothing is repainted while drawing is
        // off.
        const QImage avant = g->grab().toImage();

        QSignalSpy modifiees(g.get(), &MyCoolGrid::proprietesModifiees);
        // Turning drawing off counts as a property change and emits proprietesModifiees once.
        g->setRedraw(false);
        QCOMPARE(modifiees.count(), 1);
        QVERIFY(!g->Redraw());
        // A change that leaves drawing as it is: the picture stays as it was.
        g->DelFils(3);
        QCOMPARE(g->grab().toImage(), avant);

        // Switching on shows the change at once.
        g->setRedraw(true);
        const QImage apres = g->grab().toImage();
        QVERIFY(apres != avant);

        // A member switches drawing on without changing what Redraw reads.
        g->setRedraw(false);
        // SetColumnInfos switches the view's drawing back on while the Redraw property keeps
        // reading false.
        g->SetColumnInfos(3, 3, QStringLiteral("nouveau"));
        QVERIFY(g->vue()->dessin());
        QVERIFY(!g->Redraw());
        QVERIFY(g->grab().toImage() != apres);

        g->setRedraw(false);
        // Refresh does the same as the members above: drawing on, property unchanged.
        g->Refresh();
        QVERIFY(g->vue()->dessin());
        QVERIFY(!g->Redraw());
    }

    // --- Widths and colours -----------------------------------------------------------

    void largeursDesColonnes_data()
    {
        // Indexes of the eight info columns (columns 3 to 10) stored with value 0, meaning hidden;
        // the others get -1 and stay shown.
        QTest::addColumn<QList<int>>("masquees");
        QTest::newRow("aucun réglage") << QList<int>{};
        QTest::newRow("colonnes 1 et 5 masquées") << QList<int>{1, 5};
        QTest::newRow("toutes masquées") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }

    void largeursDesColonnes()
    {
        QFETCH(QList<int>, masquees);
        for (int i = 0; i < 8; ++i)
            ecrireReglage(QStringLiteral("Settings"), QStringLiteral("Colonne %1").arg(i), masquees.contains(i) ? 0 : -1);
        auto g = nouvelleGrille();
        construire(*g, {2});
        g->ReDessiner();
        // w is the contents width in twips: 900 pixels at 15 twips each gives 13,500.
        const double w = VersTwips(g->contentsRect().width());
        QCOMPARE(w, 900.0 * 15);
        const CellulesGrille &c = g->cellules();
        // Columns 0, 1 and 2 keep fixed widths of 270, 270 and 50 twips, 590 in all.
        QCOMPARE(c.largeur(0), 270);
        QCOMPARE(c.largeur(1), 270);
        QCOMPARE(c.largeur(2), 50);
        // Each hidden column's 0.1 share is spread over the shown ones; for {1, 5} each of six
        // shown columns gains 0.2 / 6 of w. With all eight hidden, x is 0 and every width is 0.
        const double x = masquees.size() == 8 ? 0 : (0.1 * masquees.size()) / (8 - masquees.size());
        int total = 590;
        for (int i = 0; i < 8; ++i) {
            // A shown column is its share of w, less 67 twips, passed through ArrondiPair; a
            // hidden column is 0.
            int attendue = masquees.contains(i) ? 0 : int(ArrondiPair(w * (PartsColonnesInfo[size_t(i)] + x) - 67));
            // The last column gives up what the arithmetic leaves beyond the grid: the fixed
            // columns' 590 twips less 67 per shown column.
            if (i == 7 && !masquees.contains(i))
                attendue -= 590 - 67 * (8 - int(masquees.size()));
            QCOMPARE(c.largeur(3 + i), attendue);
            total += c.largeur(3 + i);
        }
        // The columns together never exceed the contents width, which keeps a horizontal scroll
        // bar away.
        QVERIFY(total <= w);
        if (masquees.isEmpty())
            QCOMPARE(c.largeur(3), int(w * 0.2 - 67));
    }

    // Widths follow the control's size.
    void largeursSuiventLaTaille()
    {
        auto g = nouvelleGrille();
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        // The widths follow a resize straight away: 600 pixels give 9000 twips * 0.2 - 67 = 1733
        // twips.
        g->resize(600, 200);
        QCOMPARE(g->cellules().largeur(3), int(ArrondiPair(600.0 * 15 * 0.2 - 67)));
        // A border takes one pixel on each side, leaving 598 pixels for the same sum.
        g->setBorderStyle(1);
        QCOMPARE(g->cellules().largeur(3), int(ArrondiPair(598.0 * 15 * 0.2 - 67)));
    }

    // The columns fit the area that shows the cells: no horizontal scroll bar, with or
    // without the vertical one.
    void pasDeBarreHorizontaleQuandToutTient_data()
    {
        QTest::addColumn<QList<int>>("dossiers");
        QTest::addColumn<bool>("barreVerticale");
        QTest::newRow("peu de lignes") << QList<int>{2} << false;
        // Eighty documents overflow 300 pixels, so the vertical bar shows and narrows the
        // viewport.
        QTest::newRow("beaucoup de lignes") << QList<int>{40, 40} << true;
    }

    void pasDeBarreHorizontaleQuandToutTient()
    {
        QFETCH(QList<int>, dossiers);
        QFETCH(bool, barreVerticale);
        auto g = nouvelleGrille();
        construire(*g, dossiers);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        // QTRY waits for the layout pass that the shown view runs after the exposure event.
        QTRY_COMPARE(g->vue()->verticalScrollBar()->isVisible(), barreVerticale);
        QTRY_COMPARE(g->vue()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!g->vue()->horizontalScrollBar()->isVisible());
        long long total = 0;
        for (int c = 0; c <= 10; ++c)
            total += g->cellules().largeur(c);
        QVERIFY(total <= VersTwips(g->vue()->viewport()->width()));
        // Only the last column gave anything up.
        const double w = VersTwips(g->contentsRect().width());
        QCOMPARE(g->cellules().largeur(9), int(ArrondiPair(w * 0.1 - 67)));
        // The last column gives up 54 twips plus whatever the vertical bar takes from the
        // viewport, so the row still fits without a horizontal bar.
        QCOMPARE(g->cellules().largeur(10), int(ArrondiPair(w * 0.1 - 67)) - int(w + 54 - VersTwips(g->vue()->viewport()->width())));
    }

    // A window drawn once before it shows (while its rows are read) lays the grid out while its
    // drawing is off: once filled and drawn again, the bars stand at once, as they do when the
    // grid is first laid out at its showing.
    void barresDUneGrilleDessineeAvantDEtreMontree()
    {
        auto g = nouvelleGrille();
        // Drawing is turned off before the first grab, so the grid is laid out once with drawing
        // off before it has rows.
        g->setRedraw(false);
        (void)g->grab();
        construire(*g, {40, 40});
        g->setRedraw(true);
        // The vertical range is already set before show, as soon as drawing comes back on.
        QVERIFY(g->vue()->verticalScrollBar()->maximum() > 0);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        QVERIFY(g->vue()->verticalScrollBar()->isVisible());
    }

    void couleursParDefaut()
    {
        auto g = nouvelleGrille();
        // Colour getters return decimal texts; a fresh grid gives 0 for title, folder and document
        // text and the white number for header text.
        QCOMPARE(g->CouleurTitre(), QStringLiteral("0"));
        QCOMPARE(g->CouleurSection(), QStringLiteral("16777215"));
        QCOMPARE(g->CouleurParent(), QStringLiteral("0"));
        QCOMPARE(g->CouleurFils(), QStringLiteral("0"));
        QCOMPARE(g->CouleurSelection(), QStringLiteral("14737632"));
        construire(*g, {1});
        g->ReDessiner();
        const CellulesGrille &c = g->cellules();
        QCOMPARE(c.couleurFond, Blanc);
        QCOMPARE(c.couleurHors, Blanc);
        QCOMPARE(c.couleurLignes, Blanc);
        // The cells follow those colours: title, folder and document text 0, header text white.
        QCOMPARE(c.style(0, 5).couleurTexte, 0);
        QCOMPARE(c.style(1, 5).couleurTexte, Blanc);
        QCOMPARE(c.style(2, 1).couleurTexte, 0);
        QCOMPARE(c.style(3, 5).couleurTexte, 0);
    }

    // New colours reach every row; the painted selection and the bold folder stay.
    void reDessinerGardeLaSelection()
    {
        auto g = nouvelleGrille();
        construire(*g, {2, 2});
        // Paints document row 6 in folder 1, then folds folder 0 and clicks row 6 again, which
        // leaves it painted.
        g->SelectLine(6);
        g->SelectLine(2); // folds folder 0
        g->SelectLine(6);
        // These settings are read by ReDessiner, not by the building calls.
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurTitre"), 255);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurSection"), 65280);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurParent"), 16711680);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurFils"), 128);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), 12648447);
        g->ReDessiner();
        const CellulesGrille &c = g->cellules();
        // Title text takes CouleurTitre, header text CouleurSection, folder names CouleurParent
        // and document text CouleurFils.
        QCOMPARE(c.style(0, 0).couleurTexte, 255);
        QCOMPARE(c.style(1, 4).couleurTexte, 65280);
        QCOMPARE(c.style(2, 1).couleurTexte, 16711680);
        QCOMPARE(c.style(5, 1).couleurTexte, 16711680);
        QCOMPARE(c.style(6, 3).couleurTexte, 128);
        // Row 3 is folded yet still recoloured.
        QCOMPARE(c.style(3, 3).couleurTexte, 128);
        QCOMPARE(c.couleurFond, 12648447);
        QCOMPARE(c.couleurLignes, 12648447);
        QCOMPARE(c.style(6, 3).couleurFond, GrisSelection);
        // The bold follows the last selected document, in folder 1 at row 5.
        QVERIFY(c.style(5, 1).gras);
        QVERIFY(!c.style(2, 1).gras);
        // Folded rows stay folded; their icons come back as pictures behind their height of 0.
        QCOMPARE(c.hauteur(3), 0);
        // The redraw puts the icon back on a folded row even though its height stays 0.
        QCOMPARE(cleImage(c.style(3, 1).image), cleImage(g->imgCONTENU().image(1)));
        // The stored properties are not changed by the redraw.
        QCOMPARE(g->Backcolor(), Blanc);
    }

    // A document whose icon number lies beyond the library shows no picture after a redraw.
    void reDessinerIconeHorsBibliotheque()
    {
        auto g = nouvelleGrille();
        construire(*g, {1});
        // 12 is past the three icons in the library, so the redraw finds no picture for it.
        g->SetColumnInfos(3, 13, 12);
        g->ReDessiner();
        QVERIFY(g->cellules().style(3, 1).image.isNull());
        // Changing column 13 back to a valid number brings the picture back on the next redraw.
        g->SetColumnInfos(3, 13, 3);
        g->ReDessiner();
        QCOMPARE(g->cellules().style(3, 1).image.cacheKey(), g->imgCONTENU().image(3).cacheKey());
    }

    // An icon number the library does not hold yet: no picture, then once the library has
    // it, the redraw shows it centred like every other icon.
    void iconeAbsentePuisAjouteeALaBibliotheque()
    {
        auto g = nouvelleGrille();
        construire(*g, {0});
        // Icon 5 is not in the three-icon library when the document is added, so the cell starts
        // with no picture.
        g->AddFils(textesDocument(QStringLiteral("Doc")), 0, 5, 0, 1, 2, 3);
        QVERIFY(g->cellules().style(3, 1).image.isNull());
        ListeImages bibliotheque;
        for (int n = 1; n <= 5; ++n) {
            QPixmap p(18, 18);
            p.fill(QColor::fromHsv(n * 60, 255, 255));
            // CleIcone builds each icon's key from its number.
            bibliotheque.ajouter(p, ListeImages::CleIcone(n), QStringLiteral("I%1").arg(n));
        }
        // The new library takes effect on cells only at the redraw that follows.
        g->ReChargerIcones(bibliotheque);
        g->ReDessiner();
        const StyleCellule &s = g->cellules().style(3, 1);
        QCOMPARE(s.image.cacheKey(), g->imgCONTENU().image(5).cacheKey());
        QCOMPARE(s.alignementImage, Qt::Alignment(Qt::AlignCenter));
    }

    void reDessinerSansLignes()
    {
        auto g = nouvelleGrille();
        // A redraw with no rows at all must not throw.
        g->ReDessiner();
        g->AddTitle(QStringLiteral("Seul"));
        g->ReDessiner();
        QCOMPARE(g->cellules().lignes(), 1);
        QVERIFY(g->vue()->dessin());
    }

    void toutesColonnesMasqueesReDessiner()
    {
        // All eight info columns are stored as hidden before the grid is made.
        for (int i = 0; i < 8; ++i)
            ecrireReglage(QStringLiteral("Settings"), QStringLiteral("Colonne %1").arg(i), 0);
        auto g = nouvelleGrille();
        construire(*g, {1});
        g->ReDessiner();
        // A resize after the redraw recomputes the widths and keeps all eight at 0.
        g->resize(500, 100);
        for (int c = 3; c <= 10; ++c)
            QCOMPARE(g->cellules().largeur(c), 0);
    }

    // --- Icons ------------------------------------------------------------------------

    void iconesDeLaBase()
    {
        auto g = nouvelleGrille();
        const ListeImages &l = g->imgCONTENU();
        // The database made in initTestCase holds three icons, loaded when the grid is
        // constructed.
        QCOMPARE(l.nombre(), 3);
        const QStringList libelles = {QStringLiteral("Rouge"), QStringLiteral("Vert"), QStringLiteral("Bleu")};
        for (int p = 1; p <= 3; ++p) {
            QCOMPARE(l.cle(p), QStringLiteral("A %1").arg(p));
            QCOMPARE(l.tag(p), libelles.at(p - 1));
            QCOMPARE(l.image(p).size(), QSize(18, 18));
            // Each icon's centre pixel must match the colour the fixture used to make it.
            QCOMPARE(l.image(p).toImage().pixelColor(9, 9), couleursIcones().at(p - 1));
        }
        // Decoded in memory: no scratch picture is written.
        QVERIFY(!QFile::exists(cheminProgramme(QStringLiteral("ico.tmp"))));
    }

    // A stored PNG picture of an icon's size is read; a larger one, which the program never
    // stores, is refused and keeps its place with no picture.
    void iconesGrandesImagesBornees()
    {
        auto g = nouvelleGrille();
        const AutreDossierProgramme autre;
        QList<Icone> icones = iconesDeTest();
        icones[0].ico = ImagePng(QSize(18, 18), Qt::red);
        // A 1200 by 1200 PNG is refused while the 18 by 18 one is read.
        icones[1].ico = ImagePng(QSize(1200, 1200), Qt::green);
        creerBaseDeTest(icones);
        // Reloads from the database written just above, replacing the icons loaded at
        // construction.
        g->ChargerIconesDatabase();
        const ListeImages &l = g->imgCONTENU();
        // The refused icon still takes its place in the list, so positions 1 to 3 keep matching
        // the database order.
        QCOMPARE(l.nombre(), 3);
        QCOMPARE(l.image(1).size(), QSize(18, 18));
        QCOMPARE(l.image(1).toImage().pixelColor(9, 9), QColor(Qt::red));
        QCOMPARE(l.cle(2), QStringLiteral("A 2"));
        // Its key stays and its picture is null.
        QVERIFY(l.image(2).isNull());
        QCOMPARE(l.image(3).toImage().pixelColor(9, 9), couleursIcones().at(2));
    }

    // A picture that cannot be decoded shows none and keeps its place; a program folder that
    // cannot be written is no obstacle.
    void iconesIllisiblesOuDossierProtege_data()
    {
        QTest::addColumn<bool>("illisible");
        QTest::addColumn<bool>("protege");
        QTest::newRow("une icône illisible") << true << false;
        QTest::newRow("dossier en lecture seule") << false << true;
    }

    void iconesIllisiblesOuDossierProtege()
    {
        QFETCH(bool, illisible);
        QFETCH(bool, protege);
        auto g = nouvelleGrille();
        const AutreDossierProgramme autre;
        QList<Icone> icones = iconesDeTest();
        if (illisible)
            icones[1].ico = QByteArrayLiteral("pas une image");
        creerBaseDeTest(icones);
        std::optional<LectureSeule> lectureSeule;
        if (protege) {
            // LectureSeule makes the program folder read-only for as long as the optional holds
            // it.
            lectureSeule.emplace(autre.dossier.path());
            // Some machines or accounts ignore the restriction, in which case the test is skipped
            // rather than reported as passed.
            if (!lectureSeule->effective())
                QSKIP("this machine lets every folder be written");
        }
        g->ChargerIconesDatabase();
        const ListeImages &l = g->imgCONTENU();
        QCOMPARE(l.nombre(), 3);
        QCOMPARE(l.cle(2), QStringLiteral("A 2"));
        // Only the undecodable icon ends up null; the read-only folder case loads all three.
        QCOMPARE(l.image(2).isNull(), illisible);
        QCOMPARE(l.image(3).toImage().pixelColor(9, 9), couleursIcones().at(2));
        QVERIFY(!QFile::exists(cheminProgramme(QStringLiteral("ico.tmp"))));
    }

    void iconesSansBase()
    {
        auto g = nouvelleGrille();
        QTemporaryDir autre;
        const QByteArray ancien = qgetenv("COFRELIS_HOME");
        // Points the program's home at an empty folder, where no icon database exists.
        qputenv("COFRELIS_HOME", autre.path().toUtf8());
        bool echec = false;
        try {
            // Loading must throw ErreurBase with a message.
            g->ChargerIconesDatabase();
        } catch (const ErreurBase &e) {
            echec = true;
            QVERIFY(!e.message().isEmpty());
        }
        // The variable is put back before the final check, so the tests that follow find the usual
        // database.
        qputenv("COFRELIS_HOME", ancien);
        QVERIFY(echec);
    }

    void reChargerIcones()
    {
        auto g = nouvelleGrille();
        ListeImages source;
        QPixmap a(18, 18), b(18, 18);
        a.fill(Qt::yellow);
        b.fill(Qt::cyan);
        source.ajouter(a, QStringLiteral("A 7"), QStringLiteral("Jaune"));
        source.ajouter(b, QStringLiteral("A 2"), QStringLiteral("Cyan"));
        // The grid's list ends with exactly the source's entries, in the same order with the same
        // keys, tags and cache keys; the three database icons are gone.
        g->ReChargerIcones(source);
        const ListeImages &l = g->imgCONTENU();
        QCOMPARE(l.nombre(), 2);
        for (int p = 1; p <= 2; ++p) {
            QCOMPARE(l.cle(p), source.cle(p));
            QCOMPARE(l.tag(p), source.tag(p));
            QCOMPARE(l.image(p).cacheKey(), source.image(p).cacheKey());
        }
    }

    // --- Properties -------------------------------------------------------------------

    void proprietesSansValeursEnregistrees()
    {
        auto g = nouvelleGrille();
        SacProprietesMemoire vide;
        // An empty bag leaves every property at its default, which overrides the border style 0
        // nouvelleGrille had set.
        g->UserControl_ReadProperties(vide);
        QCOMPARE(g->Backcolor(), Blanc);
        QCOMPARE(g->GridColor(), Blanc);
        QCOMPARE(g->cellules().couleurLignes, Blanc);
        QCOMPARE(g->LineColor1(), Blanc);
        QCOMPARE(g->Appearance(), 0);
        QCOMPARE(g->BorderStyle(), 1);
        QVERIFY(g->Enabled());
        QVERIFY(g->Redraw());
        SacProprietesMemoire ecrit;
        g->UserControl_WriteProperties(ecrit);
        // A grid whose properties all hold their defaults writes nothing.
        QVERIFY(ecrit.valeurs.isEmpty());
    }

    void proprietesEnregistreesEtRelues()
    {
        auto g = nouvelleGrille();
        g->setBackcolor(255);
        g->setGridColor(65280);
        g->setLineColor2(1);
        g->setAppearance(1);
        g->setBorderStyle(0);
        g->setRedraw(false);
        g->setEnabled(false);
        SacProprietesMemoire sac;
        g->UserControl_WriteProperties(sac);
        // Seven setters were called with values other than the defaults, and each one is written.
        QCOMPARE(sac.valeurs.size(), 7);

        auto h = nouvelleGrille();
        // A second grid reading the bag takes every value, and setEnabled(false) reaches the
        // widget itself.
        h->UserControl_ReadProperties(sac);
        QCOMPARE(h->Backcolor(), 255);
        QCOMPARE(h->GridColor(), 65280);
        QCOMPARE(h->LineColor2(), 1);
        QCOMPARE(h->Appearance(), 1);
        QCOMPARE(h->BorderStyle(), 0);
        QVERIFY(!h->Redraw());
        QVERIFY(!h->Enabled());
        QVERIFY(!h->isEnabled());
    }

    void proprietesEtLeurEffet_data()
    {
        QTest::addColumn<long long>("valeur");
        QTest::addColumn<long long>("couleurGrille");
        // A property of -1 is kept as -1, while the cells get the white number.
        QTest::newRow("-1 donne du blanc") << -1LL << Blanc;
        QTest::newRow("rouge") << 255LL << 255LL;
    }

    void proprietesEtLeurEffet()
    {
        QFETCH(long long, valeur);
        QFETCH(long long, couleurGrille);
        auto g = nouvelleGrille();
        QSignalSpy modifiees(g.get(), &MyCoolGrid::proprietesModifiees);
        g->setBackcolor(valeur);
        QCOMPARE(g->Backcolor(), valeur);
        QCOMPARE(g->cellules().couleurFond, couleurGrille);
        g->setGridColor(valeur);
        QCOMPARE(g->GridColor(), valeur);
        QCOMPARE(g->cellules().couleurLignes, couleurGrille);
        // Each of the two setters emits proprietesModifiees once.
        QCOMPARE(modifiees.count(), 2);
    }

    void apparenceEtBordure()
    {
        auto g = nouvelleGrille();
        QSignalSpy modifiees(g.get(), &MyCoolGrid::proprietesModifiees);
        g->setBorderStyle(1);
        // Any appearance other than 0 gives a sunken frame; 0 gives a plain one.
        g->setAppearance(5);
        QCOMPARE(g->Appearance(), 5);
        QCOMPARE(g->frameShadow(), QFrame::Sunken);
        g->setAppearance(0);
        QCOMPARE(g->frameShadow(), QFrame::Plain);
        QCOMPARE(g->frameShape(), QFrame::Box);
        g->setBorderStyle(0);
        // Border style 0 removes the frame from both the grid and its view.
        QCOMPARE(g->frameShape(), QFrame::NoFrame);
        QCOMPARE(g->vue()->frameShape(), QFrame::NoFrame);
        // Appearance and border changes emit no proprietesModifiees, unlike the colour and Redraw
        // setters.
        QCOMPARE(modifiees.count(), 0);
        // The view fills the grid's contents rect whatever the frame.
        QCOMPARE(g->vue()->geometry(), g->contentsRect());
    }

    // Colour numbers are 0x00BBGGRR: 255 is painted red, 16711680 blue.
    void couleursWindowsPeintes()
    {
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurSelection"), 255);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), 16711680);
        auto g = nouvelleGrille();
        construire(*g, {1});
        g->ReDessiner();
        // Row 3, the document, is painted in the stored selection colour.
        g->SelectLine(3);
        const QImage image = g->grab().toImage();
        int l = 0, haut = 0, h = 0;
        g->GetColumnInfos(3, 0, l, haut, h);
        // Eight pixels under the top of row 3, near the right edge, lie in the painted part of
        // that row.
        QCOMPARE(image.pixelColor(880, VersPixels(haut) + 8), QColor(255, 0, 0));
        // This point lies below the four rows, where the stored background shows.
        QCOMPARE(image.pixelColor(450, 200), QColor(0, 0, 255));
    }

    // --- The picture ------------------------------------------------------------------

    // Title band, header band, folder bands with their markers, icons, and the painted row,
    // each where the rows put them. COFRELIS_GRID_PNG names a file to keep the picture in.
    void rendu()
    {
        auto g = nouvelleGrille();
        g->resize(900, 260);
        ecrireReglage(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), Blanc);
        // Rows: 2 folder 0, 3-6 its documents, 7 folder 1, 8-10 its documents.
        construire(*g, {4, 3});
        g->ReDessiner();
        g->SelectLine(3);
        const int replie = 7;
        // Clicking folder 1 at row 7 folds it, while row 3 keeps the paint from the click before.
        g->SelectLine(replie);
        const QImage image = g->grab().toImage();
        const QString fichier = qEnvironmentVariable("COFRELIS_GRID_PNG");
        // The picture is written only when the variable names a file.
        if (!fichier.isEmpty())
            image.save(fichier);

        // Converts a row's top from twips to pixels, measured from the top of the grab.
        const auto y = [&g](int ligne) {
            int l = 0, h = 0, ht = 0;
            g->GetColumnInfos(ligne, 0, l, h, ht);
            return VersPixels(h);
        };
        // The title band's top is light yellow, the header band black.
        const QColor titre = image.pixelColor(850, 2);
        QVERIFY(titre.red() > 200 && titre.green() > 200 && titre.blue() < titre.green());
        QCOMPARE(image.pixelColor(850, y(1) + 2), QColor(Qt::black));
        // A folder band is light blue.
        const QColor dossier = image.pixelColor(850, y(2) + 20);
        QVERIFY(dossier.blue() > dossier.red());
        // The shown folder has the minus sign, the folded one the plus sign: only the plus
        // has the vertical stroke above the bar.
        QCOMPARE(image.pixelColor(8, y(2) + 9), QColor(Qt::white));
        // Eight pixels in, nine down, the plus sign's vertical stroke is black; the minus sign has
        // white there.
        QCOMPARE(image.pixelColor(8, y(replie) + 9), QColor(Qt::black));
        // Document rows 3 to 6 hold icons 3, 2, 1 and 0 in column 1.
        QCOMPARE(image.pixelColor(VersPixels(270) + 9, y(3) + 8), couleursIcones().at(2));
        QCOMPARE(image.pixelColor(VersPixels(270) + 9, y(5) + 8), couleursIcones().at(0));
        // The selected row is painted from column 3 on, not before.
        QCOMPARE(image.pixelColor(880, y(3) + 8), DepuisCouleurWindows(GrisSelection));
        // 540 twips is the left edge of column 2, which the selection does not paint.
        QCOMPARE(image.pixelColor(VersPixels(540) + 1, y(3) + 8), QColor(Qt::white));
        // The folded rows take no room: the row after the folded folder is gone below it.
        QCOMPARE(y(replie + 1), y(replie) + VersPixels(370));
    }
};

int main(int argc, char **argv)
{
    // The widgets under test need a QApplication rather than a plain core application.
    QApplication app(argc, argv);
    TstMyCoolGrid t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_grid_mycoolgrid.moc"
