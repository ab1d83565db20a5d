#include "reglages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace cofrelis {

namespace {

std::unique_ptr<QSettings> ouvrir(const QString &fichier)
{
    if (!fichier.isEmpty())
        return std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    const QString titre = QString::fromLatin1(TitreApplication);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, titre, titre);
}

// Every spelling of the key found in the file, whatever the case of the section and the key
// (the file may be written by hand); the first is the one read.
QStringList clesExistantes(QSettings &s, const QString &section, const QString &cle)
{
    QStringList trouvees;
    for (const QString &groupe : s.childGroups()) {
        if (groupe.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        s.beginGroup(groupe);
        const QStringList cles = s.childKeys();
        s.endGroup();
        for (const QString &k : cles)
            if (k.compare(cle, Qt::CaseInsensitive) == 0)
                trouvees.append(groupe + QLatin1Char('/') + k);
    }
    return trouvees;
}

QString cleComplete(QSettings &s, const QString &section, const QString &cle)
{
    const QStringList existantes = clesExistantes(s, section, cle);
    // A new key is written in lower case.
    return existantes.isEmpty() ? section.toLower() + QLatin1Char('/') + cle.toLower() : existantes.first();
}

// The settings may hold the database password: only the user reads the file, whatever the umask.
void fichierPrive(const QString &chemin)
{
    if (!QFileInfo::exists(chemin)) {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
}

void ecrireFichier(QSettings &s)
{
    fichierPrive(s.fileName());
    s.sync();
    fichierPrive(s.fileName());
}

} // namespace

Reglages::Reglages(const QString &fichierIni) : m_fichier(fichierIni) {}

QString Reglages::lire(const QString &section, const QString &cle, const QString &defaut) const
{
    const auto s = ouvrir(m_fichier);
    const QVariant v = s->value(cleComplete(*s, section, cle));
    return v.isValid() ? v.toString() : defaut;
}

long long Reglages::lireNombre(const QString &section, const QString &cle, long long defaut) const
{
    bool ok = false;
    const long long n = lire(section, cle).trimmed().toLongLong(&ok);
    return ok ? n : defaut;
}

void Reglages::ecrire(const QString &section, const QString &cle, const QString &valeur)
{
    const auto s = ouvrir(m_fichier);
    const QString complete = cleComplete(*s, section, cle);
    // The file already says so: writing it again would only wait for the disk.
    const QVariant actuelle = s->value(complete);
    if (actuelle.isValid() && actuelle.toString() == valeur) {
        fichierPrive(s->fileName());
        return;
    }
    s->setValue(complete, valeur);
    ecrireFichier(*s);
}

void Reglages::ecrire(const QString &section, const QString &cle, long long valeur)
{
    ecrire(section, cle, QString::number(valeur));
}

bool Reglages::contient(const QString &section, const QString &cle) const
{
    const auto s = ouvrir(m_fichier);
    return !clesExistantes(*s, section, cle).isEmpty();
}

void Reglages::supprimer(const QString &section, const QString &cle)
{
    const auto s = ouvrir(m_fichier);
    for (const QString &k : clesExistantes(*s, section, cle))
        s->remove(k);
    ecrireFichier(*s);
}

QString Reglages::motDePasseBase() const
{
    return lire(QStringLiteral("Settings"), QStringLiteral("MotDePasseBase"), QStringLiteral("Tegrin"));
}

QString Reglages::fichier() const
{
    return m_fichier.isEmpty() ? ouvrir(m_fichier)->fileName() : m_fichier;
}

} // namespace cofrelis
