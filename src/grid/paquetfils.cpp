/*
 * Builds a document row's packet. ConstructeurPaquet collects the eight field texts in a growing
 * buffer of UTF-16 units. terminer then appends "F" and the numbers as decimal text, records where
 * each column ends, and places the whole text in a shared TexteLigne, held either in a block cut
 * from the reserve or in a QString. The calls must come in order: commencer, then suite followed
 * by finirChamp for each field, then terminer. Any buffer or block that held the texts is
 * overwritten with Ecraser before it is reused or freed.
 */
#include "paquetfils.h"

#include "effacement.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace cofrelis {

namespace {

// Fields start at column 3, so columns 0 to 2 of a packet stay empty: their ends stay 0.
constexpr int PremiereColonneChamps = 3;
// The longest decimal text of a number, sign included.
constexpr qsizetype ChiffresMax = 20;

} // namespace

void ConstructeurPaquet::commencer(int idParent, int icone1, int icone2, long long cle1, long long cle2, long long cle3,
                                   std::optional<long long> cle4)
{
    m_cle4 = cle4;
    m_longueur = 0;
    m_champs = 0;
    m_fins.fill(0);
    m_idParent = idParent;
    m_icone1 = icone1;
    m_icone2 = icone2;
    m_cles[0] = cle1;
    m_cles[1] = cle2;
    m_cles[2] = cle3;
}

char16_t *ConstructeurPaquet::suite(qsizetype place)
{
    if (place < 0)
        throw std::out_of_range("place négative");
    // The buffer grows to twice the size needed. With 10 units written, room for 20 asked and 16
    // held, the new buffer holds 60. m_longueur does not move here; finirChamp or ecrire advances
    // it.
    if (size_t(m_longueur + place) > m_tampon.size()) {
        // The old buffer held deciphered texts: overwritten before it is freed.
        std::vector<char16_t> plusGrand(size_t(m_longueur + place) * 2);
        std::copy_n(m_tampon.data(), m_longueur, plusGrand.data());
        if (!m_tampon.empty())
            Ecraser(m_tampon.data(), m_tampon.size() * sizeof(char16_t));
        m_tampon.swap(plusGrand);
    }
    return m_tampon.data() + m_longueur;
}

void ConstructeurPaquet::finirChamp(qsizetype longueur)
{
    // Refuses a ninth field, a negative length, or a length past the room suite gave. The last
    // bound leaves room for the "F" and up to seven numbers of ChiffresMax units each, so every
    // end fits in qint32.
    if (m_champs >= PaquetFils::NombreChamps || longueur < 0 || size_t(m_longueur + longueur) > m_tampon.size()
        || m_longueur + longueur > std::numeric_limits<qint32>::max() - 8 * ChiffresMax)
        throw std::out_of_range("champ hors de la place prévue");
    m_longueur += longueur;
    m_fins[size_t(PremiereColonneChamps + m_champs++)] = qint32(m_longueur);
}

void ConstructeurPaquet::ecrire(long long nombre)
{
    char16_t *p = suite(ChiffresMax);
    unsigned long long u = static_cast<unsigned long long>(nombre);
    // Negating in unsigned arithmetic also works for the smallest long long. For example, -305
    // writes '-', gathers 5, 0 and 3 in reverse, then copies them out as 305.
    if (nombre < 0) {
        *p++ = u'-';
        u = 0ULL - u;
    }
    char16_t inverses[ChiffresMax];
    int n = 0;
    do {
        inverses[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *p++ = inverses[--n];
    m_longueur = p - m_tampon.data();
}

PaquetFils ConstructeurPaquet::terminer()
{
    while (m_champs < PaquetFils::NombreChamps)
        finirChamp(0);
    int colonne = PremiereColonneChamps + PaquetFils::NombreChamps;
    *suite(1) = u'F';
    ++m_longueur;
    m_fins[size_t(colonne++)] = qint32(m_longueur);
    for (long long nombre : {(long long)m_idParent, (long long)m_icone1, (long long)m_icone2, m_cles[0], m_cles[1], m_cles[2]}) {
        ecrire(nombre);
        m_fins[size_t(colonne++)] = qint32(m_longueur);
    }
    if (m_cle4) {
        ecrire(*m_cle4);
        m_fins[size_t(colonne++)] = qint32(m_longueur);
    }
    // Columns after the last number get the final length, so they read as empty.
    for (; colonne < PaquetFils::NombreColonnes; ++colonne)
        m_fins[size_t(colonne)] = qint32(m_longueur);
    PaquetFils p;
    const size_t octets = size_t(m_longueur) * sizeof(char16_t);
    // Short texts are cut from the reserve, and the allocator places their holder in the same
    // block. Longer texts get a QString of their own.
    if (octets <= ReserveDecoupe::PlusGrand / 2) {
        auto *caracteres = static_cast<char16_t *>(m_reserve.prendre(octets));
        std::memcpy(caracteres, m_tampon.data(), octets);
        try {
            p.m_texte = std::allocate_shared<const TexteLigne>(AllocateurDecoupe<TexteLigne>(&m_reserve), caracteres, m_longueur);
        } catch (...) {
            Ecraser(caracteres, octets);
            BlocDecoupe::de(caracteres)->lacher();
            throw;
        }
    } else {
        p.m_texte = PartagerTexte(QString(reinterpret_cast<const QChar *>(m_tampon.data()), m_longueur));
    }
    // The 16-bit ends are used only when the whole text is at most 65535 units long. Otherwise the
    // 32-bit array is kept, and fin() reads from it.
    if (m_longueur <= std::numeric_limits<quint16>::max()) {
        for (size_t c = 0; c < m_fins.size(); ++c)
            p.m_fins[c] = quint16(m_fins[c]);
    } else {
        p.m_finsLongues = std::make_unique<std::array<qint32, PaquetFils::NombreColonnes>>(m_fins);
    }
    p.m_partage = p.m_texte;
    p.m_idParent = m_idParent;
    p.m_icone1 = m_icone1;
    // The buffer held deciphered texts.
    Ecraser(m_tampon.data(), size_t(m_longueur) * sizeof(char16_t));
    return p;
}

TexteLigne::~TexteLigne()
{
    if (m_decoupe) {
        Ecraser(m_caracteres.debut, size_t(m_caracteres.longueur) * sizeof(char16_t));
        BlocDecoupe::de(m_caracteres.debut)->lacher();
        return;
    }
    // No one else holds this string (it is never copied out), so this writes in place.
    EcraserTexte(m_texte);
    // The QString is a union member, so it has to be destroyed by hand.
    m_texte.~QString();
}

std::shared_ptr<const TexteLigne> PaquetFils::texteAPartager() const
{
    // Moving leaves m_partage empty, so every later call returns a copy of m_texte.
    if (m_partage)
        return std::move(m_partage);
    return m_texte;
}

void PaquetFils::effacer()
{
    m_partage.reset();
    m_texte.reset();
    m_fins.fill(0);
    m_finsLongues.reset();
}

QStringView PaquetFils::cellule(int colonne) const
{
    const qint32 debut = colonne == 0 ? 0 : fin(colonne - 1);
    return texte().mid(debut, fin(colonne) - debut);
}

std::array<qint32, PaquetFils::NombreColonnes> PaquetFils::fins() const
{
    std::array<qint32, NombreColonnes> f;
    for (int c = 0; c < NombreColonnes; ++c)
        f[size_t(c)] = fin(c);
    return f;
}

} // namespace cofrelis
