#pragma once
#include "memoiregrande.h"
#include "paquetfils.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace cofrelis {

class Base;
class TrousseauCles;

// One document row as the grid receives it.
struct DocumentCharge
{
    // Fields 3 to 11 deciphered (a Null field gives the empty text), then the account, the
    // document number, the folder number and an empty text: 13 entries.
    QStringList zone;
    int icone = 0; // NumIcone, 2 when none was chosen
    int numCompte = 0;
    int num = 0;
    int numDossier = 0;
};

// One folder row and its documents, in the order they are handed to the grid.
struct DossierCharge
{
    QString titre; // one space, then the name
    QString id;    // the folder number after one space, as column 17 keeps it
    int num = 0;
    QList<DocumentCharge> documents; // by stored (enciphered) title
};

// The account as a load reads it: its folders by name, each followed by its documents in the
// order of their stored titles. Each document's texts are deciphered straight into the string
// the grid's row keeps, so that a large account is not copied on its way to the grid.
class CompteLu
{
public:
    CompteLu() = default;
    // Its order points into its own documents: moved, never copied.
    CompteLu(CompteLu &&) = default;
    CompteLu &operator=(CompteLu &&) = default;
    CompteLu(const CompteLu &) = delete;
    CompteLu &operator=(const CompteLu &) = delete;

    struct Document
    {
        int num = 0;
        int numDossier = 0;
        int numIcone = 0;
        quint8 nuls = 0;   // bit k: field k is Null
        quint64 empreinte = 0; // of the stored row (EmpreinteDocument), kept in column 18
        PaquetFils paquet; // the row's texts: the eight fields deciphered, then its keys
        std::byte bourrage[16]; // up to 128 bytes: a huge page holds a whole number of documents
    };
    struct Dossier
    {
        QString titre; // one space, then the name
        QString id;    // the folder number after one space, as column 17 keeps it
        int num = 0;
        qsizetype premier = 0; // its documents: document(premier) to document(fin - 1)
        qsizetype fin = 0;
    };

    int numCompte() const { return m_numCompte; }
    const QList<Dossier> &dossiers() const { return m_dossiers; }
    qsizetype nombreDocuments() const { return qsizetype(m_ordre.size()); }
    // By folder, then by stored title.
    const Document &document(qsizetype i) const { return *m_ordre[size_t(i)]; }

    // The 13 texts the grid receives for a document (fields 3 to 11, the account, the number,
    // the folder, an empty text). They point into this object: valid while it lives.
    void zone(const Document &d, QStringList &zone) const;
    static int icone(const Document &d) { return d.numIcone == 0 ? 2 : d.numIcone; }

    // Overwrites every deciphered text no grid shares, for a read that is dropped.
    void effacer();

    // The file's first page as it was when this was read (TemoinFichier); empty when unknown.
    const QByteArray &temoin() const { return m_temoin; }
    void definirTemoin(const QByteArray &temoin) { m_temoin = temoin; }
    // Takes out the document (number, folder, fingerprint), as a fresh read would find the file
    // once that one document is deleted, and overwrites its texts; false when it holds none.
    bool retirer(int num, int numDossier, quint64 empreinte);

    // Documents in chunks of their own: none moves once its chunk is full, and a large account
    // wastes little.
    class Troncons
    {
    public:
        // `grand`: a new chunk may take a huge page's worth at once (see AllouerGrand), for a
        // read whose memory is not held down; the grid then finds its rows in few pages.
        void ajouter(Document &&d, bool grand = false);
        qsizetype size() const { return m_nombre; }
        Document &operator[](qsizetype i);
        template<class F>
        void pourChacun(F &&f)
        {
            for (auto &t : m_troncons)
                for (Document &d : t)
                    f(d);
        }

    private:
        std::vector<std::vector<Document, AllocateurGrand<Document>>> m_troncons;
        std::vector<qsizetype> m_debuts; // the index of each chunk's first document
        qsizetype m_nombre = 0;
    };

private:
    friend struct LectureCompte;

    int m_numCompte = 0;
    QByteArray m_temoin;
    QList<Dossier> m_dossiers;
    std::vector<Troncons> m_parties; // as each part of the read found them
    // Left uninitialised when sized: the threads that sort the account write every entry, each
    // its own share, rather than one thread clearing them all first.
    template<class T>
    struct SansMiseAZero : std::allocator<T>
    {
        template<class U>
        struct rebind
        {
            using other = SansMiseAZero<U>;
        };
        template<class U>
        void construct(U *p) noexcept
        {
            ::new (static_cast<void *>(p)) U;
        }
        template<class U, class... A>
        void construct(U *p, A &&...a)
        {
            ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
        }
    };
    std::vector<Document *, SansMiseAZero<Document *>> m_ordre;
};

// One more connection to the file being read, so that a large account is read in parts on
// several threads; none: one connection reads it all.
using OuvrirAutre = std::function<Base()>;

// Reads the account: one query for its folders, one pass over the documents, both seeing one
// state of the file. An account without any folder first receives a copy of the template folders.
// `parties`: how many connections read, `autre` opening the ones beyond `base`; 0 lets the
// table's size and the machine's cores decide.
CompteLu LireCompteLu(Base &base, int numCompte, const OuvrirAutre &autre = {}, int parties = 0);
CompteLu LireCompteLu(int numCompte, TrousseauCles *cles = nullptr); // opens and closes the database itself

// Paces a read started ahead (see LectureAnticipee).
class FreinLecture;

// An account read started on another thread while its master password is checked, so that
// the two overlap. It writes nothing (an account without folders is left to the usual load)
// and shows nothing: what it read serves once, for that account, once the login succeeded;
// otherwise it is dropped and its texts overwritten. While the check runs (and holds its own
// large memory), the read keeps no more than `BudgetPendantVerification` bytes, then waits.
class LectureAnticipee
{
public:
    // The check's 64 MiB, this and what the program already holds stay well under 150 MiB.
    static constexpr qsizetype BudgetPendantVerification = 32 * 1024 * 1024;

    LectureAnticipee();
    ~LectureAnticipee();
    LectureAnticipee(const LectureAnticipee &) = delete;
    LectureAnticipee &operator=(const LectureAnticipee &) = delete;

    // Starts reading numCompte in "cofrelis.cfl", with the keys of `cles` (which must outlive
    // the read); the settings are read here, on the calling thread. Returns once the read's
    // connections are open, or after 50 ms at most.
    void lancer(int numCompte, TrousseauCles *cles, qsizetype budget = BudgetPendantVerification);
    // The check succeeded: the read goes on past its budget.
    void liberer();
    // How many folders and documents the read will give, once it knows: counted while it
    // waited for the check; 0 before, or when it could not count.
    qsizetype lignesPrevues() const;
    // What was read for numCompte, once it is complete (releasing the read first); none when
    // nothing was started for it, the read failed or the account has no folder yet.
    std::optional<CompteLu> prendre(int numCompte);
    // Stops the read and drops what it read.
    void abandonner();

private:
    std::thread m_fil;
    std::unique_ptr<FreinLecture> m_frein;
    int m_numCompte = 0;
    std::optional<CompteLu> m_lu;
};

// The same, as folder and document records with their own texts.
QList<DossierCharge> LireCompte(int numCompte, TrousseauCles *cles = nullptr);
QList<DossierCharge> LireCompte(Base &base, int numCompte);

// The number in its one-leading-space text form (5 gives " 5", -5 gives "-5").
QString NombreAvecEspace(long long n);

// One picture of the icon library, as the main window's image list holds it.
struct IconeChargee
{
    QString cle; // "A" and the icon number after one space: "A 5"
    QImage image;
    QString libelle;
};

// The icon library by number, then label. A picture that cannot be read gets an entry with
// no picture, so that every icon keeps its position; when the database cannot be read the
// list is empty.
QList<IconeChargee> LireBibliotheque(TrousseauCles *cles = nullptr);

// The number for a new folder: the highest folder number of every account, templates
// included, + 1; 1 when there is none. Opens and closes the database itself.
int ChercherNouveauNumDossier(TrousseauCles *cles = nullptr);

} // namespace cofrelis
