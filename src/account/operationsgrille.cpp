/*
 * Turns the grid's current row into store keys and passes them, with the logged-in account and the
 * session's key ring, to the store's record writes. Column 11 tells a folder row from a document
 * row. DossierDeLigne walks up to the nearest folder row and accepts it only when its number
 * matches the row's own folder key. Each write reads column 18's fingerprint back as the store's
 * check, and MajDocument returns the new fingerprint text so the caller can put it in column 18
 * for the next write.
 */
#include "operationsgrille.h"

#include "donnees.h"
#include "lecturegrille.h"
#include "session.h"

namespace cofrelis {

namespace {

// The text is trimmed first, so " 12 " gives 12; empty text, non-digits or a number beyond int
// give no value.
std::optional<int> nombre(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Column 11 tells a folder row ("P") from a document row ("F"); column 2 holds a folder's label,
// one space then its name as stored.
constexpr int ColonneGenre = 11;
constexpr int ColonneLibelle = 2;
constexpr int PremiereLigne = 2; // below the title and the header

// Title and header rows never count as folder rows, even if column 11 held "P" there.
bool ligneDossier(const LectureGrille &grille, int ligne)
{
    return ligne >= PremiereLigne && grille.texte(ligne, ColonneGenre) == QLatin1String("P");
}

// mid(1) drops the label's leading space, so " Factures" gives "Factures". A row whose column 17
// is not a number gives no folder.
std::optional<DossierVu> dossierDeLaLigne(const LectureGrille &grille, int ligne)
{
    const auto num = nombre(grille.texte(ligne, ColonneDossier));
    if (!num)
        return std::nullopt;
    return DossierVu{*num, grille.texte(ligne, ColonneLibelle).mid(1)};
}

} // namespace

// The walk starts at the row itself, so a folder row finds itself first. Only the nearest folder
// row above is tried: document row 7 with folder key 3, under folder row 5 numbered 4, gives none
// rather than searching higher.
std::optional<DossierVu> DossierDeLigne(const LectureGrille &grille, int ligne)
{
    if (ligne < PremiereLigne)
        return std::nullopt;
    const auto numDossier = NumDossierDeLigne(grille, ligne);
    if (!numDossier)
        return std::nullopt;
    for (int f = ligne; f >= PremiereLigne; --f) {
        if (!ligneDossier(grille, f))
            continue;
        const auto dossier = dossierDeLaLigne(grille, f);
        // A document row's keys name its folder: a folder row of another number is not it.
        if (!dossier || dossier->num != *numDossier)
            return std::nullopt;
        return dossier;
    }
    return std::nullopt;
}

// The current row is tried first, so when two folder rows share a number, the current row's folder
// is the one returned.
std::optional<DossierVu> DossierAffiche(const LectureGrille &grille, int numDossier)
{
    if (const auto courant = DossierDeLigne(grille, grille.ligneCourante()); courant && courant->num == numDossier)
        return courant;
    // Every row of the grid is a folder row or a document row; below the last one the texts are empty.
    for (int ligne = PremiereLigne; !grille.texte(ligne, ColonneGenre).isEmpty(); ++ligne) {
        if (!ligneDossier(grille, ligne))
            continue;
        if (const auto dossier = dossierDeLaLigne(grille, ligne); dossier && dossier->num == numDossier)
            return dossier;
    }
    return std::nullopt;
}

// Both numeric keys are needed; the fingerprint is optional. Column 18 is read as signed 64-bit
// and cast back to unsigned, undoing TexteEmpreinte: "-1" gives 0xFFFFFFFFFFFFFFFF.
std::optional<ClesLigne> ClesDocument(const LectureGrille &grille, int ligne)
{
    const auto doc = nombre(grille.texte(ligne, ColonneDocument));
    const auto dossier = nombre(grille.texte(ligne, ColonneDossier));
    if (!doc || !dossier)
        return std::nullopt;
    ClesLigne cles{*doc, *dossier, std::nullopt};
    bool ok = false;
    const qint64 empreinte = grille.texte(ligne, ColonneEmpreinte).toLongLong(&ok);
    if (ok)
        cles.empreinte = quint64(empreinte);
    return cles;
}

std::optional<int> NumDossierDeLigne(const LectureGrille &grille, int ligne)
{
    return nombre(grille.texte(ligne, ColonneDossier));
}

// For example, fingerprint 2^63 is written as "-9223372036854775808".
QString TexteEmpreinte(quint64 empreinte)
{
    // As the loader packs it: the same bits, signed.
    return QString::number(qint64(empreinte));
}

// A row without keys gives the default result: SansDocument and an empty fingerprint.
EcritureDocument MajDocument(const EtatSession &session, const LectureGrille &grille, int numChamp, const QString &valeur)
{
    const auto cles = ClesDocument(grille, grille.ligneCourante());
    if (!cles)
        return {};
    // A row without what was loaded for it cannot be told from another document.
    if (!cles->empreinte)
        return {IssueEcriture::Refusee, {}};
    const auto nouvelle = MajDocument(session.NumCompteCourant, cles->numDocument, cles->numDossier, *cles->empreinte,
                                      numChamp, valeur, &session.Cles);
    if (!nouvelle)
        return {IssueEcriture::Refusee, {}};
    return {IssueEcriture::Faite, TexteEmpreinte(*nouvelle)};
}

// The witness is cleared whenever the store is not called, so the caller never reads what an
// earlier deletion left in it.
IssueEcriture SupprimerDocument(const EtatSession &session, const LectureGrille &grille, QByteArray *temoin)
{
    const auto cles = ClesDocument(grille, grille.ligneCourante());
    if (temoin && (!cles || !cles->empreinte))
        temoin->clear();
    if (!cles)
        return IssueEcriture::SansDocument;
    if (!cles->empreinte
        || !SupprimerDocument(session.NumCompteCourant, cles->numDocument, cles->numDossier, *cles->empreinte, &session.Cles,
                              temoin))
        return IssueEcriture::Refusee;
    return IssueEcriture::Faite;
}

// Only a folder row qualifies: on a document row this gives SansDossier, although DossierDeLigne
// would find that row's folder.
IssueEcriture SupprimerDossier(const EtatSession &session, const LectureGrille &grille)
{
    const int ligne = grille.ligneCourante();
    const auto dossier = ligneDossier(grille, ligne) ? DossierDeLigne(grille, ligne) : std::nullopt;
    if (!dossier)
        return IssueEcriture::SansDossier;
    return SupprimerDossier(session.NumCompteCourant, *dossier, &session.Cles) ? IssueEcriture::Faite
                                                                                : IssueEcriture::Refusee;
}

// False covers both a row with no shown folder and a store refusal; the caller cannot tell the two
// apart.
bool EnregistrerDocument(const EtatSession &session, const LectureGrille &grille, int numChamp,
                         const QString &valeur, int numDocument)
{
    const auto dossier = DossierDeLigne(grille, grille.ligneCourante());
    return dossier && EnregistrerDocument(session.NumCompteCourant, numChamp, valeur, numDocument, *dossier, &session.Cles);
}

void EnregistrerDossier(const EtatSession &session, const QString &nom, int numDossier)
{
    EnregistrerDossier(session.NumCompteCourant, nom, numDossier, &session.Cles);
}

// A number the grid does not show always gives Faite, since the number-only write returns nothing.
IssueEcriture EnregistrerDossier(const EtatSession &session, const LectureGrille &grille, const QString &nom,
                                 int numDossier)
{
    const auto affiche = DossierAffiche(grille, numDossier);
    if (!affiche) {
        EnregistrerDossier(session, nom, numDossier);
        return IssueEcriture::Faite;
    }
    return RenommerDossier(session.NumCompteCourant, *affiche, nom, &session.Cles) ? IssueEcriture::Faite
                                                                                  : IssueEcriture::Refusee;
}

} // namespace cofrelis
