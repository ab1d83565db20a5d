#pragma once
#include "base.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace cofrelis {

// --- Records ---------------------------------------------------------------------------

struct Compte
{
    int NumCompte = 0;
    QString Login;
    QString Pass; // the master password's salted hash
};

struct Dossier
{
    int NumCompte = 0;
    int Num = 0;
    QString Nom;
};

// A document as stored: fields 3 to 10 in their stored (enciphered) form.
struct Document
{
    int NumCompte = 0;
    int Num = 0;
    int NumDossier = 0;
    QString Champs[8]; // Titre, LoginDocument, MotDePasse, Url, Fichier, DateDebut, DateFin, Remarques
    bool Null[8] = {};
    int NumIcone = 0;
    quint64 Empreinte = 0; // see EmpreinteDocument
};

struct Icone
{
    int Num = 0;
    QByteArray ico; // the picture file's bytes
    QString Libelle;
};

// Field numbers of table Documents, by position.
enum ChampDocument {
    ChampTitre = 3,
    ChampLogin = 4,
    ChampMotDePasse = 5,
    ChampUrl = 6,
    ChampFichier = 7,
    ChampDateDebut = 8,
    ChampDateFin = 9,
    ChampRemarques = 10,
    ChampNumIcone = 11
};

// --- The database file -----------------------------------------------------------------

// Creates the four tables, the template folders of account 0 and the given icon library in
// a new file, readable by its owner only. Nothing is left behind when it fails. A path that is a
// link to a missing file creates that file. A password RefusMotDePasseBase refuses creates nothing.
void CreerBase(const QString &chemin, const QString &motDePasse, const QList<Icone> &icones);

// Template folders of a new file.
QStringList DossiersModeles();

// Why a file cannot serve as the database: empty when it opens with the password, holds the
// four tables with every column the program uses, no account whose master-password hash costs
// beyond the ceiling, and SQLite's integrity check finds it whole. The file is opened read-only,
// and every check sees one state of it. When it passes, `sousLeVerrou` runs before that read
// lock is let go, as with ProblemeIntegrite.
QString ProblemeBase(const QString &chemin, const QString &motDePasse,
                     const std::function<void(Base &)> &sousLeVerrou = {});
// Why a file is damaged, or does not open: SQLite's integrity check alone. Read-only. When the
// file passes, `sousLeVerrou` runs on the checking connection before its read lock is let go: a
// copy read through it is of the file that was checked, whatever another program commits.
QString ProblemeIntegrite(const QString &chemin, const QString &motDePasse,
                          const std::function<void(Base &)> &sousLeVerrou = {});
// The check at start, cheap enough for every launch: the tables and columns, the file's length,
// every page of the accounts, folders and icons, and of their indexes. Read-only. Empty when the
// file passes, otherwise the whole French message (the file, the problem, and that a saved copy
// can be put in its place). A file that does not open at all throws ErreurBase.
QString ProblemeBaseDemarrage(const QString &chemin, const QString &motDePasse, TrousseauCles *cles);
// Every page of the documents' indexes, which no read of the account goes through and the first
// write would find damaged: checked at login, beside the password (some ten milliseconds at
// 100,000 documents). The same answers as ProblemeBaseDemarrage.
QString ProblemeIndexDocuments(const QString &chemin, const QString &motDePasse, TrousseauCles *cles);

// --- Accounts --------------------------------------------------------------------------

QList<Compte> ListeComptes(Base &b);                        // by NumCompte, then login
int ProchainNumCompte(Base &b);                             // highest + 1, 1 when empty
// A login as the table keeps it and as it is looked up: spaces trimmed (spaces only, other
// blanks are part of the login), lower case.
QString PlierLogin(const QString &login);
std::optional<Compte> CompteParLogin(Base &b, const QString &loginPlie);
// Adds the account under numCompte, or under highest + 1 when another program took that
// number meanwhile; returns the number used.
int AjouterCompte(Base &b, int numCompte, const QString &loginPlie, const QString &hachage);
void ModifierPass(Base &b, int numCompte, const QString &hachage);

// --- Folders and documents -------------------------------------------------------------

// Longest folder name the store keeps, in UTF-16 code units.
inline constexpr int LongueurNomDossier = 255;

QList<Dossier> DossiersDuCompte(Base &b, int numCompte);    // by name
void GenererDossiersDefaut(Base &b, int numCompte);
int NouveauNumDossier(Base &b);                             // highest Num of all accounts + 1
int NouveauNumDocument(Base &b);                            // highest Num + 1, 1 when empty

// The documents of one folder, in the order of their stored titles.
class LecteurDocuments
{
public:
    explicit LecteurDocuments(Base &b);
    QList<Document> duDossier(int numCompte, int numDossier);

private:
    Requete m_requete;
};

// One document row as a pass over the table hands it: the stored texts as the database holds
// them (UTF-8), valid only during the call.
struct LigneDocument
{
    long long rowid = 0;
    int Num = 0;
    int NumDossier = 0;
    QByteArrayView Champs[8];
    bool Null[8] = {};
    int NumIcone = 0;
};

// A fingerprint of the whole stored row (its numbers, its fields and which are Null), keyed for
// this run of the program: what a window loaded or last stored for a document, to check that
// the row still holds it before writing. Never stored, never shown.
quint64 EmpreinteDocument(const LigneDocument &ligne);

// Every document of an account in one pass over the table, in its stored order: each page of
// the file is read and decrypted once, however the documents are spread over the folders.
void ParcourirDocuments(Base &b, int numCompte, const std::function<void(const LigneDocument &)> &visiter);

// How many connections are worth reading the documents with, this machine's cores and the
// table's size considered (1 for a small table).
int PartiesLecture(Base &b);
// The account's documents, counted through the index of their folders; none when the file has
// no such index (counting would then read the whole table).
std::optional<long long> NombreDocuments(Base &b, int numCompte);

// The same pass shared out by ranges of row ids between `b` and the connections of `autres`,
// each on a thread of its own; `visiter(partie, ligne)` runs on the thread of part `partie`
// (part 0 on the calling thread, with `b`). The caller holds a LectureFigee on `b`, opened
// after `autres` were: each of them then takes its read lock without waiting, and that lock
// holds writers off, so that all see the same state of the file. One refused (another program
// is about to write) is left out and the others share its rows. A file in write-ahead-log mode,
// where a read lock holds no writer off, is read by `b` alone. The first failure of any part is
// thrown once all ended.
void ParcourirDocumentsEnParties(Base &b, int numCompte, std::vector<Base> &autres,
                                 const std::function<void(int, const LigneDocument &)> &visiter);

// Record operations, one row each. Values of fields 3 to 10 arrive enciphered and are cut to
// 255 stored characters at a group boundary; field 11 is a plain number.
// Each opens the file with the keys of `cles` when given.

// Another program may have deleted the document a window shows and added one that took its
// number: the two below act only on the row of (account, number, folder) whose fingerprint is
// still `vue`, checked in the write's own transaction. When none is, they write nothing.
// MajDocument gives the row's new fingerprint (`vue` itself for a field outside 3 to 11);
// SupprimerDocument says whether it deleted.
std::optional<quint64> MajDocument(int numCompte, int numDocument, int numDossier, quint64 vue, int numChamp,
                                   const QString &valeur, TrousseauCles *cles = nullptr);
// With `temoin`, the file's first page (TemoinFichier) read along with what the window shows: it
// comes back as the page after the delete when the file had no other change in between and
// none right after; otherwise empty, and the window must read the file again.
bool SupprimerDocument(int numCompte, int numDocument, int numDossier, quint64 vue, TrousseauCles *cles = nullptr,
                       QByteArray *temoin = nullptr);
// The forms that take a folder number write under that number without looking at the folders.
void EnregistrerDocument(int numCompte, int numChamp, const QString &valeur, int numDocument, int numDossier,
                         TrousseauCles *cles = nullptr);
void EnregistrerDossier(int numCompte, const QString &nom, int numDossier, TrousseauCles *cles = nullptr);

// A folder as a window showed it: its number and its name.
struct DossierVu
{
    int num = 0;
    QString nom;
};

// Another program may have deleted the folder a window shows, renamed it, made another that took
// its number, or put a document in it: the operations below act only while the account still
// has a folder of that number and that name, checked in the write's own transaction. When it has
// none, they write nothing and say so. The windows write folders only through them, and add
// documents only through them or CreerDocumentDansDossier, so that no document is ever left
// without its folder.

// Deletes the folder while no document of the account is in it; says whether it deleted.
bool SupprimerDossier(int numCompte, const DossierVu &vu, TrousseauCles *cles = nullptr);
// Gives the folder its new name, cut as EnregistrerDossier cuts it; says whether it renamed.
bool RenommerDossier(int numCompte, const DossierVu &vu, const QString &nom, TrousseauCles *cles = nullptr);
// EnregistrerDocument in the folder as seen; says whether it wrote.
bool EnregistrerDocument(int numCompte, int numChamp, const QString &valeur, int numDocument, const DossierVu &vu,
                         TrousseauCles *cles = nullptr);

// A new document (keys only) or folder under the next number, read and used in one transaction
// so that two programs adding at the same time never share a number; returns the number.
int CreerDocument(int numCompte, int numDossier, TrousseauCles *cles = nullptr);
// A new document with its eight stored fields (enciphered, in field order) and its icon number,
// all in that one transaction: a failure leaves no part of it. An icon number that is not a
// number is passed over (the field stays Null), as EnregistrerDocument does.
int CreerDocument(int numCompte, int numDossier, const QStringList &champs, const QString &numIcone,
                  TrousseauCles *cles = nullptr);
// The same while the account still has a folder of that number, looked at in that transaction,
// whatever its name now: a folder renamed meanwhile is the same folder. None when the account no
// longer has it, and nothing written.
std::optional<int> CreerDocumentDansDossier(int numCompte, int numDossier, const QStringList &champs,
                                            const QString &numIcone, TrousseauCles *cles = nullptr);
int CreerDossier(int numCompte, const QString &nom, TrousseauCles *cles = nullptr);

// --- Icons -----------------------------------------------------------------------------

QList<Icone> ListeIcones(Base &b);                          // by Num, then label
QList<Icone> ListeIcones(TrousseauCles *cles = nullptr);     // opens and closes the file itself
// Writes the library in one transaction: each icon's row (the first with its number) takes its
// picture and label, a number without a row gets a new one; rows of other numbers stay.
void EnregistrerIcones(const QList<Icone> &icones, TrousseauCles *cles = nullptr);

} // namespace cofrelis
