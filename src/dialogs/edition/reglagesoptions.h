#pragma once
#include "fichiersexport.h"

#include <QString>

namespace cofrelis {

// The settings the options dialog reads and writes. A stored value out of its range reads as
// its default.
namespace reglagesoptions {

// "Settings" / "Options": the tab last shown, 0 to 3 (default 0).
int onglet();
void definirOnglet(int onglet);

// "Settings" / "Edition": the export format (default HTML).
FormatExport format();
void definirFormat(FormatExport format);

// "Settings" / "Colonne i": info column i is shown when the value is -1 (the default).
bool colonneAffichee(int colonne);
void definirColonneAffichee(int colonne, bool affichee);

// "Couleurs": the six colours as Windows colour numbers, with their defaults.
enum class Couleur { Fond, Titre, Section, Parent, Fils, Selection };
long long couleur(Couleur quelle);
void definirCouleur(Couleur quelle, long long numero);

} // namespace reglagesoptions

// The save-as dialog's filter for a format: "Les fichiers  Html|*.htm;*.html"...
QString FiltreSauvegarde(FormatExport format);

} // namespace cofrelis
