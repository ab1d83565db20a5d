#include "validateurchamp.h"

#include "chiffre.h"

namespace cofrelis {

namespace {

// `texte` without the `n` characters before `position`.
QString sans(const QString &texte, int position, int n)
{
    return texte.left(position - n) + texte.mid(position);
}

// Widens a cut [debut, fin) that would leave half of a surrogate pair.
void entiers(const QString &texte, int &debut, int &fin)
{
    if (debut > 0 && debut < texte.size() && texte.at(debut).isLowSurrogate() && texte.at(debut - 1).isHighSurrogate())
        --debut;
    if (fin > 0 && fin < texte.size() && texte.at(fin).isLowSurrogate() && texte.at(fin - 1).isHighSurrogate())
        ++fin;
}

} // namespace

bool CouperPourChamp(QString &texte, int &position)
{
    if (TientDansChamp(texte))
        return false;
    position = qBound(0, position, int(texte.size()));
    // The stored form grows with every character: the fewest characters to take before the
    // cursor is found by halving.
    if (TientDansChamp(texte.mid(position))) {
        int bas = 1, haut = position;
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (TientDansChamp(sans(texte, position, milieu)))
                haut = milieu;
            else
                bas = milieu + 1;
        }
        int debut = position - bas, fin = position;
        entiers(texte, debut, fin);
        texte.remove(debut, fin - debut);
        position = debut;
        return true;
    }
    // Even the text after the cursor does not fit (a text set from outside): its start stays.
    int bas = 0, haut = int(texte.size());
    while (bas < haut) {
        const int milieu = (bas + haut + 1) / 2;
        if (TientDansChamp(texte.left(milieu)))
            bas = milieu;
        else
            haut = milieu - 1;
    }
    int debut = bas, fin = bas;
    entiers(texte, debut, fin);
    texte.truncate(debut);
    position = qMin(position, debut);
    return true;
}

QValidator::State ValidateurChamp::validate(QString &texte, int &position) const
{
    if (CouperPourChamp(texte, position))
        emit saisieCoupee();
    return Acceptable;
}

QString TexteSaisieCoupee()
{
    // Each character takes three in the stored form: what the user can type is a third of it.
    return QStringLiteral("Texte trop long : la fin a été coupée (%1 caractères au plus).").arg(LongueurChampStocke / 3);
}

} // namespace cofrelis
