#include "chargement.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "lectureimage.h"
#include "reglages.h"
#include "traces.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <exception>
#include <string>
#include <thread>

namespace cofrelis {

QString NombreAvecEspace(long long n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

namespace {

// How a document's stored title is held for the sort.
enum class Forme : quint8 {
    Nulle,
    Dechiffree, // the stored form is the one Crypter gives the deciphered title: that text stands for it
    Ascii,      // kept as stored, ASCII letters in lower case: bytes compare as they are
    Autre,      // kept as stored, beyond ASCII
};

// What a document is sorted by: its folder, its stored title as the database gave it, its
// number, its row; and where it waits.
struct Rang
{
    int numDossier;
    int num;
    long long rowid;
    // Dechiffree: the title's UTF-16 text in the document's own texts; otherwise the stored
    // title in its part's titles.
    const void *titre;
    qint32 longueur; // code units or bytes
    Forme forme;
    qint32 partie;
    qint32 index; // in its part's documents
};

// The stored titles a part keeps for the sort, the few whose stored form does not come back
// from their text; in blocks that never move. They are kept with their ASCII letters in lower
// case, which the French order folds anyway: an ASCII title then compares as plain bytes.
class Titres
{
public:
    const char *garder(QByteArrayView titre, bool &ascii)
    {
        ascii = true;
        if (titre.isEmpty())
            return nullptr;
        if (titre.size() > m_libre) {
            const qsizetype taille = std::max<qsizetype>(TailleBloc, titre.size());
            m_blocs.push_back(std::make_unique_for_overwrite<char[]>(size_t(taille)));
            m_suivant = m_blocs.back().get();
            m_libre = taille;
        }
        char *place = m_suivant;
        unsigned hors = 0;
        for (qsizetype i = 0; i < titre.size(); ++i) {
            const unsigned c = static_cast<unsigned char>(titre[i]);
            hors |= c;
            place[i] = char(c - 'A' < 26u ? c + 32 : c);
        }
        ascii = hors < 0x80;
        m_suivant += titre.size();
        m_libre -= titre.size();
        return place;
    }

private:
    static constexpr qsizetype TailleBloc = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocs;
    char *m_suivant = nullptr;
    qsizetype m_libre = 0;
};

// The stored form of a title, from its text when the sort holds that: ASCII letters in lower
// case, as Titres keeps them.
class FormePliee
{
public:
    FormePliee(const Rang &r, qsizetype depuis = 0)
    {
        if (r.forme != Forme::Dechiffree) {
            m_vue = QByteArrayView(static_cast<const char *>(r.titre) + depuis, r.longueur - depuis);
            return;
        }
        const QStringView texte(static_cast<const char16_t *>(r.titre) + depuis, r.longueur - depuis);
        const size_t place = size_t(texte.size()) * 6;
        char *o = place <= sizeof m_court ? m_court : (m_long.resize(place), m_long.data());
        const qsizetype n = CrypterVers(texte, o);
        for (qsizetype i = 0; i < n; ++i)
            if (unsigned(o[i]) - 'A' < 26u)
                o[i] = char(o[i] + 32);
        m_vue = QByteArrayView(o, n);
    }
    QByteArrayView vue() const { return m_vue; }

private:
    char m_court[384];
    std::string m_long;
    QByteArrayView m_vue;
};

int comparerOctets(QByteArrayView a, QByteArrayView b)
{
    const size_t n = size_t(std::min(a.size(), b.size()));
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    return c != 0 ? c : (a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0);
}

// The stored form of each character of the alphabet with its ASCII letters in lower case, its
// three bytes in one number that orders as they do; 0 for a character outside the alphabet.
const std::array<quint32, 256> &codesPlies()
{
    static const std::array<quint32, 256> codes = [] {
        std::array<quint32, 256> t{};
        const QString alphabet = AlphabetChiffre();
        for (qsizetype i = 0; i < alphabet.size(); ++i) {
            const char *code = CodeChiffre(int(i));
            quint32 v = 0;
            for (int k = 0; k < 3; ++k) {
                unsigned octet = static_cast<unsigned char>(code[k]);
                if (octet - 'A' < 26u)
                    octet += 32;
                v = (v << 8) | octet;
            }
            t[alphabet.at(i).unicode()] = v;
        }
        return t;
    }();
    return codes;
}

// Two stored titles in the database's order. Where both come back from their text, each
// character of the alphabet stands for its own three bytes: the texts are compared character
// by character, and only from the first other character on is the rest put in stored form.
int comparerTitres(const Rang &a, const Rang &b)
{
    if (a.forme == Forme::Dechiffree && b.forme == Forme::Dechiffree) {
        const auto *x = static_cast<const char16_t *>(a.titre);
        const auto *y = static_cast<const char16_t *>(b.titre);
        const qsizetype n = std::min(a.longueur, b.longueur);
        const std::array<quint32, 256> &codes = codesPlies();
        qsizetype i = 0;
        for (;;) {
            while (i < n && x[i] == y[i])
                ++i;
            if (i == n) {
                if (a.longueur == b.longueur)
                    return 0;
                break;
            }
            const quint32 cx = x[i] < 256 ? codes[x[i]] : 0, cy = y[i] < 256 ? codes[y[i]] : 0;
            if (cx == 0 || cy == 0)
                break;
            if (cx != cy)
                return cx < cy ? -1 : 1;
            ++i; // two characters whose codes differ only by case
        }
        // A high surrogate before the first difference may pair with what follows it.
        if (i > 0 && QChar::isHighSurrogate(x[i - 1]))
            --i;
        return comparerOctets(FormePliee(a, i).vue(), FormePliee(b, i).vue());
    }
    const FormePliee fa(a), fb(b);
    if (a.forme != Forme::Autre && b.forme != Forme::Autre)
        return comparerOctets(fa.vue(), fb.vue());
    return ComparerFrancais(fa.vue(), fb.vue());
}

// By folder, then as the database orders the stored titles (Null first); equal titles keep the
// order of their numbers, as when each folder was read through its index.
bool avant(const Rang &a, const Rang &b)
{
    if (a.numDossier != b.numDossier)
        return a.numDossier < b.numDossier;
    const bool nulA = a.forme == Forme::Nulle, nulB = b.forme == Forme::Nulle;
    if (nulA != nulB)
        return nulA;
    if (!nulA) {
        const int c = comparerTitres(a, b);
        if (c != 0)
            return c < 0;
    }
    if (a.num != b.num)
        return a.num < b.num;
    return a.rowid < b.rowid;
}

// Runs travail(0) to travail(n - 1), each but the first on a thread of its own; the first
// failure is thrown once all ended.
template<class F>
void enParallele(size_t n, F &&travail)
{
    std::vector<std::exception_ptr> echecs(n);
    const auto garde = [&](size_t k) {
        try {
            travail(k);
        } catch (...) {
            echecs[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> fils;
        for (size_t k = 1; k < n; ++k)
            fils.emplace_back(garde, k);
        if (n > 0)
            garde(0);
    }
    for (const std::exception_ptr &e : echecs)
        if (e)
            std::rethrow_exception(e);
}

// What one part of the read gathered, on its own thread.
struct Partie
{
    Partie() = default;
    Partie(Partie &&) = default;
    // Texts still here belong to a read that stopped half-way.
    ~Partie()
    {
        documents.pourChacun([](CompteLu::Document &d) { d.paquet.effacer(); });
    }

    ConstructeurPaquet paquet;
    CompteLu::Troncons documents;
    std::vector<std::vector<Rang>> rangs; // by group of folders (see lire)
    std::vector<size_t> tries;            // by group: how many of its first rangs are in order
    Titres titres;
    std::vector<char> forme; // a title's stored form, made again to compare it with the stored one

    // Puts in order what group g holds so far: what came after its part in order is sorted, then
    // merged in.
    void trier(size_t g)
    {
        std::sort(rangs[g].begin() + qsizetype(tries[g]), rangs[g].end(), avant);
        std::inplace_merge(rangs[g].begin(), rangs[g].begin() + qsizetype(tries[g]), rangs[g].end(), avant);
        tries[g] = rangs[g].size();
    }
    void trier()
    {
        for (size_t g = 0; g < rangs.size(); ++g)
            trier(g);
    }
};

// Thrown through the pass to stop a read that is no longer wanted.
struct Abandon
{
};

} // namespace

class FreinLecture
{
public:
    explicit FreinLecture(qsizetype budget) : m_budget(budget) {}

    // Called by the read for each document with the bytes it keeps: stops the read once it is
    // abandoned, and holds it while it is over budget and not yet released. A thread about to
    // wait first runs `enAttendant`, work that needs no more memory.
    template<class F>
    void avancer(qsizetype octets, F &&enAttendant)
    {
        if (m_abandon.load(std::memory_order_relaxed))
            throw Abandon{};
        if (m_octets.fetch_add(octets, std::memory_order_relaxed) + octets <= m_budget
            || m_libre.load(std::memory_order_acquire))
            return;
        enAttendant();
        std::unique_lock verrou(m_mutex);
        m_signal.wait(verrou, [this] { return m_libre.load() || m_abandon.load(); });
        if (m_abandon)
            throw Abandon{};
    }
    void liberer() { annoncer(m_libre); }
    bool estLibre() const { return m_libre.load(std::memory_order_relaxed); }
    void prevoir(qsizetype lignes) { m_prevues.store(lignes, std::memory_order_release); }
    qsizetype prevues() const { return m_prevues.load(std::memory_order_acquire); }
    void arreter() { annoncer(m_abandon); }

    // The read's connections are open (or could not be).
    void ouvertes() { annoncer(m_ouvertes); }
    // What the read gives is in place, or it failed: it writes nothing more there.
    void livre() { annoncer(m_livre); }
    void attendreLivraison()
    {
        std::unique_lock verrou(m_mutex);
        m_signal.wait(verrou, [this] { return m_livre.load(); });
    }
    // Waits for that, at most `delai`: the master-password check that follows maps its large
    // memory at once, and the system lets no other thread of the process map memory meanwhile.
    void attendreOuvertes(std::chrono::milliseconds delai)
    {
        std::unique_lock verrou(m_mutex);
        m_signal.wait_for(verrou, delai, [this] { return m_ouvertes.load() || m_abandon.load(); });
    }

private:
    void annoncer(std::atomic<bool> &drapeau)
    {
        {
            const std::lock_guard verrou(m_mutex);
            drapeau = true;
        }
        m_signal.notify_all();
    }

    const qsizetype m_budget;
    std::atomic<qsizetype> m_octets{0};
    std::atomic<bool> m_libre{false};
    std::atomic<bool> m_abandon{false};
    std::atomic<bool> m_ouvertes{false};
    std::atomic<bool> m_livre{false};
    std::atomic<qsizetype> m_prevues{0};
    std::mutex m_mutex;
    std::condition_variable m_signal;
};

namespace {

// Documents per chunk; the first one starts small, for small accounts.
constexpr qsizetype TailleTroncon = 4096;
// A chunk of exactly one huge page.
constexpr size_t TailleGrand = PageEnorme / sizeof(CompteLu::Document);
static_assert(PageEnorme % sizeof(CompteLu::Document) == 0 && TailleGrand > size_t(TailleTroncon),
              "a large chunk must fill a huge page exactly");

} // namespace

void CompteLu::Troncons::ajouter(Document &&d, bool grand)
{
    // The first chunk grows up to a full one; every later chunk is taken full at once.
    if (m_troncons.empty()
        || (m_troncons.back().size() == m_troncons.back().capacity() && m_troncons.back().size() >= size_t(TailleTroncon))) {
        m_troncons.emplace_back();
        m_troncons.back().reserve(m_troncons.size() == 1 ? 64 : grand ? TailleGrand : size_t(TailleTroncon));
        m_debuts.push_back(m_nombre);
    }
    auto &t = m_troncons.back();
    if (t.size() == t.capacity())
        t.reserve(std::min(t.capacity() * 2, size_t(TailleTroncon)));
    t.push_back(std::move(d));
    ++m_nombre;
}

CompteLu::Document &CompteLu::Troncons::operator[](qsizetype i)
{
    const size_t k = size_t(std::upper_bound(m_debuts.begin(), m_debuts.end(), i) - m_debuts.begin()) - 1;
    return m_troncons.at(k).at(size_t(i - m_debuts.at(k)));
}

void CompteLu::effacer()
{
    for (Troncons &partie : m_parties)
        partie.pourChacun([](Document &d) { d.paquet.effacer(); });
}

bool CompteLu::retirer(int num, int numDossier, quint64 empreinte)
{
    // Equal rows of one folder show alike: any one of them stands for the one deleted.
    for (qsizetype i = 0; i < m_dossiers.size(); ++i) {
        const Dossier &dossier = m_dossiers.at(i);
        if (dossier.num != numDossier)
            continue;
        for (qsizetype k = dossier.premier; k < dossier.fin; ++k) {
            Document &d = *m_ordre[size_t(k)];
            if (d.num != num || d.empreinte != empreinte)
                continue;
            d.paquet.effacer();
            m_ordre.erase(m_ordre.begin() + k);
            for (Dossier &autre : m_dossiers) {
                if (autre.premier > k)
                    --autre.premier;
                if (autre.fin > k)
                    --autre.fin;
            }
            return true;
        }
    }
    return false;
}

void CompteLu::zone(const Document &d, QStringList &zone) const
{
    zone.resize(13);
    for (int k = 0; k < 8; ++k) {
        const QStringView texte = d.paquet.cellule(3 + k);
        zone[k] = (d.nuls >> k) & 1 ? QString() : QString::fromRawData(texte.data(), texte.size());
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
    static CompteLu lire(Base &b, int numCompte, const OuvrirAutre &autre, int connexions, FreinLecture *frein)
    {
        CompteLu lu;
        lire(b, numCompte, autre, connexions, frein, [&lu](CompteLu &&compte) { lu = std::move(compte); });
        return lu;
    }

    // The same, handing the account to `livrer` as soon as it is complete: the connections and
    // the sort's own memory are let go only then.
    static void lire(Base &b, int numCompte, const OuvrirAutre &autre, int connexions, FreinLecture *frein,
                     const std::function<void(CompteLu &&)> &livrer)
    {
        // The other connections are keyed before any read lock is held: see ParcourirDocumentsEnParties.
        std::vector<Base> autres;
        if (autre)
            for (int k = connexions > 0 ? connexions : PartiesLecture(b); k > 1; --k)
                autres.push_back(autre());
        if (frein)
            frein->ouvertes();
        const LectureFigee figee(b);

        CompteLu compte;
        compte.m_numCompte = numCompte;
        compte.m_temoin = TemoinFichier(b);
        const QList<Dossier> dossiers = DossiersDuCompte(b, numCompte);
        if (dossiers.isEmpty()) {
            livrer(std::move(compte));
            return;
        }
        // Each folder number and the place of its first folder in the list (the grid's index).
        std::vector<std::pair<int, int>> places;
        places.reserve(size_t(dossiers.size()));
        for (int i = 0; i < dossiers.size(); ++i)
            places.emplace_back(dossiers.at(i).Num, i);
        std::stable_sort(places.begin(), places.end(), [](const auto &x, const auto &y) { return x.first < y.first; });

        std::vector<Partie> parties(autres.size() + 1);
        const auto source = std::make_shared<SourceDecoupe>();
        // While the password check runs the read stops at a budget: its texts then take the
        // pages they fill, not whole huge pages.
        if (frein)
            source->permettreGrandesPages([frein] { return frein->estLibre(); });
        for (Partie &p : parties) {
            p.rangs.resize(parties.size());
            p.tries.resize(parties.size());
            p.paquet.partager(source);
        }
        ParcourirDocumentsEnParties(b, numCompte, autres, [&](int k, const LigneDocument &l) {
            // A document of a folder the account does not have is never shown.
            const auto place = std::lower_bound(places.begin(), places.end(), l.NumDossier,
                                                [](const auto &x, int n) { return x.first < n; });
            if (place == places.end() || place->first != l.NumDossier)
                return;
            Partie &p = parties[size_t(k)];
            CompteLu::Document d;
            d.num = l.Num;
            d.numDossier = l.NumDossier;
            d.numIcone = l.NumIcone;
            d.empreinte = EmpreinteDocument(l);
            ConstructeurPaquet &paquet = p.paquet;
            paquet.commencer(place->second, CompteLu::icone(d), 0, numCompte, l.Num, l.NumDossier,
                             qint64(d.empreinte));
            for (int c = 0; c < 8; ++c) {
                if (l.Null[c])
                    d.nuls |= quint8(1 << c);
                paquet.finirChamp(l.Null[c] ? 0 : DecrypterVers(l.Champs[c], paquet.suite(l.Champs[c].size())));
            }
            d.paquet = paquet.terminer();
            // The title's text stands for its stored form when that form comes back from it,
            // as it does for every title this program stored; any other is kept as stored.
            Rang rang{l.NumDossier, l.Num, l.rowid, nullptr, 0, Forme::Nulle, k, qint32(p.documents.size())};
            qsizetype garde = 0;
            if (!l.Null[0]) {
                const QStringView texte = d.paquet.cellule(3);
                p.forme.resize(std::max(p.forme.size(), size_t(texte.size()) * 6));
                if (CrypterVers(texte, p.forme.data()) == l.Champs[0].size()
                    && std::memcmp(p.forme.data(), l.Champs[0].data(), size_t(l.Champs[0].size())) == 0) {
                    rang.titre = texte.data();
                    rang.longueur = qint32(texte.size());
                    rang.forme = Forme::Dechiffree;
                } else {
                    bool ascii = true;
                    rang.titre = p.titres.garder(l.Champs[0], ascii);
                    rang.longueur = qint32(l.Champs[0].size());
                    rang.forme = ascii ? Forme::Ascii : Forme::Autre;
                    garde = l.Champs[0].size();
                }
            }
            const size_t groupe = size_t(place - places.begin()) * p.rangs.size() / places.size();
            p.rangs[groupe].push_back(rang);
            // While it waits for the password check, a part puts in order what it read. The
            // text costs its characters, its header and its holder.
            if (frein)
                frein->avancer(qsizetype(sizeof(CompteLu::Document) + sizeof(Rang)) + garde + 2 * d.paquet.texte().size() + 32 + 48,
                               [&] {
                                   p.trier();
                                   // The first part's connection also counts the documents, for
                                   // the window to make room for them while the read ends.
                                   if (k == 0 && frein->prevues() == 0) {
                                       try {
                                           if (const auto n = NombreDocuments(b, numCompte))
                                               frein->prevoir(qsizetype(dossiers.size()) + qsizetype(*n));
                                       } catch (const ErreurBase &e) {
                                           qCWarning(lcStore).noquote()
                                               << "documents not counted ahead of the read:" << e.message();
                                       }
                                   }
                               });
            // Once the check is over, the read's chunks may take huge pages.
            p.documents.ajouter(std::move(d), !frein || frein->estLibre());
        });
        // The room the read took and will not use goes back before the rest is built.
        for (Partie &p : parties)
            p.paquet.finir();
        source->finir();
        source->permettreGrandesPages({});

        // Each group of folders puts its documents in order on a thread of its own: each part's
        // share where it lies, then the shares merged straight into the order, with no copy of
        // them. The groups follow one another in the order of their folders, so that put end to
        // end they give the order one sort of them all would give.
        const size_t groupes = parties.size();
        std::vector<size_t> debuts(groupes + 1, 0);
        for (size_t g = 0; g < groupes; ++g) {
            debuts[g + 1] = debuts[g];
            for (const Partie &p : parties)
                debuts[g + 1] += p.rangs[g].size();
        }
        compte.m_parties.reserve(parties.size());
        for (Partie &p : parties)
            compte.m_parties.push_back(std::move(p.documents));
        compte.m_ordre.resize(debuts.back());
        enParallele(groupes, [&](size_t g) {
            std::vector<std::pair<const Rang *, const Rang *>> suites;
            for (Partie &p : parties) {
                p.trier(g);
                if (!p.rangs[g].empty())
                    suites.emplace_back(p.rangs[g].data(), p.rangs[g].data() + p.rangs[g].size());
            }
            // No two documents are equal in this order (their rows differ): the merge is exact.
            CompteLu::Document **ordre = compte.m_ordre.data() + debuts[g];
            while (!suites.empty()) {
                size_t premiere = 0;
                for (size_t k = 1; k < suites.size(); ++k)
                    if (avant(*suites[k].first, *suites[premiere].first))
                        premiere = k;
                const Rang &r = *suites[premiere].first++;
                *ordre++ = &compte.m_parties[size_t(r.partie)][size_t(r.index)];
                if (suites[premiere].first == suites[premiere].second)
                    suites.erase(suites.begin() + std::ptrdiff_t(premiere));
            }
            for (Partie &p : parties)
                std::vector<Rang>().swap(p.rangs[g]);
        });

        compte.m_dossiers.reserve(dossiers.size());
        for (const Dossier &d : dossiers) {
            CompteLu::Dossier dl;
            dl.titre = QLatin1Char(' ') + d.Nom;
            dl.id = NombreAvecEspace(d.Num);
            dl.num = d.Num;
            const auto [premier, fin] = std::equal_range(
                compte.m_ordre.begin(), compte.m_ordre.end(), d.Num,
                [](const auto &g, const auto &h) {
                    using G = std::decay_t<decltype(g)>;
                    if constexpr (std::is_same_v<G, int>)
                        return g < h->numDossier;
                    else
                        return g->numDossier < h;
                });
            dl.premier = premier - compte.m_ordre.begin();
            dl.fin = fin - compte.m_ordre.begin();
            compte.m_dossiers.append(std::move(dl));
        }
        livrer(std::move(compte));
    }
};

namespace {

OuvrirAutre ouvrirAutre(TrousseauCles *cles)
{
    return [chemin = cheminBase(), motDePasse = MotDePasseBase(cles), cles] {
        return Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture, cles);
    };
}

} // namespace

CompteLu LireCompteLu(int numCompte, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return LireCompteLu(b, numCompte, ouvrirAutre(cles));
}

CompteLu LireCompteLu(Base &b, int numCompte, const OuvrirAutre &autre, int parties)
{
    CompteLu compte = LectureCompte::lire(b, numCompte, autre, parties, nullptr);
    if (!compte.dossiers().isEmpty())
        return compte;
    {
        // Looked at again under the write lock: another program may be copying them too.
        Transaction t(b);
        if (DossiersDuCompte(b, numCompte).isEmpty())
            GenererDossiersDefaut(b, numCompte);
        t.valider();
    }
    return LectureCompte::lire(b, numCompte, autre, parties, nullptr);
}

LectureAnticipee::LectureAnticipee() = default;

LectureAnticipee::~LectureAnticipee()
{
    abandonner();
}

void LectureAnticipee::lancer(int numCompte, TrousseauCles *cles, qsizetype budget)
{
    abandonner();
    m_numCompte = numCompte;
    m_frein = std::make_unique<FreinLecture>(budget);
    m_fil = std::thread([this, numCompte, frein = m_frein.get(), ouvrir = ouvrirAutre(cles)] {
        try {
            Base b = ouvrir();
            LectureCompte::lire(b, numCompte, ouvrir, 0, frein, [this, frein](CompteLu &&lu) {
                if (!lu.dossiers().isEmpty())
                    m_lu = std::move(lu);
                // The window takes it now; the connections close beside it.
                frein->livre();
            });
        } catch (const Abandon &) {
            // Not a failure: the read was no longer wanted.
        } catch (...) {
            // The usual load reads again, and reports what goes wrong.
            qCWarning(lcStore).noquote() << "read started ahead failed, the window reads the account itself:"
                                         << TexteEchecCourant();
        }
        frein->ouvertes(); // when it failed before
        frein->livre();
    });
    m_frein->attendreOuvertes(std::chrono::milliseconds(50));
}

void LectureAnticipee::liberer()
{
    if (m_frein)
        m_frein->liberer();
}

qsizetype LectureAnticipee::lignesPrevues() const
{
    return m_frein ? m_frein->prevues() : 0;
}

std::optional<CompteLu> LectureAnticipee::prendre(int numCompte)
{
    liberer();
    if (m_frein)
        m_frein->attendreLivraison();
    if (!m_lu || m_numCompte != numCompte) {
        abandonner();
        return std::nullopt;
    }
    std::optional<CompteLu> lu = std::move(m_lu);
    m_lu.reset();
    return lu;
}

void LectureAnticipee::abandonner()
{
    if (m_frein)
        m_frein->arreter();
    if (m_fil.joinable())
        m_fil.join();
    m_frein.reset();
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
            const CompteLu::Document &doc = compte.document(i);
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
    } catch (const ErreurBase &e) {
        qCWarning(lcStore).noquote() << "icon library not loaded:" << e.message();
        return {};
    }
    QList<IconeChargee> resultat;
    resultat.reserve(icones.size());
    for (const Icone &i : icones) {
        // A picture that cannot be read keeps its place, empty: the icon number is its position.
        resultat.append({QLatin1Char('A') + NombreAvecEspace(i.Num), LireImageIconeStockee(i.ico), i.Libelle});
    }
    return resultat;
}

int ChercherNouveauNumDossier(TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return NouveauNumDossier(b);
}

} // namespace cofrelis
