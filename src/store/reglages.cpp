#include "reglages.h"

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

QString cleComplete(const QString &section, const QString &cle)
{
    // Folding both parts to lower case makes "Backcolor" and "BackColor" the same key.
    return section.toLower() + QLatin1Char('/') + cle.toLower();
}

} // namespace

Reglages::Reglages(const QString &fichierIni) : m_fichier(fichierIni) {}

QString Reglages::lire(const QString &section, const QString &cle, const QString &defaut) const
{
    const auto s = ouvrir(m_fichier);
    const QVariant v = s->value(cleComplete(section, cle));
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
    s->setValue(cleComplete(section, cle), valeur);
    s->sync();
}

void Reglages::ecrire(const QString &section, const QString &cle, long long valeur)
{
    ecrire(section, cle, QString::number(valeur));
}

bool Reglages::contient(const QString &section, const QString &cle) const
{
    return ouvrir(m_fichier)->contains(cleComplete(section, cle));
}

void Reglages::supprimer(const QString &section, const QString &cle)
{
    const auto s = ouvrir(m_fichier);
    s->remove(cleComplete(section, cle));
    s->sync();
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
