#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace cofrelis {

class Reglages;

// A database failure. Its message is French and names the file and the reason; the windows
// show it and end the program (the store never shows anything itself).
class ErreurBase : public std::runtime_error
{
public:
    explicit ErreurBase(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The file stayed locked by another program past the wait: the step did nothing and may be
// tried again.
class BaseOccupee : public ErreurBase
{
public:
    using ErreurBase::ErreurBase;
};

// What the file holds cannot be read: a damaged page, or a file the database password does not
// open. The step wrote nothing.
class BaseIllisible : public ErreurBase
{
public:
    using ErreurBase::ErreurBase;
};

// The file could not be written: the disk is full, the file, its folder or the medium is
// read-only, or the system reported an input/output error. The step wrote nothing (its
// transaction was rolled back) and may be tried again once the cause is removed.
class BaseNonEcrite : public ErreurBase
{
public:
    using ErreurBase::ErreurBase;
};

// The file is another database than the one the key ring was bound to (TrousseauCles::lier):
// another file was put in its place. The step wrote nothing.
class BaseRemplacee : public BaseIllisible
{
public:
    using BaseIllisible::BaseIllisible;
};

class Requete;

// How the program derives a file's page key from the database password and the file's first 16
// bytes (its salt): PBKDF2-HMAC-SHA1 over `tours` rounds, 32 bytes. By default the engine's own
// rule, as its version 3 applies it to a password.
struct RegleCle
{
    int tours = 64000;
};

// Whether the linked engine derives page keys by `regle`: a small temporary file that the engine
// keys from a password of the check's own opens with the key the rule derives from it. Two
// derivations; false when the file cannot be made.
bool MoteurDeriveSelonRegle(const RegleCle &regle);

// The keys of the database files this program has opened, by file salt and password. Deriving a
// key costs over ten milliseconds and every operation opens the file, so the application keeps
// one ring for its whole run; an open without a ring lets the engine derive the key itself.
// The ring's keys are used only where the engine was found to derive the same ones: its first
// opening checks that once (MoteurDeriveSelonRegle); an engine with another rule is handed the
// password at every opening, slower but right.
// Threads may share a ring: a read started ahead opens the file while the window is built.
class TrousseauCles
{
public:
    explicit TrousseauCles(const RegleCle &regle = {}) : m_regle(regle) {}
    TrousseauCles(const TrousseauCles &) = delete;
    TrousseauCles &operator=(const TrousseauCles &) = delete;
    ~TrousseauCles();

    // The raw page key for a file whose first 16 bytes are `sel`, by the ring's rule.
    QByteArray cle(const QByteArray &sel, const QString &motDePasse);
    qsizetype nombreDerivations() const;
    // Whether openings use the ring's keys: the engine derives by the ring's rule. Checked at
    // the first call, which waits for the check.
    bool deriveLuiMeme();

    // The settings whose database password opens the file: the application's store, which
    // reads the settings file once. A ring without them reads the file at each opening.
    void definirReglages(const Reglages *reglages) { m_reglages = reglages; }
    const Reglages *reglages() const { return m_reglages; }

    // Binds the ring to the database at `chemin` as it is now (its salt, which every file gets
    // at its creation): opening through the ring a file of another salt then fails with
    // BaseRemplacee. A copy of the same database opens. Nothing is bound while the file cannot
    // be read. delier() lets go.
    void lier(const QString &chemin);
    void delier();
    bool lie() const;

private:
    friend class Base;
    bool accepte(const QByteArray &sel) const;

    const RegleCle m_regle;
    mutable QMutex m_verrou;
    QHash<QByteArray, QByteArray> m_cles; // by hash of salt and password
    qsizetype m_derivations = 0;
    const Reglages *m_reglages = nullptr;
    QByteArray m_selLie;
    QMutex m_verrouRegle;
    enum class Regle { NonVerifiee, Suivie, Autre } m_regleMoteur = Regle::NonVerifiee;
};

// The mode of every file that holds secrets: read and written by its owner only.
inline constexpr QFileDevice::Permissions FichierPrive = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// One open database file, for the duration of one operation: nothing stays open between
// operations, so the file may be copied over in between.
class Base
{
public:
    enum class Acces { LectureEcriture, Lecture };
    // Opens an existing file with its database password. Fails with ErreurBase when the file
    // is missing or is not a database, BaseIllisible when the password does not open it, and
    // BaseOccupee when another program keeps it locked longer than the few seconds every
    // connection waits. A damaged page found by a later step throws BaseIllisible too. A
    // connection opened for reading is used by one thread at a time: it takes no lock of its own
    // on each call.
    static Base ouvrir(const QString &chemin, const QString &motDePasse, Acces acces = Acces::LectureEcriture,
                       TrousseauCles *cles = nullptr);
    // Creates a new encrypted file (it must not exist yet).
    static Base creer(const QString &chemin, const QString &motDePasse);

    Base(Base &&autre) noexcept;
    Base &operator=(Base &&) = delete;
    Base(const Base &) = delete;
    ~Base();

    Requete preparer(const QString &sql);
    void executer(const QString &sql);
    // One number from a query such as "select max(Num) ...": false when the value is Null.
    bool valeurEntiere(const QString &sql, long long &valeur);
    bool tableExiste(const QString &nom);

    // Why SQLite finds the file damaged, in French and naming it; empty when it is whole. The
    // quick check reads every page; the complete one also compares each index with its table.
    enum class Verification { Rapide, Complete };
    QString problemeIntegrite(Verification verification);
    // The same for every page of one table, each value read whole: cheap on a small table.
    QString problemeLecture(const QString &table);
    // The same for every page of the indexes of one table, which a read through the table never
    // sees and a write would be the first to find. An index the engine cannot count through is
    // passed over.
    QString problemeIndex(const QString &table);
    // A file shorter than the pages its header counts lost its end.
    QString problemeTaille();
    long long dernierRowid() const;

    // BEGIN IMMEDIATE: takes the write lock at once, so what is read next stays true until the
    // write. Prefer Transaction, which rolls back on the way out.
    void debuter();
    void valider();
    void annuler() noexcept;

    const QString &chemin() const { return m_chemin; }
    sqlite3 *handle() const { return m_db; }

    // Name of the collation that compares texts without regard to case or accents.
    static constexpr const char *Collation = "FRANCAIS";

private:
    Base(sqlite3 *db, const QString &chemin);
    [[noreturn]] void echec(const QString &etape) const;

    sqlite3 *m_db = nullptr;
    QString m_chemin;
};

// A read-then-write operation in one transaction: begun at construction, rolled back unless
// valider() ran.
class Transaction
{
public:
    explicit Transaction(Base &base);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void valider();

private:
    Base &m_base;
    bool m_validee = false;
};

// Several reads that see one state of the file: BEGIN, then the shared lock taken at once and
// held until the end, so that no other program writes in between. Ended on the way out.
class LectureFigee
{
public:
    // Waits for the lock as every read does.
    explicit LectureFigee(Base &base);
    // Without waiting: none when another program is about to write. That program waits for the
    // locks already held, so waiting for it in turn would block both.
    static std::unique_ptr<LectureFigee> essayer(Base &base);
    ~LectureFigee();
    LectureFigee(const LectureFigee &) = delete;
    LectureFigee &operator=(const LectureFigee &) = delete;

private:
    struct SansAttente {};
    LectureFigee(Base &base, SansAttente);
    Base &m_base;
    bool m_tenue = false;
};

// The file's first page as it is stored. Every transaction that changes the file rewrites that
// page (its change counter), enciphered again under a fresh random vector: the same bytes read
// under two locks say that no other change came in between. Read through the connection's own
// handle (closing another handle on the file would drop its locks), under a lock `base` holds.
// Empty when it cannot be read, or when the file keeps a write-ahead log, whose changes leave
// that page as it was.
QByteArray TemoinFichier(Base &base);

// What the user can do about a damaged database file: put a saved copy in its place. Names the
// file and its folder.
QString ConseilBaseEndommagee(const QString &chemin);

// Fails with ErreurBase, naming the file and saying it cannot be written, when the file or its
// folder refuses writing; changes nothing.
void VerifierEcriture(const QString &chemin, const QString &motDePasse, TrousseauCles *cles = nullptr);

// Why the database password setting cannot key a file, in French and naming the setting; empty
// when it can. An empty password would leave the file in clear, and the engine takes a text of
// the form x'...' (hexadecimal digits between the quotes) for a raw key instead of deriving one
// from it.
QString RefusMotDePasseBase(const QString &motDePasse);

// The one way every operation opens "cofrelis.cfl": the program's folder, keyed with the
// database password setting (refused as RefusMotDePasseBase says); the keys come from the ring
// when one is given.
Base OuvrirBase(TrousseauCles *cles = nullptr);
// The database password setting, from the ring's settings when it has them.
QString MotDePasseBase(const TrousseauCles *cles);

// A prepared statement. Values are always bound, never spliced into the text; a value the
// statement cannot take throws ErreurBase as a failed step does.
class Requete
{
public:
    Requete(Requete &&autre) noexcept;
    Requete(const Requete &) = delete;
    ~Requete();

    Requete &lier(int index, long long valeur);
    Requete &lier(int index, const QString &valeur);  // a null QString binds Null
    Requete &lier(int index, const QByteArray &octets);
    Requete &lierNull(int index);

    // Steps to the next row; false at the end.
    bool suivante();
    // Runs a statement that returns no row.
    void executer();
    void reinitialiser();

    int nombreColonnes() const;
    bool estNull(int colonne) const;
    long long entier(int colonne) const;
    QString texte(int colonne) const;
    // The text as the database holds it, UTF-8, valid until the next step.
    QByteArrayView utf8(int colonne) const;
    QByteArray octets(int colonne) const;

private:
    friend class Base;
    Requete(sqlite3_stmt *stmt, const Base *base);
    bool pas(const char *etape);
    // A value the statement did not take (no such parameter, too large) fails as a step does.
    Requete &lie(int rc);
    sqlite3_stmt *m_stmt = nullptr;
    const Base *m_base = nullptr;
};

// Compares two texts as the collation does (exposed for tests).
int ComparerFrancais(const QString &a, const QString &b);
// The same on UTF-8 texts, as the database hands them.
int ComparerFrancais(QByteArrayView utf8a, QByteArrayView utf8b);

} // namespace cofrelis
