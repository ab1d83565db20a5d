#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace cofrelis {

class Base;

// One document row as the grid receives it.
struct DocumentCharge
{
    // Fields 3 to 11 deciphered (a Null field gives the empty text), then the account, the
    // document number, the folder number and an empty text: 13 entries.
    QStringList zone;
    int icone = 0; // NumIcone, 2 when none was chosen
    int numCompte = 0;
    int num = 0;
    int numDossier = 0;
};

// One folder row and its documents, in the order they are handed to the grid.
struct DossierCharge
{
    QString titre; // one space, then the name
    QString id;    // the folder number after one space, as column 17 keeps it
    int num = 0;
    QList<DocumentCharge> documents; // by stored (enciphered) title
};

// The account's folders by name, each with its documents. An account without any folder first
// receives a copy of the template folders. Opens and closes the database itself.
QList<DossierCharge> LireCompte(int numCompte);
QList<DossierCharge> LireCompte(Base &base, int numCompte);

// The number in its one-leading-space text form (5 gives " 5", -5 gives "-5").
QString NombreAvecEspace(long long n);

// One picture of the icon library, as the main window's image list holds it.
struct IconeChargee
{
    QString cle; // "A" and the icon number after one space: "A 5"
    QImage image;
    QString libelle;
};

// The icon library by number, then label. A picture that cannot be read gets an entry with
// no picture, so that every icon keeps its position; when the database cannot be read the
// list is empty.
QList<IconeChargee> LireBibliotheque();

// The number for a new folder: the highest folder number of every account, templates
// included, + 1; 1 when there is none. Opens and closes the database itself.
int ChercherNouveauNumDossier();

} // namespace cofrelis
