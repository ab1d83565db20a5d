#include "operationsgrille.h"

#include "donnees.h"
#include "lecturegrille.h"
#include "session.h"

namespace cofrelis {

namespace {

std::optional<int> nombre(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::optional<ClesLigne> ClesDocument(const LectureGrille &grille, int ligne)
{
    const auto doc = nombre(grille.texte(ligne, ColonneDocument));
    const auto dossier = nombre(grille.texte(ligne, ColonneDossier));
    if (!doc || !dossier)
        return std::nullopt;
    return ClesLigne{*doc, *dossier};
}

std::optional<int> NumDossierDeLigne(const LectureGrille &grille, int ligne)
{
    return nombre(grille.texte(ligne, ColonneDossier));
}

bool MajDocument(const EtatSession &session, const LectureGrille &grille, int numChamp, const QString &valeur)
{
    const auto cles = ClesDocument(grille, grille.ligneCourante());
    if (!cles)
        return false;
    MajDocument(session.NumCompteCourant, cles->numDocument, cles->numDossier, numChamp, valeur, &session.Cles);
    return true;
}

bool SupprimerDocument(const EtatSession &session, const LectureGrille &grille)
{
    const auto cles = ClesDocument(grille, grille.ligneCourante());
    if (!cles)
        return false;
    SupprimerDocument(session.NumCompteCourant, cles->numDocument, cles->numDossier, &session.Cles);
    return true;
}

void SupprimerDossier(const EtatSession &session, int numDossier)
{
    SupprimerDossier(session.NumCompteCourant, numDossier, &session.Cles);
}

bool EnregistrerDocument(const EtatSession &session, const LectureGrille &grille, int numChamp,
                         const QString &valeur, int numDocument)
{
    const auto dossier = NumDossierDeLigne(grille, grille.ligneCourante());
    if (!dossier)
        return false;
    EnregistrerDocument(session.NumCompteCourant, numChamp, valeur, numDocument, *dossier, &session.Cles);
    return true;
}

void EnregistrerDossier(const EtatSession &session, const QString &nom, int numDossier)
{
    EnregistrerDossier(session.NumCompteCourant, nom, numDossier, &session.Cles);
}

} // namespace cofrelis
