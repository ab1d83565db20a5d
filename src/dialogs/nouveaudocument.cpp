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

std::optional<int> EnregistrerNouveauDocument(const EtatSession &session, const LectureGrille &grille,
                                              const QStringList &champs, const QString &icone)
{
    const auto dossier = NumDossierDeLigne(grille, grille.ligneCourante());
    if (!dossier)
        return std::nullopt;
    const int numDocument = CreerDocument(session.NumCompteCourant, *dossier, &session.Cles);
    for (int k = 0; k < 8; ++k)
        EnregistrerDocument(session, grille, ChampTitre + k, Crypter(champs.value(k)), numDocument);
    const QString numIcone = icone.trimmed().isEmpty() ? QStringLiteral("0") : icone;
    EnregistrerDocument(session, grille, ChampNumIcone, numIcone, numDocument);
    return numDocument;
}

} // namespace cofrelis
