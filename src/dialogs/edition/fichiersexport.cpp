#include "fichiersexport.h"

#include "fichiers.h"
#include "textes.h"

#include <algorithm>

namespace cofrelis {

namespace {

constexpr int PremiereLigne = 2; // rows 0 and 1 are the title and the headers
constexpr int DernierChamp = ColonneTitre + 7;

// A file being built line by line.
class Lignes
{
public:
    Lignes &operator<<(const char *ascii)
    {
        m_octets += ascii;
        return *this;
    }
    Lignes &operator<<(const QByteArray &octets)
    {
        m_octets += octets;
        return *this;
    }
    Lignes &operator<<(const QString &texte)
    {
        m_octets += VersWindows1252(texte);
        return *this;
    }
    Lignes &fin()
    {
        m_octets += "\r\n";
        return *this;
    }
    void ligne(const char *ascii) { *this << ascii << "\r\n"; }
    QByteArray octets() const { return m_octets; }

private:
    QByteArray m_octets;
};

// The eight field labels, read from the texts once per file.
struct Libelles
{
    QString texte[8];
    Libelles()
    {
        for (int i = 0; i < 8; ++i)
            texte[i] = Res(110 + i);
    }
    const QString &operator[](int colonne) const { return texte[colonne - ColonneTitre]; }
};

// The folder's name: the label of column 3 without its leading and trailing spaces (other
// white space is part of the name).
QString nomDossier(const VueGrille &grille, int ligne)
{
    const QString l = grille.texte(ligne, ColonneTitre);
    qsizetype debut = 0, fin = l.size();
    while (debut < fin && l.at(debut) == QLatin1Char(' '))
        ++debut;
    while (fin > debut && l.at(fin - 1) == QLatin1Char(' '))
        --fin;
    return l.mid(debut, fin - debut);
}

// A stored "<script>" must stay text in the page.
QString echapperHtml(const QString &v)
{
    if (std::none_of(v.begin(), v.end(), [](QChar c) {
            return c == u'<' || c == u'>' || c == u'&' || c == u'"' || c == u'\'';
        }))
        return v;
    QString s;
    s.reserve(v.size());
    for (QChar c : v) {
        switch (c.unicode()) {
        case '<': s += QLatin1String("&lt;"); break;
        case '>': s += QLatin1String("&gt;"); break;
        case '&': s += QLatin1String("&amp;"); break;
        case '"': s += QLatin1String("&quot;"); break;
        case '\'': s += QLatin1String("&#39;"); break;
        default: s += c;
        }
    }
    return s;
}

// Markup escaped and every character beyond ASCII as a numeric reference, so that any parser
// reads the file whatever code page it assumes.
QByteArray echapperXml(const QString &v)
{
    if (std::all_of(v.begin(), v.end(), [](QChar c) {
            return c.unicode() < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"' && c != u'\'';
        }))
        return v.toLatin1();
    QByteArray s;
    s.reserve(v.size());
    for (char32_t u : v.toUcs4()) {
        switch (u) {
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '&': s += "&amp;"; break;
        case '"': s += "&quot;"; break;
        case '\'': s += "&apos;"; break;
        default:
            if (u < 0x80)
                s += char(u);
            else
                s += "&#" + QByteArray::number(uint(u)) + ';';
        }
    }
    return s;
}

// A value holding the separator, a quote or a line break is quoted, its quotes doubled.
QString champCsv(const QString &v)
{
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\r'))
        && !v.contains(QLatin1Char('\n')))
        return v;
    QString s = v;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

const char PoliceBlanche[] = "<font face='Verdana, Arial, Helvetica, sans-serif' size='2' color='#FFFFFF'>";

QByteArray celluleVide(int largeur)
{
    return "<td width='" + QByteArray::number(largeur) + "%'>" + PoliceBlanche + "</font></td>\r\n";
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

QByteArray CreerFicTxt(const VueGrille &grille)
{
    const Libelles libelle;
    QByteArray debuts[8];
    for (int i = 0; i < 8; ++i)
        debuts[i] = "     " + VersWindows1252(libelle[ColonneTitre + i]) + " : ";
    Lignes f;
    for (int r = PremiereLigne; r < grille.RowCount(); ++r) {
        if (grille.IsLigneParent(r)) {
            f.ligne("");
            (f << "[" << nomDossier(grille, r) << "]").fin();
            f.ligne("");
            continue;
        }
        for (int k = ColonneTitre; k <= DernierChamp; ++k)
            (f << debuts[k - ColonneTitre] << grille.texte(r, k)).fin();
        f.ligne("");
    }
    return f.octets();
}

QByteArray CreerFicCsv(const VueGrille &grille)
{
    Lignes f;
    for (int r = PremiereLigne; r < grille.RowCount(); ++r) {
        if (grille.IsLigneParent(r)) {
            (f << champCsv(QLatin1Char('[') + nomDossier(grille, r) + QLatin1Char(']'))).fin();
            continue;
        }
        for (int k = ColonneTitre; k <= DernierChamp; ++k) {
            if (k > ColonneTitre)
                f << ";";
            f << champCsv(grille.texte(r, k));
        }
        f.fin();
    }
    return f.octets();
}

QByteArray CreerFicHtm(const VueGrille &grille)
{
    static constexpr int LargeursChamps[7] = {13, 9, 10, 12, 11, 10, 29};
    static constexpr int LargeursVides[8] = {6, 13, 9, 10, 12, 11, 10, 29};

    const Libelles libelle;
    // The fixed parts of a document's lines and the spacer row, made once.
    QByteArray debutsChamps[7];
    for (int i = 0; i < 7; ++i)
        debutsChamps[i] = "<br><td width='" + QByteArray::number(LargeursChamps[i]) + "%'><b>" + PoliceBlanche
                          + "&nbsp;&nbsp;&nbsp;&nbsp;" + VersWindows1252(echapperHtml(libelle[ColonneTitre + i]))
                          + "</b> : ";
    const QByteArray vide6 = celluleVide(6);
    QByteArray espacement = "<tr>\r\n";
    for (int largeur : LargeursVides)
        espacement += celluleVide(largeur);
    espacement += "</tr>\r\n";

    Lignes f;
    (f << "<title>" << echapperHtml(Res(109)) << "</title>").fin();
    f.ligne("<body bgcolor='#6699CC' leftmargin='0' topmargin='0' marginwidth='0' marginheight='0'>");
    f.ligne("<table width='100%' border='0' cellspacing='0' cellpadding='0'>");
    for (int r = PremiereLigne; r < grille.RowCount(); ++r) {
        if (grille.IsLigneParent(r)) {
            f.ligne("<br>");
            f.ligne("<tr>");
            (f << "<td colspan='8'><font face='Verdana, Arial, Helvetica, sans-serif' size='2' color='red'>["
               << echapperHtml(nomDossier(grille, r)) << "]<br>")
                .fin();
            f.ligne("</font></td>");
            f.ligne("</tr>");
        } else {
            f.ligne("<tr>");
            f << vide6;
            for (int i = 0; i < 7; ++i)
                (f << debutsChamps[i] << echapperHtml(grille.texte(r, ColonneTitre + i)) << "</font></td>").fin();
            f.ligne("</tr>");
            f.ligne("<tr>");
            f << vide6;
            (f << "<br><td colspan='7'><font face='Verdana, Arial, Helvetica, sans-serif' size='2' "
                  "color='0'>&nbsp;&nbsp;&nbsp;&nbsp;"
               << echapperHtml(grille.texte(r, DernierChamp)) << "</font></td><br>")
                .fin();
            f.ligne("</tr>");
        }
        f << espacement;
    }
    f.ligne("</table>");
    f.ligne("</body>");
    return f.octets();
}

QByteArray CreerFicXml(const VueGrille &grille)
{
    const Libelles libelle;
    QByteArray noms[8];
    for (int i = 0; i < 8; ++i)
        noms[i] = echapperXml(NettoyerTexte(libelle[ColonneTitre + i]));

    Lignes f;
    f.ligne("<EditionXml>");
    bool dossierOuvert = false;
    for (int r = PremiereLigne; r < grille.RowCount(); ++r) {
        if (dossierOuvert) {
            f.ligne("</Dossier>");
            dossierOuvert = false;
        }
        if (grille.IsLigneParent(r)) {
            f.ligne("<Dossier>");
            (f << "[" << echapperXml(NettoyerTexte(nomDossier(grille, r))) << "]").fin();
            dossierOuvert = true;
            continue;
        }
        (f << "<" << noms[0] << ">" << echapperXml(NettoyerTexte(grille.texte(r, ColonneTitre)))).fin();
        for (int i = 1; i < 8; ++i)
            (f << "<" << noms[i] << ">" << echapperXml(NettoyerTexte(grille.texte(r, ColonneTitre + i))) << "</"
               << noms[i] << ">")
                .fin();
        (f << "</" << noms[0] << ">").fin();
    }
    if (dossierOuvert)
        f.ligne("</Dossier>");
    f.ligne("</EditionXml>");
    return f.octets();
}

QByteArray CreerFichierExport(const VueGrille &grille, FormatExport format)
{
    switch (format) {
    case FormatExport::Html: return CreerFicHtm(grille);
    case FormatExport::Texte: return CreerFicTxt(grille);
    case FormatExport::Csv: return CreerFicCsv(grille);
    case FormatExport::Xml: return CreerFicXml(grille);
    }
    return {};
}

} // namespace cofrelis
