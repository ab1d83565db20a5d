#include "base.h"

#include "dossierprogramme.h"
#include "effacement.h"
#include "fichiers.h"
#include "reglages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

#include <openssl/evp.h>
#include <sqlite3.h>

namespace cofrelis {

namespace {

// How long an operation waits for another program to let go of the file before it gives up.
constexpr int DelaiVerrouMs = 5000;

// Waits for a lock held by another program, up to DelaiVerrouMs. SQLite's own timeout sleeps up
// to 100 ms between tries, long enough for a busy writer to take the lock again every time;
// short, steady waits catch its free moments. The delay is measured on the clock, not counted in
// tries: on a busy machine a 2 ms sleep lasts far longer, and the user would wait minutes.
int attendreVerrou(void *, int essais)
{
    using Horloge = std::chrono::steady_clock;
    // One wait at a time runs on a thread, and SQLite starts each one at zero tries.
    thread_local Horloge::time_point debut;
    if (essais == 0)
        debut = Horloge::now();
    else if (Horloge::now() - debut >= std::chrono::milliseconds(DelaiVerrouMs))
        return 0;
    constexpr int PasMs = 2;
    sqlite3_sleep(PasMs);
    return 1;
}

QString raisonSqlite(sqlite3 *db)
{
    if (!db)
        return QStringLiteral("mémoire insuffisante");
    switch (sqlite3_errcode(db)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base est utilisée par un autre programme");
    case SQLITE_READONLY:
        return QStringLiteral("le fichier, son dossier ou le support où il se trouve est protégé en écriture");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        // Where the file itself opened, what cannot be made is its journal, beside it.
        return QStringLiteral("le dossier de la base ou le support où il se trouve est protégé en écriture, "
                              "ou son accès est refusé");
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_IOERR:
        return QStringLiteral("le disque a signalé une erreur de lecture ou d'écriture");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("le fichier est endommagé");
    default:
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

bool verrouille(int rc)
{
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

bool endommage(int rc)
{
    return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

// Causes the user can remove: room on the disk, the right to write, a medium that works again.
bool nonEcrit(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

// The program's own database is the one file the user can mend by putting a copy in its place.
QString avecConseil(const QString &message, const QString &chemin)
{
    if (QFileInfo(chemin).absoluteFilePath() != QFileInfo(cheminBase()).absoluteFilePath())
        return message;
    return message + QStringLiteral("\n\n") + ConseilBaseEndommagee(chemin);
}

// The message of a failed step on an open file.
QString messageEchec(sqlite3 *db, const QString &chemin, const QString &etape)
{
    const QString message = QStringLiteral("Erreur de la base « %1 » pendant %2 : %3.").arg(chemin, etape, raisonSqlite(db));
    return db && endommage(sqlite3_errcode(db)) ? avecConseil(message, chemin) : message;
}

QString messageIllisible(const QString &chemin)
{
    return QStringLiteral("le fichier « %1 » est endommagé : une partie de son contenu ne peut plus être lue").arg(chemin);
}

QString messagePremierePage(const QString &chemin)
{
    return QStringLiteral("le fichier « %1 » est endommagé : il est plus court que ce qu'annonce sa première page, "
                          "sa fin manque, ou cette page est abîmée")
        .arg(chemin);
}

QString messageJournalChaud(const QString &chemin)
{
    return QStringLiteral("Impossible d'ouvrir la base « %1 » : une écriture interrompue a laissé le journal « %2 », "
                          "qui doit être annulé avant que le fichier soit lu, et le fichier ou son dossier ne peut "
                          "pas être écrit. Rendez-les accessibles en écriture, puis recommencez.")
        .arg(chemin, chemin + QStringLiteral("-journal"));
}

QString messageVerrou(const QString &chemin)
{
    return QStringLiteral("Impossible d'ouvrir la base « %1 » : la base est utilisée par un autre programme.").arg(chemin);
}

QString plie(const QString &s)
{
    // Accented letters sort with their base letter, and case is ignored.
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toCaseFolded();
}

int comparerPlies(const QString &a, const QString &b)
{
    const int c = plie(a).compare(plie(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

constexpr int NonDecide = 2;

// Texts made of ASCII, as every stored form is, fold to their lower case and compare code by
// code: no copy is needed. A text with anything else goes the long way, since an accent or a
// mark further on may change what folds to what.
template<class Caractere>
int comparerAscii(const Caractere *a, qsizetype na, const Caractere *b, qsizetype nb)
{
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned ca = a[i], cb = b[i];
        if ((ca | cb) >= 0x80)
            return NonDecide;
        if (ca == cb)
            continue;
        const unsigned la = ca - 'A' < 26u ? ca + 32 : ca;
        const unsigned lb = cb - 'A' < 26u ? cb + 32 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // Equal so far: the rest of the longer text decides, unless it may fold to nothing.
    const Caractere *reste = na > nb ? a : b;
    for (qsizetype i = n; i < std::max(na, nb); ++i)
        if (unsigned(reste[i]) >= 0x80)
            return NonDecide;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

int comparerCollation(void *, int n1, const void *s1, int n2, const void *s2)
{
    const auto *a = static_cast<const unsigned char *>(s1);
    const auto *b = static_cast<const unsigned char *>(s2);
    const int rapide = comparerAscii(a, n1, b, n2);
    if (rapide != NonDecide)
        return rapide;
    return comparerPlies(QString::fromUtf8(static_cast<const char *>(s1), n1),
                         QString::fromUtf8(static_cast<const char *>(s2), n2));
}

// SQLCipher 3 derives the page key from the passphrase with PBKDF2-HMAC-SHA1 and the file's
// 16-byte salt. Opening with that raw key skips the derivation.
constexpr int LongueurCle = 32;
constexpr int LongueurSel = 16;

// The page key by the rule; empty when OpenSSL fails.
QByteArray deriverCle(const QByteArray &motDePasse, const QByteArray &sel, const RegleCle &regle)
{
    unsigned char cle[LongueurCle];
    if (regle.tours < 1
        || PKCS5_PBKDF2_HMAC(motDePasse.constData(), int(motDePasse.size()),
                             reinterpret_cast<const unsigned char *>(sel.constData()), int(sel.size()), regle.tours,
                             EVP_sha1(), LongueurCle, cle)
               != 1)
        return {};
    const QByteArray resultat(reinterpret_cast<const char *>(cle), LongueurCle);
    Ecraser(cle, sizeof cle);
    return resultat;
}

// The file's first 16 bytes, read through the connection's own file: opening the file once more
// and closing it would let go of every lock this process holds on it, those of the program's
// other connections included.
QByteArray selConnexion(sqlite3 *db)
{
    sqlite3_file *fichier = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fichier) != SQLITE_OK || !fichier
        || !fichier->pMethods)
        return {};
    QByteArray sel(LongueurSel, '\0');
    // A file too short reads as a short read, not as a salt.
    if (fichier->pMethods->xRead(fichier, sel.data(), int(sel.size()), 0) != SQLITE_OK)
        return {};
    return sel;
}

QByteArray selFichier(const QString &chemin)
{
    sqlite3 *db = nullptr;
    QByteArray sel;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sel = selConnexion(db);
    sqlite3_close(db);
    return sel;
}

void verifierChiffrement(sqlite3 *db, const QString &chemin)
{
    sqlite3_stmt *st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        ok = true;
    sqlite3_finalize(st);
    if (!ok) {
        sqlite3_close(db);
        throw ErreurBase(QStringLiteral("Impossible d'ouvrir la base « %1 » : le moteur de base de données "
                                        "ne sait pas chiffrer les fichiers (SQLCipher absent).")
                             .arg(chemin));
    }
}

// Keys the connection with the statement, then overwrites it: it holds the password or the key.
bool appliquerCle(sqlite3 *db, QByteArray &&pragma)
{
    const bool ok = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    EcraserOctets(pragma);
    return ok;
}

// The statement that has the engine derive the key from the password. Built in one buffer,
// without copies left behind.
QByteArray pragmaCle(const QString &motDePasse)
{
    QByteArray mdp = motDePasse.toUtf8();
    QByteArray p;
    p.reserve(16 + 2 * mdp.size());
    p += "PRAGMA key = '";
    for (const char c : std::as_const(mdp)) {
        p += c;
        if (c == '\'')
            p += c;
    }
    p += '\'';
    EcraserOctets(mdp);
    return p;
}

QByteArray pragmaCleBrute(const QByteArray &cle)
{
    QByteArray hex = cle.toHex();
    QByteArray p;
    p.reserve(20 + hex.size());
    p += "PRAGMA key = \"x'";
    p += hex;
    p += "'\"";
    EcraserOctets(hex);
    return p;
}

bool executer(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3 *ouvrirFichier(const QString &chemin, int drapeaux)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, drapeaux, nullptr);
    if (rc != SQLITE_OK) {
        const QString raison = raisonSqlite(db);
        sqlite3_close(db);
        throw ErreurBase(QStringLiteral("Impossible d'ouvrir la base « %1 » : %2.").arg(chemin, raison));
    }
    sqlite3_busy_handler(db, attendreVerrou, nullptr);
    sqlite3_create_collation_v2(db, Base::Collation, SQLITE_UTF8, nullptr, comparerCollation, nullptr);
    return db;
}

} // namespace

ErreurBase::ErreurBase(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

int ComparerFrancais(const QString &a, const QString &b)
{
    const auto *ua = reinterpret_cast<const char16_t *>(a.utf16());
    const auto *ub = reinterpret_cast<const char16_t *>(b.utf16());
    const int rapide = comparerAscii(ua, a.size(), ub, b.size());
    return rapide != NonDecide ? rapide : comparerPlies(a, b);
}

int ComparerFrancais(QByteArrayView utf8a, QByteArrayView utf8b)
{
    return comparerCollation(nullptr, int(utf8a.size()), utf8a.data(), int(utf8b.size()), utf8b.data());
}

Base::Base(sqlite3 *db, const QString &chemin) : m_db(db), m_chemin(chemin) {}

Base::Base(Base &&autre) noexcept : m_db(autre.m_db), m_chemin(autre.m_chemin)
{
    autre.m_db = nullptr;
}

Base::~Base()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

TrousseauCles::~TrousseauCles()
{
    for (QByteArray &cle : m_cles)
        EcraserOctets(cle);
}

qsizetype TrousseauCles::nombreDerivations() const
{
    const QMutexLocker verrou(&m_verrou);
    return m_derivations;
}

void TrousseauCles::lier(const QString &chemin)
{
    const QByteArray sel = selFichier(chemin);
    const QMutexLocker verrou(&m_verrou);
    m_selLie = sel;
}

void TrousseauCles::delier()
{
    const QMutexLocker verrou(&m_verrou);
    m_selLie.clear();
}

bool TrousseauCles::lie() const
{
    const QMutexLocker verrou(&m_verrou);
    return !m_selLie.isEmpty();
}

bool TrousseauCles::accepte(const QByteArray &sel) const
{
    const QMutexLocker verrou(&m_verrou);
    return m_selLie.isEmpty() || m_selLie == sel;
}

namespace {

// What the ring files a key under: a hash of the salt and the password, so that the ring keeps
// no copy of the password. Hashed by OpenSSL, which overwrites its state when done.
QByteArray identifiantCle(const QByteArray &sel, const QByteArray &mdp)
{
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int longueur = 0;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1
                    && EVP_DigestUpdate(ctx, sel.constData(), size_t(sel.size())) == 1
                    && EVP_DigestUpdate(ctx, "", 1) == 1
                    && EVP_DigestUpdate(ctx, mdp.constData(), size_t(mdp.size())) == 1
                    && EVP_DigestFinal_ex(ctx, empreinte, &longueur) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? QByteArray(reinterpret_cast<const char *>(empreinte), int(longueur)) : QByteArray();
}

} // namespace

QByteArray TrousseauCles::cle(const QByteArray &sel, const QString &motDePasse)
{
    QByteArray mdp = motDePasse.toUtf8();
    const QByteArray id = identifiantCle(sel, mdp);
    QByteArray cle;
    if (!id.isEmpty()) {
        // Held while deriving too: two threads asking for the same key derive it once.
        const QMutexLocker verrou(&m_verrou);
        const auto it = m_cles.constFind(id);
        if (it != m_cles.constEnd()) {
            cle = *it;
        } else {
            cle = deriverCle(mdp, sel, m_regle);
            if (!cle.isEmpty()) {
                ++m_derivations;
                m_cles.insert(id, cle);
            }
        }
    }
    EcraserOctets(mdp);
    return cle;
}

bool TrousseauCles::deriveLuiMeme()
{
    const QMutexLocker verrou(&m_verrouRegle);
    if (m_regleMoteur == Regle::NonVerifiee)
        m_regleMoteur = MoteurDeriveSelonRegle(m_regle) ? Regle::Suivie : Regle::Autre;
    return m_regleMoteur == Regle::Suivie;
}

bool MoteurDeriveSelonRegle(const RegleCle &regle)
{
    // The check's own password: the file holds nothing and is removed at once.
    static constexpr char MotDePasseEssai[] = "essai de la dérivation";
    const QTemporaryDir dossier;
    if (!dossier.isValid())
        return false;
    const QByteArray chemin = QFile::encodeName(dossier.filePath(QStringLiteral("essai.cfl")));

    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(chemin.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
              && appliquerCle(db, pragmaCle(QString::fromUtf8(MotDePasseEssai)))
              && executer(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                              "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    sqlite3_close(db);
    db = nullptr;
    QByteArray sel;
    if (ok) {
        QFile f(QFile::decodeName(chemin));
        ok = f.open(QIODevice::ReadOnly) && (sel = f.read(LongueurSel)).size() == LongueurSel;
    }
    QByteArray cle = ok ? deriverCle(QByteArray(MotDePasseEssai), sel, regle) : QByteArray();
    ok = !cle.isEmpty() && sqlite3_open_v2(chemin.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
         && appliquerCle(db, pragmaCleBrute(cle));
    EcraserOctets(cle);
    if (ok) {
        // A wrong key reads page 1 as damaged.
        sqlite3_stmt *st = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT x FROM t", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
             && sqlite3_column_int(st, 0) == 1;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

Base Base::ouvrir(const QString &chemin, const QString &motDePasse, Acces acces, TrousseauCles *cles)
{
    const QFileInfo info(chemin);
    if (!info.exists())
        throw ErreurBase(QStringLiteral("La base « %1 » est introuvable.").arg(chemin));
    // The engine would wait forever on a FIFO.
    if (const QString probleme = ProblemeFichierOrdinaire(chemin); !probleme.isEmpty())
        throw ErreurBase(QStringLiteral("La base « %1 » ne peut pas être ouverte : %2. Mettez une base Cofrelis "
                                        "à sa place.")
                             .arg(chemin, probleme));
    if (!info.isFile() || !info.isReadable())
        throw ErreurBase(QStringLiteral("La base « %1 » ne peut pas être lue.").arg(chemin));

    // A read connection is kept by one thread at a time (a read in parts gives each its own),
    // so the engine's lock, taken around every call (each column of each row), is spared.
    sqlite3 *db = ouvrirFichier(chemin, acces == Acces::Lecture ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                                                                : SQLITE_OPEN_READWRITE);
    verifierChiffrement(db, chemin);

    // A file too short to hold a salt is no database, although the engine would open it as a
    // new empty one.
    const QByteArray sel = selConnexion(db);
    if (cles && !sel.isEmpty() && !cles->accepte(sel)) {
        sqlite3_close(db);
        throw BaseRemplacee(QStringLiteral("La base « %1 » n'est plus celle où le compte a été lu : un autre fichier "
                                           "a été mis à sa place. Changez de compte pour ouvrir ce fichier.")
                                .arg(chemin));
    }
    bool ok = false;
    if (sel.isEmpty())
        ok = false;
    else if (cles && cles->deriveLuiMeme()) {
        const QByteArray cle = cles->cle(sel, motDePasse);
        ok = !cle.isEmpty() && appliquerCle(db, pragmaCleBrute(cle));
    } else {
        ok = appliquerCle(db, pragmaCle(motDePasse));
    }
    if (ok) {
        const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // A file another program holds locked past the wait is not a wrong password.
        if (verrouille(rc)) {
            sqlite3_close(db);
            throw BaseOccupee(messageVerrou(chemin));
        }
        if (const int etendu = sqlite3_extended_errcode(db); rc != SQLITE_OK && etendu == SQLITE_READONLY_ROLLBACK) {
            sqlite3_close(db);
            // A writer stopped in the middle of a transaction left its journal: any reader that
            // may write rolls it back before reading, which a read-only connection cannot do.
            if (acces == Acces::Lecture) {
                Base::ouvrir(chemin, motDePasse, Acces::LectureEcriture, cles);
                return Base::ouvrir(chemin, motDePasse, acces, cles);
            }
            throw ErreurBase(messageJournalChaud(chemin));
        }
        // Page 1 read with the key, and what it says of the file does not hold: the file is
        // damaged, most often cut short, and the password is not the cause.
        if ((rc & 0xFF) == SQLITE_CORRUPT) {
            sqlite3_close(db);
            throw BaseIllisible(avecConseil(QStringLiteral("Impossible d'ouvrir la base « %1 » : %2.")
                                                .arg(chemin, messagePremierePage(chemin)),
                                            chemin));
        }
        // Nor is a disk that fails to read, or a journal left behind that cannot be played back.
        if (nonEcrit(rc)) {
            const QString raison = raisonSqlite(db);
            sqlite3_close(db);
            throw BaseNonEcrite(QStringLiteral("Impossible d'ouvrir la base « %1 » : %2.").arg(chemin, raison));
        }
        ok = rc == SQLITE_OK;
    }
    if (!ok) {
        sqlite3_close(db);
        // Without the right password every page reads as damaged: a saved copy put in its place
        // would not open either, and would cost the user a good file.
        throw BaseIllisible(QStringLiteral("Impossible d'ouvrir la base « %1 » : le mot de passe de la base "
                                           "(le réglage « MotDePasseBase ») ne l'ouvre pas : ce fichier a été "
                                           "créé avec un autre mot de passe, ou ce n'est pas une base Cofrelis, "
                                           "ou il est endommagé.")
                                .arg(chemin));
    }
    return Base(db, chemin);
}

Base Base::creer(const QString &chemin, const QString &motDePasse)
{
    if (QFileInfo::exists(chemin))
        throw ErreurBase(QStringLiteral("La base « %1 » existe déjà.").arg(chemin));
    {
        // Only the user may read the secrets, whatever the umask; the journal takes the same mode.
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, FichierPrive) || !f.setPermissions(FichierPrive))
            throw ErreurBase(QStringLiteral("Impossible de créer la base « %1 » : %2.").arg(chemin, f.errorString()));
    }
    sqlite3 *db = ouvrirFichier(chemin, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    verifierChiffrement(db, chemin);
    if (!appliquerCle(db, pragmaCle(motDePasse))) {
        const QString raison = raisonSqlite(db);
        sqlite3_close(db);
        QFile::remove(chemin);
        throw ErreurBase(QStringLiteral("Impossible de créer la base « %1 » : %2.").arg(chemin, raison));
    }
    return Base(db, chemin);
}

void VerifierEcriture(const QString &chemin, const QString &motDePasse, TrousseauCles *cles)
{
    Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::LectureEcriture, cles);
    try {
        // Writes the header's version back unchanged, which needs both the file and its
        // journal beside it, then undoes it.
        Transaction t(b);
        long long version = 0;
        b.valeurEntiere(QStringLiteral("PRAGMA user_version"), version);
        b.executer(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (const ErreurBase &e) {
        if (verrouille(sqlite3_errcode(b.handle())))
            throw;
        const QFileInfo info(chemin);
        QString raison;
        if (!info.isWritable())
            raison = QStringLiteral("le fichier est en lecture seule");
        else if (!QFileInfo(info.absolutePath()).isWritable())
            raison = QStringLiteral("le dossier « %1 » n'est pas accessible en écriture").arg(info.absolutePath());
        else
            raison = e.message();
        throw ErreurBase(QStringLiteral("La base « %1 » ne peut pas être écrite : %2.").arg(chemin, raison));
    }
}

QString RefusMotDePasseBase(const QString &motDePasse)
{
    const auto hexadecimal = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    };
    const bool cleBrute = motDePasse.size() > 3 && motDePasse.startsWith(QLatin1String("x'"), Qt::CaseInsensitive)
                          && motDePasse.endsWith(QLatin1Char('\''))
                          && std::all_of(motDePasse.begin() + 2, motDePasse.end() - 1, hexadecimal);
    if (!motDePasse.isEmpty() && !cleBrute)
        return {};
    const QString reglage = QStringLiteral("Le mot de passe de la base (le réglage « MotDePasseBase » de la section "
                                           "« Settings » du fichier « %1 »)")
                                .arg(QDir::toNativeSeparators(Reglages().fichier()));
    if (motDePasse.isEmpty())
        return reglage + QStringLiteral(" est vide : la base ne serait pas chiffrée. Donnez-lui une valeur, ou "
                                        "retirez ce réglage pour reprendre le mot de passe par défaut.");
    return reglage + QStringLiteral(" a la forme x'…' d'une clé brute, que le moteur de base de données ne "
                                    "prend pas pour un mot de passe. Choisissez-en un autre, ou retirez ce "
                                    "réglage pour reprendre le mot de passe par défaut.");
}

Base OuvrirBase(TrousseauCles *cles)
{
    const QString motDePasse = MotDePasseBase(cles);
    if (const QString refus = RefusMotDePasseBase(motDePasse); !refus.isEmpty())
        throw ErreurBase(refus);
    return Base::ouvrir(cheminBase(), motDePasse, Base::Acces::LectureEcriture, cles);
}

QString MotDePasseBase(const TrousseauCles *cles)
{
    if (cles && cles->reglages())
        return cles->reglages()->lire(Reglages::MotDePasseBase);
    return Reglages().lire(Reglages::MotDePasseBase);
}

namespace {

// The exception a failed step throws: a lock held past the wait may be tried again, a damaged
// page wrote nothing, a file that could not be written may be written once the cause is gone.
[[noreturn]] void lancerEchec(int rc, const QString &message)
{
    if (verrouille(rc))
        throw BaseOccupee(message);
    if (endommage(rc))
        throw BaseIllisible(message);
    if (nonEcrit(rc))
        throw BaseNonEcrite(message);
    throw ErreurBase(message);
}

} // namespace

void Base::echec(const QString &etape) const
{
    lancerEchec(sqlite3_errcode(m_db), messageEchec(m_db, m_chemin, etape));
}

QString Base::problemeIntegrite(Verification verification)
{
    const char *sql = verification == Verification::Rapide ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)";
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    bool entiere = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        // One row: "ok", or the first fault found.
        const auto *t = rc == SQLITE_ROW ? reinterpret_cast<const char *>(sqlite3_column_text(st, 0)) : nullptr;
        entiere = t && qstrcmp(t, "ok") == 0;
    }
    sqlite3_finalize(st);
    if (verrouille(rc))
        throw BaseOccupee(messageVerrou(m_chemin));
    if (entiere)
        return {};
    return messageIllisible(m_chemin);
}

QString Base::problemeLecture(const QString &table)
{
    // The table name is one of the program's own, never outside input.
    const QByteArray sql = "SELECT * FROM " + table.toUtf8();
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // Each value read whole, so that the pages a long value spills onto are read too.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                sqlite3_column_blob(st, i);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE)
        return {};
    if (verrouille(rc))
        throw BaseOccupee(messageVerrou(m_chemin));
    return messageIllisible(m_chemin);
}

QString Base::problemeIndex(const QString &table)
{
    const auto echoue = [&](int rc) {
        if (verrouille(rc))
            throw BaseOccupee(messageVerrou(m_chemin));
        return endommage(rc);
    };
    QStringList index;
    {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                          "COLLATE NOCASE", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray nom = table.toUtf8();
            rc = sqlite3_bind_text(st, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(st);
                echec(QStringLiteral("la lecture"));
            }
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                index.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return echoue(rc) ? messageIllisible(m_chemin) : QString();
    }
    const auto identifiant = [](QString nom) {
        return QLatin1Char('"') + nom.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    for (const QString &i : index) {
        // Counting through an index visits every page of it, and nothing else.
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2").arg(identifiant(table), identifiant(i)).toUtf8();
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && echoue(rc))
            return messageIllisible(m_chemin);
    }
    return {};
}

QString Base::problemeTaille()
{
    long long pages = 0, taillePage = 0;
    valeurEntiere(QStringLiteral("PRAGMA page_count"), pages);
    valeurEntiere(QStringLiteral("PRAGMA page_size"), taillePage);
    if (QFileInfo(m_chemin).size() >= pages * taillePage)
        return {};
    return QStringLiteral("le fichier « %1 » est endommagé : il est plus court que son contenu, sa fin manque").arg(m_chemin);
}

QString ConseilBaseEndommagee(const QString &chemin)
{
    const QFileInfo info(chemin);
    return QStringLiteral("Vous pouvez mettre à sa place une copie de la base que vous avez enregistrée : "
                          "copiez-la sous le nom « %1 » dans le dossier « %2 ».")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

Requete Base::preparer(const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        echec(QStringLiteral("la préparation d'une requête"));
    return Requete(st, this);
}

void Base::executer(const QString &sql)
{
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        echec(QStringLiteral("l'écriture"));
}

bool Base::valeurEntiere(const QString &sql, long long &valeur)
{
    Requete r = preparer(sql);
    if (!r.suivante() || r.estNull(0))
        return false;
    valeur = r.entier(0);
    return true;
}

bool Base::tableExiste(const QString &nom)
{
    Requete r = preparer(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    r.lier(1, nom);
    return r.suivante();
}

long long Base::dernierRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void Base::debuter()
{
    executer(QStringLiteral("BEGIN IMMEDIATE"));
}

void Base::valider()
{
    executer(QStringLiteral("COMMIT"));
}

void Base::annuler() noexcept
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

// A read that takes the shared lock: page 1 is read.
constexpr const char *DebutLecture = "BEGIN; SELECT 1 FROM sqlite_master LIMIT 1";

} // namespace

QByteArray TemoinFichier(Base &base)
{
    if (QFileInfo::exists(base.chemin() + QStringLiteral("-wal")))
        return {};
    sqlite3_file *fichier = nullptr;
    if (sqlite3_file_control(base.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &fichier) != SQLITE_OK || !fichier
        || !fichier->pMethods)
        return {};
    QByteArray page(1024, Qt::Uninitialized);
    if (fichier->pMethods->xRead(fichier, page.data(), int(page.size()), 0) != SQLITE_OK)
        return {};
    return page;
}

LectureFigee::LectureFigee(Base &base) : m_base(base)
{
    if (sqlite3_exec(base.handle(), DebutLecture, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int rc = sqlite3_errcode(base.handle());
        base.annuler();
        if (verrouille(rc))
            throw BaseOccupee(messageVerrou(base.chemin()));
        throw ErreurBase(QStringLiteral("Erreur de la base « %1 » pendant la lecture : %2.")
                             .arg(base.chemin(), raisonSqlite(base.handle())));
    }
    m_tenue = true;
}

LectureFigee::LectureFigee(Base &base, SansAttente) : m_base(base)
{
    sqlite3_busy_handler(base.handle(), nullptr, nullptr);
    m_tenue = sqlite3_exec(base.handle(), DebutLecture, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_handler(base.handle(), attendreVerrou, nullptr);
    if (!m_tenue)
        base.annuler();
}

std::unique_ptr<LectureFigee> LectureFigee::essayer(Base &base)
{
    std::unique_ptr<LectureFigee> l(new LectureFigee(base, SansAttente{}));
    if (!l->m_tenue)
        l.reset();
    return l;
}

LectureFigee::~LectureFigee()
{
    if (m_tenue)
        m_base.annuler(); // nothing was written: ending the read is all
}

Transaction::Transaction(Base &base) : m_base(base)
{
    m_base.debuter();
}

Transaction::~Transaction()
{
    if (!m_validee)
        m_base.annuler();
}

void Transaction::valider()
{
    m_base.valider();
    m_validee = true;
}

Requete::Requete(sqlite3_stmt *stmt, const Base *base) : m_stmt(stmt), m_base(base) {}

Requete::Requete(Requete &&autre) noexcept : m_stmt(autre.m_stmt), m_base(autre.m_base)
{
    autre.m_stmt = nullptr;
}

Requete::~Requete()
{
    sqlite3_finalize(m_stmt);
}

Requete &Requete::lie(int rc)
{
    if (rc != SQLITE_OK)
        lancerEchec(rc, messageEchec(m_base->handle(), m_base->chemin(), QStringLiteral("le passage d'une valeur à une requête")));
    return *this;
}

Requete &Requete::lier(int index, long long valeur)
{
    return lie(sqlite3_bind_int64(m_stmt, index, valeur));
}

Requete &Requete::lier(int index, const QString &valeur)
{
    if (valeur.isNull())
        return lierNull(index);
    const QByteArray u = valeur.toUtf8();
    return lie(sqlite3_bind_text(m_stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT));
}

Requete &Requete::lier(int index, const QByteArray &octets)
{
    return lie(sqlite3_bind_blob(m_stmt, index, octets.constData(), int(octets.size()), SQLITE_TRANSIENT));
}

Requete &Requete::lierNull(int index)
{
    return lie(sqlite3_bind_null(m_stmt, index));
}

bool Requete::pas(const char *etape)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    lancerEchec(rc, messageEchec(m_base->handle(), m_base->chemin(), QString::fromUtf8(etape)));
}

bool Requete::suivante()
{
    return pas("la lecture");
}

void Requete::executer()
{
    while (pas("l'écriture")) {
    }
}

void Requete::reinitialiser()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Requete::nombreColonnes() const
{
    return sqlite3_column_count(m_stmt);
}

bool Requete::estNull(int colonne) const
{
    return sqlite3_column_type(m_stmt, colonne) == SQLITE_NULL;
}

long long Requete::entier(int colonne) const
{
    return sqlite3_column_int64(m_stmt, colonne);
}

QString Requete::texte(int colonne) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, colonne));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, colonne)) : QString();
}

QByteArrayView Requete::utf8(int colonne) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, colonne));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_stmt, colonne)) : QByteArrayView();
}

QByteArray Requete::octets(int colonne) const
{
    const void *b = sqlite3_column_blob(m_stmt, colonne);
    return b ? QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(m_stmt, colonne)) : QByteArray();
}

} // namespace cofrelis
