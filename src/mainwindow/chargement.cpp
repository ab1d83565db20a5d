/*
 * Reads one account's folders and documents into a CompteLu. LectureCompte::lire spreads the
 * document pass over several connections, deciphers each document's eight text fields into large
 * shared character blocks, and sorts the result by folder, then by stored title. LireCompteLu
 * creates default folders when the account has none and reads again. LectureAnticipee runs the
 * same read on a thread ahead of time and hands it over only for the same account. LireCompte
 * copies the result into the lists the grid loads, and deciphered text is wiped by Partie's
 * destructor and by CompteLu::effacer.
 */
#include "chargement.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "reglages.h"

#include <algorithm>
#include <cstring>

namespace cofrelis {

QString NombreAvecEspace(long long n)
{
    // Zero and positive numbers get a leading space, negatives none: 5 gives " 5" and -5 gives
    // "-5". Folder ids and icon keys both use this text.
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

namespace {

constexpr qsizetype TailleBloc = 1 << 20; // code units per block of deciphered texts

// A stored title kept only for sorting, as the database gave it.
struct Cle
{
    long long rowid;
    qsizetype debut; // in its part's titles
    qint32 longueur;
    // Index into the read's parts, so the sort can find the bytes of the title in that part's
    // titres.
    qint32 partie;
    bool nul;
};

using ListeBlocs = std::vector<std::pair<std::unique_ptr<char16_t[]>, qsizetype>>;

// explicit_bzero is not dropped as a dead store, so the deciphered text is cleared before the
// memory is freed.
void effacerBlocs(ListeBlocs &blocs)
{
    for (auto &[bloc, taille] : blocs)
        explicit_bzero(bloc.get(), size_t(taille) * sizeof(char16_t));
}

// What one part of the read gathered, on its own thread.
struct Partie
{
    Partie() = default;
    Partie(Partie &&) = default;
    // Texts still here belong to a read that stopped half-way.
    ~Partie() { effacerBlocs(textes.blocs); }

    CompteLu::Blocs textes;
    std::vector<CompteLu::Document> documents;
    std::vector<Cle> cles;
    QByteArray titres; // stored titles, for the sort only
};

// Thrown through the pass to stop a read that is no longer wanted.
struct Abandon
{
};

} // namespace

char16_t *CompteLu::Blocs::place(qsizetype n)
{
    // A new block starts when the current one cannot hold n code units, and the rest of the old
    // block stays unused. An n above TailleBloc gets a block exactly n long. place only reserves
    // room: prendre must follow with the count actually written, which may be less than n.
    if (n > libre) {
        const qsizetype taille = std::max(TailleBloc, n);
        // The memory is left uninitialised; only the code units written through place are ever
        // read.
        blocs.emplace_back(std::make_unique_for_overwrite<char16_t[]>(size_t(taille)), taille);
        suivant = blocs.back().first.get();
        libre = taille;
    }
    return suivant;
}

void CompteLu::Blocs::prendre(qsizetype n)
{
    suivant += n;
    libre -= n;
}

void CompteLu::effacer()
{
    effacerBlocs(m_blocs);
}

void CompteLu::zone(const Document &d, QStringList &zone) const
{
    // Thirteen entries: the eight text fields, then icon number, account, document number, folder
    // number, and an empty last one.
    zone.resize(13);
    qint32 debut = 0;
    for (int k = 0; k < 8; ++k) {
        const qint32 fin = d.fins[size_t(k)];
        zone[k] = (d.nuls >> k) & 1 ? QString()
                                     : QString::fromRawData(reinterpret_cast<const QChar *>(d.textes + debut), fin - debut);
        debut = fin;
    }
    zone[8] = QString::number(d.numIcone);
    zone[9] = QString::number(m_numCompte);
    zone[10] = QString::number(d.num);
    zone[11] = QString::number(d.numDossier);
    zone[12] = QString();
}

// The read itself, shared by the load and the read started ahead.
struct LectureCompte
{
    // An account without folders gives none and its documents are not read.
    static CompteLu lire(Base &b, int numCompte, const OuvrirAutre &autre, const std::atomic<bool> *abandon)
    {
        // The other connections are keyed before any read lock is held: see ParcourirDocumentsEnParties.
        std::vector<Base> autres;
        if (autre)
            for (int k = PartiesLecture(b); k > 1; --k)
                autres.push_back(autre());
        const LectureFigee figee(b);

        CompteLu compte;
        compte.m_numCompte = numCompte;
        const QList<Dossier> dossiers = DossiersDuCompte(b, numCompte);
        // Returned without documents; LireCompteLu takes the empty folder list as the sign to
        // create default folders.
        if (dossiers.isEmpty())
            return compte;
        std::vector<int> numsDossiers;
        numsDossiers.reserve(size_t(dossiers.size()));
        for (const Dossier &d : dossiers)
            numsDossiers.push_back(d.Num);
        // Sorted so that the check on each document is a binary search.
        std::sort(numsDossiers.begin(), numsDossiers.end());

        std::vector<Partie> parties(autres.size() + 1);
        ParcourirDocumentsEnParties(b, numCompte, autres, [&](int k, const LigneDocument &l) {
            // Checked once per row. The exception leaves through the pass and lire, and each
            // Partie's destructor wipes the texts already deciphered.
            if (abandon && abandon->load(std::memory_order_relaxed))
                throw Abandon{};
            // A document of a folder the account does not have is never shown.
            if (!std::binary_search(numsDossiers.begin(), numsDossiers.end(), l.NumDossier))
                return;
            Partie &p = parties[size_t(k)];
            qsizetype taille = 0;
            // Room is reserved for as many code units as the stored fields hold bytes; only what
            // DecrypterVers returns is taken.
            for (const QByteArrayView &champ : l.Champs)
                taille += champ.size();
            char16_t *textes = p.textes.place(taille);
            CompteLu::Document d;
            d.num = l.Num;
            d.numDossier = l.NumDossier;
            d.numIcone = l.NumIcone;
            d.textes = textes;
            qint32 fin = 0;
            // fins holds each field's running end. A null field adds nothing, so its range is
            // empty, and its bit in nuls tells it apart from an empty text.
            for (int c = 0; c < 8; ++c) {
                if (l.Null[c])
                    d.nuls |= quint8(1 << c);
                else
                    fin += qint32(DecrypterVers(l.Champs[c], textes + fin));
                d.fins[size_t(c)] = fin;
            }
            p.textes.prendre(fin);
            // Only the stored bytes of field 0 are kept for the sort, appended to the part's
            // titres at offset debut.
            p.cles.push_back({l.rowid, p.titres.size(), qint32(l.Champs[0].size()), k, l.Null[0]});
            p.titres.append(l.Champs[0]);
            p.documents.push_back(d);
        });

        size_t total = 0;
        for (const Partie &p : parties)
            total += p.documents.size();
        std::vector<CompteLu::Document> docs;
        std::vector<Cle> cles;
        docs.reserve(total);
        cles.reserve(total);
        for (Partie &p : parties) {
            docs.insert(docs.end(), p.documents.begin(), p.documents.end());
            cles.insert(cles.end(), p.cles.begin(), p.cles.end());
            // The blocks move to the CompteLu, so the documents' pointers stay valid. Clearing the
            // part's list keeps its destructor from wiping them.
            for (auto &bloc : p.textes.blocs)
                compte.m_blocs.push_back(std::move(bloc));
            p.textes.blocs.clear();
            p.documents = {};
            p.cles = {};
        }

        // By folder, then as the database orders the stored titles (Null first); equal titles
        // keep the order of their numbers, as when each folder was read through its index.
        std::vector<qsizetype> ordre(total);
        for (size_t i = 0; i < ordre.size(); ++i)
            ordre[i] = qsizetype(i);
        std::sort(ordre.begin(), ordre.end(), [&](qsizetype x, qsizetype y) {
            const CompteLu::Document &a = docs[size_t(x)], &b2 = docs[size_t(y)];
            if (a.numDossier != b2.numDossier)
                return a.numDossier < b2.numDossier;
            const Cle &ca = cles[size_t(x)], &cb = cles[size_t(y)];
            if (ca.nul != cb.nul)
                return ca.nul;
            if (!ca.nul) {
                const QByteArray &ta = parties[size_t(ca.partie)].titres, &tb = parties[size_t(cb.partie)].titres;
                const int c = ComparerFrancais(QByteArrayView(ta.constData() + ca.debut, ca.longueur),
                                               QByteArrayView(tb.constData() + cb.debut, cb.longueur));
                if (c != 0)
                    return c < 0;
            }
            if (a.num != b2.num)
                return a.num < b2.num;
            // The rowid comes last so that the order is total and does not depend on how rows were
            // split among the parts.
            return ca.rowid < cb.rowid;
        });
        // Cleared only after the sort, which reads the parts' titles.
        parties.clear();
        compte.m_documents.reserve(total);
        for (qsizetype i : ordre)
            compte.m_documents.push_back(docs[size_t(i)]);

        compte.m_dossiers.reserve(dossiers.size());
        for (const Dossier &d : dossiers) {
            CompteLu::Dossier dl;
            dl.titre = QLatin1Char(' ') + d.Nom;
            dl.id = NombreAvecEspace(d.Num);
            dl.num = d.Num;
            // equal_range calls the comparator both ways round, with the folder number on either
            // side, hence the type test. Documents are sorted by folder first, so each folder's
            // documents form one range, and a folder without documents gets premier equal to fin.
            const auto [premier, fin] = std::equal_range(
                compte.m_documents.begin(), compte.m_documents.end(), d.Num,
                [](const auto &g, const auto &h) {
                    using G = std::decay_t<decltype(g)>;
                    if constexpr (std::is_same_v<G, int>)
                        return g < h.numDossier;
                    else
                        return g.numDossier < h;
                });
            dl.premier = premier - compte.m_documents.begin();
            dl.fin = fin - compte.m_documents.begin();
            compte.m_dossiers.append(std::move(dl));
        }
        return compte;
    }
};

namespace {

OuvrirAutre ouvrirAutre(TrousseauCles *cles)
{
    // The path and password are read once, when the opener is made; each call opens a new
    // read-only connection.
    return [chemin = cheminBase(), motDePasse = Reglages().motDePasseBase(), cles] {
        return Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture, cles);
    };
}

} // namespace

CompteLu LireCompteLu(int numCompte, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return LireCompteLu(b, numCompte, ouvrirAutre(cles));
}

CompteLu LireCompteLu(Base &b, int numCompte, const OuvrirAutre &autre)
{
    // nullptr: this read cannot be abandoned.
    CompteLu compte = LectureCompte::lire(b, numCompte, autre, nullptr);
    if (!compte.dossiers().isEmpty())
        return compte;
    {
        // Looked at again under the write lock: another program may be copying them too.
        Transaction t(b);
        if (DossiersDuCompte(b, numCompte).isEmpty())
            GenererDossiersDefaut(b, numCompte);
        t.valider();
    }
    // Read again so that the new folders come back with their documents.
    return LectureCompte::lire(b, numCompte, autre, nullptr);
}

LectureAnticipee::~LectureAnticipee()
{
    abandonner();
}

void LectureAnticipee::lancer(int numCompte, TrousseauCles *cles)
{
    // Any earlier read is stopped and joined before its members are reused.
    abandonner();
    m_numCompte = numCompte;
    m_abandon = false;
    // The thread uses this, so the object must outlive it; the destructor abandons and joins.
    m_fil = std::thread([this, numCompte, ouvrir = ouvrirAutre(cles)] {
        try {
            Base b = ouvrir();
            CompteLu lu = LectureCompte::lire(b, numCompte, ouvrir, &m_abandon);
            // A result without folders is not kept, so prendre falls back and the usual load
            // creates the default folders.
            if (!lu.dossiers().isEmpty())
                m_lu = std::move(lu);
        } catch (...) {
            // The usual load reads again, and reports what goes wrong.
        }
    });
}

void LectureAnticipee::attendre()
{
    if (m_fil.joinable())
        m_fil.join();
}

std::optional<CompteLu> LectureAnticipee::prendre(int numCompte)
{
    attendre();
    // A read for another account, or no result at all, is wiped and dropped; the caller then reads
    // as usual.
    if (!m_lu || m_numCompte != numCompte) {
        abandonner();
        return std::nullopt;
    }
    std::optional<CompteLu> lu = std::move(m_lu);
    // Moving out of an optional leaves it engaged with a moved-from value, hence the reset.
    m_lu.reset();
    return lu;
}

void LectureAnticipee::abandonner()
{
    // Set before the join, so a running read stops at its next row.
    m_abandon = true;
    attendre();
    if (m_lu)
        m_lu->effacer();
    m_lu.reset();
}

QList<DossierCharge> LireCompte(int numCompte, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return LireCompte(b, numCompte);
}

QList<DossierCharge> LireCompte(Base &b, int numCompte)
{
    const CompteLu compte = LireCompteLu(b, numCompte);
    QList<DossierCharge> resultat;
    resultat.reserve(compte.dossiers().size());
    QStringList zone;
    for (const CompteLu::Dossier &d : compte.dossiers()) {
        DossierCharge dc;
        dc.titre = d.titre;
        dc.id = d.id;
        dc.num = d.num;
        for (qsizetype i = d.premier; i < d.fin; ++i) {
            const CompteLu::Document &doc = compte.documents()[size_t(i)];
            compte.zone(doc, zone);
            DocumentCharge c;
            for (const QString &texte : zone)
                c.zone.append(texte.isNull() ? QString() : QString(texte.constData(), texte.size()));
            c.icone = CompteLu::icone(doc);
            c.numCompte = numCompte;
            c.num = doc.num;
            c.numDossier = doc.numDossier;
            dc.documents.append(std::move(c));
        }
        resultat.append(std::move(dc));
    }
    return resultat;
}

QList<IconeChargee> LireBibliotheque(TrousseauCles *cles)
{
    QList<Icone> icones;
    try {
        icones = ListeIcones(cles);
    } catch (const ErreurBase &) {
        // A database error gives an empty library rather than an exception.
        return {};
    }
    QList<IconeChargee> resultat;
    resultat.reserve(icones.size());
    for (const Icone &i : icones) {
        // A picture that cannot be read keeps its place, empty: the icon number is its position.
        QImage image;
        image.loadFromData(i.ico);
        // The key is "A" then the spaced number: 5 gives "A 5", the form NumeroIcone reads back.
        resultat.append({QLatin1Char('A') + NombreAvecEspace(i.Num), image, i.Libelle});
    }
    return resultat;
}

int ChercherNouveauNumDossier(TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return NouveauNumDossier(b);
}

} // namespace cofrelis
