/*
 * Adapts the main window's icon library to the menu layer's PictureList. Each method first asks
 * the library whether the position exists and gives an empty value otherwise.
 */
#include "listeimagesmenu.h"

#include "listeimages.h"

namespace cofrelis::menus {

int ListeImagesMenu::count() const
{
    return m_liste.nombre();
}

PictureInfo ListeImagesMenu::picture(int position) const
{
    if (!m_liste.contient(position))
        return {};
    const QPixmap &image = m_liste.image(position);
    return {!image.isNull(), true, image.width(), image.height()};
}

MenuPicture ListeImagesMenu::image(int position) const
{
    if (!m_liste.contient(position))
        return {};
    return {m_liste.image(position).toImage(), true};
}

} // namespace cofrelis::menus
