#pragma once
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace cofrelis {

// One entry of the settings file: its section, its key, and what reading it gives when the
// file has no value for it (or, for a number, a value that is not one).
struct ReglageNombre
{
    const char *section;
    const char *cle;
    long long defaut;
};

struct ReglageTexte
{
    const char *section;
    const char *cle;
    const char *defaut;
};

// A place whose default depends on the screen: reading it gives nothing when the file has no
// number for it, and the caller centres the window.
struct ReglagePlace
{
    const char *section;
    const char *cle;
};

// The per-user settings store: an ini file named after the application title. Sections and
// keys are matched without regard to case; a key the file does not hold yet is written in lower
// case, one it holds keeps its spelling. The file is read once, at the first use, and again
// only when it changed on disk; every write reaches the file at once. One store serves the
// whole application (its shared state owns it); it may be used from several threads.
// Tests redirect the file with QSettings::setPath(IniFormat, UserScope, folder).
class Reglages
{
public:
    // Every setting the program reads or writes. No other place names a key or a default.

    // Section "Settings".
    static constexpr ReglageNombre Demarrage{"Settings", "Demarrage", 0};     // "1" once the file type is registered
    static constexpr ReglageNombre Windowstate{"Settings", "Windowstate", 0}; // "0" normal, "2" whole screen
    static constexpr ReglagePlace MainLeft{"Settings", "MainLeft"};           // twips; centred when absent
    static constexpr ReglagePlace MainTop{"Settings", "MainTop"};
    static constexpr ReglageNombre Options{"Settings", "Options", 0}; // tab of the options dialog last shown
    static constexpr ReglageNombre Edition{"Settings", "Edition", 0}; // export format: HTML, text, semicolons, XML
    // Info column i of the grid is shown while its value is -1.
    static constexpr std::array<ReglageNombre, 8> Colonne{{
        {"Settings", "Colonne 0", -1},
        {"Settings", "Colonne 1", -1},
        {"Settings", "Colonne 2", -1},
        {"Settings", "Colonne 3", -1},
        {"Settings", "Colonne 4", -1},
        {"Settings", "Colonne 5", -1},
        {"Settings", "Colonne 6", -1},
        {"Settings", "Colonne 7", -1},
    }};
    // The database password; its default opens the delivered files.
    static constexpr ReglageTexte MotDePasseBase{"Settings", "MotDePasseBase", "Tegrin"};

    // Section "Couleurs": Windows colour numbers (0x00BBGGRR) as decimal text.
    static constexpr ReglageNombre Backcolor{"Couleurs", "Backcolor", 16777215}; // grid background, white
    static constexpr ReglageNombre CouleurTitre{"Couleurs", "CouleurTitre", 0};
    static constexpr ReglageNombre CouleurSection{"Couleurs", "CouleurSection", 16777215};
    static constexpr ReglageNombre CouleurParent{"Couleurs", "CouleurParent", 0};
    // The new-document dialog reads the folder colour with white for default, where the grid and
    // the options dialog take black.
    static constexpr ReglageNombre CouleurParentAjoutDocument{"Couleurs", "CouleurParent", 16777215};
    static constexpr ReglageNombre CouleurFils{"Couleurs", "CouleurFils", 0};
    static constexpr ReglageNombre CouleurSelection{"Couleurs", "CouleurSelection", 14737632}; // light grey

    // Section "Login": the login of the last successful login, as typed.
    static constexpr ReglageTexte Username{"Login", "Username", ""};

    // Section "Font": the last colour and font chosen in the menu layer's lists.
    static constexpr ReglageNombre FontColor{"Font", "FontColor", 0};
    static constexpr ReglageTexte FontName{"Font", "FontName", ""};

    Reglages();
    // An explicit ini file, for tools and tests that want one.
    explicit Reglages(const QString &fichierIni);
    ~Reglages();
    Reglages(const Reglages &) = delete;
    Reglages &operator=(const Reglages &) = delete;

    long long lire(const ReglageNombre &reglage) const;
    QString lire(const ReglageTexte &reglage) const;
    std::optional<long long> lire(const ReglagePlace &reglage) const;
    void ecrire(const ReglageNombre &reglage, long long valeur);
    // A number in the text a caller holds (a choice in the menu layer's lists), kept as it stands.
    void ecrire(const ReglageNombre &reglage, const QString &texte);
    void ecrire(const ReglageTexte &reglage, const QString &valeur);
    void ecrire(const ReglagePlace &reglage, long long valeur);

    // By section and key, for files written by hand and for tests; the program goes through
    // the table above.
    QString lire(const QString &section, const QString &cle, const QString &defaut = {}) const;
    // Reads a number; a value that is not a number gives the default.
    long long lireNombre(const QString &section, const QString &cle, long long defaut) const;
    void ecrire(const QString &section, const QString &cle, const QString &valeur);
    void ecrire(const QString &section, const QString &cle, long long valeur);
    bool contient(const QString &section, const QString &cle) const;
    void supprimer(const QString &section, const QString &cle);

    // The database password: a setting whose default opens the delivered files.
    QString motDePasseBase() const { return lire(Reglages::MotDePasseBase); }

    QString fichier() const;

private:
    class Fichier;
    std::unique_ptr<Fichier> m_fichier;
};

inline constexpr char TitreApplication[] = "Cofrelis";

} // namespace cofrelis
