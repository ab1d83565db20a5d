#pragma once
#include "memoiregrande.h"
#include "texteligne.h"

#include <QPixmap>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace cofrelis {

// The look of one cell. Colours are Windows colour numbers; a back colour of 0 means the
// cell has no colour of its own and shows the grid's background, a text colour of 0 is black.
struct StyleCellule
{
    long long couleurTexte = 0;
    long long couleurFond = 0;
    bool gras = false;
    double taille = 0;                  // points; 0: the grid's font size
    Qt::Alignment alignement = {};      // empty: left, centred vertically
    QPixmap image;                      // drawn behind the text
    Qt::Alignment alignementImage = {}; // empty: left, centred vertically

    bool operator==(const StyleCellule &autre) const;
};

// The cells of the tree grid: 20 columns, rows numbered from 0, every cell a text, heights
// and widths in twips. A row keeps its 20 texts in one packed string; a cell has a style of
// its own only once one was set. Rows live in blocks of a few hundred, so inserting or
// removing a row anywhere costs a short shift within one block, not a move of every row
// below it.
class CellulesGrille
{
public:
    static constexpr int NombreColonnes = 20;
    static constexpr int HauteurDefaut = 240; // a row's height in twips when it is added

    CellulesGrille();
    ~CellulesGrille();
    CellulesGrille(const CellulesGrille &) = delete;
    CellulesGrille &operator=(const CellulesGrille &) = delete;

    int lignes() const { return m_lignes; }
    bool contient(int ligne, int colonne) const
    {
        return ligne >= 0 && ligne < m_lignes && colonne >= 0 && colonne < NombreColonnes;
    }

    // An empty row before row `ligne` (0 to lignes()).
    void insererLigne(int ligne);
    void ajouterLigne() { insererLigne(m_lignes); }
    void supprimerLigne(int ligne);
    // No row, no style left. The rows' texts are overwritten before they are freed, here, when a
    // row is removed or its texts replaced, and when the cells go: they hold deciphered secrets.
    // A text a read still keeps is left to it, which overwrites it when it lets it go. The
    // rows' room is kept for the rows that follow.
    void vider();
    // Room for this many rows in all, taken at once: a large grid built row by row then never
    // holds two copies of its rows while their storage grows.
    void reserver(int lignes);
    // The same, the room's memory taken from the system now: for a load about to fill it.
    void preparer(int lignes);

    // Cell access; the row and column must lie in the grid.
    QString texte(int ligne, int colonne) const;
    // Valid until the row changes.
    QStringView vueTexte(int ligne, int colonne) const;
    void definirTexte(int ligne, int colonne, const QString &texte);
    // All 20 texts of a row at once.
    void definirTextes(int ligne, const std::array<QString, NombreColonnes> &textes);
    // The same, already packed: `paquet` holds the 20 texts one after the other, `fins` the
    // end of each. The row keeps the string itself.
    void definirPaquet(int ligne, QString &&paquet, const std::array<qint32, NombreColonnes> &fins);
    // The same, the packed texts shared with their other holders.
    void definirPaquet(int ligne, std::shared_ptr<const TexteLigne> paquet, const std::array<qint32, NombreColonnes> &fins);

    // The look of a row's cells, to give many rows at once: built as definirStyles sets styles
    // on a row that has none of its own yet.
    class Apparence
    {
        friend class CellulesGrille;
        quint32 profil = 0;
    };
    Apparence apparence(Apparence depart, int premiere, int derniere, const StyleCellule &style);
    // Rows before row `ligne`, in the order given, each taking its packed texts (see
    // definirPaquet) and its look; nothing changes when one is badly cut.
    struct LigneEnBloc
    {
        std::shared_ptr<const TexteLigne> paquet;
        std::array<qint32, NombreColonnes> fins;
        Apparence apparence;
    };
    void insererLignes(int ligne, std::span<LigneEnBloc> lignes);

    const StyleCellule &style(int ligne, int colonne) const;
    void definirStyle(int ligne, int colonne, const StyleCellule &style);
    // Same style for columns premiere to derniere of a row.
    void definirStyles(int ligne, int premiere, int derniere, const StyleCellule &style);
    // One attribute for columns premiere to derniere of a row, the rest of each style kept.
    void definirCouleurTexte(int ligne, int premiere, int derniere, long long couleur);
    void definirCouleurFond(int ligne, int premiere, int derniere, long long couleur);
    void definirGras(int ligne, int colonne, bool gras);
    void definirImage(int ligne, int colonne, const QPixmap &image);

    int hauteur(int ligne) const;
    void definirHauteur(int ligne, int twips);
    // Rows marked for merging show adjacent cells of equal text as one cell.
    bool fusion(int ligne) const;
    void definirFusion(int ligne, bool fusion);

    // Top of a row from the top of row 0, and the sum of every height, in twips.
    long long haut(int ligne) const;
    long long hauteurTotale() const { return m_hauteurTotale; }
    // The row that covers y (twips from the top of row 0); -1 outside every row.
    int ligneA(long long y) const;

    int largeur(int colonne) const { return m_largeurs.at(size_t(colonne)); }
    void definirLargeur(int colonne, int twips) { m_largeurs.at(size_t(colonne)) = twips; }

    // The grid's own colours (Windows colour numbers): background, the colour beyond the
    // last row and column, and the grid lines.
    long long couleurFond = 16777215;
    long long couleurHors = 16777215;
    long long couleurLignes = 12632256; // light grey until the host sets GridColor

private:
    struct Ligne
    {
        std::shared_ptr<const TexteLigne> paquet;     // null: every cell empty
        std::array<qint32, NombreColonnes> fins{};     // end of each cell's text in paquet
        quint32 profil = 0;                           // its cells' style numbers, in m_profils
        qint32 hauteur = HauteurDefaut;
        bool fusion = false;
    };
    struct Bloc
    {
        std::vector<quint32> poignees; // rows of the block, as places in m_reserve
        long long hauteur = 0;
    };
    struct Place
    {
        size_t bloc;
        size_t rang;
    };

    // A place in m_reserve for a new empty row: a freed one, or one more at the end.
    quint32 nouvellePoignee();
    Place trouver(int ligne) const;
    void recalculer() const;
    void invalider(size_t bloc) { m_valides = std::min(m_valides, bloc); }
    Ligne &ligne(int numero);
    const Ligne &ligne(int numero) const;
    void verifier(int ligne, int colonne) const;
    static QStringView textes(const Ligne &l) { return l.paquet ? l.paquet->vue() : QStringView(); }
    static void verifierDecoupe(QStringView paquet, const std::array<qint32, NombreColonnes> &fins);
    quint32 numeroStyle(const StyleCellule &style);

    struct CleStyle
    {
        long long texte, fond;
        qint64 image;
        double taille;
        quint32 drapeaux;
        bool operator==(const CleStyle &) const = default;
    };
    struct HachageStyle
    {
        size_t operator()(const CleStyle &c) const noexcept;
    };
    static CleStyle cle(const StyleCellule &style);

    // Styles derived from another by changing one attribute, remembered so that recolouring
    // many rows looks each combination up once.
    enum class Attribut : quint32 { CouleurTexte, CouleurFond, Gras, Image };
    struct CleDerivee
    {
        quint32 ancien;
        Attribut attribut;
        qint64 valeur;
        bool operator==(const CleDerivee &) const = default;
    };
    struct HachageDerivee
    {
        size_t operator()(const CleDerivee &c) const noexcept;
    };
    template<class F>
    void deriver(int ligne, int premiere, int derniere, Attribut attribut, qint64 valeur, F &&modifier);

    std::vector<Ligne, AllocateurGrand<Ligne>> m_reserve;
    std::vector<quint32> m_libres;
    std::vector<Bloc> m_blocs;
    mutable std::vector<int> m_debuts;        // first row of each block
    mutable std::vector<long long> m_hauts;   // top of each block in twips
    mutable size_t m_valides = 0;             // m_debuts and m_hauts hold for blocks below this
    int m_lignes = 0;
    long long m_hauteurTotale = 0;

    // The style numbers of a row's 20 cells. Rows share them: most rows of a grid look alike,
    // and a row then costs no allocation of its own.
    using Profil = std::array<quint32, NombreColonnes>;
    struct HachageProfil
    {
        size_t operator()(const Profil &p) const noexcept;
    };
    quint32 numeroProfil(const Profil &profil);
    // The row's profile with columns premiere to derniere set to style n.
    quint32 profilAvec(quint32 profil, int premiere, int derniere, quint32 n);
    struct CleTransition
    {
        quint32 profil, style;
        qint32 premiere, derniere;
        bool operator==(const CleTransition &) const = default;
    };
    struct HachageTransition
    {
        size_t operator()(const CleTransition &c) const noexcept;
    };

    std::vector<StyleCellule> m_styles;       // 0 is the default style
    std::vector<Profil> m_profils;            // 0 is every cell in the default style
    std::unordered_map<Profil, quint32, HachageProfil> m_indexProfils;
    std::unordered_map<CleTransition, quint32, HachageTransition> m_transitions;
    std::unordered_map<CleStyle, quint32, HachageStyle> m_indexStyles;
    std::unordered_map<CleDerivee, quint32, HachageDerivee> m_derivees;

    std::array<int, NombreColonnes> m_largeurs{};
};

} // namespace cofrelis
