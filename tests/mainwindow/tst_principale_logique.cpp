// The main window's logic without a display: layout arithmetic, texts, loading the account,
// record operations over the grid's keys.
#include "chargement.h"
#include "chiffre.h"
#include "disposition.h"
#include "fichiersbase.h"
#include "lecturegrille.h"
#include "operationsgrille.h"
#include "outilstest.h"
#include "session.h"
#include "textes.h"
#include "textesprincipale.h"
#include "validateurchamp.h"

#include <QMap>
#include <QFileInfo>
#include <unistd.h>
#include <QSignalSpy>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// A grid given as a table of cells; each cell has a text and a place.
class GrilleTable : public LectureGrille
{
public:
    // One cell of the table: its text and its place, in twips, as infosColonne returns them.
    struct Cellule
    {
        QString texte;
        int largeur = 0, haut = 0, hauteur = 0;
    };
    // The row that ligneCourante returns; choisirDocument and the slots set it.
    int courante = 0;
    int lignes = 0;
    // Cells keyed by (row, column); a cell never set reads as an empty text with a zero place.
    QMap<QPair<int, int>, Cellule> cellules;

    int ligneCourante() const override { return courante; }
    QString infosColonne(int ligne, int colonne, int &largeur, int &haut, int &hauteur) const override
    {
        // Outside the rows that exist, or outside columns 0 to 19, an empty text is returned and
        // the out parameters are left untouched.
        if (ligne < 0 || ligne >= lignes || colonne < 0 || colonne > 19)
            return {};
        const Cellule c = cellules.value({ligne, colonne});
        largeur = c.largeur;
        haut = c.haut;
        hauteur = c.hauteur;
        return c.texte;
    }
    // Sets only the text, so a place given by placer stays.
    void definir(int ligne, int colonne, const QString &texte) { cellules[{ligne, colonne}].texte = texte; }
    // The current row is a document row: it carries the document's and its folder's keys.
    void choisirDocument(int ligne, const QString &document, const QString &dossier)
    {
        definir(ligne, ColonneDocument, document);
        definir(ligne, ColonneDossier, dossier);
        courante = ligne;
    }
    // Row places: every row 240 high below a title (370) and a header (340); column widths given.
    void placer(const QList<int> &largeurs, int nombreLignes)
    {
        lignes = nombreLignes;
        for (int l = 0; l < nombreLignes; ++l) {
            // Row 0 sits at 0 and is 370 high, row 1 at 370 and 340 high, row 2 at 710, row 3 at
            // 950, and so on 240 apart.
            const int haut = l == 0 ? 0 : l == 1 ? 370 : 710 + (l - 2) * 240;
            const int hauteur = l == 0 ? 370 : l == 1 ? 340 : 240;
            for (int c = 0; c < 20; ++c) {
                Cellule &cel = cellules[{l, c}];
                // Columns past the given widths get width 0.
                cel.largeur = c < largeurs.size() ? largeurs.at(c) : 0;
                cel.haut = haut;
                cel.hauteur = hauteur;
            }
        }
    }
};

// For W = 14600 this gives 270, 270, 50, then 2853, 1393, 1393, 2853, 1393, 1393, 1393, 1393. For
// example, 0.2 × 14600 − 67 = 2853 and 0.1 × 14600 − 67 = 1393.
QList<int> largeursParDefaut(int W)
{
    // The grid control's widths with every info column shown.
    static const double parts[8] = {0.2, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1, 0.1};
    QList<int> l{270, 270, 50};
    for (double p : parts)
        l.append(int(std::nearbyint(W * p - 67)));
    return l;
}

using Valeurs = QMap<QString, QString>;

// A read account as lines of text: each folder, then each of its documents with the 13 texts
// of its zone, its icon and the row texts packed for the grid.
QStringList lignesDe(const CompteLu &compte)
{
    QStringList lignes;
    QStringList zone;
    for (const CompteLu::Dossier &d : compte.dossiers()) {
        lignes << d.titre + QLatin1Char('/') + d.id + QLatin1Char('/') + QString::number(d.num);
        // The documents of a folder are the indices premier up to fin − 1 of the read account.
        for (qsizetype i = d.premier; i < d.fin; ++i) {
            const CompteLu::Document &doc = compte.document(i);
            // zone fills the document's 13 texts into the reused list.
            compte.zone(doc, zone);
            // Every field the grid gets is written out, so any change in order, text, icon or Null
            // count shows up as a different line.
            QString ligne = QStringLiteral("  ") + zone.join(QLatin1Char('|')) + QStringLiteral(" icone %1 nuls %2 |")
                                                                                          .arg(CompteLu::icone(doc))
                                                                                          .arg(doc.nuls);
            for (int c = 0; c < PaquetFils::NombreColonnes; ++c)
                ligne += doc.paquet.cellule(c).toString() + QLatin1Char('|');
            lignes << ligne;
        }
    }
    return lignes;
}

// Folders and documents of two accounts whose rows alternate in the table, with titles that
// differ only by accents or capitals, equal ones, Null fields and a folder of another account.
void remplirDeuxComptes(int documents)
{
    // "été" appears twice, so two folders share a name; the others differ from it only by accents
    // or capitals.
    const QStringList noms{QStringLiteral("été"), QStringLiteral("Ete"), QStringLiteral("zèbre"), QStringLiteral("ETE"),
                           QStringLiteral("Abeille"), QStringLiteral("été")};
    for (int i = 0; i < noms.size(); ++i) {
        // Both accounts get folders 30 to 35 with the same names.
        EnregistrerDossier(1, noms[i], 30 + i);
        EnregistrerDossier(2, noms[i], 30 + i);
    }
    const QStringList titres{QStringLiteral("Banque"), QStringLiteral("banque"), QStringLiteral("Éric"),
                             QStringLiteral("eric"),   QStringLiteral("Zoo"),    QStringLiteral("ÉTÉ"),
                             QStringLiteral("été"),    QStringLiteral("a"),      QStringLiteral("A €")};
    QStringList stockes;
    for (const QString &t : titres)
        stockes << Crypter(t);
    // Every insert runs in one transaction, committed by valider at the end.
    Base b = OuvrirBase();
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                          "MotDePasse, Remarques, NumIcone) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    for (int n = 0; n < documents; ++n) {
        // The account alternates 1, 2; numbers run down from documents to 1. Every 17th document
        // goes to folder 99, which is never registered, and the others to 30 to 35.
        r.lier(1, 1 + n % 2).lier(2, documents - n).lier(3, n % 17 == 0 ? 99 : 30 + n % 6);
        // Every 11th title is Null, and every third set of remarks below is Null.
        if (n % 11 == 0)
            r.lierNull(4);
        else
            r.lier(4, stockes[n % stockes.size()]);
        r.lier(5, Crypter(QStringLiteral("login é %1").arg(n))).lier(6, Crypter(QStringLiteral("mdp;%1").arg(n)));
        if (n % 3 == 0)
            r.lierNull(7);
        else
            r.lier(7, Crypter(QStringLiteral("remarque « %1 »").arg(n)));
        r.lier(8, n % 10);
        r.executer();
        // The prepared statement is reset so it can be bound and run again.
        r.reinitialiser();
    }
    t.valider();
}

} // namespace

class TstPrincipaleLogique : public QObject
{
    Q_OBJECT

private:
    // A fresh environment per slot, made in init and dropped in cleanup.
    std::unique_ptr<Environnement> env;

private Q_SLOTS:
    void init() { env = std::make_unique<Environnement>(); }
    void cleanup() { env.reset(); }

    // --- Layout --------------------------------------------------------------------------

    void redimensionnementExempleDeConception()
    {
        // The design layout is placed, then resized to a 15000 × 12000 twips window.
        DispositionPrincipale d = DispositionPrincipale::conception();
        PlacerBarreEtGrille(d);
        Redimensionner(d, 15000, 12000);
        QCOMPARE(d.barreHaut.largeur, 14920);
        QCOMPARE(d.barreBas.largeur, 14920);
        QCOMPARE(d.pp.gauche, 14000);
        QCOMPARE(d.entete.largeur, 15000);
        QCOMPARE(d.statut.largeur, 15000);
        // The status bar sits 405 + 50 above the bottom: 12000 − 455 = 11545; the lower bar is
        // 1020 above it, at 10525.
        QCOMPARE(d.statut.haut, 11545);
        QCOMPARE(d.barreBas.haut, 10525);
        QCOMPARE(d.grille, (RectTwips{200, 1500, 14600, 8825}));
        // The grid ends 200 twips above the lower bar: 1500 + 8825 = 10325 = 10525 − 200.
        QCOMPARE(d.grille.bas(), d.barreBas.haut - 200);
        QCOMPARE(d.aide, d.grille);
        QCOMPARE(d.heure.gauche, 15000 - 975);
        QCOMPARE(d.fondBleu.haut, 1365);
        QCOMPARE(d.fondBleu.hauteur, 9160);
        QCOMPARE(d.fondBleu.largeur, 15000);
        QCOMPARE(d.barreHaut.haut, 345);
        // A 45 twips strip along the right edge, the full window height.
        QCOMPARE(d.bordDroit, (RectTwips{14955, 0, 45, 12000}));
    }

    void imageEtNomCoteACoteDansLEntete()
    {
        const DispositionPrincipale d = DispositionPrincipale::conception();
        QVERIFY(d.image1.droite() < d.ssPanel1.gauche);
        QVERIFY(d.image1.haut >= 0 && d.image1.bas() <= d.entete.hauteur);
    }

    void redimensionnementTropPetitSauteLesTaillesNegatives()
    {
        DispositionPrincipale d = DispositionPrincipale::conception();
        PlacerBarreEtGrille(d);
        Redimensionner(d, 15000, 12000);
        // 60 × 1000 gives negative widths and heights, which are skipped, so the sizes of the
        // first resize stay.
        Redimensionner(d, 60, 1000);
        // Negative widths and heights are skipped; the places still follow.
        QCOMPARE(d.barreHaut.largeur, 14920);
        QCOMPARE(d.grille.largeur, 14600);
        QCOMPARE(d.grille.hauteur, 8825);
        // Places still follow the new size: 60 − 1000 = −940, status top 545, lower bar 545 − 1020
        // = −475.
        QCOMPARE(d.pp.gauche, 60 - 1000);
        QCOMPARE(d.statut.haut, 1000 - 405 - 50);
        QCOMPARE(d.barreBas.haut, 545 - 1020);
    }

    void placeDemarrage_data()
    {
        // The settings are written to the Settings section; the screen size is given in twips.
        QTest::addColumn<Valeurs>("reglages");
        QTest::addColumn<int>("ecranL");
        QTest::addColumn<int>("ecranH");
        QTest::addColumn<RectTwips>("attendu");
        using M = Valeurs;
        // With no setting the 15000 × 12000 window is centred: (28800 − 15000) / 2 = 6900 and
        // (16200 − 12000) / 2 = 2100.
        QTest::newRow("aucun réglage, centrée") << M{} << 28800 << 16200 << RectTwips{6900, 2100, 15000, 12000};
        // Integer halves: (28801 − 15000) / 2 still gives 6900.
        QTest::newRow("écran impair") << M{} << 28801 << 16201 << RectTwips{6900, 2100, 15000, 12000};
        // Windowstate 2 covers the whole screen, whatever place is stored.
        QTest::newRow("plein écran") << M{{"Windowstate", "2"}, {"MainLeft", "700"}, {"MainTop", "800"}} << 28800
                                     << 16200 << RectTwips{0, 0, 28800, 16200};
        // On a screen lower than the window, the height shrinks to the screen and the top goes to
        // 0; the stored left stays.
        QTest::newRow("écran moins haut") << M{{"MainLeft", "300"}, {"MainTop", "900"}} << 28800 << 11520
                                          << RectTwips{300, 0, 15000, 11520};
        // On a narrower screen the width shrinks and the left goes to 0; the stored top stays.
        QTest::newRow("écran moins large") << M{{"MainLeft", "300"}, {"MainTop", "900"}} << 12000 << 16200
                                           << RectTwips{0, 900, 12000, 12000};
        QTest::newRow("écran plus petit, centrée") << M{} << 12000 << 9000 << RectTwips{0, 0, 12000, 9000};
        // A stored place off the screen is moved so that the title bar (345 twips high) is on it.
        QTest::newRow("place hors de l'écran") << M{{"MainLeft", "-40000"}, {"MainTop", "99000"}} << 28800 << 16200
                                               << RectTwips{0, 16200 - 345, 15000, 12000};
        // The left is brought back to 28800 − 15000 = 13800 and a negative top to 0.
        QTest::newRow("place très à droite") << M{{"MainLeft", "300000"}, {"MainTop", "-20"}} << 28800 << 16200
                                             << RectTwips{13800, 0, 15000, 12000};
        // Reduced to 32 bits these would read 100 and 1000; the result shows that they are taken
        // as too large and too small instead.
        QTest::newRow("valeur qui déborde un int") << M{{"MainLeft", "4294967396"}, {"MainTop", "-4294966296"}} << 28800
                                                   << 16200 << RectTwips{13800, 0, 15000, 12000};
        // 15000 + 345 fits within 16200, so the title bar is on the screen and the stored place is
        // kept.
        QTest::newRow("partiellement hors de l'écran, la barre de titre visible")
            << M{{"MainLeft", "13000"}, {"MainTop", "15000"}} << 28800 << 16200 << RectTwips{13000, 15000, 15000, 12000};
    }

    void placeDemarrage()
    {
        QFETCH(Valeurs, reglages);
        QFETCH(int, ecranL);
        QFETCH(int, ecranH);
        QFETCH(RectTwips, attendu);
        Reglages r;
        for (auto it = reglages.cbegin(); it != reglages.cend(); ++it)
            r.ecrire(QStringLiteral("Settings"), it.key(), it.value());
        QCOMPARE(PlaceDemarrage(r, ecranL, ecranH), attendu);
    }

    // PlaceRestauree uses the stored place with the window's default size and no fitting to the
    // screen; the top with no setting reads 0.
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
        for (int i = 1; i < haut.size(); ++i)
            QVERIFY(PlaceBoutonBarre(haut[i - 1]).gauche < PlaceBoutonBarre(haut[i]).gauche);
        const QList<int> bas{10, 14, 12, 11, 15, 16, 13};
        for (int i = 1; i < bas.size(); ++i)
            QVERIFY(PlaceBoutonBarre(bas[i - 1]).gauche < PlaceBoutonBarre(bas[i]).gauche);
        // Button 9 is taller than button 13 of the lower strip: 1200 against 960.
        QCOMPARE(PlaceBoutonBarre(9), (RectTwips{2350, 0, 900, 1200}));
        QCOMPARE(PlaceBoutonBarre(13), (RectTwips{5880, 0, 900, 960}));
        QCOMPARE(PlaceBoutonFenetre(0).gauche, 650);
        QCOMPARE(PlaceBoutonFenetre(1).gauche, 0);
        QCOMPARE(PlaceBoutonFenetre(2).gauche, 320);
    }

    // --- Texts ---------------------------------------------------------------------------

    void titreAvecLeLoginTelQueSaisi()
    {
        // The login is shown as typed, spaces and capitals included, after 45 spaces.
        const QString t = TitrePrincipale(QStringLiteral("  JEAN "));
        QCOMPARE(t, QString(45, QLatin1Char(' ')) + QStringLiteral(" Le gestionnaire des mots de passe    (Compte actuel :   JEAN )"));
    }

    void textesDeStatut()
    {
        // Folder titles already start with a space, so the status text ends with two spaces before
        // Banque.
        const QString dossier = StatutDossier(QStringLiteral(" Banque"));
        QCOMPARE(dossier, QStringLiteral("   Dossier :  Banque"));
        QCOMPARE(StatutDocument(dossier, QStringLiteral("Ma banque")),
                 QStringLiteral("   Dossier :  Banque -  Document : Ma banque"));
        // The hover text is the tooltip after three spaces.
        QCOMPARE(TexteSurvol(InfobulleBouton(7)), QStringLiteral("   Aide"));
        QCOMPARE(InfobulleBouton(16), QStringLiteral("Modifier l'icône"));
        QCOMPARE(FiltreBases(), QStringLiteral("Les bases de Cofrelis|*.cfl"));
    }

    void boutonsDeLaSelection()
    {
        // Lists, in order, the buttons 10 to 16 that the hash marks true.
        auto actifs = [](const QHash<int, bool> &h) {
            QList<int> l;
            for (int i = 10; i <= 16; ++i)
                if (h.value(i))
                    l.append(i);
            return l;
        };
        QCOMPARE(actifs(BoutonsDeLaSelection(GenreLigne::Dossier, false)), (QList<int>{10, 11, 12, 14}));
        QCOMPARE(actifs(BoutonsDeLaSelection(GenreLigne::Dossier, true)), (QList<int>{10, 11, 14}));
        QCOMPARE(actifs(BoutonsDeLaSelection(GenreLigne::Document, false)), (QList<int>{10, 11, 13, 15, 16}));
        QCOMPARE(actifs(BoutonsDeLaSelection(GenreLigne::TitreOuEntete, false)), (QList<int>{10}));
        // The hash holds all seven buttons, the inactive ones as false.
        QCOMPARE(BoutonsDeLaSelection(GenreLigne::Document, false).size(), 7);
    }

    // --- Loading -------------------------------------------------------------------------

    void dossiersParNomAvecEspace()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Zèbre"), 30);
        EnregistrerDossier(1, QStringLiteral("alpha"), 31);
        EnregistrerDossier(1, QStringLiteral("Écoles"), 32);
        EnregistrerDossier(2, QStringLiteral("Autre compte"), 33);
        // Only account 1's folders, by name with accents ignored in the order (alpha, Écoles,
        // Zèbre). Each title and id gets a leading space, and num stays a number.
        const QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d.size(), 3);
        QCOMPARE(d[0].titre, QStringLiteral(" alpha"));
        QCOMPARE(d[1].titre, QStringLiteral(" Écoles"));
        QCOMPARE(d[2].titre, QStringLiteral(" Zèbre"));
        QCOMPARE(d[0].id, QStringLiteral(" 31"));
        QCOMPARE(d[0].num, 31);
    }

    void modelesCopiesUneFois()
    {
        env->creerBase();
        // Account 3 has no folders, so the first load copies the templates to it.
        const QList<DossierCharge> premier = LireCompte(3);
        const QStringList modeles = DossiersModeles();
        QCOMPARE(premier.size(), modeles.size());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 3")), modeles.size());
        // The templates keep their own numbers; their rows stay under account 0.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 0")), modeles.size());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers a JOIN Dossiers m ON m.NumCompte = 0 "
                                              "AND a.Num = m.Num AND a.Nom = m.Nom WHERE a.NumCompte = 3")),
                 modeles.size());
        // A second load finds the copied folders and copies nothing more.
        const QList<DossierCharge> second = LireCompte(3);
        QCOMPARE(second.size(), modeles.size());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 3")), modeles.size());
    }

    void aucunModeleNiDossier()
    {
        env->creerBase();
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("DELETE FROM Dossiers"));
        }
        // With neither templates nor folders the account loads as an empty list and nothing is
        // copied.
        QVERIFY(LireCompte(1).isEmpty());
    }

    void documentsDechiffresDansLOrdreStocke()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 20);
        const QStringList titres{QStringLiteral("zeta"), QStringLiteral("Alpha"), QStringLiteral("milieu")};
        for (int i = 0; i < titres.size(); ++i)
            AjouterDocument(1, 100 + i, 20, {titres[i], QStringLiteral("log"), QStringLiteral("mdp é")}, i == 0 ? 0 : 4);
        // A document of another folder and one of another account with the same folder number.
        AjouterDocument(1, 200, 21, {QStringLiteral("ailleurs")});
        AjouterDocument(2, 201, 20, {QStringLiteral("autre compte")});

        const QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d.size(), 1);
        const QList<DocumentCharge> &docs = d[0].documents;
        QCOMPARE(docs.size(), 3);
        // By stored (enciphered) title, whatever the plain order is.
        QStringList stockes;
        for (const QString &t : titres)
            stockes.append(Crypter(t));
        QStringList tries = stockes;
        // The expected order sorts the enciphered titles with ComparerFrancais, which is the order
        // the load must follow.
        std::sort(tries.begin(), tries.end(), [](const QString &a, const QString &b) { return ComparerFrancais(a, b) < 0; });
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Crypter(docs[i].zone[0]), tries[i]);
        for (const DocumentCharge &doc : docs) {
            QCOMPARE(doc.zone.size(), 13);
            QCOMPARE(doc.zone[1], QStringLiteral("log"));
            QCOMPARE(doc.zone[2], QStringLiteral("mdp é"));
            QCOMPARE(doc.zone[3], QString()); // never written: Null gives the empty text
            QCOMPARE(doc.zone[9], QStringLiteral("1"));
            // The last texts of the zone are "1", then the document's number and its folder
            // number.
            QCOMPARE(doc.zone[10], QString::number(doc.num));
            QCOMPARE(doc.zone[11], QStringLiteral("20"));
            QCOMPARE(doc.zone[12], QString());
            QCOMPARE(doc.numCompte, 1);
            QCOMPARE(doc.numDossier, 20);
            QCOMPARE(doc.icone, doc.num == 100 ? 2 : 4);
        }
    }

    // The order of rows a load gives, folders and documents, for names and titles that differ
    // only by accents or capitals and for equal ones: fixed here so that faster loading keeps it.
    void ordreDesLignesFige()
    {
        env->creerBase();
        // Inserted out of number order, so that neither the insertion order nor the number
        // alone explains the result.
        const QList<std::pair<int, QString>> dossiers{
            {31, QStringLiteral("été")}, {30, QStringLiteral("Ete")}, {33, QStringLiteral("zèbre")},
            {32, QStringLiteral("ETE")}, {34, QStringLiteral("Abeille")}, {35, QStringLiteral("été")}};
        for (const auto &[num, nom] : dossiers)
            EnregistrerDossier(1, nom, num);
        const QStringList titres{QStringLiteral("Banque"), QStringLiteral("banque"), QStringLiteral("Banque"),
                                 QStringLiteral("Éric"),   QStringLiteral("eric"),   QStringLiteral("Zoo"),
                                 QStringLiteral("zoo"),    QStringLiteral("ÉTÉ"),    QStringLiteral("été"),
                                 QStringLiteral("Banque"), QStringLiteral("a"),      QStringLiteral("A")};
        const QList<int> nums{12, 3, 9, 1, 7, 5, 11, 2, 8, 4, 10, 6};
        for (int i = 0; i < titres.size(); ++i)
            AjouterDocument(1, nums[i], i % 2 ? 31 : 33, {titres[i]});
        AjouterDocument(1, 40, 35, {QStringLiteral("Banque")});

        QStringList lignes;
        for (const DossierCharge &d : LireCompte(1)) {
            lignes << d.titre + QLatin1Char('/') + d.id;
            for (const DocumentCharge &doc : d.documents)
                lignes << QStringLiteral("  %1 #%2").arg(doc.zone[0]).arg(doc.num);
        }
        // Folders by name, equal names by number; documents by stored title (so capitals and
        // accents decide through their codes), equal stored titles by number.
        QCOMPARE(lignes, (QStringList{
            QStringLiteral(" Abeille/ 34"), QStringLiteral(" Ete/ 30"), QStringLiteral(" été/ 31"),
            QStringLiteral("  Zoo #5"), QStringLiteral("  ÉTÉ #2"), QStringLiteral("  Éric #1"),
            QStringLiteral("  Banque #4"), QStringLiteral("  banque #3"), QStringLiteral("  A #6"),
            QStringLiteral(" ETE/ 32"), QStringLiteral(" été/ 35"), QStringLiteral("  Banque #40"),
            QStringLiteral(" zèbre/ 33"), QStringLiteral("  été #8"), QStringLiteral("  Banque #9"),
            QStringLiteral("  Banque #12"), QStringLiteral("  zoo #11"), QStringLiteral("  a #10"),
            QStringLiteral("  eric #7")}));
    }

    // Read in parts on several connections, the account gives the same folders and documents
    // in the same order, with the same texts, as read by one connection.
    void lectureEnPartiesMemeResultat_data()
    {
        QTest::addColumn<int>("parties");
        QTest::newRow("deux") << 2;
        QTest::newRow("quatre") << 4;
    }

    void lectureEnPartiesMemeResultat()
    {
        QFETCH(int, parties);
        env->creerBase();
        remplirDeuxComptes(4000);
        Base b = OuvrirBase();
        const QStringList une = lignesDe(LireCompteLu(b, 1));
        // The factory opens one more connection for each part read.
        const QStringList plusieurs = lignesDe(LireCompteLu(b, 1, [] { return OuvrirBase(); }, parties));
        // Account 1 holds 2000 documents. The 118 whose folder is 99 (n = 0, 34, …, 3978) are
        // dropped, which is 2000 / 17 + 1, and the 6 folder lines are added.
        QCOMPARE(plusieurs.size(), 6 + 2000 - 2000 / 17 - 1);
        QCOMPARE(plusieurs, une);
        // The packed row: the fields, "F", the folder's place, the icons and the keys.
        QVERIFY2(plusieurs[1].contains(QStringLiteral("|F|0|")), qPrintable(plusieurs[1]));
    }

    // The texts packed for the grid are those AddFils would lay out from the zone.
    void paquetCommeLaZone()
    {
        env->creerBase();
        // Two folders, with the only document in B, so the packed folder key and place are not
        // those of the first folder.
        EnregistrerDossier(1, QStringLiteral("B"), 21);
        EnregistrerDossier(1, QStringLiteral("A"), 20);
        AjouterDocument(1, 7, 21, {QStringLiteral("Titre é"), QString(), QStringLiteral("mdp €")}, 0);
        const CompteLu lu = LireCompteLu(1);
        QCOMPARE(lu.nombreDocuments(), 1);
        const CompteLu::Document &doc = lu.document(0);
        QStringList zone;
        lu.zone(doc, zone);
        QStringList attendu{QString(), QString(), QString()};
        // Three empty cells, the first eight zone texts, "F", five numbers ending with the
        // document number 7 and the folder number 21, and two empty cells.
        attendu << zone.mid(0, 8) << QStringLiteral("F") << QStringLiteral("1") << QStringLiteral("2")
                << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("7") << QStringLiteral("21") << QString()
                << QString();
        QStringList cellules;
        for (int c = 0; c < PaquetFils::NombreColonnes; ++c)
            cellules << doc.paquet.cellule(c).toString();
        QCOMPARE(cellules, attendu);
        QCOMPARE(cellules[3], QStringLiteral("Titre é"));
        QCOMPARE(cellules[5], QStringLiteral("mdp €"));
    }

    // A field far longer than the program ever stores (a file put together by hand) still
    // reads back whole.
    void champTresLongLuEntier()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("A"), 20);
        // 100001 characters ending with é: nothing on the read path cuts it to a field's usual
        // length.
        const QString long_ = QString(100000, QLatin1Char('x')) + QStringLiteral("é");
        {
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral(
                "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, Remarques) VALUES (1, 3, 20, ?1, ?2)"));
            r.lier(1, Crypter(QStringLiteral("t"))).lier(2, Crypter(long_)).executer();
        }
        const CompteLu lu = LireCompteLu(1);
        QCOMPARE(lu.nombreDocuments(), 1);
        QCOMPARE(lu.document(0).paquet.cellule(10).toString(), long_);
        // Cell 17 still holds the folder key after the long remarks.
        QCOMPARE(lu.document(0).paquet.cellule(17).toString(), QStringLiteral("20"));
    }

    // Started while the password is checked, the read serves once, for its account only.
    void lectureAnticipee()
    {
        env->creerBase();
        remplirDeuxComptes(200);
        TrousseauCles cles;
        LectureAnticipee anticipee;
        // The read starts for account 1; the first prendre for that account returns it, and a
        // second prendre returns nothing.
        anticipee.lancer(1, &cles);
        const std::optional<CompteLu> lu = anticipee.prendre(1);
        QVERIFY(lu);
        QCOMPARE(lignesDe(*lu), lignesDe(LireCompteLu(1)));
        QVERIFY(!anticipee.prendre(1));

        anticipee.lancer(1, &cles);
        // Asking for another account gives nothing.
        QVERIFY(!anticipee.prendre(2));
        anticipee.lancer(2, &cles);
        // abandonner drops a read in progress, so account 2 gets nothing either.
        anticipee.abandonner();
        QVERIFY(!anticipee.prendre(2));
    }

    // Over its budget while the password is checked, the read waits: taken, it completes;
    // dropped, it ends without finishing.
    void lectureAnticipeeAuBudgetEpuise()
    {
        env->creerBase();
        remplirDeuxComptes(3000);
        TrousseauCles cles;
        LectureAnticipee anticipee;
        // The last argument gives the read a budget of 1.
        anticipee.lancer(1, &cles, 1);
        const std::optional<CompteLu> lu = anticipee.prendre(1);
        QVERIFY(lu);
        QCOMPARE(lignesDe(*lu), lignesDe(LireCompteLu(1)));

        anticipee.lancer(1, &cles, 1);
        QTest::qWait(50); // well into its wait
        anticipee.abandonner();
        QVERIFY(!anticipee.prendre(1));

        anticipee.lancer(1, &cles, 1);
        // liberer lets the waiting read go on, so prendre gets its result.
        anticipee.liberer();
        QVERIFY(anticipee.prendre(1));
    }

    // Before the password is known to be right nothing is written: an account without folders
    // is left to the usual load, which copies the templates.
    void lectureAnticipeeNEcritRien()
    {
        env->creerBase();
        LectureAnticipee anticipee;
        // Account 3 has no folders and no keys are given: the read ahead gives nothing and copies
        // no template.
        anticipee.lancer(3, nullptr);
        QVERIFY(!anticipee.prendre(3));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 3")), 0);
    }

    // A read ahead that fails gives nothing; the usual load then reports the failure.
    void lectureAnticipeeEchouee()
    {
        LectureAnticipee anticipee;
        // No base was created, so the read ahead fails and only the direct load reports it, by
        // throwing.
        anticipee.lancer(1, nullptr);
        QVERIFY(!anticipee.prendre(1));
        QVERIFY_THROWS_EXCEPTION(ErreurBase, LireCompteLu(1));
    }

    void nouveauNumDossier()
    {
        env->creerBase();
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("DELETE FROM Dossiers"));
        }
        // With no folder the first number is 1; then it is one more than the highest number of any
        // account: 9 + 1 = 10.
        QCOMPARE(ChercherNouveauNumDossier(), 1);
        EnregistrerDossier(1, QStringLiteral("a"), 1);
        EnregistrerDossier(2, QStringLiteral("b"), 9);
        EnregistrerDossier(3, QStringLiteral("c"), 4);
        QCOMPARE(ChercherNouveauNumDossier(), 10);
    }

    void bibliothequeDIcones()
    {
        // The base gets five test icons, keyed "A 1" to "A 5", each 18 × 18; icon 2 is green.
        env->creerBase(5);
        const QList<IconeChargee> icones = LireBibliotheque();
        QCOMPARE(icones.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(icones[i].cle, QStringLiteral("A %1").arg(i + 1));
            QCOMPARE(icones[i].libelle, QStringLiteral("Icône %1").arg(i + 1));
            QCOMPARE(icones[i].image.size(), QSize(18, 18));
        }
        QCOMPARE(icones[1].image.pixelColor(5, 5), QColor(Qt::green));
    }

    void bibliothequeGardeLaPlaceDUneImageIllisible()
    {
        env->creerBase(3);
        {
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral("UPDATE Icones SET ico = ?1 WHERE Num = 2"));
            // Icon 2's bytes are replaced by text that is no image.
            r.lier(1, QByteArray("pas une image"));
            r.executer();
        }
        const QList<IconeChargee> icones = LireBibliotheque();
        QCOMPARE(icones.size(), 3);
        QCOMPARE(icones[1].cle, QStringLiteral("A 2"));
        // The unreadable icon keeps its place and key with a null image, and the next one still
        // loads.
        QVERIFY(icones[1].image.isNull());
        QCOMPARE(icones[2].cle, QStringLiteral("A 3"));
        QCOMPARE(icones[2].image.size(), QSize(18, 18));
    }

    void bibliothequeSansBase()
    {
        // No database at all: the library stays empty, nothing escapes.
        QVERIFY(LireBibliotheque().isEmpty());
    }

    // --- Record operations over the grid's keys ------------------------------------------

    void operationsLisentLesClesDeLaLigneCourante()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 20);
        AjouterDocument(1, 7, 20, {QStringLiteral("titre")});
        AjouterDocument(1, 8, 20, {QStringLiteral("autre")});
        EtatSession s;
        s.NumCompteCourant = 1;
        GrilleTable g;
        // Row 2 is a folder row, whose key keeps its space; row 3 is document 7 of folder 20.
        g.lignes = 5;
        g.definir(2, ColonneDossier, QStringLiteral(" 20"));
        g.choisirDocument(3, QStringLiteral("7"), QStringLiteral("20"));

        // Only document 7, the one in the current row, gets icon 7.
        QVERIFY(MajDocument(s, g, ChampNumIcone, QStringLiteral("7")));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT NumIcone FROM Documents WHERE Num = 7")), 7);
        QVERIFY(MajDocument(s, g, 12, QStringLiteral("9"))); // outside 3 to 11: nothing changes
        QCOMPARE(CompterLignes(QStringLiteral("SELECT NumIcone FROM Documents WHERE Num = 7")), 7);

        // A folder row holds no document keys: nothing is written.
        g.courante = 2;
        // On the folder row both operations return false and write nothing.
        QVERIFY(!MajDocument(s, g, ChampNumIcone, QStringLiteral("3")));
        QVERIFY(!SupprimerDocument(s, g));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 2);

        // Another account's session does not reach this document.
        g.courante = 3;
        EtatSession autre;
        autre.NumCompteCourant = 2;
        // Account 2 gets true but deletes nothing: the delete only reaches the session's own
        // account.
        QVERIFY(SupprimerDocument(autre, g));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 2);

        QVERIFY(SupprimerDocument(s, g));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 7")), 0);
    }

    void valeurLongueCoupeeA255()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 20);
        AjouterDocument(1, 7, 20, {QStringLiteral("t")});
        EtatSession s;
        s.NumCompteCourant = 1;
        GrilleTable g;
        g.lignes = 4;
        g.choisirDocument(3, QStringLiteral("7"), QStringLiteral("20"));
        const QString cent(100, QLatin1Char('x'));
        // The value is given already enciphered, as the window stores it; only 85 plain characters
        // read back.
        QVERIFY(MajDocument(s, g, ChampTitre, Crypter(cent)));
        const QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d[0].documents[0].zone[0], QString(85, QLatin1Char('x')));
        // The add-or-update path cuts the same way.
        QVERIFY(EnregistrerDocument(s, g, ChampRemarques, Crypter(cent), 7));
        QCOMPARE(LireCompte(1)[0].documents[0].zone[7], QString(85, QLatin1Char('x')));
    }

    void neufEnregistrementsUneLigne()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 20);
        EtatSession s;
        s.NumCompteCourant = 1;
        GrilleTable g;
        g.lignes = 3;
        g.definir(2, ColonneDossier, QStringLiteral(" 20")); // the folder row, key with its space
        g.courante = 2;
        // Nine fields of document 55 are written on the folder row; the first call creates the row
        // and the others update it.
        for (int champ = ChampTitre; champ <= ChampRemarques; ++champ)
            QVERIFY(EnregistrerDocument(s, g, champ, Crypter(QStringLiteral("v%1").arg(champ)), 55));
        QVERIFY(EnregistrerDocument(s, g, ChampNumIcone, QStringLiteral("3"), 55));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        const DocumentCharge doc = LireCompte(1)[0].documents[0];
        QCOMPARE(doc.num, 55);
        QCOMPARE(doc.numDossier, 20);
        // zone[0] reads "v3" and zone[7] "v10", so the loop runs from field 3 (title) to field 10
        // (remarks).
        QCOMPARE(doc.zone[0], QStringLiteral("v3"));
        QCOMPARE(doc.zone[7], QStringLiteral("v10"));
        QCOMPARE(doc.icone, 3);
        // The title row holds no folder key: nothing is created.
        g.courante = 0;
        // Row 0 has no folder key, so EnregistrerDocument returns false and creates nothing.
        QVERIFY(!EnregistrerDocument(s, g, ChampTitre, Crypter(QStringLiteral("x")), 56));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
    }

    void dossiersRenommerCreerSupprimer()
    {
        env->creerBase();
        EtatSession s;
        s.NumCompteCourant = 1;
        EnregistrerDossier(s, QStringLiteral("Banque"), 20);
        AjouterDocument(1, 7, 20, {QStringLiteral("t")});
        // The same folder number renames the folder and keeps its document.
        EnregistrerDossier(s, QStringLiteral("Banques"), 20);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 1);
        QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d[0].titre, QStringLiteral(" Banques"));
        QCOMPARE(d[0].documents.size(), 1);
        // A number the account does not have creates the folder.
        EnregistrerDossier(s, QString(300, QLatin1Char('n')), 21);
        // A name of 300 characters is stored cut to 255.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT length(Nom) FROM Dossiers WHERE Num = 21")), 255);
        // Deleting a folder leaves its documents' rows.
        SupprimerDossier(s, 20);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 20")), 0);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 20")), 1);
    }

    void baseIntrouvableEstUneErreurBase()
    {
        // No file: the store throws, the windows turn it into the fatal message.
        QVERIFY_THROWS_EXCEPTION(ErreurBase, LireCompte(1));
    }

    // --- Database file commands ----------------------------------------------------------

    void memeFichier()
    {
        env->creerBase();
        const QString base = cheminBase();
        const QDir d(env->dossier->path());
        QVERIFY(MemeFichier(base, base));
        // A path through "/./" names the same file.
        QVERIFY(MemeFichier(base, d.path() + QStringLiteral("/./") + QLatin1String(NomBase)));
        QVERIFY(QFile::link(base, d.filePath(QStringLiteral("lien.cfl"))));
        QVERIFY(MemeFichier(d.filePath(QStringLiteral("lien.cfl")), base));
        // A hard link made with POSIX link counts as the same file, as does the symbolic link
        // above.
        QVERIFY(::link(QFile::encodeName(base).constData(), QFile::encodeName(d.filePath(QStringLiteral("dur.cfl"))).constData()) == 0);
        QVERIFY(MemeFichier(d.filePath(QStringLiteral("dur.cfl")), base));
        QVERIFY(QFile::copy(base, d.filePath(QStringLiteral("copie.cfl"))));
        // A copy, a missing file and an empty path are never the same file.
        QVERIFY(!MemeFichier(d.filePath(QStringLiteral("copie.cfl")), base));
        QVERIFY(!MemeFichier(d.filePath(QStringLiteral("absent.cfl")), base));
        QVERIFY(!MemeFichier(QString(), base));
    }

    void remplacerPuisCopier()
    {
        env->creerBase();
        const QDir d(env->dossier->path());
        const QString autre = d.filePath(QStringLiteral("autre.cfl"));
        // The other base holds two test icons, so the library size shows which base is current.
        CreerBase(autre, Reglages().motDePasseBase(), BibliothequeDeTest(2));
        const QString mdp = Reglages().motDePasseBase();
        // An empty text from RefusOuverture means nothing stops opening the other base.
        QCOMPARE(RefusOuverture(autre, cheminBase(), mdp), QString());
        QCOMPARE(RemplacerBase(cheminBase(), cheminBase(), mdp).etat, ResultatCopie::Etat::MemeFichier);
        QCOMPARE(RemplacerBase(autre, cheminBase(), mdp).etat, ResultatCopie::Etat::Copiee);
        QCOMPARE(LireBibliotheque().size(), 2);
        // Only the current base and the other one are in the folder.
        QCOMPARE(d.entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
        // A missing source is refused with a message saying "introuvable" and leaves the current
        // base as it was.
        const ResultatCopie refus = RemplacerBase(d.filePath(QStringLiteral("absent.cfl")), cheminBase(), mdp);
        QCOMPARE(refus.etat, ResultatCopie::Etat::Refusee);
        QVERIFY(refus.message.contains(QStringLiteral("introuvable")));
        QCOMPARE(LireBibliotheque().size(), 2);

        const ResultatCopie copie = EnregistrerCopieBase(cheminBase(), d.filePath(QStringLiteral("copie.cfl")), mdp);
        QVERIFY(copie.reussie());
        QVERIFY(ProblemeBase(d.filePath(QStringLiteral("copie.cfl")), mdp).isEmpty());
        QCOMPARE(EnregistrerCopieBase(cheminBase(), cheminBase(), mdp).etat, ResultatCopie::Etat::MemeFichier);
        const ResultatCopie absent = EnregistrerCopieBase(d.filePath(QStringLiteral("pas-de-base.cfl")),
                                                          d.filePath(QStringLiteral("x.cfl")), mdp);
        QCOMPARE(absent.etat, ResultatCopie::Etat::Refusee);
        // An unreadable source is refused and the target file is never created.
        QVERIFY(absent.message.contains(QStringLiteral("ne peut pas être lu")));
        QVERIFY(!QFileInfo::exists(d.filePath(QStringLiteral("x.cfl"))));
    }

    // A saved copy and a replaced database are their user's only, whatever the umask and the
    // mode of the file chosen.
    void copiesPrivees()
    {
        env->creerBase();
        const QDir d(env->dossier->path());
        const QString autre = d.filePath(QStringLiteral("autre.cfl"));
        const QString copie = d.filePath(QStringLiteral("copie.cfl"));
        CreerBase(autre, Reglages().motDePasseBase(), BibliothequeDeTest(2));
        ::chmod(QFile::encodeName(autre).constData(), 0644);
        ::chmod(QFile::encodeName(cheminBase()).constData(), 0644);
        // With umask 0 nothing narrows the mode of the new files, so 0600 must come from the copy
        // functions themselves.
        const mode_t ancien = ::umask(0);
        const bool remplacee = RemplacerBase(autre, cheminBase(), Reglages().motDePasseBase()).reussie();
        const bool copiee = EnregistrerCopieBase(cheminBase(), copie, Reglages().motDePasseBase()).reussie();
        ::umask(ancien);
        QVERIFY(remplacee);
        QVERIFY(copiee);
        QCOMPARE(modeFichier(cheminBase()), 0600);
        QCOMPARE(modeFichier(copie), 0600);
    }

    void validateurDeChamp_data()
    {
        // The text as the line edit hands it over (after the insertion, cursor at its end),
        // and what stays of it.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("positionAttendue");
        // The field limit is 85 characters.
        const QString a85(85, QLatin1Char('a'));
        const QString cle = QString::fromUtf8("\U0001F511");
        QTest::newRow("85 caractères") << a85 << 85 << a85 << 85;
        QTest::newRow("vide") << QString() << 0 << QString() << 0;
        QTest::newRow("86e caractère tapé") << a85 + QLatin1Char('b') << 86 << a85 << 85;
        // 86 characters with the cursor after the typed b: the b is removed and the cursor goes
        // back to 2.
        QTest::newRow("tapé au milieu") << QStringLiteral("aa") + QLatin1Char('b') + QString(83, QLatin1Char('a')) << 3
                                        << a85 << 2;
        // 106 characters: the last 21 pasted before the cursor at 103 are removed, which leaves 79
        // u, and the cursor goes to 82.
        QTest::newRow("collé au milieu") << QStringLiteral("abc") + QString(100, QLatin1Char('u')) + QStringLiteral("XYZ")
                                         << 103 << QStringLiteral("abc") + QString(79, QLatin1Char('u')) + QStringLiteral("XYZ")
                                         << 82;
        QTest::newRow("accentués") << QString(90, QChar(0x00E9)) << 90 << QString(85, QChar(0x00E9)) << 85;
        // A character outside the base plane is never split in two.
        QTest::newRow("hors du plan de base") << QString(84, QLatin1Char('a')) + cle << 86 << QString(84, QLatin1Char('a'))
                                              << 84;
        // 86 units with three keys: the last whole key goes, leaving 84.
        QTest::newRow("paire coupée entière") << QString(80, QLatin1Char('a')) + cle + cle + cle << 86
                                              << QString(80, QLatin1Char('a')) + cle + cle << 84;
        // A text set from outside, cursor at its start: its start stays.
        QTest::newRow("curseur au début") << QString(40, QLatin1Char('x')) + QString(60, QLatin1Char('y')) << 0
                                          << QString(40, QLatin1Char('x')) + QString(45, QLatin1Char('y')) << 0;
    }

    void validateurDeChamp()
    {
        QFETCH(QString, texte);
        QFETCH(int, position);
        QFETCH(QString, attendu);
        QFETCH(int, positionAttendue);
        ValidateurChamp v;
        // saisieCoupee is emitted once when text is cut, and never when it fits.
        QSignalSpy coupee(&v, &ValidateurChamp::saisieCoupee);
        const bool tenait = texte == attendu;
        // The text is always Acceptable: what does not fit is cut in place rather than rejected.
        QCOMPARE(v.validate(texte, position), QValidator::Acceptable);
        QCOMPARE(texte, attendu);
        QCOMPARE(position, positionAttendue);
        QVERIFY(TientDansChamp(texte));
        QCOMPARE(coupee.count(), tenait ? 0 : 1);
    }

    // --- Editors' layout -----------------------------------------------------------------

    void editeursSurUneLigneDeDocument()
    {
        GrilleTable g;
        const int W = 14600;
        g.placer(largeursParDefaut(W), 5);
        for (int c = 3; c <= 10; ++c)
            g.definir(3, c, QStringLiteral("c%1").arg(c));
        const RectTwips grille{200, 1500, W, 8825};
        // Editors for row 3 of a grid at left 200 and top 1500, 14600 wide.
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, grille, true);
        QCOMPARE(e.size(), 11);
        QCOMPARE(e[0].rect.gauche, 200);
        // The first editor covers the first 270-wide column plus 2 twips.
        QCOMPARE(e[0].rect.largeur, 272);
        for (int i = 1; i < 11; ++i) {
            // Each editor starts 3 twips after the previous one and lies on row 3: 1500 + 710 +
            // 240.
            QCOMPARE(e[i].rect.gauche, e[i - 1].rect.droite() + 3);
            QCOMPARE(e[i].rect.haut, 1500 + 710 + 240);
            QCOMPARE(e[i].rect.hauteur, 240);
        }
        QCOMPARE(e[3].texte, QStringLiteral("c3"));
        QCOMPARE(e[3].rect.largeur, largeursParDefaut(W)[3] + 2);
        // The editors over the three first columns are hidden; the others are shown and tagged
        // "V".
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
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, grille, true);
        int coupe = -1;
        for (int i = 3; i < 11; ++i) {
            // The cut editor is the shown one whose right edge is the grid's right edge.
            if (e[i].rect.droite() == grille.droite() && e[i].visible)
                coupe = i;
        }
        QVERIFY(coupe > 3);
        QVERIFY(e[coupe].rect.largeur < largeursParDefaut(14600)[coupe] + 2);
        // Editors past the cut are hidden, untagged and of width 0.
        for (int i = coupe + 1; i < 11; ++i) {
            QVERIFY(!e[i].visible);
            QCOMPARE(e[i].tag, QString());
            QCOMPARE(e[i].rect.largeur, 0);
        }
    }

    void editeursSuiventLeDefilement_data()
    {
        // Row 3 lies at 950 to 1190 twips from the grid's top until the grid scrolls.
        QTest::addColumn<int>("defilement");
        QTest::addColumn<int>("hauteurVue");
        QTest::addColumn<int>("haut");
        QTest::addColumn<int>("hauteur");
        // With a view height of 1100, row 3 is cut at 1100 − 950 = 150 high.
        QTest::newRow("en vue") << 0 << 5000 << 1500 + 950 << 240;
        QTest::newRow("coupé en bas") << 0 << 1100 << 1500 + 950 << 150;
        // A view 950 high ends where row 3 starts, so the editors are hidden.
        QTest::newRow("sous la vue") << 0 << 950 << 0 << 0;
        QTest::newRow("défilé de 300") << 300 << 5000 << 1500 + 650 << 240;
        // Scrolled by 1000 the row spans −50 to 190: it is cut to start at the grid's top, 190
        // high.
        QTest::newRow("coupé en haut") << 1000 << 5000 << 1500 << 190;
        // Scrolled by 1190 the row ends at the view's top and the editors are hidden.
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
        // Moving every row top up by the scroll stands for a scrolled grid.
        for (auto it = g.cellules.begin(); it != g.cellules.end(); ++it)
            it->haut -= defilement;
        // The last argument is the height of the grid's view.
        const QList<PlaceEditeur> e = PlacerEditeurs(g, 3, {200, 1500, 14600, 8825}, true, hauteurVue);
        for (int i = 3; i < 11; ++i) {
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
        // A width of 0 still gives a 2-twip editor, and the next editor starts 3 twips after it.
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
        // With no document, the editors sit on the header row (row 1) and carry no text.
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
        const RectTwips p = PlacePanneauDate(editeur, 1500, 950);
        QVERIFY(std::abs((2 * p.gauche + p.largeur) - (2 * editeur.gauche + editeur.largeur)) <= 1);
        // The panel is 3375 wide and centred on the editor: 6000 − 3375 + 1187 = 3812, whose
        // middle 5499.5 is within 1 of the editor's 5500.
        QCOMPARE(p.gauche, 5000 + 1000 - 3375 + (3375 - 1000) / 2);
        // The top is the grid's top 1500 plus the row offset 950 plus 240.
        QCOMPARE(p.haut, 1500 + 950 + 240);
        QCOMPARE(p.largeur, 3375);
        QCOMPARE(p.hauteur, 2545);
        // A wide editor: centred too.
        const RectTwips large{1000, 0, 5375, 240};
        // A wide editor: 1000 + (5375 − 3375) / 2 = 2000.
        QCOMPARE(PlacePanneauDate(large, 0, 0).gauche, 2000);
    }
};

// No window is shown, so the slots run without a display.
QTEST_GUILESS_MAIN(TstPrincipaleLogique)
#include "tst_principale_logique.moc"
