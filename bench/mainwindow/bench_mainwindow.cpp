// Figures of the main window: loading an account into the grid against the same reading and
// deciphering without any grid, and the time from a successful login to the window shown.
#include "base.h"
#include "chiffre.h"
#include "contexte.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "frmmain.h"
#include "application.h"
#include "mycoolgrid.h"
#include "reglages.h"
#include "serviceui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace cofrelis;

namespace {

// A database whose account 1 holds `documents` documents spread over `dossiers` folders, with
// every field filled the way a user fills them.
void genererBase(int dossiers, int documents)
{
    QFile::remove(cheminBase());
    CreerBase(cheminBase(), Reglages().motDePasseBase(), IconesNouvelleBase());
    Base b = OuvrirBase();
    b.debuter();
    Requete d = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, ?1, ?2)"));
    for (int i = 0; i < dossiers; ++i) {
        d.lier(1, 100 + i).lier(2, QStringLiteral("Dossier %1").arg(i, 4, 10, QLatin1Char('0')));
        d.executer();
        d.reinitialiser();
    }
    Requete r = b.preparer(QStringLiteral(
        "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, MotDePasse, Url, Fichier, "
        "DateDebut, DateFin, Remarques, NumIcone) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
    for (int n = 0; n < documents; ++n) {
        r.lier(1, n + 1).lier(2, 100 + n % dossiers);
        r.lier(3, Crypter(QStringLiteral("Site numéro %1").arg(n)));
        r.lier(4, Crypter(QStringLiteral("utilisateur%1@exemple.fr").arg(n)));
        r.lier(5, Crypter(QStringLiteral("Mdp-%1-x!Q").arg(n * 7919)));
        r.lier(6, Crypter(QStringLiteral("https://www.exemple%1.fr/connexion").arg(n)));
        r.lier(7, Crypter(QString()));
        r.lier(8, Crypter(QStringLiteral("01/02/2020")));
        r.lier(9, Crypter(QStringLiteral("31/12/2030")));
        r.lier(10, Crypter(QStringLiteral("Remarque sur le document %1").arg(n)));
        r.lier(11, n % 9);
        r.executer();
        r.reinitialiser();
    }
    b.valider();
}

// The same queries and deciphering as a load, without a grid.
int lireSansGrille(int numCompte)
{
    Base b = OuvrirBase();
    QList<Dossier> dossiers = DossiersDuCompte(b, numCompte);
    LecteurDocuments lecteur(b);
    int total = 0;
    for (const Dossier &d : dossiers) {
        for (const Document &doc : lecteur.duDossier(d.NumCompte, d.Num)) {
            for (int k = 0; k < 8; ++k)
                total += int(Decrypter(doc.Champs[k]).size());
        }
    }
    return total;
}

double mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

void comparer(frmMain &fenetre, int dossiers, int documents)
{
    genererBase(dossiers, documents);
    const int tours = documents > 50000 ? 3 : 7;
    QList<double> sans, avec;
    lireSansGrille(1); // warm the file cache and the key
    for (int t = 0; t < tours; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        lireSansGrille(1);
        sans.append(chrono.nsecsElapsed() / 1e6);

        fenetre.MG()->Clear();
        chrono.restart();
        fenetre.ChargerMG();
        avec.append(chrono.nsecsElapsed() / 1e6);
    }
    const double s = mediane(sans), a = mediane(avec);
    std::printf("ChargerMG %6d documents / %4d dossiers : %8.1f ms   lecture + déchiffrement seuls : %8.1f ms"
                "   rapport %.2f (objectif <= 2)   lignes %d\n",
                documents, dossiers, a, s, a / s, fenetre.MG()->RowCount);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dossier, reglages, xdg;
    qputenv("COFRELIS_HOME", dossier.path().toUtf8());
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    Reglages().ecrire(QStringLiteral("Settings"), QStringLiteral("Demarrage"), QStringLiteral("1"));

    ServiceUiReel ui;
    Contexte contexte(ui);
    contexte.session.NumCompteCourant = 1;
    contexte.session.LoginCourant = QStringLiteral("banc");
    const auto ecran = [] { return QRect(0, 0, 1920, 1080); };

    // From a successful login to the main window shown, 10,000 documents.
    genererBase(100, 10000);
    {
        QList<double> temps;
        for (int t = 0; t < 5; ++t) {
            QElapsedTimer chrono;
            chrono.start();
            auto *fenetre = new frmMain(contexte, nullptr, ecran);
            fenetre->show();
            if (!QTest::qWaitForWindowExposed(fenetre))
                std::printf("fenêtre non exposée\n");
            QCoreApplication::processEvents();
            temps.append(chrono.nsecsElapsed() / 1e6);
            delete fenetre;
        }
        std::printf("Connexion -> fenêtre principale affichée, 10000 documents : %.1f ms (médiane de 5)\n",
                    mediane(temps));
    }

    frmMain fenetre(contexte, nullptr, ecran);
    fenetre.show();
    comparer(fenetre, 100, 10000);
    comparer(fenetre, 1000, 100000);
    return 0;
}
