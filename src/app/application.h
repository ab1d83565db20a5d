#pragma once
#include "chargement.h"
#include "contexte.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <future>

class QTranslator;

namespace cofrelis {

class FenetreHabillee;
struct Icone;

// What the program sets up once its QApplication exists: its names, and a French interface
// whatever the system's language (dates, times and Qt's own buttons, through `qtFrancais`).
void PreparerApplication(QTranslator &qtFrancais);

// Why the program cannot start on this database file, in French: a missing table or column, a
// damaged file, or one that cannot be written; empty when it can. Safe on any thread.
QString ProblemeDemarrage(const QString &chemin, const QString &motDePasse, TrousseauCles *cles);

// Takes the other users' rights off the database and the settings file (through links too),
// silently; tells the user when one of them cannot be made their own, and when the settings
// file is no regular file (the settings then last until the end of the run). A database that is
// no regular file is left to the start's checks, which refuse it.
void ReserverFichiersSecrets(ServiceUi &ui, const QString &cheminBase, const QString &cheminReglages);

// The icon library a new database file receives: the program's default icons.
QList<Icone> IconesNouvelleBase();

// Owns the shared state and moves between the login dialog and the main window: at most one
// of the two is loaded at a time.
class Application : public QObject, public Navigation
{
    Q_OBJECT

public:
    explicit Application(ServiceUi &ui);
    ~Application() override;

    Contexte &contexte() { return m_contexte; }

    // Makes the process non-dumpable, removes export files left by a crash, stops on a database
    // password setting that cannot key a file, creates the database file when it is missing,
    // takes the other users' rights off it and off the settings file, checks it (tables,
    // columns, length, small tables and their indexes) and that it can be written, then shows
    // the login dialog. The checks run while the dialog is built; it reads the file and shows only once
    // they passed.
    void demarrer();

    // Stops the program when the documents' indexes are found damaged (checked beside the
    // password, or here when no password was checked), before the window lets the user type.
    void afficherPrincipale() override;
    void afficherLogin() override;
    void avantVerification(int numCompte) override;
    void verificationReussie() override;
    void verificationEchouee() override;

    QWidget *fenetreCourante() const;

private:
    void remplacer(QWidget *nouvelle);
    void ouvrirLogin(const std::function<void()> &avantLecture);

    Contexte m_contexte;
    QPointer<QWidget> m_fenetre;
    // Uses the session's keys: ends before the context goes.
    LectureAnticipee m_lecture;
    // The check of the documents' indexes, run beside the password's; the same.
    std::future<QString> m_index;
};

} // namespace cofrelis
