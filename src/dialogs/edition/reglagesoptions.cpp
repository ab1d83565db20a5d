#include "reglagesoptions.h"

#include "reglages.h"
#include "textes.h"

namespace cofrelis {

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Couleurs = QStringLiteral("Couleurs");

struct DefinitionCouleur
{
    const char *cle;
    long long defaut;
};

DefinitionCouleur definition(reglagesoptions::Couleur quelle)
{
    using C = reglagesoptions::Couleur;
    switch (quelle) {
    case C::Fond: return {"Backcolor", 16777215};
    case C::Titre: return {"CouleurTitre", 0};
    case C::Section: return {"CouleurSection", 16777215};
    case C::Parent: return {"CouleurParent", 0};
    case C::Fils: return {"CouleurFils", 0};
    case C::Selection: return {"CouleurSelection", 14737632};
    }
    return {"Backcolor", 16777215};
}

QString cleColonne(int colonne)
{
    return QStringLiteral("Colonne ") + QString::number(colonne);
}

// A number of the settings within [min, max], else the default.
long long nombreBorne(const QString &section, const QString &cle, long long defaut, long long min, long long max)
{
    const long long v = Reglages().lireNombre(section, cle, defaut);
    return (v < min || v > max) ? defaut : v;
}

} // namespace

namespace reglagesoptions {

int onglet()
{
    return int(nombreBorne(Settings, QStringLiteral("Options"), 0, 0, 3));
}

void definirOnglet(int onglet)
{
    Reglages().ecrire(Settings, QStringLiteral("Options"), QString::number(onglet));
}

FormatExport format()
{
    return FormatExport(nombreBorne(Settings, QStringLiteral("Edition"), 0, 0, 3));
}

void definirFormat(FormatExport format)
{
    Reglages().ecrire(Settings, QStringLiteral("Edition"), QString::number(int(format)));
}

bool colonneAffichee(int colonne)
{
    return Reglages().lireNombre(Settings, cleColonne(colonne), -1) == -1;
}

void definirColonneAffichee(int colonne, bool affichee)
{
    Reglages().ecrire(Settings, cleColonne(colonne), QString::number(affichee ? -1 : 0));
}

long long couleur(Couleur quelle)
{
    const DefinitionCouleur d = definition(quelle);
    return nombreBorne(Couleurs, QString::fromLatin1(d.cle), d.defaut, 0, 0xFFFFFF);
}

void definirCouleur(Couleur quelle, long long numero)
{
    Reglages().ecrire(Couleurs, QString::fromLatin1(definition(quelle).cle), QString::number(numero));
}

} // namespace reglagesoptions

QString FiltreSauvegarde(FormatExport format)
{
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
