#include "nouveaudocument.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "lecturegrille.h"
#include "operationsgrille.h"
#include "session.h"

namespace cofrelis {

int ChercherNouveauNumDocument()
{
    Base b = OuvrirBase();
    return NouveauNumDocument(b);
}

IssueEcriture EnregistrerNouveauDocument(const EtatSession &session, const LectureGrille &grille,
                                         const QStringList &champs, const QString &icone)
{
    const auto dossier = DossierDeLigne(grille, grille.ligneCourante());
    if (!dossier)
        return IssueEcriture::SansDossier;
    // Enciphered before the file is opened; the number, the row and its fields then go in one
    // transaction, so that no document is ever left half-stored.
    QStringList stockes;
    for (int k = 0; k < 8; ++k)
        stockes.append(Crypter(champs.value(k)));
    const QString numIcone = icone.trimmed().isEmpty() ? QStringLiteral("0") : icone;
    // The folder is looked at in that transaction too: a document is never added to a folder
    // that another program deleted. One it renamed is still the folder the user chose, by its
    // number: the document goes in.
    const auto numDocument = CreerDocumentDansDossier(session.NumCompteCourant, dossier->num, stockes, numIcone,
                                                      &session.Cles);
    return numDocument ? IssueEcriture::Faite : IssueEcriture::Refusee;
}

} // namespace cofrelis
