#include "validateurchamp.h"

#include "chiffre.h"
#include "donnees.h"

#include <QTextBoundaryFinder>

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

// True when `vrai` holds for each character of the text as the user sees it: a letter with the
// accent typed after it, or an emoji made of several, is one character.
template<class Test>
bool chaqueCaractere(const QString &texte, const Test &vrai)
{
    QTextBoundaryFinder bornes(QTextBoundaryFinder::Grapheme, texte);
    qsizetype debut = 0;
    while (bornes.toNextBoundary() > debut) {
        if (!vrai(texte.mid(debut, bornes.position() - debut)))
            return false;
        debut = bornes.position();
    }
    return true;
}

} // namespace

bool TientDansLimite(const QString &texte, LimiteChamp limite)
{
    return limite == LimiteChamp::Document ? TientDansChamp(texte) : texte.size() <= LongueurNomDossier;
}

bool CouperPourChamp(QString &texte, int &position, LimiteChamp limite)
{
    const auto tient = [limite](const QString &t) { return TientDansLimite(t, limite); };
    if (tient(texte))
        return false;
    position = qBound(0, position, int(texte.size()));
    // The stored form grows with every character: the fewest characters to take before the
    // cursor is found by halving.
    if (tient(texte.mid(position))) {
        int bas = 1, haut = position;
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (tient(sans(texte, position, milieu)))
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
        if (tient(texte.left(milieu)))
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
    const QString saisie = texte;
    if (CouperPourChamp(texte, position, m_limite))
        emit saisieCoupee(TexteSaisieCoupee(saisie, texte, m_limite));
    return Acceptable;
}

QString TexteSaisieCoupee(const QString &saisie, const QString &garde, LimiteChamp limite)
{
    const bool document = limite == LimiteChamp::Document;
    // One place: three characters of the stored form, or one code unit of a name.
    const bool chacunUnePlace = chaqueCaractere(saisie, [document](const QString &caractere) {
        return document ? Crypter(caractere).size() == 3 : caractere.size() == 1;
    });
    int gardes = 0;
    chaqueCaractere(garde, [&gardes](const QString &) { return ++gardes > 0; });
    // The folder dialog's strip is narrow: its message is short.
    if (!document)
        return chacunUnePlace ? QStringLiteral("Nom trop long : %1 caractères au plus.").arg(LongueurNomDossier)
                              : QStringLiteral("Nom trop long : %1 caractères gardés.").arg(gardes);
    if (chacunUnePlace)
        return QStringLiteral("Texte trop long : la fin a été coupée (%1 caractères au plus).").arg(LongueurChampStocke / 3);
    return QStringLiteral("Texte trop long : la fin a été coupée (%1 caractères gardés).").arg(gardes);
}

QString TexteSaisieCoupee()
{
    return TexteSaisieCoupee(QString(), QString(), LimiteChamp::Document);
}

} // namespace cofrelis
