#pragma once
#include "fichiersexport.h"

#include <QString>

namespace cofrelis {

class Reglages;

// The settings the options dialog reads and writes. A stored value out of its range reads as
// its default.
namespace reglagesoptions {

// "Settings" / "Options": the tab last shown, 0 to 3 (default 0).
int onglet(const Reglages &reglages);
void definirOnglet(Reglages &reglages, int onglet);

// "Settings" / "Edition": the export format (default HTML).
FormatExport format(const Reglages &reglages);
void definirFormat(Reglages &reglages, FormatExport format);

// "Settings" / "Colonne i": info column i is shown when the value is -1 (the default).
bool colonneAffichee(const Reglages &reglages, int colonne);
void definirColonneAffichee(Reglages &reglages, int colonne, bool affichee);

// "Couleurs": the six colours as Windows colour numbers, with their defaults.
enum class Couleur { Fond, Titre, Section, Parent, Fils, Selection };
long long couleur(const Reglages &reglages, Couleur quelle);
void definirCouleur(Reglages &reglages, Couleur quelle, long long numero);

} // namespace reglagesoptions

// The save-as dialog's filter for a format: "Les fichiers  Html|*.htm;*.html"...
QString FiltreSauvegarde(FormatExport format);

} // namespace cofrelis
