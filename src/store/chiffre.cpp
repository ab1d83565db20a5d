#include "chiffre.h"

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

int indexGroupe(const QChar *g)
{
    int index = 0;
    for (int i = 0; i < 3; ++i) {
        const int c = g[i].unicode();
        if (c < 33 || c > 125)
            return -1;
        index = index * Etendue + (c - 33);
    }
    return index;
}

struct Tables
{
    QString versCode[256];           // by Latin-1 character; empty when not in the alphabet
    std::vector<char16_t> versCaractere; // by group index; 0 when the group is no code
    Tables() : versCaractere(size_t(Etendue) * Etendue * Etendue, 0)
    {
        const QString a = alphabet();
        for (int i = 0; i < a.size(); ++i) {
            const QString code = QString::fromLatin1(Codes[i]);
            versCode[a.at(i).unicode()] = code;
            versCaractere[size_t(indexGroupe(code.constData()))] = a.at(i).unicode();
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

void ajouterGroupe(QString &sortie, QChar tete, int valeur)
{
    sortie += tete;
    sortie += chiffreEchappe(valeur / Base);
    sortie += chiffreEchappe(valeur % Base);
}

int valeurGroupe(const QChar *g)
{
    const int a = valeurEchappe(g[1]);
    const int b = valeurEchappe(g[2]);
    return (a < 0 || b < 0) ? -1 : a * Base + b;
}

void ajouterPointDeCode(QString &sortie, char32_t cp)
{
    if (cp < 0x10000)
        sortie += QChar(char16_t(cp));
    else
        sortie += QString::fromUcs4(&cp, 1);
}

} // namespace

QString Crypter(const QString &texte)
{
    const Tables &t = tables();
    QString sortie;
    sortie.reserve(texte.size() * 3);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        // Unpaired surrogates come back as themselves, so nothing is lost.
        char32_t valeur = texte.at(i).unicode();
        if (texte.at(i).isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            valeur = QChar::surrogateToUcs4(texte.at(i), texte.at(i + 1));
            ++i;
        }
        if (valeur < 256 && !t.versCode[valeur].isEmpty()) {
            sortie.append(t.versCode[valeur].constData(), 3);
            continue;
        }
        if (valeur >= char32_t(Plage))
            ajouterGroupe(sortie, QLatin1Char('~'), int(valeur / Plage));
        ajouterGroupe(sortie, QLatin1Char('`'), int(valeur % Plage));
    }
    return sortie;
}

QString Decrypter(const QString &texte)
{
    const Tables &t = tables();
    QString sortie;
    sortie.reserve(texte.size() / 3 + 1);
    char32_t haut = 0;
    bool hautEnAttente = false;
    const QChar *d = texte.constData();
    const qsizetype n = texte.size();
    for (qsizetype pos = 0; pos < n; pos += 3) {
        const bool complet = pos + 3 <= n;
        if (hautEnAttente) {
            hautEnAttente = false;
            const int v = complet && d[pos] == QLatin1Char('`') ? valeurGroupe(d + pos) : -1;
            if (v >= 0 && haut * Plage + char32_t(v) <= 0x10FFFF) {
                ajouterPointDeCode(sortie, haut * Plage + char32_t(v));
                continue;
            }
            // A high group without its low group: kept as it stands.
            sortie.append(d + pos - 3, 3);
        }
        if (complet) {
            const int index = indexGroupe(d + pos);
            if (index >= 0 && t.versCaractere[size_t(index)] != 0) {
                sortie += QChar(t.versCaractere[size_t(index)]);
                continue;
            }
            const int v = valeurGroupe(d + pos);
            if (d[pos] == QLatin1Char('~') && v > 0) {
                haut = char32_t(v);
                hautEnAttente = true;
                continue;
            }
            if (d[pos] == QLatin1Char('`') && v >= 0) {
                ajouterPointDeCode(sortie, char32_t(v));
                continue;
            }
        }
        // Not a group of ours (a form written elsewhere, or a cut one): kept as it stands.
        sortie.append(d + pos, std::min<qsizetype>(3, n - pos));
    }
    if (hautEnAttente)
        sortie += texte.right(3);
    return sortie;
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
