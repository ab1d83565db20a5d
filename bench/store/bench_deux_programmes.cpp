// Two programs on one database file at the same time: one edits documents it saw a moment ago
// while the other deletes documents and adds new ones (which may take the deleted rows' ids).
// Prints how many edits landed on another document than the one aimed at (goal 0) and how
// many operations failed because the file was locked (each one would end the program; goal 0).
#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "reglages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

using namespace cofrelis;

namespace {

constexpr int LeCompte = 1;
constexpr int LeDossier = 2;
constexpr int DocumentsAuDepart = 40;

struct Compteurs
{
    long long operations = 0;
    long long verrous = 0;
    long long autresErreurs = 0;
};

QList<int> numerosVus()
{
    Base b = OuvrirBase();
    QList<int> nums;
    for (const Document &d : LecteurDocuments(b).duDossier(LeCompte, LeDossier))
        nums.append(d.Num);
    return nums;
}

template<class F>
void compter(Compteurs &c, F &&operation)
{
    ++c.operations;
    try {
        operation();
    } catch (const ErreurBase &e) {
        if (e.message().contains(QStringLiteral("utilisée par un autre programme")))
            ++c.verrous;
        else
            ++c.autresErreurs;
        // Which step failed, for the first few failures.
        if (c.verrous + c.autresErreurs <= 5)
            std::fprintf(stderr, "  %s\n", e.message().toUtf8().constData());
    }
}

// Edits the title of a document seen in a list read a little earlier, as the grid does; the
// title names the document aimed at.
Compteurs editer(qint64 ms)
{
    Compteurs c;
    QRandomGenerator alea(1);
    QList<int> vus;
    QElapsedTimer t;
    t.start();
    for (long long i = 0; t.elapsed() < ms; ++i) {
        if (i % 20 == 0 || vus.isEmpty())
            compter(c, [&] { vus = numerosVus(); });
        if (vus.isEmpty())
            continue;
        const int num = vus.at(alea.bounded(int(vus.size())));
        compter(c, [&] { MajDocument(LeCompte, num, LeDossier, ChampTitre, Crypter(QStringLiteral("vise %1").arg(num))); });
    }
    return c;
}

// Deletes a document (often the newest, whose row id the next one takes) and adds one.
Compteurs remplacer(qint64 ms)
{
    Compteurs c;
    QRandomGenerator alea(2);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QList<int> nums;
        compter(c, [&] { nums = numerosVus(); });
        if (!nums.isEmpty()) {
            const int num = alea.bounded(2) ? *std::max_element(nums.begin(), nums.end())
                                            : nums.at(alea.bounded(int(nums.size())));
            compter(c, [&] { SupprimerDocument(LeCompte, num, LeDossier); });
        }
        compter(c, [&] {
            const int nouveau = CreerDocument(LeCompte, LeDossier);
            EnregistrerDocument(LeCompte, ChampTitre, Crypter(QStringLiteral("nouveau %1").arg(nouveau)), nouveau, LeDossier);
        });
    }
    return c;
}

Compteurs lire(const QByteArray &sortie)
{
    const QList<QByteArray> p = sortie.trimmed().split(' ');
    Compteurs c;
    if (p.size() == 3) {
        c.operations = p.at(0).toLongLong();
        c.verrous = p.at(1).toLongLong();
        c.autresErreurs = p.at(2).toLongLong();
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
        const Compteurs c = args.at(1) == QLatin1String("editer") ? editer(ms) : remplacer(ms);
        std::printf("%lld %lld %lld\n", c.operations, c.verrous, c.autresErreurs);
        return 0;
    }

    // The length of the run in seconds may be given: cofrelis_bench_deux_programmes 120
    const qint64 ms = args.size() == 2 && args.at(1).toLongLong() > 0 ? args.at(1).toLongLong() * 1000 : 10000;
    QTemporaryDir tmp;
    qputenv("COFRELIS_HOME", tmp.path().toUtf8());
    qputenv("COFRELIS_REGLAGES", tmp.filePath(QStringLiteral("reglages")).toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("reglages")));
    CreerBase(cheminBase(), Reglages().motDePasseBase(), {});
    for (int i = 1; i <= DocumentsAuDepart; ++i)
        EnregistrerDocument(LeCompte, ChampTitre, Crypter(QStringLiteral("nouveau %1").arg(i)), i, LeDossier);

    QProcess editeur, remplaceur;
    editeur.start(app.applicationFilePath(), {QStringLiteral("editer"), QString::number(ms)});
    remplaceur.start(app.applicationFilePath(), {QStringLiteral("remplacer"), QString::number(ms)});
    editeur.waitForFinished(int(ms) + 60000);
    remplaceur.waitForFinished(int(ms) + 60000);
    const Compteurs e = lire(editeur.readAllStandardOutput());
    const Compteurs r = lire(remplaceur.readAllStandardOutput());
    std::fputs(editeur.readAllStandardError().constData(), stderr);
    std::fputs(remplaceur.readAllStandardError().constData(), stderr);

    // Every edited title names the document it was aimed at.
    long long modifies = 0, ailleurs = 0;
    {
        Base b = OuvrirBase();
        for (const Document &d : LecteurDocuments(b).duDossier(LeCompte, LeDossier)) {
            const QString titre = Decrypter(d.Champs[0]);
            if (!titre.startsWith(QLatin1String("vise ")))
                continue;
            ++modifies;
            if (titre.mid(5).toInt() != d.Num)
                ++ailleurs;
        }
    }
    std::printf("Deux programmes sur la même base pendant %.0f s\n", double(ms) / 1000);
    std::printf("  modifications : %lld opérations (lectures comprises), %lld erreurs de verrou, %lld autres erreurs\n",
                e.operations, e.verrous, e.autresErreurs);
    std::printf("  suppressions et ajouts : %lld opérations, %lld erreurs de verrou, %lld autres erreurs\n",
                r.operations, r.verrous, r.autresErreurs);
    std::printf("  documents modifiés encore présents : %lld, dont modifiés à la place d'un autre : %lld (objectif 0)\n",
                modifies, ailleurs);
    std::printf("  erreurs de verrou qui arrêteraient le programme : %lld (objectif 0)\n", e.verrous + r.verrous);
    return 0;
}
