// Figures of the main window: loading an account into the grid against the same reading and
// deciphering without any grid, the time from a successful login to the window shown against
// its floor (and that floor with libsodium's check in place of the program's), and the
// program's launch up to the login dialog against a minimal window.
#include "base.h"
#include "basebanc.h"
#include "chiffre.h"
#include "contexte.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "boutonbascule.h"
#include "frmlogin.h"
#include "frmmain.h"
#include "motdepasse.h"
#include "application.h"
#include "mycoolgrid.h"
#include "programmebanc.h"
#include "reglages.h"
#include "serviceui.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTranslator>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <numeric>
#include <cstdio>
#include <cstdlib>
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace cofrelis;

namespace {

// A database whose account 1 holds `documents` documents spread over `dossiers` folders, with
// every field filled the way a user fills them.
void genererBase(int dossiers, int documents)
{
    QFile::remove(cheminBase());
    CreerBase(cheminBase(), Reglages().motDePasseBase(), IconesNouvelleBase());
    {
        Base b = OuvrirBase();
        RemplirBaseBanc(b, dossiers, documents);
    }
    // On disk before any figure: the first delete's commit would otherwise write the whole new
    // file out, and count that as its own time.
    ::sync();
}

// The floor a load cannot beat: one pass reading every document row of the account, each
// stored field deciphered.
qsizetype unePasse(int numCompte, TrousseauCles &cles)
{
    Base b = OuvrirBase(&cles);
    std::vector<char16_t> tampon(4096);
    qsizetype total = 0;
    ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) {
        for (const QByteArrayView &champ : l.Champs) {
            if (size_t(champ.size()) > tampon.size())
                tampon.resize(size_t(champ.size()));
            total += DecrypterVers(champ, tampon.data());
        }
    });
    return total;
}

// The same pass shared out between as many connections as a load uses, each part on its own
// thread: what the load's reading itself costs.
qsizetype unePasseEnParties(int numCompte, TrousseauCles &cles)
{
    Base b = OuvrirBase(&cles);
    std::vector<Base> autres;
    for (int k = PartiesLecture(b); k > 1; --k)
        autres.push_back(OuvrirBase(&cles));
    std::vector<std::vector<char16_t>> tampons(autres.size() + 1, std::vector<char16_t>(4096));
    std::vector<qsizetype> totaux(autres.size() + 1);
    const LectureFigee figee(b);
    ParcourirDocumentsEnParties(b, numCompte, autres, [&](int partie, const LigneDocument &l) {
        std::vector<char16_t> &tampon = tampons[size_t(partie)];
        for (const QByteArrayView &champ : l.Champs) {
            if (size_t(champ.size()) > tampon.size())
                tampon.resize(size_t(champ.size()));
            totaux[size_t(partie)] += DecrypterVers(champ, tampon.data());
        }
    });
    return std::accumulate(totaux.begin(), totaux.end(), qsizetype(0));
}

void comparer(frmMain &fenetre, int dossiers, int documents)
{
    genererBase(dossiers, documents);
    const int tours = documents > 50000 ? 3 : 7;
    QList<double> sans, enParties, avec;
    unePasse(1, fenetre.contexte().session.Cles); // warm the file cache and the key
    for (int t = 0; t < tours; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        unePasse(1, fenetre.contexte().session.Cles);
        sans.append(chrono.nsecsElapsed() / 1e6);

        chrono.restart();
        unePasseEnParties(1, fenetre.contexte().session.Cles);
        enParties.append(chrono.nsecsElapsed() / 1e6);

        fenetre.MG()->Clear();
        chrono.restart();
        fenetre.ChargerMG();
        avec.append(chrono.nsecsElapsed() / 1e6);
    }
    const double s = banc::Mediane(sans), p = banc::Mediane(enParties), a = banc::Mediane(avec);
    std::printf("ChargerMG %6d documents / %4d dossiers : %8.1f ms   une passe (lecture + déchiffrement) : %8.1f ms"
                "   rapport %.2f (objectif <= 1.5)   lignes %d\n",
                documents, dossiers, a, s, a / s, fenetre.MG()->RowCount);
    std::printf("   la même passe en %d parties, comme le chargement la lit : %8.1f ms   rapport %.2f\n",
                [] { Base b = OuvrirBase(); return PartiesLecture(b); }(), p, a / p);
}

// Peak resident memory of this process, in MiB.
double pic()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : f.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// CPU time of every thread of this process, and the pages it faulted in.
struct Ressources
{
    double cpuMs = 0;
    double defauts = 0;
};

Ressources ressources()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3,
            double(r.ru_minflt + r.ru_majflt)};
}

// The program's own path in a fresh process, as a user goes through it: the login dialog with
// the last login preselected, the password typed, Enter, the main window painted; then a
// document deleted and the grid reloaded and painted.
int programme()
{
    ServiceUiScripte ui; // answers Oui to the delete question
    Application application(ui);
    application.demarrer();
    FrmLogin *login = banc::BoiteDeConnexion(application);
    if (!login)
        return 1;
    QElapsedTimer chrono;
    const Ressources avantEntree = ressources();
    frmMain *principale = banc::Connecter(application, *login, QStringLiteral("secret"), chrono);
    if (!principale)
        return 1;
    const double connexion = chrono.nsecsElapsed() / 1e6;
    const Ressources apresPeinture = ressources();

    // The last document of the first folder.
    MyCoolGrid *mg = principale->MG();
    int ligne = 3;
    while (ligne + 1 < mg->RowCount && !mg->IsLigneParent(ligne + 1))
        ++ligne;
    mg->SelectLine(ligne);
    QCoreApplication::processEvents();
    const int avant = mg->RowCount;
    const Ressources debut = ressources();
    chrono.restart();
    principale->Boutons(13)->click(); // latches the button, which then acts
    principale->repaint();
    const double suppression = chrono.nsecsElapsed() / 1e6;
    const Ressources fin = ressources();
    if (mg->RowCount != avant - 1) {
        std::printf("document non supprimé\n");
        return 1;
    }
    std::printf("%.1f %.1f %.1f %d %.1f %.0f %.1f %.0f\n", connexion, suppression, pic(), mg->RowCount, fin.cpuMs - debut.cpuMs,
                fin.defauts - debut.defauts, apresPeinture.cpuMs - avantEntree.cpuMs, apresPeinture.defauts - avantEntree.defauts);
    return 0;
}

// The same path with the password typed and Enter pressed 50 ms after the login dialog's first
// paint, while its silent check of the empty password still runs: the peak memory, in MiB.
int programmeRapide()
{
    ServiceUiScripte ui;
    Application application(ui);
    struct Saisie : QObject
    {
        bool lancee = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *w = qobject_cast<QWidget *>(o);
            auto *login = w ? qobject_cast<FrmLogin *>(w->window()) : nullptr;
            if (login && e->type() == QEvent::Paint && !lancee) {
                lancee = true;
                QTimer::singleShot(50, login, [login] {
                    QTest::keyClicks(login->Pass(), QStringLiteral("secret"));
                    QTest::keyClick(login->Pass(), Qt::Key_Return);
                });
            }
            return false;
        }
    } saisie;
    qApp->installEventFilter(&saisie);
    application.demarrer();
    qApp->removeEventFilter(&saisie);
    auto *principale = qobject_cast<frmMain *>(application.fenetreCourante());
    if (!principale || !QTest::qWaitForWindowExposed(principale)) {
        std::printf("fenêtre principale non affichée\n");
        return 1;
    }
    principale->repaint();
    std::printf("%.1f\n", pic());
    return 0;
}

// Nanoseconds on the clock that every process of the machine shares.
long long maintenantNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Notes the time of the last paint of the first window painted (and its children) until
// `fini` says that window has shown its first state.
class DernierePeinture : public QObject
{
public:
    std::function<bool()> fini;
    QWidget *fenetre = nullptr;
    long long ns = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::Paint && w && (!fenetre || w->window() == fenetre) && !(fini && fini())) {
            fenetre = w->window();
            ns = maintenantNs();
        }
        return false;
    }
};

// The program's start as main() does it, up to the login dialog painted with its first state:
// the time from the parent's launch, in ms.
int lancement(long long depart)
{
    QTranslator qtFrancais;
    PreparerApplication(qtFrancais);
    DernierePeinture peinture;
    // The first state is the one before the preselected entry is tried.
    peinture.fini = [&peinture] {
        auto *login = qobject_cast<FrmLogin *>(peinture.fenetre);
        return login && login->Login()->currentIndex() >= 0;
    };
    qApp->installEventFilter(&peinture);
    ServiceUiScripte ui;
    Application application(ui);
    application.demarrer();
    qApp->removeEventFilter(&peinture);
    if (!qobject_cast<FrmLogin *>(peinture.fenetre)) {
        std::printf("boîte de connexion non peinte\n");
        return 1;
    }
    std::printf("%.1f\n", (peinture.ns - depart) / 1e6);
    return 0;
}

// Runs a child program and reads the ms it prints, measured from just before its launch.
double chronometrer(const QString &programme, QStringList arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    arguments.append(QString::number(maintenantNs()));
    p.start(programme, arguments);
    p.waitForFinished(60000);
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

// Launch -> login dialog painted, beside a minimal Qt Widgets window started the same way;
// the two interleaved.
void lancements()
{
    const QString minimale = QCoreApplication::applicationDirPath() + QStringLiteral("/fenetre_minimale");
    chronometrer(minimale, {});                                           // the libraries in the
    chronometrer(QCoreApplication::applicationFilePath(), {QStringLiteral("--lancement")}); // system's cache
    QList<double> programme, reference;
    for (int t = 0; t < 7; ++t) {
        reference.append(chronometrer(minimale, {}));
        programme.append(chronometrer(QCoreApplication::applicationFilePath(), {QStringLiteral("--lancement")}));
    }
    if (programme.contains(-1) || reference.contains(-1)) {
        std::printf("ERREUR : un lancement n'a pas donné sa mesure\n");
        return;
    }
    const double p = banc::Mediane(programme), r = banc::Mediane(reference);
    std::printf("Lancement -> boîte de connexion peinte : %.1f ms   fenêtre Qt Widgets minimale : %.1f ms   rapport %.2f"
                " (objectif <= 1.3)\n",
                p, r, p / r);
}

void ajouterCompte()
{
    Base b = OuvrirBase();
    AjouterCompte(b, 1, QStringLiteral("banc"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives()));
    Reglages().ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("banc"));
}

// Runs the program's path in a child process on the current database; its figures, in ms
// and MiB.
QList<double> lancerProgramme(int documents)
{
    // The child inherits the program folder; its settings go to the same temporary folder.
    return banc::FiguresDuFils(
        {QStringLiteral("--programme"), QString::number(documents), QString::fromUtf8(qgetenv("COFRELIS_BANC_REGLAGES"))}, 8,
        600000);
}

void cheminProgramme(int dossiers, int documents)
{
    genererBase(dossiers, documents);
    ajouterCompte();
    QList<double> passes;
    TrousseauCles cles;
    unePasse(1, cles); // the key once, and the file in the system's cache
    for (int t = 0; t < 3; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        unePasse(1, cles);
        passes.append(chrono.nsecsElapsed() / 1e6);
    }
    Base b = OuvrirBase();
    const QString hachage = CompteParLogin(b, QStringLiteral("banc"))->Pass;
    // The host's speed drifts by tens of per cent within a minute: each round measures one
    // check alone, the floor and the program's path one after the other, and each figure is
    // the median of its rounds.
    const QByteArray hachageBrut = hachage.toLatin1();
    QList<double> argons, planchers, planchersSodium, connexions, suppressions, pics, cpus, defauts, picsRapides, planchersMinimaux, cpusConnexion, defautsConnexion;
    for (int t = 0; t < 5; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        VerifierMotDePasse(hachage, QStringLiteral("secret"));
        argons.append(chrono.nsecsElapsed() / 1e6);

        // The floor of Enter -> painted: the file read and deciphered in as many parts as a
        // load uses, while one Argon2id check runs beside it, as the program overlaps them.
        chrono.restart();
        std::thread lecture([&cles] { unePasseEnParties(1, cles); });
        VerifierMotDePasse(hachage, QStringLiteral("secret"));
        lecture.join();
        planchers.append(chrono.nsecsElapsed() / 1e6);

        // The same floor with the check on libsodium's own memory: what the memory the program
        // maps for the check gains on this path.
        chrono.restart();
        std::thread lectureSodium([&cles] { unePasseEnParties(1, cles); });
        if (crypto_pwhash_str_verify(hachageBrut.constData(), "secret", 6) != 0)
            std::printf("ERREUR : libsodium ne vérifie pas le hachage\n");
        lectureSodium.join();
        planchersSodium.append(chrono.nsecsElapsed() / 1e6);

        // The floor of the same path: a minimal program doing one Argon2id check, then painting
        // a window with a table of as many rows.
        {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/plancher_connexion"),
                    {hachage, QStringLiteral("secret"), QString::number(documents)});
            p.waitForFinished(60000);
            bool ok = false;
            const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
            if (!ok) {
                std::printf("ERREUR : le programme plancher n'a pas donné sa mesure\n");
                return;
            }
            planchersMinimaux.append(ms);
        }

        const QList<double> rapide = banc::FiguresDuFils({QStringLiteral("--rapide"), QString::number(documents),
                                                          QString::fromUtf8(qgetenv("COFRELIS_BANC_REGLAGES"))},
                                                         1, 600000);
        if (rapide.isEmpty()) {
            std::printf("ERREUR : le programme tapé tôt n'a pas donné sa mesure\n");
            return;
        }
        picsRapides.append(rapide[0]);

        const QList<double> v = lancerProgramme(documents);
        if (v.isEmpty()) {
            std::printf("ERREUR : le programme n'a pas donné ses mesures\n");
            return;
        }
        connexions.append(v[0]);
        suppressions.append(v[1]);
        pics.append(v[2]);
        cpus.append(v[4]);
        defauts.append(v[5]);
        cpusConnexion.append(v[6]);
        defautsConnexion.append(v[7]);
    }
    const double argon = banc::Mediane(argons);
    const double passe = banc::Mediane(passes);
    const double plancher = banc::Mediane(planchers);
    const double c = banc::Mediane(connexions), s = banc::Mediane(suppressions);
    std::printf("Entrée -> fenêtre principale peinte, %6d documents : %7.1f ms (Argon2id %.1f ms, au-delà %.1f ms)"
                "   une passe %.1f ms, rapport %.2f (hors Argon2id)\n",
                documents, c, argon, c - argon, passe, (c - argon) / passe);
    std::printf("   temps de processeur de tous les fils de l'entrée à la peinture %.1f ms, %.0f pages touchées pour la première fois\n",
                banc::Mediane(cpusConnexion), banc::Mediane(defautsConnexion));
    std::printf("   plancher (programme minimal : un contrôle Argon2id puis une fenêtre avec une table peinte) %.1f ms,"
                " rapport %.2f (objectif <= 2)\n",
                banc::Mediane(planchersMinimaux), c / banc::Mediane(planchersMinimaux));
    std::printf("   plancher (lecture en parties + Argon2id à côté) %.1f ms, rapport %.2f (objectif <= 300 ms à 100000)\n",
                plancher, c / plancher);
    std::printf("   le même plancher, Argon2id de libsodium sur sa propre mémoire : %.1f ms (gain de la mémoire projetée %.1f ms)\n",
                banc::Mediane(planchersSodium), banc::Mediane(planchersSodium) - plancher);
    std::printf("Suppression d'un document avec rechargement, %6d documents : %7.1f ms (objectif <= 100 à 100000)\n",
                documents, s);
    std::printf("   temps de processeur de tous les fils %.1f ms, %.0f pages touchées pour la première fois\n", banc::Mediane(cpus),
                banc::Mediane(defauts));
    std::printf("Pic de mémoire du programme, %6d documents : %.1f Mio (objectif <= 150 à 100000)\n", documents,
                *std::max_element(pics.begin(), pics.end()));
    std::printf("   le mot de passe tapé 50 ms après la peinture de la boîte de connexion : %.1f Mio (médiane %.1f,"
                " objectif <= 150 à 100000)\n",
                *std::max_element(picsRapides.begin(), picsRapides.end()), banc::Mediane(picsRapides));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--lancement") == 0) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("COFRELIS_BANC_REGLAGES"));
        return lancement(QByteArray(argv[2]).toLongLong());
    }
    if (argc == 4 && qstrcmp(argv[1], "--rapide") == 0) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(argv[3]));
        return programmeRapide();
    }
    if (argc == 4 && qstrcmp(argv[1], "--programme") == 0) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(argv[3]));
        return programme();
    }
    QTemporaryDir dossier, reglages, xdg;
    qputenv("COFRELIS_BANC_REGLAGES", reglages.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", reglages.path().toUtf8());
    qputenv("COFRELIS_HOME", dossier.path().toUtf8());
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("Demarrage"), QStringLiteral("1"));

    // "--connexion <documents>": only the login path, on that many documents.
    if (argc == 3 && qstrcmp(argv[1], "--connexion") == 0) {
        const int documents = QByteArray(argv[2]).toInt();
        cheminProgramme(qMax(1, documents / 100), documents);
        return 0;
    }
    cheminProgramme(100, 10000);
    lancements(); // on an account with a master password, as most are
    cheminProgramme(1000, 100000);

    ServiceUiReel ui;
    Contexte contexte(ui);
    contexte.session.NumCompteCourant = 1;
    contexte.session.LoginCourant = QStringLiteral("banc");
    const auto ecran = [] { return QRect(0, 0, 1920, 1080); };
    frmMain fenetre(contexte, nullptr, ecran);
    fenetre.show();
    comparer(fenetre, 100, 10000);
    comparer(fenetre, 1000, 100000);
    return 0;
}
