#pragma once
#include "texteligne.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace cofrelis {

// A document row's 20 texts as the tree grid keeps them, one after the other in one string:
// columns 3 to 10 the fields, 11 "F", 12 the folder's index, 13 and 14 the icons, 15 to 17
// the keys, as AddFils lays them out, and 18 a fourth key when one is given. Built where the fields are deciphered, even on another
// thread, it enters the grid as it is (MyCoolGrid::AddFils), with no copy of its texts.
class PaquetFils
{
public:
    static constexpr int NombreChamps = 8;
    static constexpr int NombreColonnes = 20;

    PaquetFils() = default;

    int idParent() const { return m_idParent; }
    int icone1() const { return m_icone1; }
    QStringView texte() const { return m_texte ? m_texte->vue() : QStringView(); }
    // The text, for a grid row to keep. The first call hands over a share of it taken on the
    // thread that built the packet, so that the row takes it without touching the text's count
    // from its own thread (that count lies in another core's cache); later calls share it too.
    std::shared_ptr<const TexteLigne> texteAPartager() const;
    // The end of each cell's text in texte().
    std::array<qint32, NombreColonnes> fins() const;
    // The text of cell `colonne`, valid while the packet is unchanged.
    QStringView cellule(int colonne) const;
    // Lets the texts go: overwritten now unless a grid row still shows them (that row
    // overwrites them when it lets them go in its turn).
    void effacer();

private:
    friend class ConstructeurPaquet;
    qint32 fin(int colonne) const { return m_finsLongues ? (*m_finsLongues)[size_t(colonne)] : m_fins[size_t(colonne)]; }

    std::shared_ptr<const TexteLigne> m_texte;
    mutable std::shared_ptr<const TexteLigne> m_partage; // a second share of m_texte, for texteAPartager()
    // The ends in 16 bits, as every row this program stores needs them: a large account then
    // takes less room while it is read. A longer row (a file written by another hand) keeps
    // them whole beside.
    std::array<quint16, NombreColonnes> m_fins{};
    std::unique_ptr<std::array<qint32, NombreColonnes>> m_finsLongues;
    int m_idParent = 0;
    int m_icone1 = 0;
};

// Writes packets one after the other: the eight fields in order, then terminer(). Each packet's
// text is taken at its exact length, cut with its holder from this builder's blocks; the
// working buffer serves the next one.
class ConstructeurPaquet
{
public:
    void commencer(int idParent, int icone1, int icone2, long long cle1, long long cle2, long long cle3,
                   std::optional<long long> cle4 = std::nullopt);
    // Room for `place` code units of the next field; finirChamp closes it after `longueur`
    // units were written there.
    char16_t *suite(qsizetype place);
    void finirChamp(qsizetype longueur);
    // Writes the keys' texts (the fields not closed yet are empty) and gives the packet.
    PaquetFils terminer();
    // Cuts the texts from the large blocks of `source`, which builders on other threads share:
    // a read in parts then leaves no part's block half empty.
    void partager(std::shared_ptr<SourceDecoupe> source) { m_reserve.partager(std::move(source)); }
    // Done with building: the room not used yet goes back (the packets keep theirs).
    void finir() noexcept { m_reserve.finir(); }

private:
    void ecrire(long long nombre);

    std::vector<char16_t> m_tampon;
    // Where the packets' texts and their holders are cut from, on the building thread.
    ReserveDecoupe m_reserve;
    qsizetype m_longueur = 0;
    int m_champs = 0; // fields closed so far
    std::array<qint32, PaquetFils::NombreColonnes> m_fins{};
    int m_idParent = 0, m_icone1 = 0, m_icone2 = 0;
    long long m_cles[3] = {};
    std::optional<long long> m_cle4;
};

} // namespace cofrelis
