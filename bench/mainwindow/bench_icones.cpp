// Enter -> main window shown, on an account with the default icon library and on the same
// account whose table Icones also holds 60 pictures of 4096 by 4096 pixels whose data match
// their header (a library another hand filled). Each figure is measured in a fresh process, as
// a user starts the program; the CPU time of the whole child is printed beside.
#include "application.h"
#include "base.h"
#include "basebanc.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "frmlogin.h"
#include "motdepasse.h"
#include "programmebanc.h"
#include "reglages.h"
#include "serviceui.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>
#include <sys/resource.h>

using namespace cofrelis;

namespace {

double cpuMs()
{
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// In the child: the login dialog, the password typed, Enter, the main window shown and
// painted; prints the ms from Enter and the CPU ms of the whole process.
int programme()
{
    QTranslator qtFrancais;
    PreparerApplication(qtFrancais);
    ServiceUiScripte ui;
    Application application(ui);
    application.demarrer();
    FrmLogin *login = banc::BoiteDeConnexion(application);
    if (!login)
        return 1;
    QElapsedTimer chrono;
    if (!banc::Connecter(application, *login, QStringLiteral("secret"), chrono))
        return 1;
    std::printf("%.1f %.1f\n", chrono.nsecsElapsed() / 1e6, cpuMs());
    return 0;
}

// A grey picture of `cote` pixels a side as PNG: its image data inflate to the full rows.
QByteArray grandePng(int cote, int nuance)
{
    QImage image(cote, cote, QImage::Format_Grayscale8);
    image.fill(QColor(nuance, nuance, nuance));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--programme") == 0) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
        return programme();
    }
    const banc::DossiersBanc dossiers;
    Reglages().ecrire(Reglages::Demarrage, 1);
    Reglages().ecrire(Reglages::Username, QStringLiteral("banc"));
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), IconesNouvelleBase());
    {
        Base b = OuvrirBase();
        RemplirBaseBanc(b, 20, 1000);
        AjouterCompte(b, 1, QStringLiteral("banc"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives()));
    }
    constexpr int Lignes = 60, Cote = 4096;
    const QList<Icone> defaut = ListeIcones();
    QList<Icone> grandes = defaut;
    const QByteArray png = grandePng(Cote, 128);
    for (int i = 0; i < Lignes; ++i)
        grandes.append({int(defaut.size()) + 1 + i, png, QStringLiteral("Grande %1").arg(i + 1)});
    std::printf("Image de %d × %d pixels : %.1f Kio stockés, %.1f Mio une fois inflatée\n", Cote, Cote,
                png.size() / 1024.0, (qint64(Cote) * (Cote + 1)) / (1024.0 * 1024.0));

    double simple = 0;
    for (const bool avecGrandes : {false, true}) {
        EnregistrerIcones(avecGrandes ? grandes : defaut);
        QList<double> connexions, cpus;
        for (int t = 0; t < 3; ++t) {
            const QList<double> v = banc::FiguresDuFils({QStringLiteral("--programme")}, 2, -1);
            if (v.isEmpty()) {
                std::printf("ERREUR : une mesure n'a pas abouti\n");
                return 1;
            }
            connexions.append(v[0]);
            cpus.append(v[1]);
        }
        const double mediane = banc::Mediane(connexions);
        if (!avecGrandes)
            simple = mediane;
        std::printf("%-38s Entrée -> fenêtre principale (1000 documents) %8.1f ms   CPU du processus %8.1f ms%s\n",
                    avecGrandes ? "Icones + 60 images de 4096 × 4096 :" : "Bibliothèque par défaut :", mediane,
                    banc::Mediane(cpus),
                    avecGrandes ? qPrintable(QStringLiteral("   écart %1 ms (objectif <= ~1000)").arg(mediane - simple, 0, 'f', 1))
                                : "");
    }
    return 0;
}
