/*
 * Keeps properties in a map keyed by lower-cased name, so names match regardless of case, and
 * drops any value written equal to its default.
 */
#include "sacproprietes.h"

namespace cofrelis {

QVariant SacProprietesMemoire::lire(const QString &nom, const QVariant &defaut) const
{
    return valeurs.value(nom.toLower(), defaut);
}

void SacProprietesMemoire::ecrire(const QString &nom, const QVariant &valeur, const QVariant &defaut)
{
    if (valeur == defaut)
        valeurs.remove(nom.toLower());
    else
        valeurs.insert(nom.toLower(), valeur);
}

} // namespace cofrelis
