// Figures of the tree grid: building through its members next to a plain append of the same
// 20 texts per row, folding and showing a large folder, and the memory a document row takes.
#include "donnees.h"
#include "dossierprogramme.h"
#include "mycoolgrid.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <vector>

using namespace cofrelis;

namespace {

// One document as a host hands it over: thirteen texts and its keys.
struct Entree
{
    // Thirteen texts: the first eight are the fields, the rest empty padding.
    QStringList zone;
    int icone;
    int num;
};

// A fixed text of `longueur` characters for n, from the same kind of seeded linear congruential
// sequence as a title. Each call rebuilds it, so equal arguments give equal texts.
QString texteDe(int n, int longueur)
{
    static const QString lettres = QStringLiteral("abcdefghijklmnopqrstuvwxyzéèàABCDEFGHIJ0123456789");
    QString t;
    t.reserve(longueur);
    unsigned x = unsigned(n) * 2654435761u + 12345u;
    for (int i = 0; i < longueur; ++i) {
        x = x * 1103515245u + 12345u;
        t += lettres.at(int((x >> 16) % unsigned(lettres.size())));
    }
    return t;
}

// About 110 characters of info texts, as a real account has.
Entree entree(int n)
{
    Entree e;
    // The lengths add up to about 110: 16 + 12 + 12 + 26 for the URL, 14 only when n is a multiple
    // of 3 (about 4.7 on average), 10 + 10 for the dates and 20 for the remarks.
    e.zone = {texteDe(n, 16), texteDe(n + 1, 12), texteDe(n + 2, 12), QStringLiteral("https://") + texteDe(n + 3, 18),
              n % 3 ? QString() : texteDe(n + 4, 14), QStringLiteral("01/02/2023"), QStringLiteral("31/12/2025"),
              texteDe(n + 5, 20)};
    while (e.zone.size() < 13)
        e.zone.append(QString());
    // Icons cycle through 0 to 3; document numbers start at 1.
    e.icone = n % 4;
    e.num = n + 1;
    return e;
}

// The number after "champ:" in /proc/self/status, in KiB (for example "VmHWM:  51234 kB" gives
// 51234). Gives 0 when the file cannot be opened or the field is absent.
long long kio(const char *champ)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray cle = QByteArray(champ) + ':';
    for (const QByteArray &ligne : f.readAll().split('\n'))
        if (ligne.startsWith(cle))
            return ligne.mid(cle.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The fastest of `repetitions` runs of f, in ms.
template<class F>
double meilleurTemps(int repetitions, F &&f)
{
    double meilleur = 1e30;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        meilleur = std::min(meilleur, double(t.nsecsElapsed()) / 1e6);
    }
    return meilleur;
}

QStringList legendes()
{
    return {QStringLiteral("Titre"), QStringLiteral("Login"), QStringLiteral("Mot de passe"), QStringLiteral("URL"),
            QStringLiteral("Fichier"), QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Remarques")};
}

// The host's building order: folder, then its documents.
void construireParDossier(MyCoolGrid &g, const std::vector<Entree> &docs, int dossiers)
{
    // Each timed build starts from an empty grid, so repetitions do not pile rows up.
    g.Clear();
    g.setNbColonnes(7);
    g.AddSection(legendes(), 2, 2);
    g.AddTitle(QStringLiteral("Banc d'essai"));
    // Integer division: documents beyond dossiers * parDossier are left out. Every call here
    // divides exactly, for example 100000 / 1000 = 100.
    const int parDossier = int(docs.size()) / dossiers;
    for (int d = 0; d < dossiers; ++d) {
        QVariant id = d + 1;
        g.AddParent(QStringLiteral("Dossier %1").arg(d), id);
        const int index = id.toInt();
        for (int k = d * parDossier; k < (d + 1) * parDossier; ++k) {
            const Entree &e = docs[size_t(k)];
            g.AddFils(e.zone, index, e.icone, 0, 1, e.num, d + 1);
        }
    }
}

// Every folder first, then the documents dealt out over them.
void construireEntrelace(MyCoolGrid &g, const std::vector<Entree> &docs, int dossiers)
{
    g.Clear();
    g.setNbColonnes(7);
    g.AddSection(legendes(), 2, 2);
    g.AddTitle(QStringLiteral("Banc d'essai"));
    for (int d = 0; d < dossiers; ++d) {
        QVariant id = d + 1;
        g.AddParent(QStringLiteral("Dossier %1").arg(d), id);
    }
    for (size_t k = 0; k < docs.size(); ++k) {
        const Entree &e = docs[k];
        // Document k goes to folder k mod dossiers, so consecutive documents land in different
        // folders. With 100 folders, document 205 goes to folder 5.
        const int d = int(k % size_t(dossiers));
        g.AddFils(e.zone, d, e.icone, 0, 1, e.num, d + 1);
    }
}

// The same rows as 20 texts each, appended to a vector.
size_t ajoutSimple(const std::vector<Entree> &docs, int dossiers)
{
    // Each row is a fixed array of 20 texts. On a document row, the zone is copied into columns 3
    // to 15, and then columns 11 to 17 are overwritten with the kind and the keys. Only zone items
    // 0 to 7 survive, in columns 3 to 10.
    std::vector<std::array<QString, 20>> lignes;
    const int parDossier = int(docs.size()) / dossiers;
    for (int d = 0; d < dossiers; ++d) {
        std::array<QString, 20> p;
        const QString nom = QStringLiteral("Dossier %1").arg(d);
        for (int c = 1; c <= 10; ++c)
            p[size_t(c)] = nom;
        p[11] = QStringLiteral("P");
        p[12] = QStringLiteral("B");
        p[13] = QString::number(d);
        p[17] = QVariant(d + 1).toString();
        lignes.push_back(std::move(p));
        for (int k = d * parDossier; k < (d + 1) * parDossier; ++k) {
            const Entree &e = docs[size_t(k)];
            std::array<QString, 20> l;
            for (qsizetype i = 0; i < e.zone.size(); ++i)
                l[size_t(3 + i)] = e.zone.at(i);
            l[11] = QStringLiteral("F");
            l[12] = QString::number(d);
            l[13] = QString::number(e.icone);
            l[14] = QString::number(0);
            l[15] = QVariant(1).toString();
            l[16] = QVariant(e.num).toString();
            l[17] = QVariant(d + 1).toString();
            lignes.push_back(std::move(l));
        }
    }
    // The row count, documents plus folders: 10000 documents in 100 folders give 10100.
    return lignes.size();
}

// An 18 by 18 solid picture as BMP bytes, stored as icon data in the new database.
QByteArray imageBmp(const QColor &couleur)
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(couleur);
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "BMP");
    return tampon.data();
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless a platform was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    qputenv("COFRELIS_HOME", tmp.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("reglages")));
    CreerBase(cheminBase(), QStringLiteral("Tegrin"),
              {{1, imageBmp(Qt::red), QStringLiteral("Rouge")},
               {2, imageBmp(Qt::green), QStringLiteral("Vert")},
               {3, imageBmp(Qt::blue), QStringLiteral("Bleu")}});

    MyCoolGrid grille;
    // Shown and sized, so the events processed afterwards include real layout and painting.
    grille.resize(1000, 600);
    grille.show();
    app.processEvents();

    // Memory first, while the peak is still the empty program's: the documents are made one at
    // a time, as a host reading its records does.
    {
        const int n = 100'000;
        const long long avant = kio("VmHWM");
        grille.Clear();
        grille.setNbColonnes(7);
        grille.AddSection(legendes(), 2, 2);
        grille.AddTitle(QStringLiteral("Banc d'essai"));
        const int dossiers = 1000;
        for (int d = 0; d < dossiers; ++d) {
            QVariant id = d + 1;
            grille.AddParent(QStringLiteral("Dossier %1").arg(d), id);
            // One hundred documents per folder. Each entry is made and dropped inside the loop, so
            // no vector of all documents raises the peak.
            for (int k = 0; k < n / dossiers; ++k) {
                const Entree e = entree(d * (n / dossiers) + k);
                grille.AddFils(e.zone, id.toInt(), e.icone, 0, 1, e.num, d + 1);
            }
        }
        app.processEvents();
        const long long apres = kio("VmHWM");
        std::printf("Mémoire à %d documents (1 000 dossiers, ~110 caractères par document)\n", n);
        std::printf("  pic résident : %lld Kio avant, %lld Kio après : %.0f octets par document (objectif < 1024)\n\n",
                    avant, apres, double(apres - avant) * 1024.0 / n);
        // Clearing does not lower VmHWM; it only empties the grid for the build timings.
        grille.Clear();
    }

    std::printf("Construction (AddParent puis AddFils sous son dossier) contre un ajout simple de 20 textes\n");
    std::printf("  %-9s %-8s %-12s %12s %12s %12s %8s\n", "documents", "dossiers", "ordre", "grille (ms)",
                "ajout (ms)", "ns/ligne", "rapport");
    bool objectifTenu = true;
    for (int n : {10'000, 100'000}) {
        std::vector<Entree> docs;
        docs.reserve(size_t(n));
        for (int k = 0; k < n; ++k)
            docs.push_back(entree(k));
        for (int dossiers : {100, 1000}) {
            // Fewer rounds at 100000 documents, where each build is ten times longer.
            const int repetitions = n > 10'000 ? 3 : 5;
            const double simple = meilleurTemps(repetitions, [&] { ajoutSimple(docs, dossiers); });
            const double parDossier = meilleurTemps(repetitions, [&] { construireParDossier(grille, docs, dossiers); });
            const double entrelace = meilleurTemps(repetitions, [&] { construireEntrelace(grille, docs, dossiers); });
            // The two rows before the first folder are counted too, as RemplirGrille's numbering
            // starting at 2 reflects. For example, 10000 documents and 100 folders give 10102
            // rows, from which ns per row is derived.
            const int lignes = n + dossiers + 2;
            for (auto [ordre, t] : {std::pair{"par dossier", parDossier}, std::pair{"entrelacé", entrelace}}) {
                const double rapport = t / simple;
                // The objective is checked only at 100000 documents, and either building order
                // above three times the plain append misses it.
                if (n == 100'000 && rapport > 3)
                    objectifTenu = false;
                std::printf("  %-9d %-8d %-12s %12.1f %12.1f %12.0f %7.2fx\n", n, dossiers, ordre, t, simple,
                            t * 1e6 / lignes, rapport);
            }
        }
    }
    std::printf("  objectif à 100 000 documents (au plus 3 fois l'ajout simple) : %s\n\n",
                objectifTenu ? "tenu" : "MANQUÉ");

    // One folder of 10,000 documents among others: fold it, then show it.
    {
        std::vector<Entree> docs;
        for (int k = 0; k < 10'000; ++k)
            docs.push_back(entree(k));
        // A single folder holds all 10000 documents, at row 2, and "Suivant" comes after it so the
        // large folder is not the last row.
        construireParDossier(grille, docs, 1);
        QVariant id = 2;
        grille.AddParent(QStringLiteral("Suivant"), id);
        app.processEvents();
        double replier = 1e30, deplier = 1e30;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            // The same folder row is selected twice per round, the first timed as folding and the
            // second as unfolding. processEvents lets the repaint into each figure, and each round
            // ends where it began.
            grille.SelectLine(2);
            app.processEvents();
            replier = std::min(replier, double(t.nsecsElapsed()) / 1e6);
            t.restart();
            grille.SelectLine(2);
            app.processEvents();
            deplier = std::min(deplier, double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("Dossier de 10 000 documents (clic, repeinte comprise)\n");
        std::printf("  replier : %.1f ms   déplier : %.1f ms\n", replier, deplier);
    }
    return 0;
}
