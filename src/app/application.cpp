#include "application.h"

#include "base.h"
#include "donnees.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "fichiers.h"
#include "fichiersbase.h"
#include "frmlogin.h"
#include "frmmain.h"
#include "garde.h"
#include "iconesdefaut.h"
#include "imagesskin.h"
#include "reglages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <future>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace cofrelis {

void PreparerApplication(QTranslator &qtFrancais)
{
    QApplication::setApplicationName(QStringLiteral("Cofrelis"));
    QApplication::setOrganizationName(QStringLiteral("Cofrelis"));
    QApplication::setQuitOnLastWindowClosed(false);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (qtFrancais.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrancais);
}

QString ProblemeDemarrage(const QString &chemin, const QString &motDePasse, TrousseauCles *cles)
{
    try {
        // A file that lacks a table or a column, or is found damaged, stays as it is: the login
        // dialog would only fail later.
        if (QString probleme = ProblemeBaseDemarrage(chemin, motDePasse, cles); !probleme.isEmpty())
            return probleme;
        // A file that cannot be written would lose what is typed.
        VerifierEcriture(chemin, motDePasse, cles);
        return {};
    } catch (const ErreurBase &e) {
        return e.message();
    }
}

void ReserverFichiersSecrets(ServiceUi &ui, const QString &cheminBase, const QString &cheminReglages)
{
    const std::pair<QString, QString> fichiers[] = {{cheminBase, QStringLiteral("La base")},
                                                    {cheminReglages, QStringLiteral("Le fichier des réglages")}};
    for (const auto &[fichier, nom] : fichiers)
        if (const QString raison = ReserverAuProprietaire(fichier); !raison.isEmpty())
            ui.message(nullptr,
                       QStringLiteral("%1 « %2 » reste lisible par les autres utilisateurs de cet ordinateur : ses "
                                      "droits d'accès n'ont pas pu être réservés à son propriétaire, car %3.")
                           .arg(nom, QDir::toNativeSeparators(fichier), raison),
                       ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
    // The settings store reads and writes no such file: it keeps the settings in memory.
    if (const QString probleme = ProblemeFichierOrdinaire(cheminReglages); !probleme.isEmpty())
        ui.message(nullptr,
                   QStringLiteral("Le fichier des réglages « %1 » ne peut pas servir : %2. Le programme se sert des "
                                  "réglages par défaut, et ceux que vous changerez ne seront pas gardés après sa "
                                  "fermeture. Supprimez-le, ou mettez un fichier ordinaire à sa place.")
                       .arg(QDir::toNativeSeparators(cheminReglages), probleme),
                   ServiceUi::Boutons::Ok, ServiceUi::Icone::Erreur);
}

QList<Icone> IconesNouvelleBase()
{
    QList<Icone> icones;
    for (const IconeParDefaut &i : IconesParDefaut())
        icones.append({i.numero, i.bmp, i.libelle});
    return icones;
}

Application::Application(ServiceUi &ui) : m_contexte(ui)
{
    m_contexte.navigation = this;
}

Application::~Application()
{
    delete m_fenetre.data();
}

void Application::demarrer()
{
#ifdef __linux__
    // Secrets are deciphered in this process: no core file of it, and no other process of the
    // user may attach to it or read its memory.
    ::prctl(PR_SET_DUMPABLE, 0);
#endif
    // The background bitmap is the largest picture the dialog needs: it is decoded beside the
    // rest of the start.
    std::future<QImage> fond = std::async(std::launch::async, [] { return LireImageSkin(QStringLiteral("Fond")); });
    // Export files a crash left behind hold every secret in clear: they go before any window
    // waits for the user.
    SupprimerExports(dossierProgramme());
    const QString chemin = cheminBase();
    // So does a copy of a whole database that a stopped "Ouvrir une base" left beside it.
    SupprimerCopiesInterrompues(chemin);
    const QString motDePasse = m_contexte.reglages.lire(Reglages::MotDePasseBase);
    if (const QString refus = RefusMotDePasseBase(motDePasse); !refus.isEmpty())
        m_contexte.ui.erreurFatale(nullptr, refus);
    if (!QFileInfo::exists(chemin)) {
        try {
            CreerBase(chemin, motDePasse, IconesNouvelleBase());
        } catch (const ErreurBase &e) {
            m_contexte.ui.erreurFatale(nullptr, e.message());
        }
    }
    ReserverFichiersSecrets(m_contexte.ui, chemin, m_contexte.reglages.fichier());
    // The file's checks run on their own thread while the login dialog is built: the dialog
    // waits for them before it first reads the file, and a file they find unusable stops the
    // program before the dialog ever shows.
    std::future<QString> probleme = std::async(std::launch::async, [this, chemin, motDePasse] {
        return ProblemeDemarrage(chemin, motDePasse, &m_contexte.session.Cles);
    });
    ouvrirLogin([&] {
        // Long decoded by now: the dialog dresses its background last.
        GarderImageSkin(QStringLiteral("Fond"), fond.get());
        const QString p = probleme.get();
        if (!p.isEmpty())
            m_contexte.ui.erreurFatale(nullptr, p);
    });
}

void Application::remplacer(QWidget *nouvelle)
{
    // The window that called us unloads itself once its handler ends.
    m_fenetre = nouvelle;
}

namespace {

QString problemeIndex(const QString &chemin, const QString &motDePasse, TrousseauCles *cles)
{
    try {
        return ProblemeIndexDocuments(chemin, motDePasse, cles);
    } catch (const ErreurBase &e) {
        return e.message();
    }
}

} // namespace

void Application::afficherPrincipale()
{
    // The account shown is read from this file: another put in its place is never shown as it.
    if (!m_contexte.session.Cles.lie())
        m_contexte.session.Cles.lier(cheminBase());
    const QString probleme = m_index.valid()
                                 ? m_index.get()
                                 : problemeIndex(cheminBase(), m_contexte.reglages.lire(Reglages::MotDePasseBase), &m_contexte.session.Cles);
    if (!probleme.isEmpty())
        m_contexte.ui.erreurFatale(nullptr, probleme);
    // The login succeeded: a read started for it need not keep its memory low any longer, and
    // must not hold its read locks while the window is built.
    m_lecture.liberer();
    auto *principale = Garder(m_contexte.ui, nullptr, [&] { return new frmMain(m_contexte, nullptr, {}, &m_lecture); });
    m_lecture.abandonner(); // left unused when the window read the account itself
    remplacer(principale);
    principale->show();
}

void Application::afficherLogin()
{
    // The login dialog lists the accounts of whatever file is in place now.
    m_contexte.session.Cles.delier();
    ouvrirLogin({});
}

void Application::ouvrirLogin(const std::function<void()> &avantLecture)
{
    // Loading the dialog may already log in an account whose master password is empty; the main
    // window is then up and the dialog gone.
    FrmLogin *login = Garder(m_contexte.ui, nullptr, [&] { return FrmLogin::Afficher(m_contexte, avantLecture); });
    if (login)
        remplacer(login);
}

void Application::avantVerification(int numCompte)
{
    m_contexte.session.Cles.lier(cheminBase());
    m_lecture.lancer(numCompte, &m_contexte.session.Cles);
    m_index = std::async(std::launch::async, [chemin = cheminBase(), motDePasse = m_contexte.reglages.lire(Reglages::MotDePasseBase),
                                              cles = &m_contexte.session.Cles] {
        return problemeIndex(chemin, motDePasse, cles);
    });
}

void Application::verificationReussie()
{
    m_lecture.liberer();
}

void Application::verificationEchouee()
{
    m_index = {}; // waits for it: its answer is of no use
    m_contexte.session.Cles.delier();
    m_lecture.abandonner();
}

QWidget *Application::fenetreCourante() const
{
    return m_fenetre.data();
}

} // namespace cofrelis
