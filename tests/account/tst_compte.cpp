// The account's operations without a display: texts, loading the account, record operations
// over the grid's keys, database files, field limits.
#include "chargement.h"
#include "chiffre.h"
#include "fichiersbase.h"
#include "operationsgrille.h"
#include "basesabimees.h"
#include "grillelecture.h"
#include "lectureseule.h"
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
#include <optional>

#include <sqlite3.h>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Column 18 of a document of account 1 as a load gives it.
QString empreinteStockee(int num, int dossier)
{
    Base b = OuvrirBase();
    for (const Document &d : LecteurDocuments(b).duDossier(1, dossier))
        if (d.Num == num)
            return TexteEmpreinte(d.Empreinte);
    return {};
}

// A folder row as a load gives it: "P" in column 11, its label (one space, then the name) in
// column 2, its key in column 17.
void definirDossier(GrilleTable &g, int ligne, const QString &nom, int num)
{
    g.definir(ligne, 11, QStringLiteral("P"));
    g.definir(ligne, 2, QLatin1Char(' ') + nom);
    g.definir(ligne, ColonneDossier, NombreAvecEspace(num));
}

// Documents of account 1 whose folder the account does not have.
int documentsSansDossier()
{
    return CompterLignes(QStringLiteral("SELECT count(*) FROM Documents d WHERE d.NumCompte = 1 AND NOT EXISTS "
                                        "(SELECT 1 FROM Dossiers f WHERE f.NumCompte = 1 AND f.Num = d.NumDossier)"));
}

// A read account as lines of text: each folder, then each of its documents with the 13 texts
// of its zone, its icon and the row texts packed for the grid.
QStringList lignesDe(const CompteLu &compte)
{
    QStringList lignes;
    QStringList zone;
    for (const CompteLu::Dossier &d : compte.dossiers()) {
        lignes << d.titre + QLatin1Char('/') + d.id + QLatin1Char('/') + QString::number(d.num);
        for (qsizetype i = d.premier; i < d.fin; ++i) {
            const CompteLu::Document &doc = compte.document(i);
            compte.zone(doc, zone);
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
    const QStringList noms{QStringLiteral("été"), QStringLiteral("Ete"), QStringLiteral("zèbre"), QStringLiteral("ETE"),
                           QStringLiteral("Abeille"), QStringLiteral("été")};
    for (int i = 0; i < noms.size(); ++i) {
        EnregistrerDossier(1, noms[i], 30 + i);
        EnregistrerDossier(2, noms[i], 30 + i);
    }
    const QStringList titres{QStringLiteral("Banque"), QStringLiteral("banque"), QStringLiteral("Éric"),
                             QStringLiteral("eric"),   QStringLiteral("Zoo"),    QStringLiteral("ÉTÉ"),
                             QStringLiteral("été"),    QStringLiteral("a"),      QStringLiteral("A €")};
    QStringList stockes;
    for (const QString &t : titres)
        stockes << Crypter(t);
    Base b = OuvrirBase();
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                          "MotDePasse, Remarques, NumIcone) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    for (int n = 0; n < documents; ++n) {
        r.lier(1, 1 + n % 2).lier(2, documents - n).lier(3, n % 17 == 0 ? 99 : 30 + n % 6);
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
        r.reinitialiser();
    }
    t.valider();
}

// Documents numbered premier to dernier in folder 1 of account 1, in one commit, remarks
// "remarque N".
void ajouterDocuments(Base &b, int premier, int dernier)
{
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, Remarques) "
                                          "VALUES (1, ?1, 1, ?2, ?3)"));
    for (int n = premier; n <= dernier; ++n) {
        r.lier(1, n).lier(2, Crypter(QStringLiteral("Document %1").arg(n))).lier(3, QStringLiteral("remarque %1").arg(n));
        r.executer();
        r.reinitialiser();
    }
    t.valider();
}

void ajouterDocuments(const QString &chemin, const QString &motDePasse, int premier, int dernier)
{
    Base b = Base::ouvrir(chemin, motDePasse);
    ajouterDocuments(b, premier, dernier);
}

} // namespace

class TstCompte : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Environnement> env;

private Q_SLOTS:
    void init() { env = std::make_unique<Environnement>(); }
    void cleanup() { env.reset(); }

    // --- Texts ---------------------------------------------------------------------------

    void titreAvecLeLoginTelQueSaisi()
    {
        const QString t = TitrePrincipale(QStringLiteral("  JEAN "));
        QCOMPARE(t, QString(45, QLatin1Char(' ')) + QStringLiteral(" Le gestionnaire des mots de passe    (Compte actuel :   JEAN )"));
    }

    void textesDeStatut()
    {
        const QString dossier = StatutDossier(QStringLiteral(" Banque"));
        QCOMPARE(dossier, QStringLiteral("   Dossier :  Banque"));
        QCOMPARE(StatutDocument(dossier, QStringLiteral("Ma banque")),
                 QStringLiteral("   Dossier :  Banque -  Document : Ma banque"));
        QCOMPARE(TexteSurvol(InfobulleBouton(7)), QStringLiteral("   Aide"));
        QCOMPARE(InfobulleBouton(16), QStringLiteral("Modifier l'icône"));
        QCOMPARE(FiltreBases(), QStringLiteral("Les bases de Cofrelis|*.cfl"));
    }

    void boutonsDeLaSelection()
    {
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
        const QList<DossierCharge> premier = LireCompte(3);
        const QStringList modeles = DossiersModeles();
        QCOMPARE(premier.size(), modeles.size());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 3")), modeles.size());
        // The templates keep their own numbers; their rows stay under account 0.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 0")), modeles.size());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers a JOIN Dossiers m ON m.NumCompte = 0 "
                                              "AND a.Num = m.Num AND a.Nom = m.Nom WHERE a.NumCompte = 3")),
                 modeles.size());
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
        QVERIFY(LireCompte(1).isEmpty());
    }

    void documentsDechiffresDansLOrdreStocke()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 20);
        const QStringList titres{QStringLiteral("zeta"), QStringLiteral("Alpha"), QStringLiteral("milieu"),
                                 QStringLiteral("C"), QStringLiteral("A")};
        for (int i = 0; i < titres.size(); ++i)
            AjouterDocument(1, 100 + i, 20, {titres[i], QStringLiteral("log"), QStringLiteral("mdp é")}, i == 0 ? 0 : 4);
        // A document of another folder and one of another account with the same folder number.
        AjouterDocument(1, 200, 21, {QStringLiteral("ailleurs")});
        AjouterDocument(2, 201, 20, {QStringLiteral("autre compte")});

        const QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d.size(), 1);
        const QList<DocumentCharge> &docs = d[0].documents;
        QCOMPARE(docs.size(), 5);
        // By stored (enciphered) title, whatever the plain order is: "milieu" is stored from
        // "\"N*", "zeta" from "G2W", "A" from "toB", "Alpha" from "toB,Hp", "C" from "TqU"; case
        // aside, '"' stands before the letters.
        const QStringList attendus{QStringLiteral("milieu"), QStringLiteral("zeta"), QStringLiteral("A"),
                                   QStringLiteral("Alpha"), QStringLiteral("C")};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(docs[i].zone[0], attendus[i]);
        for (const DocumentCharge &doc : docs) {
            QCOMPARE(doc.zone.size(), 13);
            QCOMPARE(doc.zone[1], QStringLiteral("log"));
            QCOMPARE(doc.zone[2], QStringLiteral("mdp é"));
            QCOMPARE(doc.zone[3], QString()); // never written: Null gives the empty text
            QCOMPARE(doc.zone[9], QStringLiteral("1"));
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

    // Stored titles as a hand-made file may hold them (capitals, accents, marks, empty, Null),
    // most of them in one folder: read in parts, each folder's documents come in the order one
    // sort of them by the French order of their stored titles, then by number, gives.
    // Titles as another hand stored them (plain text), and as this program stores them: then the
    // sort goes by their texts, whose stored forms are never kept, and must give the same order.
    void ordreDesTitresStockesEnParties_data()
    {
        QTest::addColumn<int>("parties");
        QTest::addColumn<bool>("chiffres");
        QTest::newRow("une") << 1 << false;
        QTest::newRow("deux") << 2 << false;
        QTest::newRow("quatre") << 4 << false;
        QTest::newRow("chiffrés, une") << 1 << true;
        QTest::newRow("chiffrés, quatre") << 4 << true;
    }

    void ordreDesTitresStockesEnParties()
    {
        QFETCH(int, parties);
        QFETCH(bool, chiffres);
        env->creerBase();
        const QList<int> dossiers{40, 41, 42, 43, 44};
        for (int d : dossiers)
            EnregistrerDossier(1, QStringLiteral("D%1").arg(d), d);
        QStringList bruts{QStringLiteral("Zoo"), QStringLiteral("zoo"), QStringLiteral("abc"),
                          QStringLiteral("ABC"), QStringLiteral("ab"), QStringLiteral("Éte"),
                          QStringLiteral("ete"), QStringLiteral("e\u0301te"), QString(),
                          QStringLiteral("abc\u00e9"), QStringLiteral("[x"), QStringLiteral("_y")};
        if (chiffres) {
            // Beyond the alphabet: two groups from U+2110 on, pairs of surrogates, lone ones, a
            // common beginning that ends on a high surrogate; and a plain text in the mix.
            // (U+1F404 and U+1F41E share their high surrogate, and their stored forms order them
            // otherwise than their low surrogates alone would.)
            const QString emoji = QString::fromUcs4(U"\U0001F511"), autre = QString::fromUcs4(U"\U0001F512");
            bruts << QStringLiteral("\u4e00a") << QStringLiteral("\u20acb") << QStringLiteral("\u2110") << emoji
                  << autre << QString::fromUcs4(U"\U0001F404") << QString::fromUcs4(U"\U0001F41E") << (emoji + QStringLiteral("a")) << QString(QChar(0xD83D)) << (QString(QChar(0xD83D)) + QStringLiteral("z"))
                  << QStringLiteral("Site num\u00e9ro 1") << QStringLiteral("SITE NUM\u00c9RO 10") << QStringLiteral("°C");
            bruts << QStringLiteral("texte en clair");
        }
        struct Ligne
        {
            int num;
            int dossier;
            std::optional<QString> titre;
        };
        QList<Ligne> lignes;
        {
            Base b = OuvrirBase();
            b.debuter();
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, ?1, ?2, ?3)"));
            for (int n = 0; n < 3000; ++n) {
                // Numbers out of row order; nine documents in ten in the first folder.
                const int num = (n * 7919) % 3001 + 1;
                const int dossier = n % 10 ? 40 : dossiers.at(1 + (n / 10) % 4);
                std::optional<QString> titre;
                if (n % 23 != 0) {
                    titre = bruts.at(n % bruts.size()) + (n % 3 ? QString::number(n % 11) : QString());
                    if (chiffres && n % bruts.size() != bruts.size() - 1)
                        titre = Crypter(*titre);
                }
                r.lier(1, num).lier(2, dossier);
                if (titre)
                    r.lier(3, *titre);
                else
                    r.lierNull(3);
                r.executer();
                r.reinitialiser();
                lignes.append({num, dossier, titre});
            }
            b.valider();
        }
        Base b = OuvrirBase();
        const CompteLu lu = LireCompteLu(b, 1, [] { return OuvrirBase(); }, parties);
        QCOMPARE(lu.nombreDocuments(), lignes.size());
        for (const CompteLu::Dossier &d : lu.dossiers()) {
            QList<Ligne> attendues;
            for (const Ligne &l : lignes)
                if (l.dossier == d.num)
                    attendues.append(l);
            std::sort(attendues.begin(), attendues.end(), [](const Ligne &x, const Ligne &y) {
                if (x.titre.has_value() != y.titre.has_value())
                    return !x.titre.has_value();
                if (x.titre) {
                    const int c = ComparerFrancais(QByteArrayView(x.titre->toUtf8()), QByteArrayView(y.titre->toUtf8()));
                    if (c != 0)
                        return c < 0;
                }
                return x.num < y.num;
            });
            QList<int> attendus, obtenus;
            for (const Ligne &l : attendues)
                attendus.append(l.num);
            for (qsizetype i = d.premier; i < d.fin; ++i)
                obtenus.append(lu.document(i).num);
            QCOMPARE(obtenus, attendus);
        }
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
        const QStringList plusieurs = lignesDe(LireCompteLu(b, 1, [] { return OuvrirBase(); }, parties));
        QCOMPARE(plusieurs.size(), 6 + 2000 - 2000 / 17 - 1);
        QCOMPARE(plusieurs, une);
        // The packed row: the fields, "F", the folder's place, the icons and the keys.
        QVERIFY2(plusieurs[1].contains(QStringLiteral("|F|0|")), qPrintable(plusieurs[1]));
    }

    // The texts packed for the grid are those AddFils would lay out from the zone.
    void paquetCommeLaZone()
    {
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("B"), 21);
        EnregistrerDossier(1, QStringLiteral("A"), 20);
        AjouterDocument(1, 7, 21, {QStringLiteral("Titre é"), QString(), QStringLiteral("mdp €")}, 0);
        const CompteLu lu = LireCompteLu(1);
        QCOMPARE(lu.nombreDocuments(), 1);
        const CompteLu::Document &doc = lu.document(0);
        QStringList zone;
        lu.zone(doc, zone);
        QStringList attendu{QString(), QString(), QString()};
        attendu << zone.mid(0, 8) << QStringLiteral("F") << QStringLiteral("1") << QStringLiteral("2")
                << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("7") << QStringLiteral("21")
                << TexteEmpreinte(doc.empreinte) << QString();
        // Column 18: what the row held when it was read.
        QCOMPARE(TexteEmpreinte(doc.empreinte), empreinteStockee(7, 21));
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
        QCOMPARE(lu.document(0).paquet.cellule(17).toString(), QStringLiteral("20"));
    }

    // Started while the password is checked, the read serves once, for its account only.
    // Chunks of documents of both sizes, the large ones taken only once allowed: every document
    // is found again at its index.
    void tronconsDeDeuxTailles()
    {
        CompteLu::Troncons troncons;
        const int total = 4096 * 3 + 40000;
        for (int i = 0; i < total; ++i) {
            CompteLu::Document d;
            d.num = i;
            troncons.ajouter(std::move(d), i >= 4096 * 2);
        }
        QCOMPARE(troncons.size(), qsizetype(total));
        for (int i = 0; i < total; ++i) {
            QCOMPARE(troncons[i].num, i);
        }
        int vus = 0;
        troncons.pourChacun([&](CompteLu::Document &d) { QCOMPARE(d.num, vus++); });
        QCOMPARE(vus, total);
    }

    void lectureAnticipee()
    {
        env->creerBase();
        remplirDeuxComptes(200);
        TrousseauCles cles;
        LectureAnticipee anticipee;
        anticipee.lancer(1, &cles);
        const std::optional<CompteLu> lu = anticipee.prendre(1);
        QVERIFY(lu);
        QCOMPARE(lignesDe(*lu), lignesDe(LireCompteLu(1)));
        QVERIFY(!anticipee.prendre(1));

        anticipee.lancer(1, &cles);
        QVERIFY(!anticipee.prendre(2));
        anticipee.lancer(2, &cles);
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
        anticipee.lancer(1, &cles, 1);
        const std::optional<CompteLu> lu = anticipee.prendre(1);
        QVERIFY(lu);
        QCOMPARE(lignesDe(*lu), lignesDe(LireCompteLu(1)));

        anticipee.lancer(1, &cles, 1);
        // Into its wait: the first part counts the rows before it waits.
        QTRY_VERIFY(anticipee.lignesPrevues() > 0);
        anticipee.abandonner();
        QVERIFY(!anticipee.prendre(1));

        anticipee.lancer(1, &cles, 1);
        anticipee.liberer();
        QVERIFY(anticipee.prendre(1));
    }

    // What the parts put in order while they waited, merged with what they read after, gives
    // the order of a read that never waited: some parts or all stopped, early or late.
    void lectureAnticipeeEnOrdreQuelQueSoitLeBudget_data()
    {
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<bool>("arret"); // the check ends once the read has stopped at its budget
        QTest::newRow("arrêt au premier") << qsizetype(1) << true;
        QTest::newRow("arrêt à mi-chemin") << qsizetype(200 * 1024) << true;
        QTest::newRow("libérée sans attendre") << qsizetype(200 * 1024) << false;
    }

    void lectureAnticipeeEnOrdreQuelQueSoitLeBudget()
    {
        QFETCH(qsizetype, budget);
        QFETCH(bool, arret);
        env->creerBase();
        remplirDeuxComptes(3000);
        TrousseauCles cles;
        LectureAnticipee anticipee;
        anticipee.lancer(1, &cles, budget);
        // Stopped, the first part counts the account's folders and documents before it waits.
        if (arret)
            QTRY_VERIFY(anticipee.lignesPrevues() > 0);
        if (budget == 1) {
            Base b = OuvrirBase();
            long long documents = 0;
            b.valeurEntiere(QStringLiteral("SELECT count(*) FROM Documents WHERE NumCompte = 1"), documents);
            QCOMPARE(anticipee.lignesPrevues(), qsizetype(6 + documents));
        }
        const std::optional<CompteLu> lu = anticipee.prendre(1);
        QVERIFY(lu);
        QCOMPARE(lignesDe(*lu), lignesDe(LireCompteLu(1)));
    }

    // Before the password is known to be right nothing is written: an account without folders
    // is left to the usual load, which copies the templates.
    void lectureAnticipeeNEcritRien()
    {
        env->creerBase();
        LectureAnticipee anticipee;
        anticipee.lancer(3, nullptr);
        QVERIFY(!anticipee.prendre(3));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 3")), 0);
    }

    // A read ahead that fails gives nothing; the usual load then reports the failure.
    void lectureAnticipeeEchouee()
    {
        LectureAnticipee anticipee;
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
        QCOMPARE(ChercherNouveauNumDossier(), 1);
        EnregistrerDossier(1, QStringLiteral("a"), 1);
        EnregistrerDossier(2, QStringLiteral("b"), 9);
        EnregistrerDossier(3, QStringLiteral("c"), 4);
        QCOMPARE(ChercherNouveauNumDossier(), 10);
    }

    void bibliothequeDIcones()
    {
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
            r.lier(1, QByteArray("pas une image"));
            r.executer();
        }
        const QList<IconeChargee> icones = LireBibliotheque();
        QCOMPARE(icones.size(), 3);
        QCOMPARE(icones[1].cle, QStringLiteral("A 2"));
        QVERIFY(icones[1].image.isNull());
        QCOMPARE(icones[2].cle, QStringLiteral("A 3"));
        QCOMPARE(icones[2].image.size(), QSize(18, 18));
    }

    // A stored picture is read as it is up to an icon's size, and never enlarged; a larger one,
    // which the program never stores, is refused and keeps its place, empty.
    void bibliothequeImagesBornees_data()
    {
        QTest::addColumn<QSize>("stockee");
        QTest::addColumn<QSize>("lue");
        QTest::newRow("18 × 18") << QSize(18, 18) << QSize(18, 18);
        QTest::newRow("16 × 16") << QSize(16, 16) << QSize(16, 16);
        QTest::newRow("19 × 18") << QSize(19, 18) << QSize(0, 0);
        QTest::newRow("1000 × 1000") << QSize(1000, 1000) << QSize(0, 0);
        QTest::newRow("2000 × 500") << QSize(2000, 500) << QSize(0, 0);
        QTest::newRow("5600 × 5600") << QSize(5600, 5600) << QSize(0, 0);
        QTest::newRow("18 × 6000") << QSize(18, 6000) << QSize(0, 0);
    }
    void bibliothequeImagesBornees()
    {
        QFETCH(QSize, stockee);
        QFETCH(QSize, lue);
        env->creerBase(3);
        {
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral("UPDATE Icones SET ico = ?1 WHERE Num = 2"));
            r.lier(1, ImagePng(stockee, Qt::magenta));
            r.executer();
        }
        const QList<IconeChargee> icones = LireBibliotheque();
        QCOMPARE(icones.size(), 3);
        QCOMPARE(icones[1].cle, QStringLiteral("A 2"));
        QCOMPARE(icones[1].image.size(), lue);
        QCOMPARE(icones[1].image.isNull(), lue.isEmpty());
        if (!lue.isEmpty())
            QCOMPARE(icones[1].image.pixelColor(lue.width() / 2, lue.height() / 2), QColor(Qt::magenta));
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
        g.lignes = 5;
        g.definir(2, ColonneDossier, QStringLiteral(" 20"));
        g.choisirDocument(3, QStringLiteral("7"), QStringLiteral("20"));

        // Without what was loaded for the row, nothing is written.
        QCOMPARE(MajDocument(s, g, ChampNumIcone, QStringLiteral("7")).issue, IssueEcriture::Refusee);
        QCOMPARE(SupprimerDocument(s, g), IssueEcriture::Refusee);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumIcone = 7")), 0);

        const QString chargee = empreinteStockee(7, 20);
        g.definir(3, ColonneEmpreinte, chargee);
        const EcritureDocument ecriture = MajDocument(s, g, ChampNumIcone, QStringLiteral("7"));
        QCOMPARE(ecriture.issue, IssueEcriture::Faite);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT NumIcone FROM Documents WHERE Num = 7")), 7);
        // The row's new column 18 is what a load would now give it; the old one no longer goes.
        QCOMPARE(ecriture.empreinte, empreinteStockee(7, 20));
        QCOMPARE(MajDocument(s, g, ChampNumIcone, QStringLiteral("5")).issue, IssueEcriture::Refusee);
        g.definir(3, ColonneEmpreinte, ecriture.empreinte);
        // Outside 3 to 11: nothing changes.
        QCOMPARE(MajDocument(s, g, 12, QStringLiteral("9")).empreinte, ecriture.empreinte);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT NumIcone FROM Documents WHERE Num = 7")), 7);

        // A folder row holds no document keys: nothing is written.
        g.courante = 2;
        QCOMPARE(MajDocument(s, g, ChampNumIcone, QStringLiteral("3")).issue, IssueEcriture::SansDocument);
        QCOMPARE(SupprimerDocument(s, g), IssueEcriture::SansDocument);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 2);

        // Another account's session does not reach this document.
        g.courante = 3;
        EtatSession autre;
        autre.NumCompteCourant = 2;
        QCOMPARE(SupprimerDocument(autre, g), IssueEcriture::Refusee);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 2);

        QCOMPARE(SupprimerDocument(s, g), IssueEcriture::Faite);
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
        definirDossier(g, 2, QStringLiteral("Banque"), 20);
        g.choisirDocument(3, QStringLiteral("7"), QStringLiteral("20"));
        g.definir(3, ColonneEmpreinte, empreinteStockee(7, 20));
        const QString cent(100, QLatin1Char('x'));
        QCOMPARE(MajDocument(s, g, ChampTitre, Crypter(cent)).issue, IssueEcriture::Faite);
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
        definirDossier(g, 2, QStringLiteral("Banque"), 20); // the folder row, key with its space
        QCOMPARE(g.texte(2, ColonneDossier), QStringLiteral(" 20"));
        g.courante = 2;
        for (int champ = ChampTitre; champ <= ChampRemarques; ++champ)
            QVERIFY(EnregistrerDocument(s, g, champ, Crypter(QStringLiteral("v%1").arg(champ)), 55));
        QVERIFY(EnregistrerDocument(s, g, ChampNumIcone, QStringLiteral("3"), 55));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        const DocumentCharge doc = LireCompte(1)[0].documents[0];
        QCOMPARE(doc.num, 55);
        QCOMPARE(doc.numDossier, 20);
        QCOMPARE(doc.zone[0], QStringLiteral("v3"));
        QCOMPARE(doc.zone[7], QStringLiteral("v10"));
        QCOMPARE(doc.icone, 3);
        // The title row holds no folder key: nothing is created.
        g.courante = 0;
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
        EnregistrerDossier(s, QStringLiteral("Banques"), 20);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 1);
        QList<DossierCharge> d = LireCompte(1);
        QCOMPARE(d[0].titre, QStringLiteral(" Banques"));
        QCOMPARE(d[0].documents.size(), 1);
        // A number the account does not have creates the folder.
        EnregistrerDossier(s, QString(300, QLatin1Char('n')), 21);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT length(Nom) FROM Dossiers WHERE Num = 21")), 255);
        // A folder that holds a document is not deleted: the document would be left without one.
        GrilleTable g;
        g.lignes = 3;
        definirDossier(g, 2, QStringLiteral("Banques"), 20);
        g.courante = 2;
        QCOMPARE(SupprimerDossier(s, g), IssueEcriture::Refusee);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 20")), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 20")), 1);
        { Base b = OuvrirBase(); b.executer(QStringLiteral("DELETE FROM Documents WHERE NumDossier = 20")); }
        QCOMPARE(SupprimerDossier(s, g), IssueEcriture::Faite);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 20")), 0);
        // The title row shows no folder.
        g.courante = 0;
        QCOMPARE(SupprimerDossier(s, g), IssueEcriture::SansDossier);
    }

    // The folder of a row as the grid shows it: the row itself, or the folder row above a
    // document row, with its name exactly as stored.
    void dossierDeLaLigne()
    {
        GrilleTable g;
        g.lignes = 8;
        definirDossier(g, 2, QStringLiteral("Courrier"), 12);
        g.choisirDocument(3, QStringLiteral("1"), QStringLiteral("12"));
        g.choisirDocument(4, QStringLiteral("2"), QStringLiteral("12"));
        definirDossier(g, 5, QStringLiteral(" Banque "), 11);
        g.choisirDocument(6, QStringLiteral("3"), QStringLiteral("11"));
        g.choisirDocument(7, QStringLiteral("4"), QStringLiteral("99")); // keys that are not its folder's
        for (int r = 0; r < g.lignes; ++r)
            if (r != 2 && r != 5)
                g.definir(r, 11, r < 2 ? QString() : QStringLiteral("F"));
        const QList<std::pair<int, std::optional<std::pair<int, QString>>>> attendus = {
            {0, std::nullopt},
            {1, std::nullopt},
            {2, std::pair{12, QStringLiteral("Courrier")}},
            {4, std::pair{12, QStringLiteral("Courrier")}},
            {5, std::pair{11, QStringLiteral(" Banque ")}},
            {6, std::pair{11, QStringLiteral(" Banque ")}},
            {7, std::nullopt},
        };
        for (const auto &[ligne, attendu] : attendus) {
            const auto dossier = DossierDeLigne(g, ligne);
            QCOMPARE(dossier.has_value(), attendu.has_value());
            if (dossier) {
                QCOMPARE(dossier->num, attendu->first);
                QCOMPARE(dossier->nom, attendu->second);
            }
        }
        // By number: the current row's folder, or any folder row the grid shows.
        g.courante = 3;
        QCOMPARE(DossierAffiche(g, 12)->nom, QStringLiteral("Courrier"));
        QCOMPARE(DossierAffiche(g, 11)->nom, QStringLiteral(" Banque "));
        QVERIFY(!DossierAffiche(g, 99));
    }

    // Another program changes the folder that the grid shows before a write aimed at it: the
    // write is refused and nothing is written; no document is left without its folder.
    void dossierChangeAilleurs_data()
    {
        QTest::addColumn<int>("operation"); // 0 delete, 1 rename, 2 one field of a new document
        QTest::addColumn<QString>("ailleurs"); // empty: nothing
        QTest::addColumn<bool>("ecrit");
        const QString document = QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 50, 12, 'b')");
        const QString supprime = QStringLiteral("DELETE FROM Dossiers WHERE Num = 12");
        const QString renomme = QStringLiteral("UPDATE Dossiers SET Nom = 'Lettres' WHERE Num = 12");
        for (int operation = 0; operation < 3; ++operation) {
            const QByteArray nom = QByteArray::number(operation);
            QTest::newRow(nom + " rien") << operation << QString() << true;
            QTest::newRow(nom + " supprimé") << operation << supprime << false;
            QTest::newRow(nom + " renommé") << operation << renomme << false;
        }
        QTest::newRow("0 document ajouté") << 0 << document << false;
    }

    void dossierChangeAilleurs()
    {
        QFETCH(int, operation);
        QFETCH(QString, ailleurs);
        QFETCH(bool, ecrit);
        env->creerBase();
        EnregistrerDossier(1, QStringLiteral("Courrier"), 12);
        EtatSession s;
        s.NumCompteCourant = 1;
        GrilleTable g;
        g.lignes = 3;
        definirDossier(g, 2, QStringLiteral("Courrier"), 12);
        g.courante = 2;
        if (!ailleurs.isEmpty()) {
            Base b = OuvrirBase();
            b.executer(ailleurs);
        }
        const int dossiersAvant = CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1"));
        switch (operation) {
        case 0:
            QCOMPARE(SupprimerDossier(s, g), ecrit ? IssueEcriture::Faite : IssueEcriture::Refusee);
            QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")),
                     dossiersAvant - (ecrit ? 1 : 0));
            break;
        case 1:
            QCOMPARE(EnregistrerDossier(s, g, QStringLiteral("Factures"), 12), ecrit ? IssueEcriture::Faite : IssueEcriture::Refusee);
            QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Factures'")), ecrit ? 1 : 0);
            QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), dossiersAvant);
            break;
        default:
            QCOMPARE(EnregistrerDocument(s, g, ChampTitre, Crypter(QStringLiteral("t")), 7), ecrit);
            QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 7")), ecrit ? 1 : 0);
            break;
        }
        QCOMPARE(documentsSansDossier(), 0);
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
        QVERIFY(MemeFichier(base, d.path() + QStringLiteral("/./") + QLatin1String(NomBase)));
        QVERIFY(QFile::link(base, d.filePath(QStringLiteral("lien.cfl"))));
        QVERIFY(MemeFichier(d.filePath(QStringLiteral("lien.cfl")), base));
        QVERIFY(::link(QFile::encodeName(base).constData(), QFile::encodeName(d.filePath(QStringLiteral("dur.cfl"))).constData()) == 0);
        QVERIFY(MemeFichier(d.filePath(QStringLiteral("dur.cfl")), base));
        QVERIFY(QFile::copy(base, d.filePath(QStringLiteral("copie.cfl"))));
        QVERIFY(!MemeFichier(d.filePath(QStringLiteral("copie.cfl")), base));
        QVERIFY(!MemeFichier(d.filePath(QStringLiteral("absent.cfl")), base));
        QVERIFY(!MemeFichier(QString(), base));
    }

    void remplacerPuisCopier()
    {
        env->creerBase();
        const QDir d(env->dossier->path());
        const QString autre = d.filePath(QStringLiteral("autre.cfl"));
        CreerBase(autre, Reglages().motDePasseBase(), BibliothequeDeTest(2));
        const QString mdp = Reglages().motDePasseBase();
        QCOMPARE(RefusOuverture(autre, cheminBase(), mdp), QString());
        QCOMPARE(RemplacerBase(cheminBase(), cheminBase(), mdp).etat, ResultatCopie::Etat::MemeFichier);
        QCOMPARE(RemplacerBase(autre, cheminBase(), mdp).etat, ResultatCopie::Etat::Copiee);
        QCOMPARE(LireBibliotheque().size(), 2);
        QCOMPARE(d.entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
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
        const mode_t ancien = ::umask(0);
        const bool remplacee = RemplacerBase(autre, cheminBase(), Reglages().motDePasseBase()).reussie();
        const bool copiee = EnregistrerCopieBase(cheminBase(), copie, Reglages().motDePasseBase()).reussie();
        ::umask(ancien);
        QVERIFY(remplacee);
        QVERIFY(copiee);
        QCOMPARE(modeFichier(cheminBase()), 0600);
        QCOMPARE(modeFichier(copie), 0600);
    }

    // Another program writes the chosen file while it is copied over the database: what takes
    // the database's place is a whole file, never a torn one. The other program writes right
    // after the first megabyte is copied.
    void remplacerPendantUneEcriture_data()
    {
        QTest::addColumn<bool>("parLeMoteur");
        QTest::addColumn<bool>("remplacee");
        // Its commit is held back by the copy's read lock: the copy is the file as it was checked.
        QTest::newRow("commit d'un autre programme") << true << true;
        // Bytes written over the file by a program that takes no lock: the copy is torn, and
        // refused before it takes the database's place.
        QTest::newRow("fichier récrit sans verrou") << false << false;
    }

    void remplacerPendantUneEcriture()
    {
        QFETCH(bool, parLeMoteur);
        QFETCH(bool, remplacee);
        constexpr int Documents = 4000;
        env->creerBase();
        const QString mdp = Reglages().motDePasseBase();
        const QDir d(env->dossier->path());
        const QString choisi = d.filePath(QStringLiteral("autre.cfl"));
        const QString ecrasante = d.filePath(QStringLiteral("ecrasante.cfl"));
        for (const QString &chemin : {choisi, ecrasante}) {
            CreerBase(chemin, mdp, BibliothequeDeTest(2));
            Base b = Base::ouvrir(chemin, mdp);
            Transaction t(b);
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, Remarques) "
                                                  "VALUES (1, ?1, 1, ?2, ?3)"));
            for (int n = 1; n <= Documents; ++n) {
                r.lier(1, n).lier(2, Crypter(QStringLiteral("Document %1").arg(n))).lier(3, QString(600, QLatin1Char('r')));
                r.executer();
                r.reinitialiser();
            }
            t.valider();
        }
        QVERIFY(QFileInfo(choisi).size() > 2 * (1 << 20));
        const QByteArray avant = empreinteFichier(cheminBase());

        int parties = 0;
        qint64 premierePartie = 0;
        bool commitRetenu = false;
        const ResultatCopie resultat = RemplacerBase(choisi, cheminBase(), mdp, [&](qint64 copies) {
            if (parties++ != 0)
                return;
            premierePartie = copies;
            if (parLeMoteur) {
                Base autre = Base::ouvrir(choisi, mdp);
                // A commit held back fails at once instead of waiting.
                sqlite3_busy_handler(autre.handle(), nullptr, nullptr);
                try {
                    autre.executer(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM Documents; COMMIT"));
                } catch (const BaseOccupee &) {
                    commitRetenu = true;
                }
                return;
            }
            QFile f(choisi);
            QFile autre(ecrasante);
            QVERIFY(f.open(QIODevice::ReadWrite) && autre.open(QIODevice::ReadOnly));
            QCOMPARE(f.write(autre.readAll()), autre.size());
        });
        // The other program wrote while the copy was under way, not after it.
        QVERIFY(parties >= 1);
        QVERIFY(premierePartie > 0 && premierePartie < QFileInfo(ecrasante).size());
        if (remplacee) {
            QCOMPARE(resultat.etat, ResultatCopie::Etat::Copiee);
            QVERIFY(commitRetenu);
            QCOMPARE(ProblemeBase(cheminBase(), mdp), QString());
            QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), Documents);
        } else {
            QCOMPARE(resultat.etat, ResultatCopie::Etat::Refusee);
            QVERIFY2(resultat.message.contains(QStringLiteral("n'a pas été remplacée")), qPrintable(resultat.message));
            QVERIFY2(resultat.message.contains(choisi), qPrintable(resultat.message));
            QCOMPARE(empreinteFichier(cheminBase()), avant);
        }
        // No temporary copy is left beside the database.
        QCOMPARE(d.entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("autre.cfl"), QLatin1String(NomBase), QStringLiteral("ecrasante.cfl")}));
    }

    // Another program keeps the file in a write-ahead log, checkpoints off, holds it open and has
    // committed a document the main file does not have yet. What "Ouvrir une base" puts in place
    // of the database, or "Enregistrer sous" saves, holds that document, checks whole and is in
    // the program's own rollback journal.
    void copieDUneBaseEnJournalAnticipe_data()
    {
        QTest::addColumn<bool>("ouvrir"); // "Ouvrir une base", otherwise "Enregistrer sous"
        QTest::newRow("Ouvrir une base") << true;
        QTest::newRow("Enregistrer sous") << false;
    }

    void copieDUneBaseEnJournalAnticipe()
    {
        QFETCH(bool, ouvrir);
        env->creerBase();
        const QString mdp = Reglages().motDePasseBase();
        const QDir d(env->dossier->path());
        const QString choisi = d.filePath(QStringLiteral("autre.cfl"));
        const QString copie = d.filePath(QStringLiteral("copie.cfl"));
        const QString source = ouvrir ? choisi : cheminBase();
        if (ouvrir)
            CreerBase(choisi, mdp, BibliothequeDeTest(2));
        ajouterDocuments(source, mdp, 1, 110);

        Base autre = Base::ouvrir(source, mdp);
        autre.executer(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0"));
        ajouterDocuments(autre, 111, 111);
        // The newest commit lives in the log only.
        QVERIFY(QFileInfo(source + QStringLiteral("-wal")).size() > 0);

        const ResultatCopie resultat = ouvrir ? RemplacerBase(choisi, cheminBase(), mdp)
                                              : EnregistrerCopieBase(cheminBase(), copie, mdp);
        QCOMPARE(resultat.etat, ResultatCopie::Etat::Copiee);
        const QString obtenu = ouvrir ? cheminBase() : copie;
        QCOMPARE(ProblemeBase(obtenu, mdp), QString());
        Base b = Base::ouvrir(obtenu, mdp);
        long long documents = 0;
        QVERIFY(b.valeurEntiere(QStringLiteral("SELECT count(*) FROM Documents"), documents));
        QCOMPARE(documents, 111LL);
        Requete mode = b.preparer(QStringLiteral("PRAGMA journal_mode"));
        QVERIFY(mode.suivante());
        QCOMPARE(mode.texte(0), QStringLiteral("delete"));
        QVERIFY(!QFileInfo::exists(obtenu + QStringLiteral("-wal")));
        QCOMPARE(modeFichier(obtenu), 0600);
    }

    // A writer stopped in the middle of a transaction left its journal beside the chosen file.
    // The file is opened as any reader opens it, the journal rolled back first: what replaces
    // the database is the file as its last commit left it. Where the file cannot be written,
    // the journal cannot be rolled back: the file is refused, saying so, not blamed on the
    // database password.
    void journalInterrompuDuFichierChoisi_data()
    {
        QTest::addColumn<bool>("lectureSeule");
        QTest::newRow("fichier inscriptible") << false;
        QTest::newRow("fichier en lecture seule") << true;
    }

    void journalInterrompuDuFichierChoisi()
    {
        QFETCH(bool, lectureSeule);
        env->creerBase();
        const QString mdp = Reglages().motDePasseBase();
        const QDir d(env->dossier->path());
        const QString propre = d.filePath(QStringLiteral("propre.cfl"));
        const QString choisi = d.filePath(QStringLiteral("choisi.cfl"));
        CreerBase(propre, mdp, BibliothequeDeTest(2));
        ajouterDocuments(propre, mdp, 1, 110);
        {
            // The files as the writer leaves them when it is stopped: its changes spilled into
            // the file, the pages as they were in its journal.
            Base ecrivain = Base::ouvrir(propre, mdp);
            ecrivain.executer(QStringLiteral("PRAGMA cache_size = 2"));
            ecrivain.debuter();
            ecrivain.executer(QStringLiteral("UPDATE Documents SET Remarques = hex(randomblob(200)); "
                                             "DELETE FROM Documents WHERE Num > 50"));
            QVERIFY(QFile::copy(propre, choisi));
            QVERIFY(QFile::copy(propre + QStringLiteral("-journal"), choisi + QStringLiteral("-journal")));
            ecrivain.annuler();
        }
        QVERIFY(empreinteFichier(choisi) != empreinteFichier(propre));
        const QByteArray avant = empreinteFichier(cheminBase());
        std::optional<LectureSeule> protection;
        if (lectureSeule) {
            protection.emplace(choisi);
            if (!protection->effective())
                QSKIP("Ce système ne permet pas de protéger un fichier en écriture.");
        }

        const QString refus = RefusOuverture(choisi, cheminBase(), mdp);
        const ResultatCopie resultat = RemplacerBase(choisi, cheminBase(), mdp);
        if (lectureSeule) {
            QCOMPARE(resultat.etat, ResultatCopie::Etat::Refusee);
            for (const QString &message : {refus, resultat.message}) {
                QVERIFY2(message.contains(QStringLiteral("« %1-journal »").arg(choisi)), qPrintable(message));
                QVERIFY2(message.contains(QStringLiteral("interrompue")), qPrintable(message));
                QVERIFY2(!message.contains(QStringLiteral("mot de passe")), qPrintable(message));
            }
            QCOMPARE(empreinteFichier(cheminBase()), avant);
            return;
        }
        QCOMPARE(refus, QString());
        QCOMPARE(resultat.etat, ResultatCopie::Etat::Copiee);
        QVERIFY(!QFileInfo::exists(choisi + QStringLiteral("-journal")));
        QCOMPARE(empreinteFichier(choisi), empreinteFichier(propre));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 110);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Remarques = 'remarque 7'")), 1);
    }

    // A chosen file cut short of its last page: its first page says so, and so does the refusal.
    void fichierChoisiTronque()
    {
        env->creerBase();
        const QString mdp = Reglages().motDePasseBase();
        const QString choisi = QDir(env->dossier->path()).filePath(QStringLiteral("choisi.cfl"));
        CreerBase(choisi, mdp, BibliothequeDeTest(2));
        ajouterDocuments(choisi, mdp, 1, 110);
        QVERIFY(abimerBase(choisi, mdp, Abimage::TronqueDernierePage));
        const QByteArray avant = empreinteFichier(cheminBase());
        for (const QString &message : {RefusOuverture(choisi, cheminBase(), mdp), RemplacerBase(choisi, cheminBase(), mdp).message}) {
            QVERIFY2(message.contains(QStringLiteral("« %1 » est endommagé : il est plus court").arg(choisi)),
                     qPrintable(message));
            QVERIFY2(!message.contains(QStringLiteral("mot de passe")), qPrintable(message));
        }
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    void validateurDeChamp_data()
    {
        // The text as the line edit hands it over (after the insertion, cursor at its end),
        // and what stays of it.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("positionAttendue");
        const QString a85(85, QLatin1Char('a'));
        const QString cle = QString::fromUtf8("\U0001F511");
        QTest::newRow("85 caractères") << a85 << 85 << a85 << 85;
        QTest::newRow("vide") << QString() << 0 << QString() << 0;
        QTest::newRow("86e caractère tapé") << a85 + QLatin1Char('b') << 86 << a85 << 85;
        QTest::newRow("tapé au milieu") << QStringLiteral("aa") + QLatin1Char('b') + QString(83, QLatin1Char('a')) << 3
                                        << a85 << 2;
        QTest::newRow("collé au milieu") << QStringLiteral("abc") + QString(100, QLatin1Char('u')) + QStringLiteral("XYZ")
                                         << 103 << QStringLiteral("abc") + QString(79, QLatin1Char('u')) + QStringLiteral("XYZ")
                                         << 82;
        QTest::newRow("accentués") << QString(90, QChar(0x00E9)) << 90 << QString(85, QChar(0x00E9)) << 85;
        // A character outside the base plane is never split in two.
        QTest::newRow("hors du plan de base") << QString(84, QLatin1Char('a')) + cle << 86 << QString(84, QLatin1Char('a'))
                                              << 84;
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
        QSignalSpy coupee(&v, &ValidateurChamp::saisieCoupee);
        const bool tenait = texte == attendu;
        QCOMPARE(v.validate(texte, position), QValidator::Acceptable);
        QCOMPARE(texte, attendu);
        QCOMPARE(position, positionAttendue);
        QVERIFY(TientDansChamp(texte));
        QCOMPARE(coupee.count(), tenait ? 0 : 1);
    }

};

QTEST_GUILESS_MAIN(TstCompte)
#include "tst_compte.moc"
