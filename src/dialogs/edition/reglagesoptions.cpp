/*
 * Reads and writes the options dialog's settings through Reglages as a tab index, an export
 * format, a column flag or a colour number. Each reader passes the stored number through
 * nombreBorne, so a value outside its range reads as that setting's default, while each writer
 * stores what it is given unchecked. definition maps each Couleur to its setting for both couleur
 * and definirCouleur. FiltreSauvegarde joins a resource text with a format's label and file
 * pattern.
 */
#include "reglagesoptions.h"

#include "reglages.h"
#include "textes.h"

namespace cofrelis {

namespace {

// The return after the switch covers a value outside the six enumerators and falls back to the
// background setting.
const ReglageNombre &definition(reglagesoptions::Couleur quelle)
{
    using C = reglagesoptions::Couleur;
    switch (quelle) {
    case C::Fond: return Reglages::Backcolor;
    case C::Titre: return Reglages::CouleurTitre;
    case C::Section: return Reglages::CouleurSection;
    case C::Parent: return Reglages::CouleurParent;
    case C::Fils: return Reglages::CouleurFils;
    case C::Selection: return Reglages::CouleurSelection;
    }
    return Reglages::Backcolor;
}

// A number of the settings within [min, max], else the default.
long long nombreBorne(const Reglages &reglages, const ReglageNombre &reglage, long long min, long long max)
{
    const long long v = reglages.lire(reglage);
    // Example: a stored 7 for the tab, checked against 0 to 3, reads as the default of
    // Reglages::Options.
    return (v < min || v > max) ? reglage.defaut : v;
}

} // namespace

namespace reglagesoptions {

int onglet(const Reglages &reglages)
{
    return int(nombreBorne(reglages, Reglages::Options, 0, 3));
}

void definirOnglet(Reglages &reglages, int onglet)
{
    reglages.ecrire(Reglages::Options, onglet);
}

FormatExport format(const Reglages &reglages)
{
    // The cast holds because the range 0 to 3 matches the enum's numbering.
    return FormatExport(nombreBorne(reglages, Reglages::Edition, 0, 3));
}

void definirFormat(Reglages &reglages, FormatExport format)
{
    reglages.ecrire(Reglages::Edition, int(format));
}

bool colonneAffichee(const Reglages &reglages, int colonne)
{
    // Only -1 counts as shown; 0 or any other stored value reads as hidden.
    return reglages.lire(Reglages::Colonne.at(size_t(colonne))) == -1;
}

void definirColonneAffichee(Reglages &reglages, int colonne, bool affichee)
{
    reglages.ecrire(Reglages::Colonne.at(size_t(colonne)), affichee ? -1 : 0);
}

long long couleur(const Reglages &reglages, Couleur quelle)
{
    // 0xFFFFFF is the largest 24-bit colour number; a larger or negative value reads as the
    // default.
    return nombreBorne(reglages, definition(quelle), 0, 0xFFFFFF);
}

void definirCouleur(Reglages &reglages, Couleur quelle, long long numero)
{
    reglages.ecrire(definition(quelle), numero);
}

} // namespace reglagesoptions

QString FiltreSauvegarde(FormatExport format)
{
    // HTML is the starting choice, so its case only breaks.
    const char *libelle = " Html";
    const char *motif = "*.htm;*.html";
    switch (format) {
    case FormatExport::Html: break;
    case FormatExport::Texte: libelle = " Texte"; motif = "*.txt"; break;
    case FormatExport::Csv: libelle = " Csv"; motif = "*.csv"; break;
    case FormatExport::Xml: libelle = " Xml"; motif = "*.xml"; break;
    }
    return Res(962) + QString::fromLatin1(libelle) + QLatin1Char('|') + QString::fromLatin1(motif);
}

} // namespace cofrelis
