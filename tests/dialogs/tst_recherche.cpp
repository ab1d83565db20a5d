// The search over the main grid, without a widget.
#include "grilletableau.h"
#include "recherche.h"

#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

// Registers the enum with the meta-type system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(GenreRecherche)

namespace {

// Rows 2 to 12: folders at 2, 5, 9 and 11.
GrilleTableau grilleDeTest()
{
    // Each chained call adds the next row, so the row numbers in the trailing comments depend on
    // this order. Inserting a row here shifts every expected line in recherche_data.
    GrilleTableau g;
    g.dossier(QStringLiteral("Banque"))                                   // 2
        .document({QStringLiteral("Compte courant")})                     // 3
        .document({QStringLiteral("Épargne logement")})                   // 4
        .dossier(QStringLiteral("Courrier"))                              // 5
        .document({QStringLiteral("Messagerie")})                         // 6
        .document({QStringLiteral("Banque en ligne")})                    // 7
        .document({QStringLiteral("")})                                   // 8
        .dossier(QStringLiteral("Urbanisme"))                             // 9
        .document({QStringLiteral("Permis")})                             // 10
        .dossier(QStringLiteral("Personnel"))                             // 11
        .document({QStringLiteral("ÉPARGNE retraite")});                  // 12
    return g;
}

} // namespace

class TstRecherche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recherche_data()
    {
        // The search kind decides whether folder rows or document rows are looked at. The other
        // three columns are the query, the expected rows and the expected texts, in grid order.
        QTest::addColumn<GenreRecherche>("genre");
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QList<int>>("lignes");
        QTest::addColumn<QStringList>("textes");
        const auto dossier = GenreRecherche::Dossier;
        const auto document = GenreRecherche::Document;
        // "BAN" finds " Banque" and "urBANisme", so the match is a case-insensitive substring. The
        // reported text is the folder label with its leading space. "Banque en ligne" is a
        // document, so it is left out of a folder search.
        QTest::newRow("dossiers en capitales") << dossier << QStringLiteral("BAN") << QList<int>{2, 9}
                                               << QStringList{QStringLiteral(" Banque"), QStringLiteral(" Urbanisme")};
        // A document titled like a folder is not a folder.
        QTest::newRow("documents seulement") << document << QStringLiteral("banque") << QList<int>{7}
                                             << QStringList{QStringLiteral("Banque en ligne")};
        // Lower case only: the accent counts.
        QTest::newRow("accents comptent") << document << QStringLiteral("épargne") << QList<int>{4, 12}
                                          << QStringList{QStringLiteral("Épargne logement"), QStringLiteral("ÉPARGNE retraite")};
        // Without the accent, neither "Épargne" row is found: accents are not folded away, only
        // case.
        QTest::newRow("sans accent") << document << QStringLiteral("epargne") << QList<int>{} << QStringList{};
        // The folder label's leading space takes part.
        QTest::newRow("espace du libelle") << dossier << QStringLiteral(" p") << QList<int>{11}
                                           << QStringList{QStringLiteral(" Personnel")};
        // No match gives an empty list, not an error.
        QTest::newRow("rien") << dossier << QStringLiteral("zzz") << QList<int>{} << QStringList{};
    }

    void recherche()
    {
        QFETCH(GenreRecherche, genre);
        QFETCH(QString, requete);
        QFETCH(QList<int>, lignes);
        QFETCH(QStringList, textes);
        // A fresh grid is built for each data row, so one row of data cannot affect another.
        const QList<Trouvaille> t = Rechercher(grilleDeTest(), requete, genre);
        QList<int> l;
        QStringList x;
        for (const Trouvaille &e : t) {
            l.append(e.ligne);
            x.append(e.texte);
            // Every find carries the key that CleTrouvaille derives from its own row, whatever the
            // query was.
            QCOMPARE(e.cle, CleTrouvaille(e.ligne));
        }
        // Lists are compared in order, so the finds must come in ascending row order.
        QCOMPARE(l, lignes);
        QCOMPARE(x, textes);
    }

    void clesDesLignes4Et12()
    {
        const QList<Trouvaille> t = Rechercher(grilleDeTest(), QStringLiteral("épargne"), GenreRecherche::Document);
        QCOMPARE(t.size(), 2);
        // "A", then the row number after one space.
        QCOMPARE(t.at(0).cle, QStringLiteral("A  4"));
        QCOMPARE(t.at(1).cle, QStringLiteral("A  12"));
        // The key reads back to its row. A key with no number after the prefix gives no row at
        // all.
        QCOMPARE(LigneDeCle(t.at(1).cle), 12);
        QCOMPARE(LigneDeCle(QStringLiteral("A")), std::nullopt);
    }

    void grilleSansLignes()
    {
        // A grid with no rows yields an empty list for any query.
        QVERIFY(Rechercher(GrilleTableau(), QStringLiteral("a"), GenreRecherche::Document).isEmpty());
    }
};

// A core application is enough, because the search runs on the grid without any widget.
QTEST_GUILESS_MAIN(TstRecherche)
#include "tst_recherche.moc"
