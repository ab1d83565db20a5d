/*
 * Holds the program's French interface texts, looked up by number through Res. The table is built
 * on the first call and kept for the program's life; numbers not listed give an empty string. One
 * message, for an empty login, is returned by its own function instead of the table.
 */
#include "textes.h"

#include <QHash>

namespace cofrelis {

namespace {

// Builds the number-to-text table in one pass; the keys run in groups (101 to 124, 138 to 154, 924
// to 971) with gaps, and each number appears once. Some texts carry leading or trailing spaces
// that are part of the text and reach the caller as they are.
QHash<int, QString> construireTable()
{
    // Padding appended to the main window's title text 118; callers get the 88 spaces with it.
    const QString espaces88(88, QLatin1Char(' '));
    return {
        // Login and change-password dialogs
        {101, QStringLiteral("Créer un nouveau compte")},
        {102, QStringLiteral("Choisir un compte")},
        {103, QStringLiteral("Veuillez saisir un mot de passe valide !")},
        {104, QStringLiteral("Compte inexistant, voulez vous le créer ?")},
        {105, QStringLiteral("Veuillez saisir un mot de passe valide et recommencer !")},
        {106, QStringLiteral("Modification du mot de passe")},
        {107, QStringLiteral("Votre nouveau mot de passe a été pris en compte !")},
        {108, QStringLiteral("Vérification")},
        {109, QString(10, QLatin1Char(' ')) + QStringLiteral("Cofrelis - Le gestionnaire des mots de passe")},
        // Captions of the eight document fields
        {110, QStringLiteral("Titre")},
        {111, QStringLiteral("Login")},
        {112, QStringLiteral("Mot de passe")},
        {113, QStringLiteral("Url")},
        {114, QStringLiteral("Fichier")},
        {115, QStringLiteral("Date de début")},
        {116, QStringLiteral("Date de fin")},
        {117, QStringLiteral("Remarques")},
        // Main window
        {118, QStringLiteral("Gestionnaire des mots de passe") + espaces88},
        {119, QStringLiteral("Compte actuel")},
        {120, QStringLiteral("Etes-vous sûr de vouloir quitter le programme ?")},
        {121, QStringLiteral("Niveau inférieur")},
        {122, QStringLiteral("Agrandir")},
        {123, QStringLiteral("Dossier")},
        {124, QStringLiteral("Document")},
        {138, QString(19, QLatin1Char(' ')) + QStringLiteral("Avez-vous sauvegardé la base en cours ?")},
        {139, QStringLiteral("(L'ouverture de la nouvelle base va effacer les informations de la base actuelle)")},
        {140, QStringLiteral("Voulez-vous vraiment supprimer ce dossier ?")},
        {141, QStringLiteral("Voulez-vous vraiment supprimer ce document ?")},
        {142, QStringLiteral("Opération réussie !")},
        {143, QStringLiteral("Dossier")},
        {144, QStringLiteral("Document")},
        {150, QStringLiteral("Html")},
        {151, QStringLiteral("Texte")},
        {152, QStringLiteral("Csv")},
        {153, QStringLiteral("Xml")},
        {154, QStringLiteral(" Le gestionnaire des mots de passe")},
        // Toolbar tooltips, buttons 0 to 16
        {924, QStringLiteral("Créer un nouveau Compte")},
        {925, QStringLiteral("Ouvrir une base")},
        {926, QStringLiteral("Enregistrer Sous")},
        {927, QStringLiteral("Exporter les informations")},
        {928, QStringLiteral("Modifier le mot de passe du compte courant")},
        {929, QStringLiteral("Rechercher")},
        {930, QStringLiteral("Options")},
        {931, QStringLiteral("Aide")},
        {932, QStringLiteral("A Propos de ...")},
        {933, QStringLiteral("Changer de compte")},
        {934, QStringLiteral("Créer un nouveau dossier")},
        {935, QStringLiteral("Créer un nouveau document")},
        {936, QStringLiteral("Supprimer un dossier")},
        {937, QStringLiteral("Supprimer un document")},
        {938, QStringLiteral("Modifier un dossier")},
        {939, QStringLiteral("Modifier les informations d'un document")},
        {940, QStringLiteral("Modifier l'icône")},
        // Options dialog and icon library
        {944, QStringLiteral("Gestion des icônes")},
        {945, QStringLiteral("Couleur de fond")},
        {946, QStringLiteral("Options")},
        {947, QStringLiteral("Couleur du titre")},
        {948, QStringLiteral("Couleur du libellé")},
        {949, QStringLiteral("Couleur du libellé Dossier")},
        {950, QStringLiteral("Couleur du libellé Document")},
        {951, QStringLiteral("Couleur de la sélection")},
        {952, QStringLiteral("Valider")},
        {953, QStringLiteral("Sauvegarder")},
        {954, QStringLiteral("Export")},
        {955, QStringLiteral("Affichage info.")},
        {956, QStringLiteral("Couleur interface")},
        {957, QStringLiteral("Gestion des icônes")},
        {958, QStringLiteral("Ajouter")},
        {959, QStringLiteral("Modifier")},
        {960, QStringLiteral("Fichiers icones")},
        {961, QStringLiteral("Les bases de ")},
        {962, QStringLiteral("Les fichiers ")},
        {963, QStringLiteral("Sélection d'une date")},
        // Other dialogs
        {964, QStringLiteral("Ajout d'un document")},
        {965, QStringLiteral("Icône")},
        {966, QStringLiteral("Module de recherche")},
        {967, QStringLiteral("Résultat de la recherche")},
        {968, QStringLiteral("Veuillez d'abord saisir les informations recherchées !")},
        {969, QStringLiteral("Manipulation d'un dossier")},
        {970, QStringLiteral("Veuillez saisir le titre, svp !")},
        {971, QStringLiteral("Veuillez saisir le nom du dossier, svp !")},
    };
}

} // namespace

// QHash::value returns a default-constructed QString for a number missing from the table, so an
// unknown number such as 125 gives an empty text rather than an error.
QString Res(int numero)
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation safe when several threads call at once; later calls only look up.
    static const QHash<int, QString> table = construireTable();
    return table.value(numero);
}

// This text has no number in the table, so Res gives it under none; callers need this function to
// reach it.
QString TexteLoginVide()
{
    return QStringLiteral("Veuillez saisir un login pour créer un compte !");
}

} // namespace cofrelis
