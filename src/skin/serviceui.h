#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class QFileDialog;
class QWidget;

namespace cofrelis {

// Every message box, file dialog and colour dialog of the program goes through this service,
// so that tests can script the answers.
class ServiceUi
{
public:
    enum class Boutons { Ok, OuiNon };
    enum class Icone { Information, Question, Erreur };
    enum class Reponse { Ok, Oui, Non };

    virtual ~ServiceUi() = default;

    // A message box titled with the application title, buttons "OK" or "Oui"/"Non".
    virtual Reponse message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone) = 0;
    // Open and save-as dialogs: the chosen path, or the empty text when cancelled.
    virtual QString ouvrirFichier(QWidget *parent, const QString &filtre) = 0;
    virtual QString enregistrerFichier(QWidget *parent, const QString &filtre) = 0;
    // The colour dialog: no value when cancelled.
    virtual std::optional<QColor> choisirCouleur(QWidget *parent, const QColor &initiale) = 0;
    // Shows a French message naming the file or step and the reason, then ends the program
    // with a non-zero status. The real service also prints it on the standard error, and shows
    // no box where no screen can show one (the offscreen and minimal platforms).
    [[noreturn]] virtual void erreurFatale(QWidget *parent, const QString &message) = 0;
    // Ends the program at once (the answer Yes to the quit question): nothing more runs.
    [[noreturn]] virtual void quitter() = 0;

    // Shortcuts for the two kinds of box the program shows.
    bool demander(QWidget *parent, const QString &question)
    {
        return message(parent, question, Boutons::OuiNon, Icone::Question) == Reponse::Oui;
    }
    void informer(QWidget *parent, const QString &texte) { message(parent, texte, Boutons::Ok, Icone::Information); }
};

// Sets up the save-as dialog for a filter in the program's form ("Les bases de Cofrelis|*.cfl"):
// title, filter, and the filter's extension added to a name typed without one.
void PreparerEnregistrement(QFileDialog &dialogue, const QString &filtre);

// The real dialogs.
class ServiceUiReel : public ServiceUi
{
public:
    Reponse message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone) override;
    QString ouvrirFichier(QWidget *parent, const QString &filtre) override;
    QString enregistrerFichier(QWidget *parent, const QString &filtre) override;
    std::optional<QColor> choisirCouleur(QWidget *parent, const QColor &initiale) override;
    [[noreturn]] void erreurFatale(QWidget *parent, const QString &message) override;
    [[noreturn]] void quitter() override;
};

// Thrown by the scripted service where the real one would end the program.
struct ArretProgramme : std::runtime_error
{
    explicit ArretProgramme(int code) : std::runtime_error("arrêt du programme"), statut(code) {}
    int statut;
};

// For tests: answers come from queues, every box is recorded.
// An empty queue answers Oui to questions and cancels file and colour dialogs.
// erreurFatale and quitter throw ArretProgramme: tests reach those paths by calling the
// handler directly, never through the event loop.
class ServiceUiScripte : public ServiceUi
{
public:
    struct Message
    {
        QString texte;
        Boutons boutons;
        Icone icone;
    };

    QList<Reponse> reponses;
    QStringList fichiersOuverts;
    QStringList fichiersEnregistres;
    QList<std::optional<QColor>> couleurs;

    // Runs when a question is asked, before its answer is taken (what the user would do meanwhile).
    std::function<void()> pendantQuestion;

    QList<Message> messages;
    QStringList erreursFatales;
    int demandesDeFichier = 0;
    bool aQuitte = false;

    Reponse message(QWidget *parent, const QString &texte, Boutons boutons, Icone icone) override;
    QString ouvrirFichier(QWidget *parent, const QString &filtre) override;
    QString enregistrerFichier(QWidget *parent, const QString &filtre) override;
    std::optional<QColor> choisirCouleur(QWidget *parent, const QColor &initiale) override;
    [[noreturn]] void erreurFatale(QWidget *parent, const QString &message) override;
    [[noreturn]] void quitter() override;

    QStringList textes() const;
};

} // namespace cofrelis
