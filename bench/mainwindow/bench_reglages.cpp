// Enter -> main window shown, with a settings file of a few lines and with one of tens of
// megabytes (a file that other programs or a hand filled with lines of their own); beside it,
// the start up to the login dialog shown, which reads the file. Each figure is measured in a
// fresh process, as a user starts the program.
#include "application.h"
#include "base.h"
#include "basebanc.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "frmlogin.h"
#include "motdepasse.h"
#include "programmebanc.h"
#include "serviceui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

using namespace cofrelis;

namespace {

// The program's own settings written by hand, with capitals of their own, and `octets` more of
// lines of another section.
void ecrireReglages(const QString &dossier, qint64 octets)
{
    QFile f(dossier + QStringLiteral("/Cofrelis/Cofrelis.ini"));
    QFile::remove(f.fileName());
    f.open(QIODevice::WriteOnly);
    f.write("[SETTINGS]\nDEMARRAGE=1\nwindowstate=0\nMainLeft=1200\nMainTop=900\n"
            "[couleurs]\nBACKCOLOR=16777215\n[LOGIN]\nusername=banc\n");
    if (octets > 0) {
        f.write("[Historique]\n");
        QByteArray ligne;
        for (qint64 n = 0, ecrits = 0; ecrits < octets; ++n) {
            ligne = "entree" + QByteArray::number(n) + '=' + QByteArray(64, 'x') + '\n';
            f.write(ligne);
            ecrits += ligne.size();
        }
    }
}

// In the child: the login dialog, the password typed, Enter, the main window shown and
// painted; prints the ms of the start up to the dialog shown, and from Enter.
int programme()
{
    QTranslator qtFrancais;
    PreparerApplication(qtFrancais);
    ServiceUiScripte ui;
    QElapsedTimer chrono;
    chrono.start();
    Application application(ui);
    application.demarrer();
    FrmLogin *login = banc::BoiteDeConnexion(application);
    if (!login)
        return 1;
    const double demarrage = chrono.nsecsElapsed() / 1e6;
    if (!banc::Connecter(application, *login, QStringLiteral("secret"), chrono))
        return 1;
    std::printf("%.1f %.1f\n", demarrage, chrono.nsecsElapsed() / 1e6);
    return 0;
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
    const QTemporaryDir &reglages = dossiers.reglages;
    QDir().mkpath(reglages.path() + QStringLiteral("/Cofrelis"));
    ecrireReglages(reglages.path(), 0);
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), IconesNouvelleBase());
    {
        Base b = OuvrirBase();
        RemplirBaseBanc(b, 20, 1000);
        AjouterCompte(b, 1, QStringLiteral("banc"), HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives()));
    }
    // COFRELIS_BANC_REGLAGES_MIO sets the size of the large file (50 MiB by default).
    const qint64 mio = qEnvironmentVariableIsSet("COFRELIS_BANC_REGLAGES_MIO")
                           ? qEnvironmentVariableIntValue("COFRELIS_BANC_REGLAGES_MIO")
                           : 50;
    for (const qint64 taille : {qint64(0), mio * 1024 * 1024}) {
        QList<double> demarrages, connexions;
        for (int t = 0; t < 3; ++t) {
            ecrireReglages(reglages.path(), taille);
            const QList<double> v = banc::FiguresDuFils({QStringLiteral("--programme")}, 2, -1);
            if (v.isEmpty()) {
                std::printf("ERREUR : une mesure n'a pas abouti\n");
                return 1;
            }
            demarrages.append(v[0]);
            connexions.append(v[1]);
        }
        std::printf("Fichier de réglages de %5.1f Mio : Entrée -> fenêtre principale (1000 documents) %8.1f ms"
                    "   démarrage -> boîte de connexion affichée %8.1f ms\n",
                    double(QFileInfo(reglages.path() + QStringLiteral("/Cofrelis/Cofrelis.ini")).size()) / (1024 * 1024),
                    banc::Mediane(connexions), banc::Mediane(demarrages));
    }
    return 0;
}
