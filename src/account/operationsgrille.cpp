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

QString TexteEmpreinte(quint64 empreinte)
{
    // As the loader packs it: the same bits, signed.
    return QString::number(qint64(empreinte));
}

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
