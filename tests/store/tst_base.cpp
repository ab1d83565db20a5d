#include "fixture.h"

#include "basesabimees.h"
#include "chiffre.h"
#include "lectureseule.h"
#include "reglages.h"
#include "traces.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

QByteArray empreinte(const QString &chemin)
{
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int compterDans(Base &b, const QString &sql)
{
    long long n = 0;
    b.valeurEntiere(sql, n);
    return int(n);
}

int compter(const QString &sql)
{
    Base b = OuvrirBase();
    return compterDans(b, sql);
}

// Another program's connection that holds the file locked in a transaction of its own, then,
// from another thread, runs its statements and commits. It waits for a lock as the program does
// (2 ms between tries, 5 s at most), and says when it had to.
class AutreProgramme
{
public:
    explicit AutreProgramme(const char *debut) : m_base(Base::ouvrir(cheminBase(), QStringLiteral("Tegrin")))
    {
        sqlite3_busy_handler(m_base.handle(), &AutreProgramme::attendreVerrou, this);
        m_base.executer(QString::fromLatin1(debut));
    }
    ~AutreProgramme()
    {
        if (m_fil.joinable())
            m_fil.join();
    }
    // After `delai`, which gives the operation under test the time to start waiting for the
    // lock: nothing is asserted on it, the operation waits for the commit whenever it comes.
    void puis(const QStringList &requetes, std::chrono::milliseconds delai = std::chrono::milliseconds(300))
    {
        m_fil = std::thread([this, requetes, delai] {
            std::this_thread::sleep_for(delai);
            try {
                for (const QString &r : requetes)
                    m_base.executer(r);
                m_base.valider();
            } catch (const ErreurBase &e) {
                m_erreur = e.message();
            }
            m_fini = true;
        });
    }
    // Waits until its statements met a lock held by another connection, or went through.
    void attendreRetenuOuFini() const
    {
        const QDeadlineTimer limite(10000);
        while (!m_retenu && !m_fini && !limite.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QString attendre()
    {
        m_fil.join();
        return m_erreur;
    }

private:
    static int attendreVerrou(void *soi, int essais)
    {
        static_cast<AutreProgramme *>(soi)->m_retenu = true;
        if (essais >= 2500)
            return 0;
        sqlite3_sleep(2);
        return 1;
    }

    Base m_base;
    std::thread m_fil;
    QString m_erreur;
    std::atomic<bool> m_retenu{false};
    std::atomic<bool> m_fini{false};
};

// What a window would have loaded for document `num` of folder `dossier` (account 1).
quint64 vue(int num, int dossier)
{
    Base b = OuvrirBase();
    for (const Document &d : LecteurDocuments(b).duDossier(1, dossier))
        if (d.Num == num)
            return d.Empreinte;
    return 0;
}

// What another program does to document 3 of folder 2 (account 1): deletes it and adds "Delta",
// which takes its number; changes its password; or deletes it.
enum Changement { Remplace, Modifie, Supprime };

void changerAilleurs(Changement changement)
{
    Base b = OuvrirBase();
    if (changement != Modifie)
        b.executer(QStringLiteral("DELETE FROM Documents WHERE Num = 3"));
    if (changement == Remplace) {
        Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, MotDePasse) "
                                              "VALUES (1, 3, 2, ?1, ?2)"));
        r.lier(1, Crypter(QStringLiteral("Delta"))).lier(2, Crypter(QStringLiteral("mdp delta")));
        r.executer();
    } else if (changement == Modifie) {
        Requete r = b.preparer(QStringLiteral("UPDATE Documents SET MotDePasse = ?1 WHERE Num = 3"));
        r.lier(1, Crypter(QStringLiteral("changé ailleurs")));
        r.executer();
    }
}

// Documents numbered 1 to n, every third one of account 2, the others of account 1, in folders
// 1 to 7; each title names its number.
void remplirDocuments(int n)
{
    Base b = OuvrirBase();
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral(
        "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, Remarques, NumIcone) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    for (int i = 1; i <= n; ++i) {
        r.lier(1, i % 3 == 0 ? 2 : 1).lier(2, i).lier(3, 1 + i % 7).lier(4, QStringLiteral("titre %1").arg(i));
        if (i % 5 == 0)
            r.lierNull(5);
        else
            r.lier(5, QStringLiteral("remarque é %1").arg(i));
        r.lier(6, i % 9);
        r.executer();
        r.reinitialiser();
    }
    t.valider();
}

// A row as a pass hands it, in a form that outlives the call.
QString ligneLue(const LigneDocument &l)
{
    QString texte = QStringLiteral("%1|%2|%3|%4").arg(l.rowid).arg(l.Num).arg(l.NumDossier).arg(l.NumIcone);
    for (int k = 0; k < 8; ++k)
        texte += QLatin1Char('|') + (l.Null[k] ? QStringLiteral("<nul>") : QString::fromUtf8(l.Champs[k]));
    return texte;
}

std::vector<Base> connexionsEnPlus(int nombre)
{
    std::vector<Base> connexions;
    for (int k = 0; k < nombre; ++k)
        connexions.push_back(OuvrirBase());
    return connexions;
}

QStringList passeUnique(int numCompte)
{
    Base b = OuvrirBase();
    QStringList lignes;
    ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) { lignes << ligneLue(l); });
    lignes.sort();
    return lignes;
}

// Whether another process finds a read lock held on the database: it asks the system whether it
// could take a write lock over the engine's shared-lock bytes, without taking it.
bool verrouVuDAilleurs()
{
    const QByteArray chemin = QFile::encodeName(cheminBase());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(chemin.constData(), O_RDWR);
        struct flock l = {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000002; // the engine's shared range, after its pending and reserved bytes
        l.l_len = 510;
        const bool vu = fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
        ::_exit(vu ? 0 : 1);
    }
    int statut = 0;
    return pid > 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

} // namespace

class TstBase : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

private Q_SLOTS:
    static QByteArray temoinLu()
    {
        Base b = OuvrirBase();
        const LectureFigee lecture(b);
        return TemoinFichier(b);
    }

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

QTEST_GUILESS_MAIN(TstBase)
#include "tst_base.moc"
