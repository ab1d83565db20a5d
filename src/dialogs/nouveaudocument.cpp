#include "nouveaudocument.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"
#include "lecturegrille.h"
#include "operationsgrille.h"

namespace cofrelis {

int ChercherNouveauNumDocument()
{
    Base b = OuvrirBase();
    return NouveauNumDocument(b);
}

bool EnregistrerNouveauDocument(const EtatSession &session, const LectureGrille &grille, int numDocument,
                                const QStringList &champs, const QString &icone)
{
    if (!NumDossierDeLigne(grille, grille.ligneCourante()))
        return false;
    for (int k = 0; k < 8; ++k)
        EnregistrerDocument(session, grille, ChampTitre + k, Crypter(champs.value(k)), numDocument);
    const QString numIcone = icone.trimmed().isEmpty() ? QStringLiteral("0") : icone;
    EnregistrerDocument(session, grille, ChampNumIcone, numIcone, numDocument);
    return true;
}

} // namespace cofrelis
