/*
 * Keeps the pictures in a QVector and turns each 1-based position into a 0-based index. The
 * non-const and const entree() do the range check that the accessors, the setters and supprimer go
 * through, and they fail with std::out_of_range. ajouter and position() check or scan by
 * themselves.
 */
#include "listeimages.h"

#include <stdexcept>

namespace cofrelis {

QString ListeImages::CleIcone(int numero)
{
    // The number's text with one space before a non-negative number.
    return QStringLiteral("A") + (numero >= 0 ? QStringLiteral(" ") : QString()) + QString::number(numero);
}

void ListeImages::ajouter(const QPixmap &image, const QString &cle, const QString &tag, int position)
{
    // Position 0 means "at the end" and is accepted even though it names no entry.
    if (position == 0) {
        m_entrees.append({image, cle, tag});
        return;
    }
    // nombre() + 1 is allowed, which also appends: with 3 entries, positions 1 to 4 are valid and
    // 4 adds at the end.
    if (position < 1 || position > nombre() + 1)
        throw std::out_of_range("position hors de la liste d'images");
    m_entrees.insert(position - 1, {image, cle, tag});
}

void ListeImages::supprimer(int position)
{
    // This call is made only for its range check, so a bad position throws before removeAt runs.
    entree(position);
    m_entrees.removeAt(position - 1);
}

const ListeImages::Entree &ListeImages::entree(int position) const
{
    if (!contient(position))
        throw std::out_of_range("position hors de la liste d'images");
    return m_entrees.at(position - 1);
}

ListeImages::Entree &ListeImages::entree(int position)
{
    if (!contient(position))
        throw std::out_of_range("position hors de la liste d'images");
    return m_entrees[position - 1];
}

const QPixmap &ListeImages::image(int position) const { return entree(position).image; }
const QString &ListeImages::cle(int position) const { return entree(position).cle; }
const QString &ListeImages::tag(int position) const { return entree(position).tag; }
void ListeImages::definirImage(int position, const QPixmap &image) { entree(position).image = image; }
void ListeImages::definirTag(int position, const QString &tag) { entree(position).tag = tag; }

int ListeImages::position(const QString &cle) const
{
    // The scan is linear. When several entries share a key, the lowest position wins.
    for (int i = 0; i < nombre(); ++i)
        if (m_entrees.at(i).cle == cle)
            return i + 1;
    return 0;
}

} // namespace cofrelis
