/*
 * Stores the tree grid's cells as rows in an arena, m_reserve, reached through handles. The
 * handles are grouped into ordered blocks of at most 512 rows, with running sums of each block's
 * first row and top that are rebuilt lazily. Styles are interned: each distinct style gets a
 * number, and each row points to an interned profile of 20 style numbers. Range transitions and
 * single-attribute derivations are memoised, so repeated edits reuse earlier results. Freed
 * handles go to a free list for reuse. Each change to a block's rows or height calls invalider, so
 * recalculer rebuilds the sums from that block on.
 */
#include "cellulesgrille.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace cofrelis {

namespace {

// A block splits in two past this many rows: a shift within a block stays under 2 KiB.
constexpr size_t TailleMaxBloc = 512;

} // namespace

// Images compare by cacheKey, so two pixmaps count as equal here only when they share one pixmap
// data key.
bool StyleCellule::operator==(const StyleCellule &autre) const
{
    return couleurTexte == autre.couleurTexte && couleurFond == autre.couleurFond && gras == autre.gras
        && taille == autre.taille && alignement == autre.alignement
        && image.cacheKey() == autre.image.cacheKey() && alignementImage == autre.alignementImage;
}

// The key packs bold into bit 0, the text alignment from bit 1 and the image alignment from bit
// 16. A null image keys as 0, so every null pixmap leads to the same style.
CellulesGrille::CleStyle CellulesGrille::cle(const StyleCellule &s)
{
    const quint32 drapeaux = quint32(s.gras) | (quint32(s.alignement.toInt()) << 1)
                             | (quint32(s.alignementImage.toInt()) << 16);
    return {s.couleurTexte, s.couleurFond, s.image.isNull() ? 0 : s.image.cacheKey(), s.taille, drapeaux};
}

size_t CellulesGrille::HachageStyle::operator()(const CleStyle &c) const noexcept
{
    // The five fields' hashes are folded one after another with a shift-and-xor mixer, so field
    // order changes the result.
    size_t h = std::hash<long long>()(c.texte);
    const auto melanger = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    melanger(std::hash<long long>()(c.fond));
    melanger(std::hash<qint64>()(c.image));
    melanger(std::hash<double>()(c.taille));
    melanger(std::hash<quint32>()(c.drapeaux));
    return h;
}

size_t CellulesGrille::HachageDerivee::operator()(const CleDerivee &c) const noexcept
{
    // The value's hash is combined with the multiplied old style number and with the attribute
    // shifted into the top bits.
    return std::hash<qint64>()(c.valeur) ^ (size_t(c.ancien) * 0x9e3779b97f4a7c15ull) ^ (size_t(c.attribut) << 58);
}

size_t CellulesGrille::HachageProfil::operator()(const Profil &p) const noexcept
{
    // The 20 style numbers are folded in column order, xor then multiply.
    size_t h = 0;
    for (quint32 n : p)
        h = (h ^ n) * 0x100000001b3ull;
    return h;
}

size_t CellulesGrille::HachageTransition::operator()(const CleTransition &c) const noexcept
{
    // The profile, style and both column bounds each land at a different shift or multiplier
    // before being combined.
    return (size_t(c.profil) * 0x9e3779b97f4a7c15ull) ^ (size_t(c.style) << 20) ^ (size_t(c.premiere) << 8)
           ^ size_t(c.derniere);
}

CellulesGrille::CellulesGrille()
{
    // The constructor goes through vider, so a new grid and a cleared one start from the same
    // state: one empty block, style 0 and profile 0.
    vider();
}

CellulesGrille::~CellulesGrille() = default;

void CellulesGrille::vider()
{
    // The rows' room is kept for the load that usually follows, which would otherwise fault it
    // in afresh.
    m_reserve.clear();
    m_libres.clear();
    m_blocs.clear();
    // One empty block always exists: the append path and trouver read m_blocs.back() and
    // m_blocs.size() - 1.
    m_blocs.emplace_back();
    m_debuts.clear();
    m_hauts.clear();
    m_valides = 0;
    m_lignes = 0;
    m_hauteurTotale = 0;
    m_styles.clear();
    // Style 0 (the default style) and profile 0 (all zeros) are restored, so a new row, whose
    // profil is 0, points to them.
    m_styles.emplace_back();
    m_indexStyles.clear();
    m_indexStyles.emplace(cle(m_styles.front()), 0);
    // Derivations and transitions are keyed by style and profile numbers that no longer exist, so
    // they are dropped too.
    m_derivees.clear();
    m_profils.assign(1, Profil{});
    m_indexProfils.clear();
    m_indexProfils.emplace(Profil{}, 0);
    m_transitions.clear();
}

void CellulesGrille::reserver(int lignes)
{
    // A zero or negative count reserves nothing, and reserve never shrinks the room already held.
    if (lignes > 0)
        m_reserve.reserve(size_t(lignes));
}

void CellulesGrille::preparer(int lignes)
{
    reserver(lignes);
    // PreparerGrand gets the unused tail of the capacity, from just after the present rows to the
    // end of the room, in bytes.
    PreparerGrand(m_reserve.data() + m_reserve.size(), (m_reserve.capacity() - m_reserve.size()) * sizeof(Ligne));
}

void CellulesGrille::recalculer() const
{
    const size_t n = m_blocs.size();
    // Nothing is done when the sums of every block are valid and the arrays match the block count.
    if (m_valides >= n && m_debuts.size() == n)
        return;
    m_debuts.resize(n);
    m_hauts.resize(n);
    // Work resumes at the first stale block. For example, blocks of 512, 300 and 200 rows give
    // starts 0, 512 and 812.
    size_t k = std::min(m_valides, n);
    for (; k < n; ++k) {
        if (k == 0) {
            m_debuts[0] = 0;
            m_hauts[0] = 0;
        } else {
            m_debuts[k] = m_debuts[k - 1] + int(m_blocs[k - 1].poignees.size());
            m_hauts[k] = m_hauts[k - 1] + m_blocs[k - 1].hauteur;
        }
    }
    m_valides = n;
}

CellulesGrille::Place CellulesGrille::trouver(int numero) const
{
    // Building appends or inserts near the end: look at the last block first.
    const size_t dernier = m_blocs.size() - 1;
    // The shortcut is taken only when the last block's start is valid; a row at or past that start
    // lies in the last block.
    if (m_valides > dernier) {
        const int debut = m_debuts[dernier];
        if (numero >= debut)
            return {dernier, size_t(numero - debut)};
    }
    recalculer();
    // upper_bound finds the first block that starts after numero, and the block before it holds
    // the row. With starts 0, 512 and 812, row 600 gives block 1, rank 88.
    const auto it = std::upper_bound(m_debuts.begin(), m_debuts.end(), numero);
    const size_t b = size_t(it - m_debuts.begin()) - 1;
    return {b, size_t(numero - m_debuts[b])};
}

CellulesGrille::Ligne &CellulesGrille::ligne(int numero)
{
    const Place p = trouver(numero);
    // A row is reached through its block's handle into m_reserve; the reference returned is
    // invalidated whenever m_reserve reallocates.
    return m_reserve[m_blocs[p.bloc].poignees[p.rang]];
}

const CellulesGrille::Ligne &CellulesGrille::ligne(int numero) const
{
    const Place p = trouver(numero);
    return m_reserve[m_blocs[p.bloc].poignees[p.rang]];
}

void CellulesGrille::verifier(int numero, int colonne) const
{
    // Throws std::out_of_range for a row or column outside the grid. Most cell accessors call it
    // before they touch a row.
    if (!contient(numero, colonne))
        throw std::out_of_range("cellule hors de la grille");
}

quint32 CellulesGrille::nouvellePoignee()
{
    // A freed handle is reused first and reset to a fresh row. Otherwise the arena grows by one,
    // which may reallocate m_reserve.
    if (!m_libres.empty()) {
        const quint32 poignee = m_libres.back();
        m_libres.pop_back();
        m_reserve[poignee] = Ligne();
        return poignee;
    }
    m_reserve.emplace_back();
    return quint32(m_reserve.size() - 1);
}

void CellulesGrille::insererLigne(int numero)
{
    if (numero < 0 || numero > m_lignes)
        throw std::out_of_range("ligne hors de la grille");

    const quint32 poignee = nouvellePoignee();

    Place p;
    // When appending, the new handle goes just past the last block's last handle.
    if (numero == m_lignes)
        p = {m_blocs.size() - 1, m_blocs.back().poignees.size()};
    else
        p = trouver(numero);

    Bloc &bloc = m_blocs[p.bloc];
    bloc.poignees.insert(bloc.poignees.begin() + std::ptrdiff_t(p.rang), poignee);
    bloc.hauteur += HauteurDefaut;
    ++m_lignes;
    m_hauteurTotale += HauteurDefaut;
    // Every later block now starts one row and 240 twips further down, so its sums go stale; this
    // block's own start is unchanged.
    invalider(p.bloc + 1);

    // Past 512 rows the block splits at its middle. For example, 513 rows leave 256 here and move
    // 257 into a new block after it, and the moved rows' heights go with them.
    if (bloc.poignees.size() > TailleMaxBloc) {
        Bloc suite;
        const auto milieu = bloc.poignees.begin() + std::ptrdiff_t(bloc.poignees.size() / 2);
        suite.poignees.assign(milieu, bloc.poignees.end());
        bloc.poignees.erase(milieu, bloc.poignees.end());
        for (quint32 h : suite.poignees)
            suite.hauteur += m_reserve[h].hauteur;
        bloc.hauteur -= suite.hauteur;
        m_blocs.insert(m_blocs.begin() + std::ptrdiff_t(p.bloc + 1), std::move(suite));
        // The new block shifts the index of every later block.
        invalider(p.bloc + 1);
    }
}

CellulesGrille::Apparence CellulesGrille::apparence(Apparence depart, int premiere, int derniere,
                                                   const StyleCellule &style)
{
    if (premiere < 0 || derniere >= NombreColonnes)
        throw std::out_of_range("colonne hors de la grille");
    Apparence a;
    // Builds a look without a row: the style is interned and the profile derived from depart, so
    // chained calls build up a whole row. A start past its end returns depart's profile unchanged.
    a.profil = profilAvec(depart.profil, premiere, derniere, numeroStyle(style));
    return a;
}

void CellulesGrille::insererLignes(int numero, std::span<LigneEnBloc> lignes)
{
    if (numero < 0 || numero > m_lignes)
        throw std::out_of_range("ligne hors de la grille");
    // Every row is checked before anything changes, so a badly cut row throws with the grid
    // untouched.
    for (const LigneEnBloc &l : lignes)
        verifierDecoupe(l.paquet ? l.paquet->vue() : QStringView(), l.fins);
    if (lignes.empty())
        return;

    std::vector<quint32> poignees;
    poignees.reserve(lignes.size());
    for (LigneEnBloc &l : lignes) {
        const quint32 poignee = nouvellePoignee();
        // The reference is taken just after nouvellePoignee, because its growth of m_reserve would
        // invalidate an earlier one.
        Ligne &ligne = m_reserve[poignee];
        // The packed texts are moved out of the caller's span, which leaves its paquets null.
        ligne.paquet = std::move(l.paquet);
        ligne.fins = l.fins;
        ligne.profil = l.apparence.profil;
        poignees.push_back(poignee);
    }

    const Place p = numero == m_lignes ? Place{m_blocs.size() - 1, m_blocs.back().poignees.size()} : trouver(numero);
    Bloc &bloc = m_blocs[p.bloc];
    bloc.poignees.insert(bloc.poignees.begin() + std::ptrdiff_t(p.rang), poignees.begin(), poignees.end());
    const long long hauteur = HauteurDefaut * (long long)lignes.size();
    bloc.hauteur += hauteur;
    m_lignes += int(lignes.size());
    m_hauteurTotale += hauteur;
    invalider(p.bloc + 1);
    if (bloc.poignees.size() <= TailleMaxBloc)
        return;
    // Cut in blocks of half the largest size, as a block split in two leaves them.
    const std::vector<quint32> tout = std::move(bloc.poignees);
    std::vector<Bloc> morceaux;
    // The rows are cut into chunks of 256. For example, 1000 rows inserted into a block of 100
    // give 1100 handles, cut into four blocks of 256 and one of 76.
    for (size_t debut = 0; debut < tout.size(); debut += TailleMaxBloc / 2) {
        Bloc morceau;
        morceau.poignees.assign(tout.begin() + std::ptrdiff_t(debut),
                                tout.begin() + std::ptrdiff_t(std::min(tout.size(), debut + TailleMaxBloc / 2)));
        for (quint32 h : morceau.poignees)
            morceau.hauteur += m_reserve[h].hauteur;
        morceaux.push_back(std::move(morceau));
    }
    // The first chunk replaces the original block in place and the rest follow it, which keeps the
    // row order.
    m_blocs[p.bloc] = std::move(morceaux.front());
    m_blocs.insert(m_blocs.begin() + std::ptrdiff_t(p.bloc + 1), std::make_move_iterator(morceaux.begin() + 1),
                   std::make_move_iterator(morceaux.end()));
    // The sums are recomputed from p.bloc on, since each later index now names a different block.
    invalider(p.bloc);
}

void CellulesGrille::supprimerLigne(int numero)
{
    if (numero < 0 || numero >= m_lignes)
        throw std::out_of_range("ligne hors de la grille");
    const Place p = trouver(numero);
    Bloc &bloc = m_blocs[p.bloc];
    const quint32 poignee = bloc.poignees[p.rang];
    // The height is read before the row is reset, so it can be taken out of the block's total and
    // the grid's total.
    const int h = m_reserve[poignee].hauteur;
    bloc.poignees.erase(bloc.poignees.begin() + std::ptrdiff_t(p.rang));
    bloc.hauteur -= h;
    m_hauteurTotale -= h;
    --m_lignes;
    m_reserve[poignee] = Ligne(); // the texts go now, not when the place is reused
    m_libres.push_back(poignee);
    // An emptied block is dropped unless it is the only one. Dropping it shifts the later indices,
    // so the sums go stale from p.bloc.
    if (bloc.poignees.empty() && m_blocs.size() > 1) {
        m_blocs.erase(m_blocs.begin() + std::ptrdiff_t(p.bloc));
        invalider(p.bloc);
    } else {
        invalider(p.bloc + 1);
    }
}

QStringView CellulesGrille::vueTexte(int numero, int colonne) const
{
    verifier(numero, colonne);
    const Ligne &l = ligne(numero);
    // Column c's text runs from the end of column c-1 (0 for column 0) to fins[c]. A null paquet
    // gives an empty view, and with all ends at 0 every cell is empty.
    const qint32 debut = colonne == 0 ? 0 : l.fins[size_t(colonne - 1)];
    // The view points into the shared string.
    return textes(l).mid(debut, l.fins[size_t(colonne)] - debut);
}

QString CellulesGrille::texte(int numero, int colonne) const
{
    return vueTexte(numero, colonne).toString();
}

void CellulesGrille::definirTexte(int numero, int colonne, const QString &texte)
{
    verifier(numero, colonne);
    Ligne &l = ligne(numero);
    const qint32 debut = colonne == 0 ? 0 : l.fins[size_t(colonne - 1)];
    const qint32 ancienne = l.fins[size_t(colonne)] - debut;
    // A new string at its exact length; the old one is overwritten by its last holder, not
    // left behind.
    const QStringView ancien = textes(l);
    QString paquet;
    // The new string is reserved at its final length: the old size, minus the cell's old length,
    // plus the new text.
    paquet.reserve(ancien.size() - ancienne + texte.size());
    // For example, texts "ab" and "cd" with ends 2 and 4 become "xyzcd" when column 0 is set to
    // "xyz".
    paquet.append(ancien.first(debut)).append(texte).append(ancien.sliced(debut + ancienne));
    l.paquet = PartagerTexte(std::move(paquet));
    const qint32 ecart = qint32(texte.size()) - ancienne;
    // Every end from this column on moves by the change in length: with a change of +1, ends 2 and
    // 4 become 3 and 5.
    for (size_t c = size_t(colonne); c < NombreColonnes; ++c)
        l.fins[c] += ecart;
}

void CellulesGrille::definirTextes(int numero, const std::array<QString, NombreColonnes> &textes)
{
    verifier(numero, 0);
    Ligne &l = ligne(numero);
    qsizetype total = 0;
    for (const QString &t : textes)
        total += t.size();
    QString paquet;
    paquet.reserve(total);
    for (size_t c = 0; c < NombreColonnes; ++c) {
        paquet += textes[c];
        // The ends are the running lengths of the joined texts: "a", "" and "bc" give ends 1, 1
        // and 3, and every later end is 3.
        l.fins[c] = qint32(paquet.size());
    }
    l.paquet = PartagerTexte(std::move(paquet));
}

void CellulesGrille::verifierDecoupe(QStringView paquet, const std::array<qint32, NombreColonnes> &fins)
{
    // A cut is valid when the last end is the string's length, the ends never decrease, and the
    // first end is not negative. Together these keep every cell inside the string.
    if (fins.back() != paquet.size() || !std::is_sorted(fins.begin(), fins.end()) || fins.front() < 0)
        throw std::invalid_argument("textes de ligne mal découpés");
}

void CellulesGrille::definirPaquet(int numero, QString &&paquet, const std::array<qint32, NombreColonnes> &fins)
{
    verifier(numero, 0);
    verifierDecoupe(paquet, fins);
    definirPaquet(numero, PartagerTexte(std::move(paquet)), fins);
}

void CellulesGrille::definirPaquet(int numero, std::shared_ptr<const TexteLigne> paquet,
                                   const std::array<qint32, NombreColonnes> &fins)
{
    // The row and the cut are both checked before the row is touched, so a failure leaves the row
    // as it was.
    verifier(numero, 0);
    verifierDecoupe(paquet ? paquet->vue() : QStringView(), fins);
    Ligne &l = ligne(numero);
    l.paquet = std::move(paquet);
    l.fins = fins;
}

const StyleCellule &CellulesGrille::style(int numero, int colonne) const
{
    verifier(numero, colonne);
    const Ligne &l = ligne(numero);
    // The row's profile gives the column's style number, which then indexes the interned styles.
    return m_styles[m_profils[l.profil][size_t(colonne)]];
}

quint32 CellulesGrille::numeroProfil(const Profil &profil)
{
    // try_emplace adds the profile under the next number only when it is new; otherwise the
    // existing number comes back, so equal profiles share one number.
    const auto [it, nouveau] = m_indexProfils.try_emplace(profil, quint32(m_profils.size()));
    if (nouveau)
        m_profils.push_back(profil);
    return it->second;
}

quint32 CellulesGrille::profilAvec(quint32 profil, int premiere, int derniere, quint32 n)
{
    // An empty range keeps the profile as it is.
    if (premiere > derniere)
        return profil;
    // The same profile, style and range seen again costs one hash lookup.
    const CleTransition k{profil, n, premiere, derniere};
    if (const auto it = m_transitions.find(k); it != m_transitions.end())
        return it->second;
    Profil p = m_profils[profil];
    std::fill(p.begin() + premiere, p.begin() + derniere + 1, n);
    const quint32 nouveau = numeroProfil(p);
    m_transitions.emplace(k, nouveau);
    return nouveau;
}

quint32 CellulesGrille::numeroStyle(const StyleCellule &s)
{
    // Styles are matched by their key, not by operator==. The first style stored under a key is
    // the one returned for that key later.
    const auto [it, nouveau] = m_indexStyles.try_emplace(cle(s), quint32(m_styles.size()));
    if (nouveau)
        m_styles.push_back(s);
    return it->second;
}

void CellulesGrille::definirStyle(int numero, int colonne, const StyleCellule &s)
{
    definirStyles(numero, colonne, colonne, s);
}

void CellulesGrille::definirStyles(int numero, int premiere, int derniere, const StyleCellule &s)
{
    verifier(numero, premiere);
    // Both ends are checked, so the whole range lies inside the grid.
    verifier(numero, derniere);
    const quint32 n = numeroStyle(s);
    Ligne &l = ligne(numero);
    l.profil = profilAvec(l.profil, premiere, derniere, n);
}

template<class F>
void CellulesGrille::deriver(int numero, int premiere, int derniere, Attribut attribut, qint64 valeur, F &&modifier)
{
    verifier(numero, premiere);
    verifier(numero, derniere);
    Ligne &l = ligne(numero);
    // Each column is handled on its own because the columns of a row may hold different styles;
    // only the one attribute is replaced.
    for (int c = premiere; c <= derniere; ++c) {
        const quint32 ancien = m_profils[l.profil][size_t(c)];
        // The memo maps the old style, the attribute and the value to the derived style, so
        // recolouring many rows builds each new style once.
        const CleDerivee k{ancien, attribut, valeur};
        auto it = m_derivees.find(k);
        quint32 nouveau;
        if (it != m_derivees.end()) {
            nouveau = it->second;
        } else {
            StyleCellule s = m_styles[ancien];
            modifier(s);
            nouveau = numeroStyle(s);
            m_derivees.emplace(k, nouveau);
        }
        // A column whose style is unchanged leaves the profile alone and skips the transition
        // lookup.
        if (nouveau != ancien)
            l.profil = profilAvec(l.profil, c, c, nouveau);
    }
}

void CellulesGrille::definirCouleurTexte(int numero, int premiere, int derniere, long long couleur)
{
    deriver(numero, premiere, derniere, Attribut::CouleurTexte, couleur,
            [couleur](StyleCellule &s) { s.couleurTexte = couleur; });
}

void CellulesGrille::definirCouleurFond(int numero, int premiere, int derniere, long long couleur)
{
    deriver(numero, premiere, derniere, Attribut::CouleurFond, couleur,
            [couleur](StyleCellule &s) { s.couleurFond = couleur; });
}

void CellulesGrille::definirGras(int numero, int colonne, bool gras)
{
    deriver(numero, colonne, colonne, Attribut::Gras, gras, [gras](StyleCellule &s) { s.gras = gras; });
}

void CellulesGrille::definirImage(int numero, int colonne, const QPixmap &image)
{
    // A null image keys as 0, matching how cle stores it; any other image keys by its pixmap cache
    // key.
    deriver(numero, colonne, colonne, Attribut::Image, image.isNull() ? 0 : image.cacheKey(),
            [&image](StyleCellule &s) { s.image = image; });
}

int CellulesGrille::hauteur(int numero) const
{
    verifier(numero, 0);
    return ligne(numero).hauteur;
}

void CellulesGrille::definirHauteur(int numero, int twips)
{
    verifier(numero, 0);
    // A negative height is clamped to 0.
    twips = std::max(twips, 0);
    // trouver is called directly because the block index is needed to adjust that block's height.
    const Place p = trouver(numero);
    Ligne &l = m_reserve[m_blocs[p.bloc].poignees[p.rang]];
    const int ecart = twips - l.hauteur;
    // An unchanged height returns before any sum is invalidated.
    if (ecart == 0)
        return;
    l.hauteur = twips;
    m_blocs[p.bloc].hauteur += ecart;
    m_hauteurTotale += ecart;
    // Only the tops of later blocks move; this block's start and top stay as they are.
    invalider(p.bloc + 1);
}

bool CellulesGrille::fusion(int numero) const
{
    verifier(numero, 0);
    return ligne(numero).fusion;
}

void CellulesGrille::definirFusion(int numero, bool f)
{
    verifier(numero, 0);
    ligne(numero).fusion = f;
}

long long CellulesGrille::haut(int numero) const
{
    verifier(numero, 0);
    recalculer();
    const Place p = trouver(numero);
    // The result adds the heights of the earlier rows in the block to the block's top. For
    // example, in a block whose top is at 1000, rank 2 after rows of 240 and 300 gives 1540.
    long long y = m_hauts[p.bloc];
    const Bloc &bloc = m_blocs[p.bloc];
    for (size_t i = 0; i < p.rang; ++i)
        y += m_reserve[bloc.poignees[i]].hauteur;
    return y;
}

int CellulesGrille::ligneA(long long y) const
{
    // Outside the range from 0 up to the total height there is no row.
    if (y < 0 || y >= m_hauteurTotale)
        return -1;
    recalculer();
    // The last block whose top is at or above y and that has some height.
    auto it = std::upper_bound(m_hauts.begin(), m_hauts.end(), y);
    // upper_bound gives the first block whose top is past y; the block before it is the first
    // candidate.
    size_t b = size_t(it - m_hauts.begin()) - 1;
    // A zero-height block shares its top with the next one, so the walk steps past such blocks,
    // and past any block ending at or before y, until it reaches the block that holds y.
    while (m_blocs[b].hauteur == 0 || m_hauts[b] + m_blocs[b].hauteur <= y)
        ++b;
    long long haut = m_hauts[b];
    const Bloc &bloc = m_blocs[b];
    // The row heights are added until y falls inside one: with rows of 240 from a top of 0, y =
    // 500 lands in rank 2.
    for (size_t i = 0; i < bloc.poignees.size(); ++i) {
        haut += m_reserve[bloc.poignees[i]].hauteur;
        if (y < haut)
            return m_debuts[b] + int(i);
    }
    return -1;
}

} // namespace cofrelis
