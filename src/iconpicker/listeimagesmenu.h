#pragma once
#include "runtime.h"

namespace cofrelis {
class ListeImages;
}

namespace cofrelis::menus {

// A program image list (the main window's icon library) as the menu layer reads it.
class ListeImagesMenu : public PictureList
{
public:
    explicit ListeImagesMenu(const ListeImages &liste) : m_liste(liste) {}
    int count() const override;
    PictureInfo picture(int position) const override;
    MenuPicture image(int position) const override;

private:
    const ListeImages &m_liste;
};

} // namespace cofrelis::menus
