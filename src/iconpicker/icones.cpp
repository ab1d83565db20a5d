#include "icones.h"

#include "caption.h"
#include "espaces.h"

namespace cofrelis::menus {

namespace {
// Shows nothing and takes no room, but is not a space: the caption keeps a first character.
constexpr char16_t EspaceNulle = 0x200B;
} // namespace

QString LegendeIcone(const QString &libelle, const QString &cle)
{
    // A single "&" would mark a mnemonic: doubled it shows as typed. The layer doubles "& "
    // itself, so that one stays.
    QString texte;
    texte.reserve(libelle.size() + 4);
    for (qsizetype i = 0; i < libelle.size(); ++i) {
        const QChar c = libelle.at(i);
        // A tab would start the right-hand text.
        texte.append(c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c);
        if (c == QLatin1Char('&') && !(i + 1 < libelle.size() && libelle.at(i + 1) == QLatin1Char(' ')))
            texte.append(QLatin1Char('&'));
    }
    texte = TrimSpaces(texte);
    if (texte.isEmpty() || texte.startsWith(QLatin1Char('-')))
        texte.prepend(QChar(EspaceNulle));
    // The language reads only the first "{...}" block: put first, it leaves the label's own
    // braces and bars to the caption.
    return (cle.isEmpty() ? QStringLiteral("{}") : QStringLiteral("{IMG:") + cle + QLatin1Char('}')) + texte;
}

QString NumeroIcone(const QString &tag)
{
    return tag.mid(1).trimmed();
}

} // namespace cofrelis::menus
