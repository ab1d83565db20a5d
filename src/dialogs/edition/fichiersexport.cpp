#include "fichiersexport.h"

#include "effacement.h"
#include "fichiers.h"
#include "textes.h"

#include <algorithm>
#include <vector>

namespace cofrelis {

namespace {

constexpr int PremiereLigne = 2; // rows 0 and 1 are the title and the headers
constexpr int NombreChamps = 8;  // columns 3 to 10

// Pieces handed to the file while it is built: large enough for few writes, small enough that
// a file of hundreds of megabytes is never held whole.
constexpr qsizetype TaillePiece = qsizetype(1) << 20;

// A file being built. Written to memory, or to `sortie` a piece at a time when one is given.
// Its bytes hold the secrets in clear: they are overwritten before they are handed back to the
// heap, and the buffer never grows in place (a reallocation would free the old bytes as they are).
class Octets
{
public:
    explicit Octets(const SortieExport *sortie = nullptr, HorsWindows1252 hors = HorsWindows1252::Interrogation)
        : m_sortie(sortie), m_hors(hors)
    {
        if (m_sortie)
            m_octets.reserve(TaillePiece + TaillePiece / 4);
    }
    ~Octets() { EcraserOctets(m_octets); }
    Octets(Octets &&autre) noexcept
        : m_sortie(autre.m_sortie), m_hors(autre.m_hors), m_octets(std::move(autre.m_octets)), m_absents(autre.m_absents)
    {
    }
    Octets &operator=(Octets &&) = delete;
    Octets(const Octets &) = delete;

    void operator+=(QByteArrayView octets)
    {
        place(octets.size());
        m_octets.append(octets.data(), octets.size());
    }
    void operator+=(char c)
    {
        place(1);
        m_octets.append(c);
    }
    // Text as it stands, in Windows-1252.
    void texte(QStringView v)
    {
        // A character becomes one byte, or a reference of at most eight ("&#65535;"; a pair of
        // surrogates gives ten for two).
        place(v.size() * (m_hors == HorsWindows1252::Reference ? 8 : 1));
        const qsizetype absents = AjouterWindows1252(m_octets, v, m_hors);
        if (m_hors == HorsWindows1252::Interrogation)
            m_absents += absents;
    }
    // A character this file cannot hold: written "?", and counted.
    void remplace()
    {
        *this += '?';
        ++m_absents;
    }
    // Characters written "?": the code page lacked them (they go as references in the page), or
    // the format cannot hold them.
    qsizetype remplaces() const { return m_absents; }

    // Called after each row: hands over a full piece.
    void piecePleine()
    {
        if (m_sortie && m_octets.size() >= TaillePiece)
            vider();
    }
    void vider()
    {
        if (m_sortie && !m_octets.isEmpty()) {
            (*m_sortie)(m_octets);
            EcraserOctets(m_octets);
            m_octets.resize(0); // keeps the room for the next piece
        }
    }
    QByteArray prendre() { return std::move(m_octets); }

private:
    void place(qsizetype n) { PlaceOctets(m_octets, n); }

    const SortieExport *m_sortie;
    HorsWindows1252 m_hors;
    QByteArray m_octets;
    qsizetype m_absents = 0;
};

// The eight field labels, read from the texts once per file.
struct Libelles
{
    QString texte[NombreChamps];
    Libelles()
    {
        for (int i = 0; i < NombreChamps; ++i)
            texte[i] = Res(110 + i);
    }
};

// The folder's name: the label of column 3 without its leading and trailing spaces (other
// white space is part of the name). The grid's copy of the label is overwritten once read.
QString nomDossier(const VueGrille &grille, int ligne)
{
    QString l = grille.texte(ligne, ColonneTitre);
    qsizetype debut = 0, fin = l.size();
    while (debut < fin && l.at(debut) == QLatin1Char(' '))
        ++debut;
    while (fin > debut && l.at(fin - 1) == QLatin1Char(' '))
        --fin;
    QString nom = l.mid(debut, fin - debut);
    EcraserTexte(l);
    return nom;
}

// A stored "<script>" must stay text in the page. Line breaks go as references: a cell stays
// on its line, and a reader gets the value back with its CR.
void ajouterHtml(Octets &f, QStringView v)
{
    qsizetype debut = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char *entite = nullptr;
        switch (v[i].unicode()) {
        case '<': entite = "&lt;"; break;
        case '>': entite = "&gt;"; break;
        case '&': entite = "&amp;"; break;
        case '"': entite = "&quot;"; break;
        case '\'': entite = "&#39;"; break;
        case '\r': entite = "&#13;"; break;
        case '\n': entite = "&#10;"; break;
        default: continue;
        }
        f.texte(v.sliced(debut, i - debut));
        f += QByteArrayView(entite);
        debut = i + 1;
    }
    f.texte(v.sliced(debut));
}

QByteArray enHtml(QStringView v)
{
    Octets f(nullptr, HorsWindows1252::Reference);
    ajouterHtml(f, v);
    return f.prendre();
}

// A value as the grid holds it: markup escaped, line breaks as references (a parser would make
// a CR of the value a LF, and the element keeps its line), every character beyond ASCII as a
// numeric reference, so that any parser reads the file whatever code page it assumes.
void ajouterXml(Octets &f, QStringView v)
{
    for (qsizetype i = 0; i < v.size(); ++i) {
        char32_t u = v[i].unicode();
        switch (u) {
        case '<': f += "&lt;"; continue;
        case '>': f += "&gt;"; continue;
        case '&': f += "&amp;"; continue;
        case '"': f += "&quot;"; continue;
        case '\'': f += "&apos;"; continue;
        case '\r': f += "&#13;"; continue;
        case '\n': f += "&#10;"; continue;
        default: break;
        }
        // XML 1.0 cannot carry the other control characters, not even as references: they
        // become "?", counted as the characters the text files lack, so that the file always
        // parses and the user is told.
        if ((u < 0x20 && u != '\t') || u == 0xFFFE || u == 0xFFFF) {
            f.remplace();
            continue;
        }
        if (u < 0x80) {
            f += char(u);
            continue;
        }
        if (QChar::isSurrogate(u)) {
            if (!QChar::isHighSurrogate(u) || i + 1 >= v.size() || !v[i + 1].isLowSurrogate()) {
                f.remplace(); // a lone half of a pair
                continue;
            }
            u = QChar::surrogateToUcs4(char16_t(u), v[++i].unicode());
        }
        // "&#", the decimal digits, ";": made here, no text of the secret's characters left behind.
        char reference[16];
        int n = sizeof reference;
        reference[--n] = ';';
        do {
            reference[--n] = char('0' + u % 10);
            u /= 10;
        } while (u);
        reference[--n] = '#';
        reference[--n] = '&';
        f += QByteArrayView(reference + n, qsizetype(sizeof reference) - n);
    }
}

// A value holding the separator, a quote or a line break is quoted, its quotes doubled.
void ajouterCsv(Octets &f, QStringView v)
{
    if (std::none_of(v.begin(), v.end(), [](QChar c) { return c == u';' || c == u'"' || c == u'\r' || c == u'\n'; })) {
        f.texte(v);
        return;
    }
    f += '"';
    qsizetype debut = 0;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v[i] == u'"') {
            f.texte(v.sliced(debut, i + 1 - debut)); // the quote, then its double
            debut = i;
        }
    f.texte(v.sliced(debut));
    f += '"';
}

void ajouterTexte(Octets &f, QStringView v)
{
    f.texte(v);
}

// One format: the bytes around the eight fields of a document row, already encoded, and how a
// field and a folder row are written. A folder's `apresDossier` is written before the next
// row, or at the end after the last one.
struct Format
{
    // The page writes what the code page lacks as references, the other files as "?".
    HorsWindows1252 hors = HorsWindows1252::Interrogation;
    QByteArray tete, queue, apresDossier;
    QByteArray autourChamps[NombreChamps + 1]; // before field 0, between fields, after field 7
    void (*champ)(Octets &, QStringView);
    void (*dossier)(Octets &, QStringView nom);
};

// One file being written: its format, its bytes, and whether a folder's element waits for
// its end.
struct Ecrivain
{
    Format format;
    Octets octets;
    bool dossierOuvert = false;

    void avantLigne()
    {
        if (dossierOuvert) {
            octets += format.apresDossier;
            dossierOuvert = false;
        }
    }
    void dossier(QStringView nom)
    {
        avantLigne();
        format.dossier(octets, nom);
        dossierOuvert = true;
        octets.piecePleine();
    }
    void document(const QString (&champs)[NombreChamps])
    {
        avantLigne();
        for (int i = 0; i < NombreChamps; ++i) {
            octets += format.autourChamps[i];
            format.champ(octets, champs[i]);
        }
        octets += format.autourChamps[NombreChamps];
        octets.piecePleine();
    }
    void fin()
    {
        avantLigne();
        octets += format.queue;
    }
};

// The walk common to the files: rows 2 to RowCount - 1, each cell read once for all of them.
// The copies of the cells it reads are overwritten once written.
void parcourir(const VueGrille &grille, std::vector<Ecrivain> &ecrivains)
{
    for (Ecrivain &e : ecrivains)
        e.octets += e.format.tete;
    QString champs[NombreChamps];
    for (int r = PremiereLigne; r < grille.RowCount(); ++r) {
        if (grille.IsLigneParent(r)) {
            QString nom = nomDossier(grille, r);
            for (Ecrivain &e : ecrivains)
                e.dossier(nom);
            EcraserTexte(nom);
            continue;
        }
        for (int i = 0; i < NombreChamps; ++i)
            champs[i] = grille.texte(r, ColonneTitre + i);
        for (Ecrivain &e : ecrivains)
            e.document(champs);
        for (QString &c : champs)
            EcraserTexte(c);
    }
    for (Ecrivain &e : ecrivains)
        e.fin();
}

Format formatTxt()
{
    const Libelles libelle;
    Format t;
    for (int i = 0; i < NombreChamps; ++i)
        t.autourChamps[i] = (i ? "\r\n     " : "     ") + VersWindows1252(libelle.texte[i]) + " : ";
    t.autourChamps[NombreChamps] = "\r\n\r\n";
    t.champ = ajouterTexte;
    t.dossier = [](Octets &f, QStringView nom) {
        f += "\r\n[";
        f.texte(nom);
        f += "]\r\n\r\n";
    };
    return t;
}

Format formatCsv()
{
    Format c;
    for (int i = 1; i < NombreChamps; ++i)
        c.autourChamps[i] = ";";
    c.autourChamps[NombreChamps] = "\r\n";
    c.champ = ajouterCsv;
    c.dossier = [](Octets &f, QStringView nom) {
        QString crochets;
        crochets.reserve(nom.size() + 2);
        crochets.append(QLatin1Char('[')).append(nom).append(QLatin1Char(']'));
        ajouterCsv(f, crochets);
        EcraserTexte(crochets);
        f += "\r\n";
    };
    return c;
}

const char PoliceBlanche[] = "<font face='Verdana, Arial, Helvetica, sans-serif' size='2' color='#FFFFFF'>";

QByteArray celluleVide(int largeur)
{
    return "<td width='" + QByteArray::number(largeur) + "%'>" + PoliceBlanche + "</font></td>\r\n";
}

Format formatHtm()
{
    static constexpr int LargeursChamps[7] = {13, 9, 10, 12, 11, 10, 29};
    static constexpr int LargeursVides[8] = {6, 13, 9, 10, 12, 11, 10, 29};

    const Libelles libelle;
    const QByteArray vide6 = celluleVide(6);
    QByteArray espacement = "<tr>\r\n";
    for (int largeur : LargeursVides)
        espacement += celluleVide(largeur);
    espacement += "</tr>\r\n";

    Format h;
    h.hors = HorsWindows1252::Reference;
    h.tete = "<title>" + enHtml(Res(109)) + "</title>\r\n"
             "<body bgcolor='#6699CC' leftmargin='0' topmargin='0' marginwidth='0' marginheight='0'>\r\n"
             "<table width='100%' border='0' cellspacing='0' cellpadding='0'>\r\n";
    h.queue = "</table>\r\n</body>\r\n";
    for (int i = 0; i < 7; ++i)
        h.autourChamps[i] = (i ? QByteArray("</font></td>\r\n") : "<tr>\r\n" + vide6) + "<br><td width='"
                            + QByteArray::number(LargeursChamps[i]) + "%'><b>" + PoliceBlanche
                            + "&nbsp;&nbsp;&nbsp;&nbsp;" + enHtml(libelle.texte[i]) + "</b> : ";
    h.autourChamps[7] = "</font></td>\r\n</tr>\r\n<tr>\r\n" + vide6
                        + "<br><td colspan='7'><font face='Verdana, Arial, Helvetica, sans-serif' size='2' "
                          "color='0'>&nbsp;&nbsp;&nbsp;&nbsp;";
    h.autourChamps[8] = "</font></td><br>\r\n</tr>\r\n" + espacement;
    h.champ = [](Octets &f, QStringView v) { ajouterHtml(f, v); };
    // The spacer row follows a folder as it follows a document.
    h.apresDossier = espacement;
    h.dossier = [](Octets &f, QStringView nom) {
        f += "<br>\r\n<tr>\r\n<td colspan='8'><font face='Verdana, Arial, Helvetica, sans-serif' size='2' color='red'>[";
        ajouterHtml(f, nom);
        f += "]<br>\r\n</font></td>\r\n</tr>\r\n";
    };
    return h;
}

Format formatXml()
{
    const Libelles libelle;
    QByteArray noms[NombreChamps];
    for (int i = 0; i < NombreChamps; ++i)
        noms[i] = VersWindows1252(NettoyerTexte(libelle.texte[i])); // names come from the labels, cleaned

    Format x;
    x.tete = "<EditionXml>\r\n";
    x.queue = "</EditionXml>\r\n";
    // A folder element holds only the folder's name: it is closed before the next row.
    x.apresDossier = "</Dossier>\r\n";
    x.autourChamps[0] = "<" + noms[0] + ">";
    x.autourChamps[1] = "\r\n<" + noms[1] + ">";
    for (int i = 2; i < NombreChamps; ++i)
        x.autourChamps[i] = "</" + noms[i - 1] + ">\r\n<" + noms[i] + ">";
    x.autourChamps[NombreChamps] = "</" + noms[NombreChamps - 1] + ">\r\n</" + noms[0] + ">\r\n";
    x.champ = ajouterXml;
    x.dossier = [](Octets &f, QStringView nom) {
        f += "<Dossier>\r\n[";
        ajouterXml(f, nom);
        f += "]\r\n";
    };
    return x;
}

Format formatExport(FormatExport format)
{
    switch (format) {
    case FormatExport::Html: return formatHtm();
    case FormatExport::Texte: return formatTxt();
    case FormatExport::Csv: return formatCsv();
    case FormatExport::Xml: return formatXml();
    }
    return formatHtm();
}

} // namespace

QString NettoyerTexte(const QString &v)
{
    QString s = v;
    s.remove(QLatin1Char(' '));
    s.replace(QChar(0xE9), QLatin1Char('e'));
    s.replace(QChar(0xB0), QLatin1Char(' '));
    return s;
}

namespace {

// A writer of one format, its bytes handed to `sortie` piece by piece, or kept when none.
Ecrivain ecrivain(FormatExport format, const SortieExport *sortie)
{
    Format f = formatExport(format);
    const HorsWindows1252 hors = f.hors;
    return {std::move(f), Octets(sortie, hors)};
}

} // namespace

QByteArray CreerFichierExport(const VueGrille &grille, FormatExport format)
{
    std::vector<Ecrivain> un;
    un.push_back(ecrivain(format, nullptr));
    parcourir(grille, un);
    return un.front().octets.prendre();
}

CaracteresRemplaces EcrireFichiersExport(const VueGrille &grille,
                                         const std::vector<std::pair<FormatExport, SortieExport>> &fichiers)
{
    std::vector<Ecrivain> ecrivains;
    ecrivains.reserve(fichiers.size());
    for (const auto &[format, sortie] : fichiers)
        ecrivains.push_back(ecrivain(format, &sortie));
    parcourir(grille, ecrivains);
    CaracteresRemplaces remplaces{};
    for (size_t i = 0; i < ecrivains.size(); ++i) {
        ecrivains[i].octets.vider();
        remplaces[size_t(fichiers[i].first)] += ecrivains[i].octets.remplaces();
    }
    return remplaces;
}

QString TexteSauvegardeAvecRemplacements(qsizetype remplaces)
{
    if (remplaces == 1)
        return QStringLiteral("Opération réussie, mais 1 caractère que ce format ne peut pas contenir a été écrit « ? ».");
    return QStringLiteral("Opération réussie, mais %1 caractères que ce format ne peut pas contenir ont été écrits « ? ».")
        .arg(remplaces);
}

QByteArray CreerFicTxt(const VueGrille &grille)
{
    return CreerFichierExport(grille, FormatExport::Texte);
}

QByteArray CreerFicCsv(const VueGrille &grille)
{
    return CreerFichierExport(grille, FormatExport::Csv);
}

QByteArray CreerFicHtm(const VueGrille &grille)
{
    return CreerFichierExport(grille, FormatExport::Html);
}

QByteArray CreerFicXml(const VueGrille &grille)
{
    return CreerFichierExport(grille, FormatExport::Xml);
}

} // namespace cofrelis
