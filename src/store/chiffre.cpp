#include "chiffre.h"

#include <algorithm>
#include <vector>

namespace cofrelis {

namespace {

// Stored data written with one table can only be read with the same table: never change it.
const char *const Codes[94] = {
    ",HL", "*%?", "6y+", "Gh(", "uh$", "0/p",
    "pk%", "dU8", ")6.", "8$x", "dr(", "<v:",
    "js/", "IZz", "p<8", "tF'", "GQ;", "xzp",
    "Lq7", "7:{", "cT}", "0gB", "3OM", "pr(",
    "s;z", "fL7", "Ou,", "8!c", "JOu", "Bms",
    "BT>", "Gm?", "s,N", "toB", "AoA", "TqU",
    "|7]", "/\\W", "?&F", "GR5", "5D[", "TYn",
    "koC", "pGA", "OnQ", "X0L", "MBW", "5g6",
    "@9{", "f$x", "8x@", "@ie", "<^>", "9:5",
    "W^K", "Dff", "tcA", "9[f", "%uo", "_vk",
    "t#V", ".l/", "\"_i", "{)2", "Mrt", "NeN",
    "4)l", "ttd", "ZII", "w_Q", "'8k", "XlS",
    "6g=", "h.?", "2PW", ",Hp", "\"N*", ",3)",
    "1D7", "B|U", "M&7", "wZA", ");-", "}UO",
    "t^L", "^t;", "\"')", "H;j", "iOs", "G2W",
    "[D+", "D[i", "Zm1", "Oo=",
};

constexpr int Base = 92;           // digits of the escape groups
constexpr int Plage = Base * Base; // values one escape group carries

QString alphabet()
{
    QString a;
    for (int c = 32; c < 126; ++c)
        if (c != 96)
            a += QChar(c);
    a += QChar(0x00B0);
    return a;
}

QChar chiffreEchappe(int v)
{
    // 33..125 without the backquote: 92 printable ASCII characters.
    int c = 33 + v;
    if (c >= 96)
        ++c;
    return QChar(c);
}

int valeurEchappe(QChar ch)
{
    const int c = ch.unicode();
    if (c < 33 || c > 125 || c == 96)
        return -1;
    return c > 96 ? c - 34 : c - 33;
}

// Codes are made of the printable ASCII characters 33 to 125: a group of three indexes a
// flat table directly, which keeps deciphering a large account fast.
constexpr int Etendue = 93;

template<class C>
int indexGroupe(const C *g)
{
    const unsigned a = unsigned(g[0]) - 33, b = unsigned(g[1]) - 33, c = unsigned(g[2]) - 33;
    if (a >= unsigned(Etendue) || b >= unsigned(Etendue) || c >= unsigned(Etendue))
        return -1;
    return int((a * Etendue + b) * Etendue + c);
}

struct Tables
{
    char16_t versCode[256][3] = {};      // by Latin-1 character; zeros when not in the alphabet
    std::vector<char16_t> versCaractere; // by group index; 0 when the group is no code
    Tables() : versCaractere(size_t(Etendue) * Etendue * Etendue, 0)
    {
        const QString a = alphabet();
        for (int i = 0; i < a.size(); ++i) {
            for (int k = 0; k < 3; ++k)
                versCode[a.at(i).unicode()][k] = char16_t(Codes[i][k]);
            versCaractere[size_t(indexGroupe(Codes[i]))] = a.at(i).unicode();
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

template<class C>
C *ecrireGroupe(C *sortie, char16_t tete, int valeur)
{
    sortie[0] = C(tete);
    sortie[1] = C(chiffreEchappe(valeur / Base).unicode());
    sortie[2] = C(chiffreEchappe(valeur % Base).unicode());
    return sortie + 3;
}

// Writes the group or groups of the character at s[i] (with s[i + 1] when the two make one
// character); gives the index of the next character.
template<class C>
qsizetype chiffrerCaractere(const char16_t *s, qsizetype n, qsizetype i, C *&o)
{
    const Tables &t = tables();
    char32_t valeur = s[i];
    if (valeur < 256 && t.versCode[valeur][0] != 0) {
        o[0] = C(t.versCode[valeur][0]);
        o[1] = C(t.versCode[valeur][1]);
        o[2] = C(t.versCode[valeur][2]);
        o += 3;
        return i + 1;
    }
    // Unpaired surrogates come back as themselves, so nothing is lost.
    if (QChar::isHighSurrogate(valeur) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        valeur = QChar::surrogateToUcs4(char16_t(valeur), s[i + 1]);
        ++i;
    }
    if (valeur >= char32_t(Plage))
        o = ecrireGroupe(o, u'~', int(valeur / Plage));
    o = ecrireGroupe(o, u'`', int(valeur % Plage));
    return i + 1;
}

template<class C>
int valeurGroupe(const C *g)
{
    const int a = valeurEchappe(QChar(char16_t(g[1])));
    const int b = valeurEchappe(QChar(char16_t(g[2])));
    return (a < 0 || b < 0) ? -1 : a * Base + b;
}

char16_t *ecrirePointDeCode(char16_t *sortie, char32_t cp)
{
    if (cp < 0x10000) {
        *sortie++ = char16_t(cp);
    } else {
        *sortie++ = QChar::highSurrogate(cp);
        *sortie++ = QChar::lowSurrogate(cp);
    }
    return sortie;
}

template<class C>
char16_t *copier(char16_t *sortie, const C *d, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        *sortie++ = char16_t(d[i]);
    return sortie;
}

// Deciphers n code units into sortie, which has room for n; returns the end written. Works on
// UTF-16 and on ASCII bytes alike.
template<class C>
char16_t *dechiffrer(const C *d, qsizetype n, char16_t *sortie)
{
    const char16_t *versCaractere = tables().versCaractere.data();
    char32_t haut = 0;
    bool hautEnAttente = false;
    for (qsizetype pos = 0; pos < n; pos += 3) {
        const bool complet = pos + 3 <= n;
        if (hautEnAttente) {
            hautEnAttente = false;
            const int v = complet && d[pos] == C('`') ? valeurGroupe(d + pos) : -1;
            if (v >= 0 && haut * Plage + char32_t(v) <= 0x10FFFF) {
                sortie = ecrirePointDeCode(sortie, haut * Plage + char32_t(v));
                continue;
            }
            // A high group without its low group: kept as it stands.
            sortie = copier(sortie, d + pos - 3, 3);
        }
        if (complet) {
            const int index = indexGroupe(d + pos);
            if (index >= 0 && versCaractere[index] != 0) {
                *sortie++ = versCaractere[index];
                continue;
            }
            const int v = valeurGroupe(d + pos);
            if (d[pos] == C('~') && v > 0) {
                haut = char32_t(v);
                hautEnAttente = true;
                continue;
            }
            if (d[pos] == C('`') && v >= 0) {
                sortie = ecrirePointDeCode(sortie, char32_t(v));
                continue;
            }
        }
        // Not a group of ours (a form written elsewhere, or a cut one): kept as it stands.
        sortie = copier(sortie, d + pos, std::min<qsizetype>(3, n - pos));
    }
    if (hautEnAttente)
        sortie = copier(sortie, d + n - 3, 3);
    return sortie;
}

} // namespace

QString Crypter(const QString &texte)
{
    const qsizetype n = texte.size();
    // Three per character, six for the rare character that needs two groups.
    QString sortie(n * 3, Qt::Uninitialized);
    const auto *s = reinterpret_cast<const char16_t *>(texte.utf16());
    const Tables &t = tables();
    char16_t *debut = reinterpret_cast<char16_t *>(sortie.data());
    char16_t *o = debut;
    for (qsizetype i = 0; i < n;) {
        if ((s[i] >= 256 || t.versCode[s[i]][0] == 0) && sortie.size() < (o - debut) + 6 + (n - i - 1) * 3) {
            const qsizetype fait = o - debut;
            sortie.resize(fait + 6 + (n - i - 1) * 6);
            debut = reinterpret_cast<char16_t *>(sortie.data());
            o = debut + fait;
        }
        i = chiffrerCaractere(s, n, i, o);
    }
    sortie.truncate(o - debut);
    return sortie;
}

qsizetype CrypterVers(QStringView texte, char *sortie)
{
    const auto *s = reinterpret_cast<const char16_t *>(texte.utf16());
    char *o = sortie;
    for (qsizetype i = 0; i < texte.size();)
        i = chiffrerCaractere(s, texte.size(), i, o);
    return o - sortie;
}

QString Decrypter(const QString &texte)
{
    QString sortie(texte.size(), Qt::Uninitialized);
    char16_t *debut = reinterpret_cast<char16_t *>(sortie.data());
    sortie.truncate(dechiffrer(reinterpret_cast<const char16_t *>(texte.utf16()), texte.size(), debut) - debut);
    return sortie;
}

qsizetype DecrypterVers(QByteArrayView formeUtf8, char16_t *sortie)
{
    for (char c : formeUtf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Not a form this program writes: read it as a text first.
            const QString t = Decrypter(QString::fromUtf8(formeUtf8));
            std::copy(t.utf16(), t.utf16() + t.size(), sortie);
            return t.size();
        }
    }
    const auto *d = reinterpret_cast<const unsigned char *>(formeUtf8.data());
    return dechiffrer(d, formeUtf8.size(), sortie) - sortie;
}

QString CouperFormeStockee(const QString &formeStockee)
{
    if (formeStockee.size() <= LongueurChampStocke)
        return formeStockee;
    int fin = LongueurChampStocke - LongueurChampStocke % 3;
    // The high group of a character outside the basic plane never stands alone.
    if (fin >= 3 && formeStockee.at(fin - 3) == QLatin1Char('~'))
        fin -= 3;
    return formeStockee.left(fin);
}

bool TientDansChamp(const QString &texte)
{
    return Crypter(texte).size() <= LongueurChampStocke;
}

QString AlphabetChiffre()
{
    return alphabet();
}

const char *CodeChiffre(int index)
{
    return Codes[index];
}

} // namespace cofrelis
