/*
 * Accepts text only while TientDansChamp passes it; otherwise Invalid, never Intermediate.
 */
#include "validateurchamp.h"

#include "chiffre.h"

namespace cofrelis {

QValidator::State ValidateurChamp::validate(QString &texte, int &) const
{
    return TientDansChamp(texte) ? Acceptable : Invalid;
}

} // namespace cofrelis
