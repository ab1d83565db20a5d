// Writes to the database: held back when another program changed what a window saw, numbers,
// folders, documents and icons.
#include "bancbase.h"

using namespace cofrelis;
using namespace cofrelis::test;

class TstBaseEcritures : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<DossierTemporaire>();
        creerBaseDeTest();
    }
    void cleanup() { m_tmp.reset(); }

    // Another program deletes the document being edited and adds one that takes its row id, while
    // the edit waits for the file: the edit must not land on the new document.
    void modificationPendantUnRemplacement_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("MajDocument") << 0;
        QTest::newRow("SupprimerDocument") << 1;
    }

    void modificationPendantUnRemplacement()
    {
        QFETCH(int, operation);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Ancien")), 5, 2);
        const quint64 ancien = vue(5, 2);
        {
            AutreProgramme autre("BEGIN IMMEDIATE");
            autre.puis({QStringLiteral("DELETE FROM Documents WHERE Num = 5"),
                        QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 6, 2, 'nouveau')")});
            if (operation == 0)
                QVERIFY(!MajDocument(1, 5, 2, ancien, 3, Crypter(QStringLiteral("Modifié"))));
            else
                QVERIFY(!SupprimerDocument(1, 5, 2, ancien));
            QCOMPARE(autre.attendre(), QString());
        }
        Base b = OuvrirBase();
        const QList<Document> docs = LecteurDocuments(b).duDossier(1, 2);
        QCOMPARE(docs.size(), 1);
        QCOMPARE(docs.at(0).Num, 6);
        QCOMPARE(docs.at(0).Champs[0], QStringLiteral("nouveau"));
    }

    // Another program changed the document a window shows, between its load and its write: the
    // write finds the row no longer holds what was loaded and leaves it as the other program made it.
    void ecritureSurUnDocumentChangeAilleurs_data()
    {
        QTest::addColumn<bool>("suppression");
        QTest::addColumn<int>("autre");               // what the other program did to Charlie (Num 3)
        QTest::addColumn<QStringList>("titresApres"); // deciphered titles of folder 2
        const QStringList avecDelta{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Delta")};
        const QStringList avecCharlie{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
        const QStringList sansCharlie{QStringLiteral("Alpha"), QStringLiteral("Bravo")};
        QTest::newRow("modifier, remplacé sous le même numéro") << false << int(Remplace) << avecDelta;
        QTest::newRow("supprimer, remplacé sous le même numéro") << true << int(Remplace) << avecDelta;
        QTest::newRow("modifier, changé par l'autre") << false << int(Modifie) << avecCharlie;
        QTest::newRow("supprimer, changé par l'autre") << true << int(Modifie) << avecCharlie;
        QTest::newRow("modifier, supprimé") << false << int(Supprime) << sansCharlie;
    }

    void ecritureSurUnDocumentChangeAilleurs()
    {
        QFETCH(bool, suppression);
        QFETCH(int, autre);
        QFETCH(QStringList, titresApres);
        const QStringList titres{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
        for (int i = 0; i < titres.size(); ++i) {
            EnregistrerDocument(1, ChampTitre, Crypter(titres.at(i)), i + 1, 2);
            EnregistrerDocument(1, ChampMotDePasse, Crypter(QStringLiteral("mdp %1").arg(i + 1)), i + 1, 2);
        }
        const quint64 charlie = vue(3, 2);
        changerAilleurs(Changement(autre));
        const auto etat = [] {
            Base b = OuvrirBase();
            QStringList lignes;
            for (const Document &d : LecteurDocuments(b).duDossier(1, 2))
                lignes << QString::number(d.Num) + QLatin1Char('|') + d.Champs[0] + QLatin1Char('|') + d.Champs[2];
            return lignes;
        };
        const QStringList avant = etat();
        if (suppression)
            QVERIFY(!SupprimerDocument(1, 3, 2, charlie));
        else
            QVERIFY(!MajDocument(1, 3, 2, charlie, ChampMotDePasse, Crypter(QStringLiteral("écrit par A"))));
        QCOMPARE(etat(), avant);
        Base b = OuvrirBase();
        QStringList lus;
        for (const Document &d : LecteurDocuments(b).duDossier(1, 2))
            lus << Decrypter(d.Champs[0]);
        lus.sort();
        QCOMPARE(lus, titresApres);
    }

    // Each write gives what the row holds now: the next write goes through with it, an older
    // one no longer does. Of two rows with the same keys, the one seen is written.
    void empreinteSuitLesEcritures()
    {
        EnregistrerDocument(1, ChampTitre, Crypter(QStringLiteral("Premier")), 4, 2);
        {
            // A second row under the same keys (a file put together by hand).
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 4, 2, ?1)"));
            r.lier(1, Crypter(QStringLiteral("Second")));
            r.executer();
        }
        quint64 second = 0;
        {
            Base b = OuvrirBase();
            for (const Document &d : LecteurDocuments(b).duDossier(1, 2))
                if (Decrypter(d.Champs[0]) == QStringLiteral("Second"))
                    second = d.Empreinte;
        }
        const auto apres = MajDocument(1, 4, 2, second, ChampUrl, Crypter(QStringLiteral("u1")));
        QVERIFY(apres);
        QVERIFY(*apres != second);
        const auto encore = MajDocument(1, 4, 2, *apres, ChampNumIcone, QStringLiteral("6"));
        QVERIFY(encore);
        QCOMPARE(MajDocument(1, 4, 2, *encore, 12, QStringLiteral("9")), encore); // no field: nothing changes
        QVERIFY(!MajDocument(1, 4, 2, second, ChampUrl, Crypter(QStringLiteral("périmé"))));
        Base b = OuvrirBase();
        QStringList lus;
        for (const Document &d : LecteurDocuments(b).duDossier(1, 2)) {
            lus << Decrypter(d.Champs[0]) + QLatin1Char('|') + Decrypter(d.Champs[3]) + QLatin1Char('|')
                       + QString::number(d.NumIcone);
            if (Decrypter(d.Champs[0]) == QStringLiteral("Second"))
                QCOMPARE(d.Empreinte, *encore);
        }
        lus.sort();
        QCOMPARE(lus, (QStringList{QStringLiteral("Premier||0"), QStringLiteral("Second|u1|6")}));
        QVERIFY(SupprimerDocument(1, 4, 2, *encore));
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 1);
    }

    // Whatever stored column of the document another program changed, the write and the delete
    // of a window that loaded it before are refused, and the row keeps what the other wrote. The
    // same value written again is no change.
    void ecritureRefuseeSurChaqueColonneChangee_data()
    {
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QVariant>("valeur"); // null: the column becomes Null
        QTest::addColumn<bool>("refusee");
        const auto chiffre = [](const char *t) { return QVariant(Crypter(QString::fromUtf8(t))); };
        QTest::newRow("titre") << QStringLiteral("Titre") << chiffre("Autre titre") << true;
        QTest::newRow("login") << QStringLiteral("LoginDocument") << chiffre("autre.login") << true;
        QTest::newRow("mot de passe") << QStringLiteral("MotDePasse") << chiffre("autre secret") << true;
        QTest::newRow("URL") << QStringLiteral("Url") << chiffre("https://ailleurs.fr") << true;
        QTest::newRow("fichier") << QStringLiteral("Fichier") << chiffre("/autre/fichier") << true;
        QTest::newRow("date de début") << QStringLiteral("DateDebut") << chiffre("02/01/2004") << true;
        QTest::newRow("date de fin") << QStringLiteral("DateFin") << chiffre("31/12/2030") << true;
        QTest::newRow("remarques") << QStringLiteral("Remarques") << chiffre("une remarque") << true;
        QTest::newRow("remarques vides devenues Null") << QStringLiteral("Remarques") << QVariant() << true;
        QTest::newRow("icône") << QStringLiteral("NumIcone") << QVariant(7) << true;
        QTest::newRow("dossier") << QStringLiteral("NumDossier") << QVariant(3) << true;
        QTest::newRow("titre réécrit tel quel") << QStringLiteral("Titre") << chiffre("champ 0") << false;
    }

    void ecritureRefuseeSurChaqueColonneChangee()
    {
        QFETCH(QString, colonne);
        QFETCH(QVariant, valeur);
        QFETCH(bool, refusee);
        QStringList champs;
        for (int k = 0; k < 7; ++k)
            champs << Crypter(QStringLiteral("champ %1").arg(k));
        champs << QString(QLatin1String("")); // remarks left empty
        const int num = CreerDocument(1, 2, champs, QStringLiteral("4"));
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents WHERE Remarques = ''")), 1);
        const quint64 vu = vue(num, 2);
        QVERIFY(vu != 0);
        const auto ligne = [] {
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral("SELECT quote(NumCompte) || '|' || quote(Num) || '|' || quote(NumDossier) "
                                                  "|| '|' || quote(Titre) || '|' || quote(LoginDocument) || '|' || "
                                                  "quote(MotDePasse) || '|' || quote(Url) || '|' || quote(Fichier) || '|' || "
                                                  "quote(DateDebut) || '|' || quote(DateFin) || '|' || quote(Remarques) "
                                                  "|| '|' || quote(NumIcone) FROM Documents"));
            QStringList lignes;
            while (r.suivante())
                lignes << r.texte(0);
            return lignes;
        };
        {
            // The other program, on a connection of its own.
            Base autre = Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"));
            Requete r = autre.preparer(QStringLiteral("UPDATE Documents SET %1 = ?1 WHERE Num = ?2").arg(colonne));
            if (valeur.isNull())
                r.lierNull(1);
            else if (valeur.typeId() == QMetaType::Int)
                r.lier(1, valeur.toLongLong());
            else
                r.lier(1, valeur.toString());
            r.lier(2, num);
            r.executer();
        }
        const QStringList avant = ligne();
        const int dossier = colonne == QStringLiteral("NumDossier") ? 3 : 2;
        if (refusee) {
            QVERIFY(!MajDocument(1, num, 2, vu, ChampUrl, Crypter(QStringLiteral("écrit par la fenêtre"))));
            QVERIFY(!SupprimerDocument(1, num, 2, vu));
            QCOMPARE(ligne(), avant);
            // The other program's row as it reads now can be written.
            QVERIFY(MajDocument(1, num, dossier, vue(num, dossier), ChampUrl, Crypter(QStringLiteral("relu"))));
        } else {
            const auto apres = MajDocument(1, num, 2, vu, ChampUrl, Crypter(QStringLiteral("écrit par la fenêtre")));
            QVERIFY(apres);
            QVERIFY(SupprimerDocument(1, num, 2, *apres));
            QCOMPARE(ligne(), QStringList());
        }
    }

    // A new document goes in whole or not at all: a failure on any of its fields leaves no row.
    void nouveauDocumentEnUneFois_data()
    {
        QTest::addColumn<QString>("colonne");
        QTest::newRow("titre") << QStringLiteral("Titre");
        QTest::newRow("remarques") << QStringLiteral("Remarques");
        QTest::newRow("icône") << QStringLiteral("NumIcone");
    }

    void nouveauDocumentEnUneFois()
    {
        QFETCH(QString, colonne);
        QStringList champs;
        for (int k = 0; k < 8; ++k)
            champs << Crypter(QStringLiteral("champ %1").arg(k));
        QCOMPARE(CreerDocument(1, 2, champs, QStringLiteral("4")), 1);
        {
            Base b = OuvrirBase();
            const Document d = LecteurDocuments(b).duDossier(1, 2).at(0);
            for (int k = 0; k < 8; ++k)
                QCOMPARE(d.Champs[k], champs.at(k));
            QCOMPARE(d.NumIcone, 4);
            // A disk that fills up, or a trigger, while this field is written.
            b.executer(QStringLiteral("CREATE TRIGGER panne_ajout BEFORE INSERT ON Documents WHEN NEW.%1 IS NOT NULL "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END").arg(colonne));
            b.executer(QStringLiteral("CREATE TRIGGER panne_maj BEFORE UPDATE OF %1 ON Documents "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END").arg(colonne));
        }
        QVERIFY_THROWS_EXCEPTION(ErreurBase, CreerDocument(1, 2, champs, QStringLiteral("4")));
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        // An icon number that is no number is passed over; the rest is stored.
        if (colonne != QStringLiteral("NumIcone"))
            return;
        QCOMPARE(CreerDocument(1, 2, champs, QStringLiteral("pas un nombre")), 2);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 2 AND NumIcone IS NULL "
                                        "AND Remarques IS NOT NULL")), 1);
    }

    // A field write passed over is kept from the user but traced, with the field and the
    // reason and never the value.
    void champPasseLaisseUneTrace_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("trace");
        QTest::newRow("titre refusé par la base")
            << int(ChampTitre) << Crypter(QStringLiteral("Banque secrète"))
            << QStringLiteral("cofrelis.store: field Titre of a document passed over: .*panne");
        QTest::newRow("icône qui n'est pas un nombre")
            << int(ChampNumIcone) << QStringLiteral("code-4242")
            << QStringLiteral("cofrelis.store: field NumIcone of a document passed over: no icon number stored");
    }

    void champPasseLaisseUneTrace()
    {
        QFETCH(int, champ);
        QFETCH(QString, valeur);
        QFETCH(QString, trace);
        EnregistrerDocument(1, ChampTitre, Crypter(QStringLiteral("Avant")), 1, 2);
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("CREATE TRIGGER panne BEFORE UPDATE OF Titre ON Documents "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
        }
        TracesCapturees traces;
        EnregistrerDocument(1, champ, valeur, 1, 2);
        QCOMPARE(traces.messages.size(), 1);
        const QString message = traces.messages.first();
        QVERIFY2(!message.contains(valeur), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Banque")), qPrintable(message));
        QVERIFY2(QRegularExpression(trace).match(message).hasMatch(), qPrintable(message));
        // Passed over: the record keeps what it had.
        Base b = OuvrirBase();
        const Document d = LecteurDocuments(b).duDossier(1, 2).at(0);
        QCOMPARE(d.Champs[0], Crypter(QStringLiteral("Avant")));
        QCOMPARE(d.NumIcone, 0);
    }

    // The same for a new document's icon number.
    void iconeDeNouveauDocumentLaisseUneTrace()
    {
        TracesCapturees traces;
        QCOMPARE(CreerDocument(1, 2, QStringList(8, QString()), QStringLiteral("code-4242")), 1);
        QCOMPARE(traces.messages,
                 QStringList{QStringLiteral("cofrelis.store: field NumIcone of a new document passed over: not a number")});
    }

    // A file that cannot be written is found before any write, and a write that fails says so.
    void ecritureRefusee()
    {
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Avant")), 1, 2);
        const quint64 vu = vue(1, 2);
        const QByteArray avant = empreinte(cheminBase());
        LectureSeule lectureSeule(cheminBase());
        if (!lectureSeule.effective())
            QSKIP("this machine lets every file be written");
        try {
            VerifierEcriture(cheminBase(), QStringLiteral("Tegrin"));
            QFAIL("la base aurait dû être refusée");
        } catch (const ErreurBase &e) {
            QVERIFY2(e.message().contains(cheminBase()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("ne peut pas être écrite")), qPrintable(e.message()));
        }
        try {
            MajDocument(1, 1, 2, vu, 3, Crypter(QStringLiteral("Après")));
            QFAIL("l'écriture aurait dû échouer");
        } catch (const ErreurBase &e) {
            QVERIFY2(e.message().contains(QStringLiteral("écriture")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("lecture")), qPrintable(e.message()));
        }
        QCOMPARE(empreinte(cheminBase()), avant);
    }

    // A number read earlier and taken meanwhile by another program is not used twice.
    void numerosPrisEntreTemps()
    {
        {
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"), QStringLiteral("x"));
            QCOMPARE(AjouterCompte(b, 1, QStringLiteral("marie"), QStringLiteral("y")), 2);
            QCOMPARE(AjouterCompte(b, 7, QStringLiteral("zoe"), QStringLiteral("z")), 7);
        }
        QCOMPARE(CreerDocument(1, 2), 1);
        QCOMPARE(CreerDocument(3, 4), 2);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Titre")), 1, 2);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 2);
        const int dossier = CreerDossier(1, QStringLiteral("Nouveau"));
        QCOMPARE(dossier, DossiersModeles().size() + 1);
        QCOMPARE(CreerDossier(2, QStringLiteral("Autre")), dossier + 1);
        Base b = OuvrirBase();
        QCOMPARE(DossiersDuCompte(b, 1).at(0).Nom, QStringLiteral("Nouveau"));
    }

    void numerotation()
    {
        Base b = OuvrirBase();
        QCOMPARE(ProchainNumCompte(b), 1);
        QCOMPARE(NouveauNumDocument(b), 1);
        QCOMPARE(NouveauNumDossier(b), DossiersModeles().size() + 1);
        AjouterCompte(b, 1, QStringLiteral("jean"), QStringLiteral("x"));
        AjouterCompte(b, 2, QStringLiteral("marie"), QStringLiteral("y"));
        QCOMPARE(ProchainNumCompte(b), 3);
        b.executer(QStringLiteral("DELETE FROM Dossiers"));
        QCOMPARE(NouveauNumDossier(b), 1);
        for (auto [compte, num] : {std::pair{1, 1}, {2, 4}, {0, 9}})
            b.executer(QStringLiteral("INSERT INTO Dossiers VALUES (%1, %2, 'x')").arg(compte).arg(num));
        QCOMPARE(NouveauNumDossier(b), 10);
        b.executer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier) VALUES (2, 41, 4)"));
        QCOMPARE(NouveauNumDocument(b), 42);
    }

    void comptes()
    {
        Base b = OuvrirBase();
        AjouterCompte(b, 2, QStringLiteral("zoe"), QStringLiteral("h2"));
        AjouterCompte(b, 1, QStringLiteral("jean"), QStringLiteral("h1"));
        const QList<Compte> liste = ListeComptes(b);
        QCOMPARE(liste.size(), 2);
        QCOMPARE(liste.at(0).Login, QStringLiteral("jean"));
        QCOMPARE(CompteParLogin(b, QStringLiteral("zoe"))->NumCompte, 2);
        QVERIFY(!CompteParLogin(b, QStringLiteral("Zoe")).has_value());
        // A login is a value, never part of the query.
        QVERIFY(!CompteParLogin(b, QStringLiteral("' OR '1'='1")).has_value());
        ModifierPass(b, 2, QStringLiteral("h3"));
        QCOMPARE(CompteParLogin(b, QStringLiteral("zoe"))->Pass, QStringLiteral("h3"));
    }

    void comparaisonFrancaise_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("attendu");
        QTest::newRow("casse") << QStringLiteral("ABC") << QStringLiteral("abc") << 0;
        QTest::newRow("lettre") << QStringLiteral("ABC") << QStringLiteral("abd") << -1;
        // Letters fold to lower case before they compare: "[" stands between the cases.
        QTest::newRow("pliee avant") << QStringLiteral("[") << QStringLiteral("A") << -1;
        QTest::newRow("pliee apres") << QStringLiteral("_") << QStringLiteral("z") << -1;
        QTest::newRow("prefixe") << QStringLiteral("ab") << QStringLiteral("abc") << -1;
        QTest::newRow("vides") << QString() << QString() << 0;
        QTest::newRow("accent") << QStringLiteral("été") << QStringLiteral("ETE") << 0;
        QTest::newRow("accent plus loin") << QStringLiteral("ab") << QStringLiteral("ac\u0301") << -1;
        // A mark alone after an equal start folds to nothing.
        QTest::newRow("marque seule") << QStringLiteral("abc") << QStringLiteral("abc\u0301") << 0;
        QTest::newRow("accent contre suite") << QStringLiteral("éa") << QStringLiteral("eb") << -1;
        QTest::newRow("kelvin") << QStringLiteral("\u212A") << QStringLiteral("k") << 0;
        QTest::newRow("chiffre stocke") << QStringLiteral(",HL*%?") << QStringLiteral(",hl*%@") << -1;
    }

    void comparaisonFrancaise()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, attendu);
        QCOMPARE(ComparerFrancais(a, b), attendu);
        QCOMPARE(ComparerFrancais(b, a), -attendu);
        // The database's texts arrive as UTF-8 and must compare the same.
        QCOMPARE(ComparerFrancais(QByteArrayView(a.toUtf8()), QByteArrayView(b.toUtf8())), attendu);
    }

    void triSansCasseNiAccents()
    {
        Base b = OuvrirBase();
        for (const char *nom : {"fer", "Éclair", "eau", "zèbre", "Abeille", "ete"})
            Requete(b.preparer(QStringLiteral("INSERT INTO Dossiers VALUES (7, 1, ?1)"))).lier(1, QString::fromUtf8(nom)).executer();
        QStringList noms;
        for (const Dossier &d : DossiersDuCompte(b, 7))
            noms << d.Nom;
        QCOMPARE(noms, (QStringList{QStringLiteral("Abeille"), QStringLiteral("eau"), QStringLiteral("Éclair"),
                                    QStringLiteral("ete"), QStringLiteral("fer"), QStringLiteral("zèbre")}));
    }

    void dossiersModelesCopies()
    {
        Base b = OuvrirBase();
        GenererDossiersDefaut(b, 3);
        const QList<Dossier> copies = DossiersDuCompte(b, 3);
        const QList<Dossier> modeles = DossiersDuCompte(b, 0);
        QCOMPARE(copies.size(), modeles.size());
        for (int i = 0; i < copies.size(); ++i) {
            QCOMPARE(copies.at(i).Num, modeles.at(i).Num);
            QCOMPARE(copies.at(i).Nom, modeles.at(i).Nom);
        }
    }

    void majDocument_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("titreAttendu");
        QTest::addColumn<int>("iconeAttendue");
        QTest::newRow("titre") << 3 << Crypter(QStringLiteral("Banque")) << QStringLiteral("Banque") << 0;
        QTest::newRow("icône 7") << 11 << QStringLiteral("7") << QStringLiteral("Avant") << 7;
        QTest::newRow("champ 12 ignoré") << 12 << QStringLiteral("x") << QStringLiteral("Avant") << 0;
        QTest::newRow("champ 2 ignoré") << 2 << QStringLiteral("9") << QStringLiteral("Avant") << 0;
        QTest::newRow("300 caractères") << 3 << QString(300, QLatin1Char('q')) << QString() << 0;
        QTest::newRow("100 lettres chiffrées") << 3 << Crypter(QString(100, QLatin1Char('x')))
                                               << QString(85, QLatin1Char('x')) << 0;
    }

    void majDocument()
    {
        QFETCH(int, champ);
        QFETCH(QString, valeur);
        QFETCH(QString, titreAttendu);
        QFETCH(int, iconeAttendue);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Avant")), 5, 2);
        MajDocument(1, 5, 2, vue(5, 2), champ, valeur);
        QVERIFY(!MajDocument(1, 99, 2, 0, 3, Crypter(QStringLiteral("Ailleurs")))); // no such document: nothing
        Base b = OuvrirBase();
        const QList<Document> docs = LecteurDocuments(b).duDossier(1, 2);
        QCOMPARE(docs.size(), 1);
        if (titreAttendu.isNull())
            QCOMPARE(docs.at(0).Champs[0], valeur.left(255));
        else
            QCOMPARE(Decrypter(docs.at(0).Champs[0]), titreAttendu);
        QCOMPARE(docs.at(0).NumIcone, iconeAttendue);
    }

    void neufAppelsUneLigne()
    {
        for (int champ = 3; champ <= 10; ++champ)
            EnregistrerDocument(1, champ, Crypter(QStringLiteral("v%1").arg(champ)), 8, 2);
        EnregistrerDocument(1, 11, QStringLiteral("4"), 8, 2);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        Base b = OuvrirBase();
        const Document d = LecteurDocuments(b).duDossier(1, 2).at(0);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(Decrypter(d.Champs[i]), QStringLiteral("v%1").arg(i + 3));
        QCOMPARE(d.NumIcone, 4);
        QCOMPARE(d.Num, 8);
    }

    void enregistrerDocumentCoupeA255()
    {
        EnregistrerDocument(1, 3, QString(300, QLatin1Char('q')), 8, 2);
        EnregistrerDocument(1, 4, Crypter(QString(100, QLatin1Char('x'))), 8, 2);
        Base b = OuvrirBase();
        const Document d = LecteurDocuments(b).duDossier(1, 2).at(0);
        QCOMPARE(d.Champs[0], QString(255, QLatin1Char('q')));
        QCOMPARE(Decrypter(d.Champs[1]), QString(85, QLatin1Char('x')));
    }

    void enregistrerDocumentValeurRefusee()
    {
        EnregistrerDocument(1, 11, QStringLiteral("3"), 8, 2);
        // A value the field cannot take is passed over; the row keeps what it had.
        EnregistrerDocument(1, 11, QStringLiteral("pas un nombre"), 8, 2);
        Base b = OuvrirBase();
        QCOMPARE(LecteurDocuments(b).duDossier(1, 2).at(0).NumIcone, 3);
    }

    void dossiers()
    {
        EnregistrerDossier(1, QStringLiteral("Banque"), 12);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Compte courant")), 1, 12);
        EnregistrerDossier(1, QStringLiteral("Banques"), 12);
        {
            Base b = OuvrirBase();
            const QList<Dossier> d = DossiersDuCompte(b, 1);
            QCOMPARE(d.size(), 1);
            QCOMPARE(d.at(0).Nom, QStringLiteral("Banques"));
            QCOMPARE(d.at(0).Num, 12);
        }
        EnregistrerDossier(1, QString(300, QLatin1Char('n')), 13);
        // A folder that holds a document is not deleted: the document would be left without one.
        QVERIFY(!SupprimerDossier(1, {12, QStringLiteral("Banques")}));
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 2);
        QVERIFY(SupprimerDocument(1, 1, 12, vue(1, 12)));
        QVERIFY(SupprimerDossier(1, {12, QStringLiteral("Banques")}));
        QVERIFY(!SupprimerDossier(1, {77, QStringLiteral("Banques")})); // unknown: nothing
        Base b = OuvrirBase();
        const QList<Dossier> d = DossiersDuCompte(b, 1);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.at(0).Nom.size(), 255);
    }

    // Another program changes the folder a window shows while the window's write waits for the
    // file: the write, which looks at the folder in its own transaction, writes nothing when the
    // folder is no longer one it may act on, and no document is ever left without its folder.
    void dossierChangePendantLEcriture_data()
    {
        QTest::addColumn<int>("operation"); // 0 delete, 1 rename, 2 new document, 3 one field of a new document
        QTest::addColumn<QString>("ailleurs"); // what the other program does meanwhile
        QTest::addColumn<bool>("ecrit");
        QTest::addColumn<int>("dossiers"); // folders of account 1 numbered 12 afterwards
        const QString document = QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 50, 12, 'b')");
        const QString supprime = QStringLiteral("DELETE FROM Dossiers WHERE Num = 12");
        const QString renomme = QStringLiteral("UPDATE Dossiers SET Nom = 'Lettres' WHERE Num = 12");
        // Deleted, and a new folder took its number.
        const QString remplace = supprime + QStringLiteral("; INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, 12, 'Impôts')");
        const QString ailleurs = QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, 50, 13, 'b')");
        const QString autreCompte = QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (2, 50, 12, 'b')");
        QTest::newRow("suppression, document ajouté") << 0 << document << false << 1;
        QTest::newRow("suppression, dossier supprimé") << 0 << supprime << false << 0;
        QTest::newRow("suppression, dossier remplacé") << 0 << remplace << false << 1;
        QTest::newRow("suppression, dossier renommé") << 0 << renomme << false << 1;
        QTest::newRow("suppression, document d'un autre compte") << 0 << autreCompte << true << 0;
        QTest::newRow("renommage, dossier supprimé") << 1 << supprime << false << 0;
        QTest::newRow("renommage, dossier remplacé") << 1 << remplace << false << 1;
        QTest::newRow("renommage, document ajouté") << 1 << document << true << 1;
        QTest::newRow("nouveau document, dossier supprimé") << 2 << supprime << false << 0;
        // The new document looks at the folder's number only: one renamed is the same folder, and
        // one that took the number cannot be told from it.
        QTest::newRow("nouveau document, dossier renommé") << 2 << renomme << true << 1;
        QTest::newRow("nouveau document, dossier remplacé") << 2 << remplace << true << 1;
        QTest::newRow("nouveau document, ailleurs") << 2 << ailleurs << true << 1;
        QTest::newRow("un champ, dossier supprimé") << 3 << supprime << false << 0;
        QTest::newRow("un champ, dossier renommé") << 3 << renomme << false << 1;
        QTest::newRow("un champ, ailleurs") << 3 << ailleurs << true << 1;
    }

    void dossierChangePendantLEcriture()
    {
        QFETCH(int, operation);
        QFETCH(QString, ailleurs);
        QFETCH(bool, ecrit);
        QFETCH(int, dossiers);
        EnregistrerDossier(1, QStringLiteral("Courrier"), 12);
        EnregistrerDossier(1, QStringLiteral("Banque"), 13);
        const DossierVu vu{12, QStringLiteral("Courrier")};
        QStringList champs;
        for (int k = 0; k < 8; ++k)
            champs << Crypter(QStringLiteral("champ %1").arg(k));
        bool fait = false;
        {
            AutreProgramme autre("BEGIN IMMEDIATE");
            autre.puis(ailleurs.split(QStringLiteral("; ")));
            switch (operation) {
            case 0:
                fait = SupprimerDossier(1, vu);
                break;
            case 1:
                fait = RenommerDossier(1, vu, QStringLiteral("Factures"));
                break;
            case 2:
                fait = CreerDocumentDansDossier(1, vu.num, champs, QStringLiteral("4")).has_value();
                break;
            default:
                fait = EnregistrerDocument(1, ChampTitre, champs.at(0), 60, vu);
                break;
            }
            QCOMPARE(autre.attendre(), QString());
        }
        QCOMPARE(fait, ecrit);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 12")), dossiers);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Factures'")), ecrit && operation == 1 ? 1 : 0);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents WHERE Num <> 50")), ecrit && operation >= 2 ? 1 : 0);
        // No document of the account is left without its folder.
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents d WHERE d.NumCompte = 1 AND NOT EXISTS "
                                        "(SELECT 1 FROM Dossiers f WHERE f.NumCompte = 1 AND f.Num = d.NumDossier)")), 0);
    }

    void nomDeDossierCoupeEntreDeuxCaracteres()
    {
        // A character outside the basic plane across the 255th place is dropped whole.
        const QString cle = QString::fromUcs4(U"\U0001F511");
        EnregistrerDossier(1, QString(254, QLatin1Char('n')) + cle + QStringLiteral("x"), 14);
        EnregistrerDossier(1, QString(253, QLatin1Char('n')) + cle + QStringLiteral("x"), 15);
        Base b = OuvrirBase();
        const QList<Dossier> d = DossiersDuCompte(b, 1);
        QCOMPARE(d.size(), 2);
        QStringList noms{d.at(0).Nom, d.at(1).Nom};
        noms.sort();
        QCOMPARE(noms, (QStringList{QString(254, QLatin1Char('n')), QString(253, QLatin1Char('n')) + cle}));
    }

    void supprimerDocument()
    {
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("a")), 1, 2);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("b")), 2, 2);
        QVERIFY(SupprimerDocument(1, 1, 2, vue(1, 2)));
        QVERIFY(!SupprimerDocument(1, 1, 3, vue(2, 2))); // wrong folder: nothing
        Base b = OuvrirBase();
        const QList<Document> docs = LecteurDocuments(b).duDossier(1, 2);
        QCOMPARE(docs.size(), 1);
        QCOMPARE(docs.at(0).Num, 2);
    }

    // The file's first page as stored: reads leave it, any other connection's write changes it.
    void temoinDuFichier()
    {
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("a")), 1, 2);
        const QByteArray avant = temoinLu();
        QCOMPARE(avant.size(), 1024);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 1);
        QCOMPARE(temoinLu(), avant);
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("UPDATE Documents SET NumIcone = 5 WHERE Num = 1"));
        }
        QVERIFY(temoinLu() != avant);
        // Changes kept in a write-ahead log would leave the page as it was: no witness then.
        Base b = OuvrirBase();
        const LectureFigee lecture(b);
        QFile journal(cheminBase() + QStringLiteral("-wal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        QVERIFY(TemoinFichier(b).isEmpty());
        journal.remove();
    }

    // A delete told what the window read comes back with the file's page after it only when
    // nothing else changed the file in between.
    void suppressionSuivie_data()
    {
        QTest::addColumn<int>("cas"); // 0 nothing else, 1 another write before, 2 no witness, 3 refused
        QTest::newRow("rien d'autre") << 0;
        QTest::newRow("écriture d'un autre avant") << 1;
        QTest::newRow("sans témoin") << 2;
        QTest::newRow("refusée") << 3;
    }

    void suppressionSuivie()
    {
        QFETCH(int, cas);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("a")), 1, 2);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("b")), 2, 2);
        QByteArray temoin = cas == 2 ? QByteArray() : temoinLu();
        if (cas == 1)
            EnregistrerDocument(1, 4, Crypter(QStringLiteral("ailleurs")), 2, 2);
        QCOMPARE(SupprimerDocument(1, 1, 2, cas == 3 ? vue(1, 2) + 1 : vue(1, 2), nullptr, &temoin), cas != 3);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), cas == 3 ? 2 : 1);
        if (cas == 0)
            QCOMPARE(temoin, temoinLu());
        else
            QVERIFY(temoin.isEmpty());
    }

    // The account's documents counted through their folders' index; a file without that index
    // is not counted.
    void nombreDocuments()
    {
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("a")), 1, 2);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("b")), 2, 5);
        EnregistrerDocument(2, 3, Crypter(QStringLiteral("c")), 1, 2);
        Base b = OuvrirBase();
        QCOMPARE(NombreDocuments(b, 1), std::optional<long long>(2));
        QCOMPARE(NombreDocuments(b, 3), std::optional<long long>(0));
        b.executer(QStringLiteral("DROP INDEX DocumentsDossier"));
        QCOMPARE(NombreDocuments(b, 1), std::nullopt);
    }

    // What the delete relies on to know that no other connection wrote right after it: a
    // connection's data version moves with another's write, not with its own.
    void versionDesDonnees()
    {
        Base b = OuvrirBase();
        const auto version = [&b] {
            const LectureFigee lecture(b);
            long long v = 0;
            b.valeurEntiere(QStringLiteral("PRAGMA data_version"), v);
            return v;
        };
        const long long depart = version();
        b.executer(QStringLiteral("UPDATE Documents SET NumIcone = 1"));
        QCOMPARE(version(), depart);
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("a")), 1, 2);
        QVERIFY(version() != depart);
    }

    void documentsParTitreStocke()
    {
        const QStringList titres{QStringLiteral("Zèbre"), QStringLiteral("C"), QStringLiteral("alpha"), QStringLiteral("A"),
                                 QStringLiteral("Milieu")};
        for (int i = 0; i < titres.size(); ++i)
            EnregistrerDocument(1, 3, Crypter(titres.at(i)), i + 1, 2);
        Base b = OuvrirBase();
        const QList<Document> docs = LecteurDocuments(b).duDossier(1, 2);
        QStringList formes;
        for (const Document &d : docs)
            formes << d.Champs[0];
        // Stored from "%uo", "TqU", "Mrt", "toB" and "X0L": case aside, '%' stands before the
        // letters and "toB" before "TqU".
        QCOMPARE(formes, (QStringList{Crypter(QStringLiteral("Zèbre")), Crypter(QStringLiteral("alpha")),
                                      Crypter(QStringLiteral("A")), Crypter(QStringLiteral("C")),
                                      Crypter(QStringLiteral("Milieu"))}));
    }

    void enregistrerIcones()
    {
        // A second row with number 2 stands for a library edited by hand: only the first is rewritten.
        {
            Base b = OuvrirBase();
            Requete r = b.preparer(QStringLiteral("INSERT INTO Icones (Num, ico, Libelle) VALUES (2, ?1, 'zz double')"));
            r.lier(1, QByteArray("autre"));
            r.executer();
        }
        const QList<Icone> avant = ListeIcones();
        QList<Icone> ecrites = avant.mid(0, 2);
        ecrites[1].ico = QByteArray("BM\x00nouveau", 10);
        ecrites[1].Libelle = QStringLiteral("Clé ' \"; DROP TABLE Icones; --");
        ecrites.append({7, QByteArray("BMsept"), QString()});
        EnregistrerIcones(ecrites);

        const QList<Icone> apres = ListeIcones();
        QCOMPARE(apres.size(), avant.size() + 1);
        QCOMPARE(apres.at(0).ico, avant.at(0).ico);
        QCOMPARE(apres.at(0).Libelle, avant.at(0).Libelle);
        QCOMPARE(apres.at(1).ico, ecrites.at(1).ico);
        QCOMPARE(apres.at(1).Libelle, ecrites.at(1).Libelle);
        QCOMPARE(apres.at(2).Libelle, QStringLiteral("zz double"));
        QCOMPARE(apres.at(2).ico, QByteArray("autre"));
        for (int k = 3; k < avant.size(); ++k)
            QCOMPARE(apres.at(k).ico, avant.at(k).ico);
        QCOMPARE(apres.last().Num, 7);
        QCOMPARE(apres.last().ico, QByteArray("BMsept"));
    }
};

QTEST_GUILESS_MAIN(TstBaseEcritures)
#include "tst_base_ecritures.moc"
