// The database file: made, kept private and enciphered, opened with its key, read in parts,
// refused when damaged, locked by another program.
#include "bancbase.h"

using namespace cofrelis;
using namespace cofrelis::test;

class TstBaseFichier : public QObject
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

    void premierFichierCree()
    {
        Base b = OuvrirBase();
        for (const char *t : {"Compte", "Dossiers", "Documents", "Icones"})
            QVERIFY2(b.tableExiste(QString::fromLatin1(t)), t);
        QCOMPARE(DossiersDuCompte(b, 0).size(), DossiersModeles().size());
        const QList<Icone> icones = ListeIcones(b);
        QCOMPARE(icones.size(), 5);
        QCOMPARE(icones.at(1).Num, 2);
        QCOMPARE(icones.at(1).Libelle, QStringLiteral("Icône 2"));
        // Picture bytes come back exactly, whatever their values.
        QCOMPARE(icones.at(1).ico, iconesDeTest(5).at(1).ico);
        QVERIFY(ProblemeBase(cheminBase(), QStringLiteral("Tegrin")).isEmpty());
    }

    // The database holds secrets: created for its user only, whatever the umask.
    void fichierPrive()
    {
        QFile::remove(cheminBase());
        const mode_t ancien = ::umask(0);
        creerBaseDeTest();
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("x")), 1, 2);
        ::umask(ancien);
        QCOMPARE(modeFichier(cheminBase()), 0600);
    }

    // A database path that is a link to a file not made yet: the file is made where the link
    // points, the user's only, and the link stays.
    void fichierPriveAuBoutDUnLien_data()
    {
        QTest::addColumn<QStringList>("liens"); // what each link holds, from the database path on
        QTest::newRow("lien absolu") << QStringList{QStringLiteral("%1/ailleurs/vraie.cfl")};
        QTest::newRow("lien relatif") << QStringList{QStringLiteral("../ailleurs/vraie.cfl")};
        QTest::newRow("deux liens") << QStringList{QStringLiteral("%1/relais.cfl"), QStringLiteral("ailleurs/vraie.cfl")};
    }

    void fichierPriveAuBoutDUnLien()
    {
        QFETCH(QStringList, liens);
        const QDir tmp(m_tmp->dir.path());
        QVERIFY(tmp.mkpath(QStringLiteral("ailleurs")));
        QFile::remove(cheminBase());
        QString lien = cheminBase();
        for (const QString &l : liens) {
            const QString contenu = l.contains(QLatin1String("%1")) ? l.arg(tmp.path()) : l;
            QVERIFY(::symlink(QFile::encodeName(contenu).constData(), QFile::encodeName(lien).constData()) == 0);
            lien = QFileInfo(QFileInfo(lien).absolutePath(), contenu).absoluteFilePath();
        }
        const QString cible = tmp.filePath(QStringLiteral("ailleurs/vraie.cfl"));
        QVERIFY(!QFileInfo::exists(cheminBase()));
        const mode_t ancien = ::umask(022);
        creerBaseDeTest();
        ::umask(ancien);
        QVERIFY(QFileInfo(cheminBase()).isSymLink());
        QCOMPARE(modeFichier(cible), 0600);
        QCOMPARE(QFileInfo(cheminBase()).canonicalFilePath(), QFileInfo(cible).canonicalFilePath());
        QCOMPARE(ProblemeBase(cheminBase(), QStringLiteral("Tegrin")), QString());
        QCOMPARE(QDir(tmp.filePath(QStringLiteral("ailleurs"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("vraie.cfl")});
    }

    void fichierChiffreSurLeDisque()
    {
        QFile f(cheminBase());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray tout = f.readAll();
        QVERIFY(!tout.startsWith("SQLite format 3"));
        QVERIFY(!tout.contains("Banque"));
        QVERIFY(!tout.contains("CREATE TABLE"));
    }

    void mauvaiseCleRefusee_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("cle");
        QTest::newRow("autre mot de passe de base") << QByteArray() << QStringLiteral("autre");
        QTest::newRow("fichier texte renommé") << QByteArray("Ceci n'est pas une base.\r\n") << QStringLiteral("Tegrin");
        QTest::newRow("fichier vide") << QByteArray("") << QStringLiteral("Tegrin");
    }

    void mauvaiseCleRefusee()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, cle);
        if (!contenu.isNull()) {
            QFile f(cheminBase());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenu);
        }
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), cle);
        const QByteArray avant = empreinte(cheminBase());
        // The engine deriving the key, and the key ring.
        TrousseauCles trousseau;
        for (TrousseauCles *cles : {static_cast<TrousseauCles *>(nullptr), &trousseau}) {
            try {
                OuvrirBase(cles);
                QFAIL("la base n'aurait pas dû s'ouvrir");
            } catch (const ErreurBase &e) {
                QVERIFY2(e.message().contains(cheminBase()), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("mot de passe de la base")), qPrintable(e.message()));
            }
        }
        QCOMPARE(empreinte(cheminBase()), avant);
        QVERIFY(!ProblemeBase(cheminBase(), cle).isEmpty());
    }

    void trousseauDeriveUneFoisParFichierEtMotDePasse()
    {
        TrousseauCles trousseau;
        for (int i = 0; i < 3; ++i) {
            Base b = OuvrirBase(&trousseau);
            QCOMPARE(DossiersDuCompte(b, 0).size(), DossiersModeles().size());
        }
        QCOMPARE(trousseau.nombreDerivations(), 1);
        // The key it derived is the one the engine derives from the password.
        { Base b = OuvrirBase(); }
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), QStringLiteral("autre"));
        QVERIFY_THROWS_EXCEPTION(ErreurBase, OuvrirBase(&trousseau));
        QCOMPARE(trousseau.nombreDerivations(), 2);
        // Another file under the same password has its own salt, hence its own key.
        Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), QStringLiteral("Tegrin"));
        QFile::remove(cheminBase());
        CreerBase(cheminBase(), QStringLiteral("Tegrin"), {});
        { Base b = OuvrirBase(&trousseau); }
        QCOMPARE(trousseau.nombreDerivations(), 3);
    }

    // Threads share one ring: a key asked for at the same time is derived once.
    void trousseauPartageEntreFils()
    {
        TrousseauCles trousseau;
        std::vector<QByteArray> cles(6);
        {
            std::vector<std::jthread> fils;
            for (size_t i = 0; i < cles.size(); ++i)
                fils.emplace_back([&, i] { cles[i] = trousseau.cle(QByteArray(16, 'x'), QStringLiteral("mot é")); });
        }
        QCOMPARE(trousseau.nombreDerivations(), 1);
        for (const QByteArray &c : cles) {
            QVERIFY(!c.isEmpty());
            QCOMPARE(c, cles.front());
        }
    }

    // The ring's key is the one the engine derives from the passphrase, whatever the password:
    // a file the engine keyed opens with it, and shows what the engine wrote.
    void trousseauCommeLeMoteur_data()
    {
        QTest::addColumn<QString>("motDePasse");
        QTest::newRow("court") << QStringLiteral("Tegrin");
        QTest::newRow("un caractère") << QStringLiteral("x");
        QTest::newRow("accents et apostrophe") << QStringLiteral("clé d'été ünï");
        QTest::newRow("64 octets, un bloc plein") << QString(64, QLatin1Char('k'));
        QTest::newRow("plus long qu'un bloc") << QStringLiteral("phrase de passe bien plus longue que le bloc de SHA-1, é à ç ; 0123456789");
    }

    void trousseauCommeLeMoteur()
    {
        QFETCH(QString, motDePasse);
        const QString chemin = QDir(dossierProgramme()).filePath(QStringLiteral("autre.cfl"));
        {
            Base b = Base::creer(chemin, motDePasse);
            b.executer(QStringLiteral("CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('écrit par le moteur')"));
        }
        TrousseauCles trousseau;
        Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture, &trousseau);
        QCOMPARE(trousseau.nombreDerivations(), 1);
        Requete r = b.preparer(QStringLiteral("SELECT x FROM t"));
        QVERIFY(r.suivante());
        QCOMPARE(r.texte(0), QStringLiteral("écrit par le moteur"));
    }

    // Read in parts on several connections, an account gives exactly the rows of one pass,
    // each once; every part takes its share.
    void lectureEnParties_data()
    {
        QTest::addColumn<int>("autres");
        QTest::addColumn<int>("documents");
        QTest::newRow("une connexion") << 0 << 300;
        QTest::newRow("deux") << 1 << 300;
        QTest::newRow("quatre") << 3 << 3000;
        QTest::newRow("plus de parties que de lignes") << 3 << 2;
        QTest::newRow("table vide") << 2 << 0;
    }

    void lectureEnParties()
    {
        QFETCH(int, autres);
        QFETCH(int, documents);
        remplirDocuments(documents);
        Base b = OuvrirBase();
        std::vector<Base> connexions = connexionsEnPlus(autres);
        std::vector<QStringList> parties(size_t(autres + 1));
        {
            LectureFigee figee(b);
            ParcourirDocumentsEnParties(b, 1, connexions, [&](int partie, const LigneDocument &l) {
                parties.at(size_t(partie)) << ligneLue(l);
            });
        }
        QStringList toutes;
        for (const QStringList &p : parties) {
            if (documents >= 300)
                QVERIFY(!p.isEmpty());
            toutes << p;
        }
        toutes.sort();
        QCOMPARE(toutes, passeUnique(1));
        QCOMPARE(toutes.size(), documents - documents / 3);
    }

    // A part whose thread is held up does not hold the read back: the others take the ranges it
    // has not started, and every row is still read once.
    void lectureEnPartiesPartieRetardee()
    {
        const int documents = 3600;
        remplirDocuments(documents);
        Base b = OuvrirBase();
        std::vector<Base> connexions = connexionsEnPlus(3);
        std::vector<QStringList> parties(4);
        const int total = documents - documents / 3;
        std::atomic<int> luesParLesAutres{0};
        {
            LectureFigee figee(b);
            ParcourirDocumentsEnParties(b, 1, connexions, [&](int partie, const LigneDocument &l) {
                if (partie == 1 && parties[1].isEmpty()) {
                    // Held until the others have read more than seven eighths of the rows,
                    // which they can only do by taking the ranges it has not started.
                    const QDeadlineTimer limite(10000);
                    while (luesParLesAutres < total - total / 8 + 1 && !limite.hasExpired())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (partie != 1)
                    ++luesParLesAutres;
                parties.at(size_t(partie)) << ligneLue(l);
            });
        }
        QStringList toutes;
        for (const QStringList &p : parties)
            toutes << p;
        toutes.sort();
        QCOMPARE(toutes, passeUnique(1));
        // Its own first range, and few or no others: not the quarter of the rows a fixed share gives.
        QVERIFY(!parties[1].isEmpty());
        QVERIFY2(parties[1].size() < toutes.size() / 8, qPrintable(QString::number(parties[1].size())));
    }

    // Another program about to write holds the lock that keeps new readers out, and waits for
    // the read lock already held: the other connections must neither wait for it nor make it
    // wait longer. They are left out and the first connection reads everything.
    void lectureEnPartiesPendantUneEcriture()
    {
        remplirDocuments(300);
        Base b = OuvrirBase();
        std::vector<Base> connexions = connexionsEnPlus(2);
        Base ecrivain = Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"));
        ecrivain.executer(QStringLiteral("PRAGMA busy_timeout = 0"));
        ecrivain.executer(QStringLiteral("BEGIN IMMEDIATE"));
        ecrivain.executer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier) VALUES (1, 9999, 1)"));
        std::vector<QStringList> parties(3);
        {
            LectureFigee figee(b);
            QVERIFY_THROWS_EXCEPTION(ErreurBase, ecrivain.valider()); // kept waiting by our read lock
            QElapsedTimer attente;
            attente.start();
            ParcourirDocumentsEnParties(b, 1, connexions, [&](int partie, const LigneDocument &l) {
                parties.at(size_t(partie)) << ligneLue(l);
            });
            // Not the few seconds a connection waits for a lock: nothing waited at all.
            QVERIFY2(attente.elapsed() < 2500, qPrintable(QString::number(attente.elapsed())));
        }
        QVERIFY(parties[1].isEmpty());
        QVERIFY(parties[2].isEmpty());
        parties[0].sort();
        QCOMPARE(parties[0].size(), 200);
        ecrivain.valider();
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 301);
        QCOMPARE(passeUnique(1).size(), 201);
    }

    // A part that fails does not leave the others running: the failure comes once all ended.
    void echecDUnePartie()
    {
        remplirDocuments(3000);
        Base b = OuvrirBase();
        std::vector<Base> connexions = connexionsEnPlus(2);
        std::atomic<int> lues{0};
        LectureFigee figee(b);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ParcourirDocumentsEnParties(b, 1, connexions, [&](int partie, const LigneDocument &) {
                                     if (partie == 2)
                                         throw std::runtime_error("échec voulu");
                                     ++lues;
                                 }));
        QVERIFY(lues > 0);
    }

    void fichierAbsent()
    {
        QFile::remove(cheminBase());
        QVERIFY_THROWS_EXCEPTION(ErreurBase, OuvrirBase());
        QVERIFY(!QFile::exists(cheminBase()));
    }

    // A damaged file, or another program's file in its place, is refused by the store's own
    // checks with a message that names it; none of them changes it. At start the documents,
    // the bulk of the file, are not read: a damaged page among them is found when they are.
    void fichierAbimeRefuse_data()
    {
        QTest::addColumn<Abimage>("abimage");
        QTest::addColumn<int>("auDemarrage"); // 0 refused, 1 passes, 2 does not open
        QTest::addColumn<int>("lecture");     // reading the account's documents: 0 goes through, 1 fails, -1 not looked at
        QTest::addColumn<QString>("raison");
        const QString endommage = QStringLiteral("est endommagé");
        QTest::newRow("zéros dans une page de Icones") << Abimage::ZerosPageIcones << 0 << 0 << endommage;
        QTest::newRow("zéros dans une page de Documents") << Abimage::ZerosPageDocuments << 1 << 1 << endommage;
        QTest::newRow("fichier tronqué") << Abimage::Tronque << 0 << -1 << endommage;
        QTest::newRow("fichier privé de sa dernière page") << Abimage::TronqueDernierePage << 2 << -1
                                                           << QStringLiteral("est endommagé : il est plus court");
        QTest::newRow("base SQLite d'un autre programme") << Abimage::SqliteEtranger << 2 << 1
                                                         << QStringLiteral("n'est pas une base Cofrelis");
    }

    void fichierAbimeRefuse()
    {
        QFETCH(Abimage, abimage);
        QFETCH(int, auDemarrage);
        QFETCH(int, lecture);
        QFETCH(QString, raison);
        EnregistrerDossier(1, QStringLiteral("Banque"), 2);
        EnregistrerDocument(1, ChampTitre, Crypter(QStringLiteral("Compte courant")), 1, 2);
        QVERIFY(abimerBase(cheminBase(), QStringLiteral("Tegrin"), abimage));
        const QByteArray avant = empreinteFichier(cheminBase());
        // Names the file and says why.
        const auto refuse = [&](const QString &probleme) {
            return probleme.contains(QStringLiteral("« %1 »").arg(cheminBase())) && probleme.contains(raison);
        };

        const QString complet = ProblemeBase(cheminBase(), QStringLiteral("Tegrin"));
        QVERIFY2(refuse(complet), qPrintable(complet));
        // Before a copy: what runs under the check's lock does not run.
        bool copie = false;
        const QString integrite = ProblemeIntegrite(cheminBase(), QStringLiteral("Tegrin"), [&](Base &) { copie = true; });
        QVERIFY2(refuse(integrite), qPrintable(integrite));
        QVERIFY(!copie);

        TrousseauCles cles;
        if (auDemarrage == 2) {
            try {
                ProblemeBaseDemarrage(cheminBase(), QStringLiteral("Tegrin"), &cles);
                QFAIL("le fichier n'aurait pas dû s'ouvrir");
            } catch (const ErreurBase &e) {
                QVERIFY2(refuse(e.message()), qPrintable(e.message()));
            }
        } else {
            const QString demarrage = ProblemeBaseDemarrage(cheminBase(), QStringLiteral("Tegrin"), &cles);
            if (auDemarrage == 1) {
                QCOMPARE(demarrage, QString());
            } else {
                QVERIFY2(refuse(demarrage), qPrintable(demarrage));
                QVERIFY2(demarrage.contains(QStringLiteral("copiez-la sous le nom « cofrelis.cfl »")), qPrintable(demarrage));
            }
        }

        if (lecture >= 0) {
            try {
                Base b = OuvrirBase();
                const QList<Document> documents = LecteurDocuments(b).duDossier(1, 2);
                QVERIFY2(lecture == 0, "la lecture aurait dû échouer");
                QCOMPARE(documents.size(), 1);
                QCOMPARE(Decrypter(documents.at(0).Champs[0]), QStringLiteral("Compte courant"));
            } catch (const ErreurBase &e) {
                QVERIFY2(lecture == 1 && refuse(e.message()), qPrintable(e.message()));
            }
        }
        QCOMPARE(empreinteFichier(cheminBase()), avant);
    }

    // A file with the four tables but not every column is refused, and looking changes nothing.
    void tableOuColonneManquante_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("table") << QStringLiteral("DROP TABLE Icones") << QStringList{QStringLiteral("Icones")};
        QTest::newRow("colonne") << QStringLiteral("DROP TABLE Documents; CREATE TABLE Documents (NumCompte INTEGER, "
                                                  "Num INTEGER, NumDossier INTEGER, Titre TEXT, LoginDocument TEXT, "
                                                  "MotDePasse TEXT, Url TEXT, Fichier TEXT, DateDebut TEXT, "
                                                  "DateFin TEXT, NumIcone INTEGER)")
                                 << QStringList{QStringLiteral("Remarques"), QStringLiteral("Documents")};
        QTest::newRow("colonne de Compte") << QStringLiteral("DROP TABLE Compte; CREATE TABLE Compte (NumCompte INTEGER, "
                                                            "Login TEXT, MotDePasse TEXT)")
                                           << QStringList{QStringLiteral("Pass"), QStringLiteral("Compte")};
    }

    void tableOuColonneManquante()
    {
        QFETCH(QString, changement);
        QFETCH(QStringList, attendus);
        {
            Base b = OuvrirBase();
            b.executer(changement);
        }
        const QByteArray avant = empreinte(cheminBase());
        const QString probleme = ProblemeBase(cheminBase(), QStringLiteral("Tegrin"));
        for (const QString &a : attendus)
            QVERIFY2(probleme.contains(a), qPrintable(probleme));
        QCOMPARE(empreinte(cheminBase()), avant);
    }

    void colonnesSansEgardALaCasse()
    {
        {
            Base b = OuvrirBase();
            b.executer(QStringLiteral("DROP TABLE Icones; CREATE TABLE ICONES (NUM INTEGER, ICO BLOB, LIBELLE TEXT)"));
        }
        QCOMPARE(ProblemeBase(cheminBase(), QStringLiteral("Tegrin")), QString());
    }

    // What runs after the integrity check, a copy, sees the file that was checked: another
    // program's commit waits until it is done, then goes through.
    void copieSousLeVerrouDuControle()
    {
        const QString copie = QFileInfo(cheminBase()).absolutePath() + QStringLiteral("/copie.cfl");
        AutreProgramme autre("BEGIN IMMEDIATE");
        bool copiee = false;
        const QString probleme = ProblemeIntegrite(cheminBase(), QStringLiteral("Tegrin"), [&](Base &) {
            // The other program commits now: held by the check's lock, or through at once when
            // there is none.
            autre.puis({QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, 77, 'Ecrit ailleurs')")},
                       std::chrono::milliseconds(0));
            autre.attendreRetenuOuFini();
            copiee = QFile::copy(cheminBase(), copie);
        });
        QVERIFY(copiee);
        QCOMPARE(probleme, QString());
        QCOMPARE(autre.attendre(), QString());
        Base b = Base::ouvrir(copie, QStringLiteral("Tegrin"));
        QCOMPARE(compterDans(b, QStringLiteral("SELECT count(*) FROM Dossiers WHERE Num = 77")), 0);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Num = 77")), 1);
    }

    // Opening the file once more, or binding a key ring to it, keeps the read lock another
    // connection of the program holds: another program still finds it and cannot write.
    void ouvrirGardeLesVerrousDesAutres()
    {
        Base lecteur = OuvrirBase();
        const LectureFigee gel(lecteur);
        QVERIFY(verrouVuDAilleurs());
        {
            Base autre = OuvrirBase();
        }
        QVERIFY(verrouVuDAilleurs());
        TrousseauCles cles;
        cles.lier(cheminBase());
        {
            Base autre = Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"), Base::Acces::Lecture, &cles);
        }
        QVERIFY(verrouVuDAilleurs());
    }

    // A file another program keeps locked is reported as such, never as a wrong password; a lock
    // let go within the wait is no failure at all.
    void baseVerrouillee()
    {
        {
            AutreProgramme autre("BEGIN EXCLUSIVE");
            try {
                OuvrirBase();
                QFAIL("la base n'aurait pas dû s'ouvrir");
            } catch (const ErreurBase &e) {
                QVERIFY2(e.message().contains(QStringLiteral("utilisée par un autre programme")), qPrintable(e.message()));
                QVERIFY2(e.message().contains(cheminBase()), qPrintable(e.message()));
                QVERIFY2(!e.message().contains(QStringLiteral("mot de passe")), qPrintable(e.message()));
            }
            // Told apart from other failures: the window offers to try again.
            try {
                MajDocument(1, 1, 2, 0, 3, Crypter(QStringLiteral("x")));
                QFAIL("la base n'aurait pas dû s'ouvrir");
            } catch (const BaseOccupee &e) {
                QVERIFY2(e.message().contains(QStringLiteral("utilisée par un autre programme")), qPrintable(e.message()));
            }
            autre.puis({});
            QCOMPARE(autre.attendre(), QString());
        }
        AutreProgramme autre("BEGIN EXCLUSIVE");
        autre.puis({});
        EnregistrerDocument(1, 3, Crypter(QStringLiteral("Attendu")), 1, 2);
        QCOMPARE(autre.attendre(), QString());
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Documents")), 1);
    }
};

QTEST_GUILESS_MAIN(TstBaseFichier)
#include "tst_base_fichier.moc"
