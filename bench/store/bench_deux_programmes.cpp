// Two programs on one database file at the same time: one edits and deletes documents it saw a
// moment ago, as its grid does; the other deletes documents and adds new ones, which take the
// deleted ones' numbers and row ids. Each document carries an identity of its own in its
// remarks, and each edited title names the identity aimed at, so that the end state tells by
// content which edits and deletes landed on another document than the one aimed at (goal 0).
// Also prints the writes refused because the document had changed (the window would say so and
// load its grid again) and the operations that met a lock past the wait (the window would offer
// to try again).
#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "reglages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

using namespace cofrelis;

namespace {

constexpr int LeCompte = 1;
constexpr int LeDossier = 2;
constexpr int DocumentsAuDepart = 40;
// Identities of the documents the second program adds start here.
constexpr int PremiereIdentiteAjoutee = 1000000;

struct Compteurs
{
    long long operations = 0;
    long long verrous = 0;
    long long refusees = 0; // the document no longer held what was seen: nothing written
    long long autresErreurs = 0;
};

// A document as a grid would show it: its keys, what was loaded, and the identity it carries.
struct Vu
{
    int num = 0;
    quint64 empreinte = 0;
    int identite = 0;
};

QString remarques(int identite)
{
    return QStringLiteral("identité %1").arg(identite);
}

int identiteDe(const Document &d)
{
    return Decrypter(d.Champs[7]).section(QLatin1Char(' '), 1).toInt();
}

// Each program derives the file's key once, as the real one does: `cles` is its key ring.
QList<Vu> documentsVus(TrousseauCles &cles)
{
    Base b = OuvrirBase(&cles);
    QList<Vu> vus;
    for (const Document &d : LecteurDocuments(b).duDossier(LeCompte, LeDossier))
        vus.append({d.Num, d.Empreinte, identiteDe(d)});
    return vus;
}

void ajouter(int identite, TrousseauCles &cles)
{
    QStringList champs(8);
    champs[0] = Crypter(QStringLiteral("nouveau %1").arg(identite));
    champs[2] = Crypter(QStringLiteral("mot de passe %1").arg(identite));
    champs[7] = Crypter(remarques(identite));
    CreerDocument(LeCompte, LeDossier, champs, QStringLiteral("0"), &cles);
}

template<class F>
void compter(Compteurs &c, F &&operation)
{
    ++c.operations;
    try {
        operation();
    } catch (const BaseOccupee &e) {
        ++c.verrous;
        if (c.verrous + c.autresErreurs <= 5)
            std::fprintf(stderr, "  %s\n", e.message().toUtf8().constData());
    } catch (const ErreurBase &e) {
        ++c.autresErreurs;
        if (c.verrous + c.autresErreurs <= 5)
            std::fprintf(stderr, "  %s\n", e.message().toUtf8().constData());
    }
}

// Edits the title of a document seen in a list read a little earlier, naming its identity, or
// now and then deletes it. A refused write reads the list again, as the window reloads its grid.
Compteurs editer(qint64 ms, TrousseauCles &cles, QList<int> &supprimes)
{
    Compteurs c;
    QRandomGenerator alea(1);
    QList<Vu> vus;
    QElapsedTimer t;
    t.start();
    for (long long i = 0; t.elapsed() < ms; ++i) {
        if (i % 20 == 0 || vus.isEmpty())
            compter(c, [&] { vus = documentsVus(cles); });
        if (vus.isEmpty())
            continue;
        const int k = alea.bounded(int(vus.size()));
        Vu &vu = vus[k];
        bool refusee = false;
        if (alea.bounded(8) == 0) {
            compter(c, [&] {
                if (SupprimerDocument(LeCompte, vu.num, LeDossier, vu.empreinte, &cles))
                    supprimes.append(vu.identite);
                else
                    refusee = true;
            });
            vus.removeAt(k);
        } else {
            compter(c, [&] {
                const auto apres = MajDocument(LeCompte, vu.num, LeDossier, vu.empreinte, ChampTitre,
                                               Crypter(QStringLiteral("vise %1").arg(vu.identite)), &cles);
                if (apres)
                    vu.empreinte = *apres;
                else
                    refusee = true;
            });
        }
        if (refusee) {
            ++c.refusees;
            vus.clear();
        }
    }
    return c;
}

// Deletes a document of a fresh list (often the newest, whose number and row id the next one
// takes) and adds one with an identity of its own.
Compteurs remplacer(qint64 ms, TrousseauCles &cles, QList<int> &supprimes, QList<int> &ajoutes)
{
    Compteurs c;
    QRandomGenerator alea(2);
    QElapsedTimer t;
    t.start();
    int prochaine = PremiereIdentiteAjoutee;
    while (t.elapsed() < ms) {
        QList<Vu> vus;
        compter(c, [&] { vus = documentsVus(cles); });
        if (!vus.isEmpty()) {
            const auto plusRecent = std::max_element(vus.begin(), vus.end(), [](const Vu &a, const Vu &b) { return a.num < b.num; });
            const Vu vu = alea.bounded(2) ? *plusRecent : vus.at(alea.bounded(int(vus.size())));
            compter(c, [&] {
                if (SupprimerDocument(LeCompte, vu.num, LeDossier, vu.empreinte, &cles))
                    supprimes.append(vu.identite);
                else
                    ++c.refusees;
            });
        }
        compter(c, [&] {
            ajouter(prochaine, cles);
            ajoutes.append(prochaine);
        });
        ++prochaine;
    }
    return c;
}

// The counters on the first line, then one line per identity deleted ("S") or added ("A").
void ecrire(const Compteurs &c, const QList<int> &supprimes, const QList<int> &ajoutes)
{
    std::printf("%lld %lld %lld %lld\n", c.operations, c.verrous, c.refusees, c.autresErreurs);
    for (int i : supprimes)
        std::printf("S %d\n", i);
    for (int i : ajoutes)
        std::printf("A %d\n", i);
}

Compteurs lire(const QByteArray &sortie, QSet<int> &supprimes, QSet<int> &ajoutes)
{
    const QList<QByteArray> lignes = sortie.trimmed().split('\n');
    Compteurs c;
    const QList<QByteArray> p = lignes.value(0).split(' ');
    if (p.size() == 4) {
        c.operations = p.at(0).toLongLong();
        c.verrous = p.at(1).toLongLong();
        c.refusees = p.at(2).toLongLong();
        c.autresErreurs = p.at(3).toLongLong();
    }
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QList<QByteArray> l = lignes.at(i).split(' ');
        if (l.size() != 2)
            continue;
        (l.at(0) == "S" ? supprimes : ajoutes).insert(l.at(1).toInt());
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3) {
        // One of the two programs: the folder and settings come from the environment.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("COFRELIS_REGLAGES"));
        const qint64 ms = args.at(2).toLongLong();
        QList<int> supprimes, ajoutes;
        TrousseauCles cles;
        const Compteurs c = args.at(1) == QLatin1String("editer") ? editer(ms, cles, supprimes)
                                                                  : remplacer(ms, cles, supprimes, ajoutes);
        ecrire(c, supprimes, ajoutes);
        return 0;
    }

    // The length of the run in seconds may be given: cofrelis_bench_deux_programmes 120
    const qint64 ms = args.size() == 2 && args.at(1).toLongLong() > 0 ? args.at(1).toLongLong() * 1000 : 10000;
    QTemporaryDir tmp;
    qputenv("COFRELIS_HOME", tmp.path().toUtf8());
    qputenv("COFRELIS_REGLAGES", tmp.filePath(QStringLiteral("reglages")).toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("reglages")));
    CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
    QSet<int> existants;
    TrousseauCles cles;
    for (int i = 1; i <= DocumentsAuDepart; ++i) {
        ajouter(i, cles);
        existants.insert(i);
    }

    QProcess editeur, remplaceur;
    editeur.start(app.applicationFilePath(), {QStringLiteral("editer"), QString::number(ms)});
    remplaceur.start(app.applicationFilePath(), {QStringLiteral("remplacer"), QString::number(ms)});
    editeur.waitForFinished(int(ms) + 60000);
    remplaceur.waitForFinished(int(ms) + 60000);
    QSet<int> supprimesVises, ajoutes;
    const Compteurs e = lire(editeur.readAllStandardOutput(), supprimesVises, ajoutes);
    const Compteurs r = lire(remplaceur.readAllStandardOutput(), supprimesVises, ajoutes);
    std::fputs(editeur.readAllStandardError().constData(), stderr);
    std::fputs(remplaceur.readAllStandardError().constData(), stderr);
    existants.unite(ajoutes);

    // Judged by content: an edited title must name the identity of the document that holds it,
    // and the documents gone must be those some delete aimed at.
    long long modifies = 0, modificationsAilleurs = 0;
    QSet<int> presents;
    {
        Base b = OuvrirBase();
        for (const Document &d : LecteurDocuments(b).duDossier(LeCompte, LeDossier)) {
            const int identite = identiteDe(d);
            presents.insert(identite);
            const QString titre = Decrypter(d.Champs[0]);
            if (!titre.startsWith(QLatin1String("vise ")))
                continue;
            ++modifies;
            if (titre.mid(5).toInt() != identite)
                ++modificationsAilleurs;
        }
    }
    const QSet<int> disparus = QSet<int>(existants).subtract(presents);
    const long long suppressionsAilleurs = QSet<int>(disparus).subtract(supprimesVises).size()
                                           + QSet<int>(supprimesVises).intersect(presents).size();

    std::printf("Deux programmes sur la même base pendant %.0f s\n", double(ms) / 1000);
    std::printf("  modifications et suppressions : %lld opérations (lectures comprises), %lld refusées (document changé "
                "ailleurs), %lld erreurs de verrou, %lld autres erreurs\n",
                e.operations, e.refusees, e.verrous, e.autresErreurs);
    std::printf("  suppressions et ajouts : %lld opérations, %lld refusées, %lld erreurs de verrou, %lld autres erreurs\n",
                r.operations, r.refusees, r.verrous, r.autresErreurs);
    std::printf("  documents modifiés encore présents : %lld ; documents supprimés : %lld\n", modifies,
                qsizetype(disparus.size()));
    std::printf("  modifications ou suppressions tombées sur un autre document : %lld (objectif 0)\n",
                modificationsAilleurs + suppressionsAilleurs);
    std::printf("  erreurs de verrou (la fenêtre proposerait de réessayer) : %lld\n", e.verrous + r.verrous);
    return 0;
}
