#include "reglages.h"

#include "fichiers.h"
#include "traces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSettings>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>

namespace cofrelis {

namespace {

// The file QSettings gives the application's settings, found without reading it: a store under
// a name no file bears tells the folder (the one QSettings::setPath chose included), and the
// application's file is named there as QSettings names it.
QString fichierParDefaut()
{
    const QString sonde = QStringLiteral("cofrelis-emplacement-") + QUuid::createUuid().toString(QUuid::Id128);
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, sonde, sonde);
    const QString dossier = QFileInfo(QFileInfo(s.fileName()).absolutePath()).path();
    const QString titre = QString::fromLatin1(TitreApplication);
    return dossier + QLatin1Char('/') + titre + QLatin1Char('/') + titre + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> ouvrir(const QString &fichier)
{
    auto s = std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    // Every write is synced at once: the flush QSettings would post to itself later is dropped,
    // whichever thread opened the store.
    s->moveToThread(nullptr);
    return s;
}

// What tells that the file changed on disk: QSettings writes a new file and renames it over
// the old one, so a write by anyone gives another inode.
struct Empreinte
{
    bool existe = false;
    long long device = 0, inode = 0, taille = 0, modifieNs = 0;
    bool operator==(const Empreinte &) const = default;
};

Empreinte empreinte(const QString &chemin)
{
    struct stat s;
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return {};
    return {true, (long long)s.st_dev, (long long)s.st_ino, (long long)s.st_size,
            (long long)s.st_mtim.tv_sec * 1'000'000'000 + s.st_mtim.tv_nsec};
}

// The settings may hold the database password: only the user reads the file, whatever the umask.
// A file that is not the user's own regular file is left as it is.
void fichierPrive(const QString &chemin)
{
    if (!QFileInfo::exists(chemin)) {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return;
    }
    ReserverAuProprietaire(chemin);
}

} // namespace

// The file parsed once, with the spellings of the keys of the sections read so far. A path that
// leads to something else than a regular file (a device, a FIFO, a socket, a folder) is never
// read or written, which could wait forever: the settings then live in memory until the end of
// the run.
class Reglages::Fichier
{
public:
    explicit Fichier(const QString &chemin) : m_demande(chemin) {}

    QMutex verrou;

    // The settings as the file holds them: opened at the first use, read again only when the
    // file changed since this store last read or wrote it. Under the lock.
    void aJour()
    {
        if (!m_ouvert) {
            m_ouvert = true;
            m_chemin = m_demande.isEmpty() ? fichierParDefaut() : QFileInfo(m_demande).absoluteFilePath();
            m_cles.clear();
            m_empreinte = empreinte(m_chemin);
            if (ProblemeFichierOrdinaire(m_chemin).isEmpty())
                m_settings = ouvrir(m_chemin);
            signalerEchec();
        } else if (m_settings && empreinte(m_chemin) != m_empreinte) {
            m_cles.clear();
            m_empreinte = empreinte(m_chemin);
            if (!ProblemeFichierOrdinaire(m_chemin).isEmpty())
                garderEnMemoire();
            else
                m_settings->sync();
            signalerEchec();
        }
    }

    const QString &chemin()
    {
        aJour();
        return m_chemin;
    }

    // Every spelling of the key found in the file, whatever the case of the section and the
    // key (the file may be written by hand); the first is the one read. Under the lock, after
    // aJour().
    QStringList existantes(const QString &section, const QString &cle)
    {
        const QString pliee = section.toCaseFolded();
        auto cles = m_cles.find(pliee);
        if (cles == m_cles.end()) {
            cles = m_cles.insert(pliee, {});
            for (const QString &groupe : groupes(section))
                for (const QString &k : clesDuGroupe(groupe))
                    (*cles)[k.toCaseFolded()].append(groupe + QLatin1Char('/') + k);
        }
        return cles->value(cle.toCaseFolded());
    }

    QVariant valeur(const QString &section, const QString &cle)
    {
        aJour();
        const QStringList e = existantes(section, cle);
        return e.isEmpty() ? QVariant() : lireCle(e.first());
    }

    void ecrire(const QString &section, const QString &cle, const QString &valeur)
    {
        avantEcriture();
        const QStringList e = existantes(section, cle);
        // A new key is written in lower case.
        const QString complete = e.isEmpty() ? section.toLower() + QLatin1Char('/') + cle.toLower() : e.first();
        // The file already says so: writing it again would only wait for the disk.
        const QVariant actuelle = lireCle(complete);
        if (actuelle.isValid() && actuelle.toString() == valeur) {
            if (m_settings)
                fichierPrive(m_chemin);
            return;
        }
        if (m_settings)
            m_settings->setValue(complete, valeur);
        else
            m_memoire.insert(complete, valeur);
        if (e.isEmpty())
            m_cles[section.toCaseFolded()][cle.toCaseFolded()].append(complete);
        ecrireFichier();
    }

    void supprimer(const QString &section, const QString &cle)
    {
        avantEcriture();
        for (const QString &k : existantes(section, cle)) {
            if (m_settings)
                m_settings->remove(k);
            else
                m_memoire.remove(k);
        }
        m_cles[section.toCaseFolded()].remove(cle.toCaseFolded());
        ecrireFichier();
    }

private:
    QVariant lireCle(const QString &complete) const
    {
        if (m_settings)
            return m_settings->value(complete);
        const auto v = m_memoire.constFind(complete);
        return v == m_memoire.cend() ? QVariant() : QVariant(*v);
    }

    QStringList clesDuGroupe(const QString &groupe)
    {
        if (m_settings) {
            m_settings->beginGroup(groupe);
            const QStringList enfants = m_settings->childKeys();
            m_settings->endGroup();
            return enfants;
        }
        QStringList enfants;
        const QString prefixe = groupe + QLatin1Char('/');
        for (auto it = m_memoire.lowerBound(prefixe); it != m_memoire.cend() && it.key().startsWith(prefixe); ++it)
            enfants.append(it.key().mid(prefixe.size()));
        return enfants;
    }

    QStringList tousLesGroupes() const
    {
        if (m_settings)
            return m_settings->childGroups();
        QStringList g;
        for (auto it = m_memoire.cbegin(); it != m_memoire.cend(); ++it) {
            const QString groupe = it.key().section(QLatin1Char('/'), 0, 0);
            if (g.isEmpty() || g.last() != groupe)
                g.append(groupe);
        }
        return g;
    }

    // The file became something else than a regular file: what was read or written so far goes
    // on in memory, and QSettings, which holds no unwritten change (each is synced at once),
    // lets it go without touching the file.
    void garderEnMemoire()
    {
        for (const QString &k : m_settings->allKeys())
            m_memoire.insert(k, m_settings->value(k).toString());
        m_settings.reset();
    }

    // The spellings of a section that hold keys, in the order QSettings lists sections. Each
    // case of its letters is tried in turn (2^8 at most for the sections of the table): listing
    // every section would walk every key of the file, which other programs may fill with large
    // sections of their own.
    QStringList groupes(const QString &section)
    {
        QList<qsizetype> lettres;
        for (qsizetype i = 0; i < section.size(); ++i)
            if (section.at(i).toLower() != section.at(i).toUpper())
                lettres.append(i);
        QStringList trouves;
        if (lettres.size() > 12 || !m_settings) {
            for (const QString &g : tousLesGroupes())
                if (g.compare(section, Qt::CaseInsensitive) == 0)
                    trouves.append(g);
            return trouves;
        }
        const QString minuscules = section.toLower();
        for (quint32 masque = 0; masque < (1u << lettres.size()); ++masque) {
            QString g = minuscules;
            for (qsizetype k = 0; k < lettres.size(); ++k)
                if (masque & (1u << k))
                    g[lettres[k]] = g[lettres[k]].toUpper();
            m_settings->beginGroup(g);
            const bool presente = !m_settings->childKeys().isEmpty();
            m_settings->endGroup();
            if (presente)
                trouves.append(g);
        }
        std::sort(trouves.begin(), trouves.end());
        return trouves;
    }

    // Before a change: a file put in the place of the settings since they were last read is not
    // written. Checked before QSettings holds the change, which it would write when let go.
    void avantEcriture()
    {
        aJour();
        if (m_settings && !ProblemeFichierOrdinaire(m_chemin).isEmpty()) {
            garderEnMemoire();
            signalerEchec();
        }
    }

    void ecrireFichier()
    {
        if (!m_settings)
            return;
        fichierPrive(m_chemin);
        m_settings->sync();
        fichierPrive(m_chemin);
        m_empreinte = empreinte(m_chemin);
        signalerEchec();
    }

    // QSettings keeps the first failure it met: it is traced once, and so is a file that is not
    // one.
    void signalerEchec()
    {
        if (m_echecSignale || (m_settings && m_settings->status() == QSettings::NoError))
            return;
        m_echecSignale = true;
        if (m_settings && m_settings->status() == QSettings::FormatError)
            qCWarning(lcStore).noquote() << "settings file read with a format error:" << m_chemin;
        else
            qCWarning(lcStore).noquote() << "settings file cannot be read or written, changed settings last until the "
                                            "end of the run:"
                                         << m_chemin;
    }

    const QString m_demande;
    QString m_chemin;
    bool m_ouvert = false;
    std::unique_ptr<QSettings> m_settings; // null while the settings live in memory
    QMap<QString, QString> m_memoire;      // by "section/key", as spelt
    // By folded section, then folded key.
    QHash<QString, QHash<QString, QStringList>> m_cles;
    Empreinte m_empreinte;
    bool m_echecSignale = false;
};

Reglages::Reglages() : m_fichier(std::make_unique<Fichier>(QString())) {}

Reglages::Reglages(const QString &fichierIni) : m_fichier(std::make_unique<Fichier>(fichierIni)) {}

Reglages::~Reglages() = default;

long long Reglages::lire(const ReglageNombre &reglage) const
{
    return lireNombre(QLatin1String(reglage.section), QLatin1String(reglage.cle), reglage.defaut);
}

QString Reglages::lire(const ReglageTexte &reglage) const
{
    return lire(QLatin1String(reglage.section), QLatin1String(reglage.cle), QString::fromUtf8(reglage.defaut));
}

std::optional<long long> Reglages::lire(const ReglagePlace &reglage) const
{
    bool ok = false;
    const long long n = lire(QLatin1String(reglage.section), QLatin1String(reglage.cle)).trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

void Reglages::ecrire(const ReglageNombre &reglage, long long valeur)
{
    ecrire(QLatin1String(reglage.section), QLatin1String(reglage.cle), QString::number(valeur));
}

void Reglages::ecrire(const ReglageNombre &reglage, const QString &texte)
{
    ecrire(QLatin1String(reglage.section), QLatin1String(reglage.cle), texte);
}

void Reglages::ecrire(const ReglageTexte &reglage, const QString &valeur)
{
    ecrire(QLatin1String(reglage.section), QLatin1String(reglage.cle), valeur);
}

void Reglages::ecrire(const ReglagePlace &reglage, long long valeur)
{
    ecrire(QLatin1String(reglage.section), QLatin1String(reglage.cle), QString::number(valeur));
}

QString Reglages::lire(const QString &section, const QString &cle, const QString &defaut) const
{
    QMutexLocker verrou(&m_fichier->verrou);
    const QVariant v = m_fichier->valeur(section, cle);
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
    QMutexLocker verrou(&m_fichier->verrou);
    m_fichier->ecrire(section, cle, valeur);
}

void Reglages::ecrire(const QString &section, const QString &cle, long long valeur)
{
    ecrire(section, cle, QString::number(valeur));
}

bool Reglages::contient(const QString &section, const QString &cle) const
{
    QMutexLocker verrou(&m_fichier->verrou);
    m_fichier->aJour();
    return !m_fichier->existantes(section, cle).isEmpty();
}

void Reglages::supprimer(const QString &section, const QString &cle)
{
    QMutexLocker verrou(&m_fichier->verrou);
    m_fichier->supprimer(section, cle);
}

QString Reglages::fichier() const
{
    QMutexLocker verrou(&m_fichier->verrou);
    return m_fichier->chemin();
}

} // namespace cofrelis
