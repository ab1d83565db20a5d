#pragma once
#include <QString>

namespace cofrelis {

// The per-user settings store: an ini file named after the application title.
// Sections and keys are matched without regard to case; every read gives a default.
// Tests redirect the file with QSettings::setPath(IniFormat, UserScope, folder).
class Reglages
{
public:
    Reglages() = default;
    // An explicit ini file, for tools and tests that want one.
    explicit Reglages(const QString &fichierIni);

    QString lire(const QString &section, const QString &cle, const QString &defaut = {}) const;
    // Reads a number; a value that is not a number gives the default.
    long long lireNombre(const QString &section, const QString &cle, long long defaut) const;
    void ecrire(const QString &section, const QString &cle, const QString &valeur);
    void ecrire(const QString &section, const QString &cle, long long valeur);
    bool contient(const QString &section, const QString &cle) const;
    void supprimer(const QString &section, const QString &cle);

    // The database password: a setting whose default opens the delivered files.
    QString motDePasseBase() const;

    QString fichier() const;

private:
    QString m_fichier;
};

inline constexpr char TitreApplication[] = "Cofrelis";

} // namespace cofrelis
