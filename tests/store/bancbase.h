#pragma once
// What the database tests share: another program on the same file, documents written in bulk,
// what a window would have seen.
#include "fixture.h"

#include "basesabimees.h"
#include "chiffre.h"
#include "lectureseule.h"
#include "reglages.h"
#include "traces.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cofrelis::test {

inline QByteArray empreinte(const QString &chemin)
{
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

inline int compterDans(Base &b, const QString &sql)
{
    long long n = 0;
    b.valeurEntiere(sql, n);
    return int(n);
}

inline int compter(const QString &sql)
{
    Base b = OuvrirBase();
    return compterDans(b, sql);
}

// Another program's connection that holds the file locked in a transaction of its own, then,
// from another thread, runs its statements and commits. It waits for a lock as the program does
// (2 ms between tries, 5 s at most), and says when it had to.
class AutreProgramme
{
public:
    explicit AutreProgramme(const char *debut) : m_base(Base::ouvrir(cheminBase(), QStringLiteral("Tegrin")))
    {
        sqlite3_busy_handler(m_base.handle(), &AutreProgramme::attendreVerrou, this);
        m_base.executer(QString::fromLatin1(debut));
    }
    ~AutreProgramme()
    {
        if (m_fil.joinable())
            m_fil.join();
    }
    // After `delai`, which gives the operation under test the time to start waiting for the
    // lock: nothing is asserted on it, the operation waits for the commit whenever it comes.
    void puis(const QStringList &requetes, std::chrono::milliseconds delai = std::chrono::milliseconds(300))
    {
        m_fil = std::thread([this, requetes, delai] {
            std::this_thread::sleep_for(delai);
            try {
                for (const QString &r : requetes)
                    m_base.executer(r);
                m_base.valider();
            } catch (const ErreurBase &e) {
                m_erreur = e.message();
            }
            m_fini = true;
        });
    }
    // Waits until its statements met a lock held by another connection, or went through.
    void attendreRetenuOuFini() const
    {
        const QDeadlineTimer limite(10000);
        while (!m_retenu && !m_fini && !limite.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QString attendre()
    {
        m_fil.join();
        return m_erreur;
    }

private:
    static int attendreVerrou(void *soi, int essais)
    {
        static_cast<AutreProgramme *>(soi)->m_retenu = true;
        if (essais >= 2500)
            return 0;
        sqlite3_sleep(2);
        return 1;
    }

    Base m_base;
    std::thread m_fil;
    QString m_erreur;
    std::atomic<bool> m_retenu{false};
    std::atomic<bool> m_fini{false};
};

// What a window would have loaded for document `num` of folder `dossier` (account 1).
inline quint64 vue(int num, int dossier)
{
    Base b = OuvrirBase();
    for (const Document &d : LecteurDocuments(b).duDossier(1, dossier))
        if (d.Num == num)
            return d.Empreinte;
    return 0;
}

// What another program does to document 3 of folder 2 (account 1): deletes it and adds "Delta",
// which takes its number; changes its password; or deletes it.
enum Changement { Remplace, Modifie, Supprime };

inline void changerAilleurs(Changement changement)
{
    Base b = OuvrirBase();
    if (changement != Modifie)
        b.executer(QStringLiteral("DELETE FROM Documents WHERE Num = 3"));
    if (changement == Remplace) {
        Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, MotDePasse) "
                                              "VALUES (1, 3, 2, ?1, ?2)"));
        r.lier(1, Crypter(QStringLiteral("Delta"))).lier(2, Crypter(QStringLiteral("mdp delta")));
        r.executer();
    } else if (changement == Modifie) {
        Requete r = b.preparer(QStringLiteral("UPDATE Documents SET MotDePasse = ?1 WHERE Num = 3"));
        r.lier(1, Crypter(QStringLiteral("changé ailleurs")));
        r.executer();
    }
}

// Documents numbered 1 to n, every third one of account 2, the others of account 1, in folders
// 1 to 7; each title names its number.
inline void remplirDocuments(int n)
{
    Base b = OuvrirBase();
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral(
        "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, Remarques, NumIcone) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    for (int i = 1; i <= n; ++i) {
        r.lier(1, i % 3 == 0 ? 2 : 1).lier(2, i).lier(3, 1 + i % 7).lier(4, QStringLiteral("titre %1").arg(i));
        if (i % 5 == 0)
            r.lierNull(5);
        else
            r.lier(5, QStringLiteral("remarque é %1").arg(i));
        r.lier(6, i % 9);
        r.executer();
        r.reinitialiser();
    }
    t.valider();
}

// A row as a pass hands it, in a form that outlives the call.
inline QString ligneLue(const LigneDocument &l)
{
    QString texte = QStringLiteral("%1|%2|%3|%4").arg(l.rowid).arg(l.Num).arg(l.NumDossier).arg(l.NumIcone);
    for (int k = 0; k < 8; ++k)
        texte += QLatin1Char('|') + (l.Null[k] ? QStringLiteral("<nul>") : QString::fromUtf8(l.Champs[k]));
    return texte;
}

inline std::vector<Base> connexionsEnPlus(int nombre)
{
    std::vector<Base> connexions;
    for (int k = 0; k < nombre; ++k)
        connexions.push_back(OuvrirBase());
    return connexions;
}

inline QStringList passeUnique(int numCompte)
{
    Base b = OuvrirBase();
    QStringList lignes;
    ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) { lignes << ligneLue(l); });
    lignes.sort();
    return lignes;
}

// Whether another process finds a read lock held on the database: it asks the system whether it
// could take a write lock over the engine's shared-lock bytes, without taking it.
inline bool verrouVuDAilleurs()
{
    const QByteArray chemin = QFile::encodeName(cheminBase());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(chemin.constData(), O_RDWR);
        struct flock l = {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000002; // the engine's shared range, after its pending and reserved bytes
        l.l_len = 510;
        const bool vu = fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
        ::_exit(vu ? 0 : 1);
    }
    int statut = 0;
    return pid > 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// The file's first page as a reading of it sees it.
inline QByteArray temoinLu()
{
    Base b = OuvrirBase();
    const LectureFigee lecture(b);
    return TemoinFichier(b);
}

} // namespace cofrelis::test
