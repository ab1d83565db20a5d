#pragma once
#include "reglages.h"
#include "listeimagesmenu.h"
#include "runtime.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>

class QAction;

namespace cofrelis {

struct Contexte;
class ListeImages;
class MyCoolGrid;

// The icon picker: a hidden host window, never shown, that owns the popup menu "Icones" (the
// banner, then one item per icon of the library) and switches the owner-drawn menu layer on for
// itself. Two callers open it: the main window's icon command, which changes the icon of the
// grid's current document, and the add-document dialog, which sets the grid's Tag to "A" while
// it waits and receives the choice instead.
class FrmPop : public QWidget
{
    Q_OBJECT

public:
    // What the waiting add-document dialog is given: the icon number and its picture.
    using RecevoirIcone = std::function<void(const QString &numero, const QPixmap &image)>;

    // The grid and the icon library are the main window's; `aPropos` shows the about box;
    // `documentChange` runs when the icon was not stored because another program changed or
    // removed the document (the main window tells the user and loads the grid again).
    // Builds the items from the database (the load step).
    FrmPop(Contexte &contexte, MyCoolGrid &grille, const ListeImages &imgCONTENU, std::function<void()> aPropos,
           std::function<void()> documentChange = {});
    ~FrmPop() override;

    menus::MenuPopup *Icones() const { return m_icones; }
    QAction *Barre() const { return m_barre; }
    // The icon items, element 0 first; element 0 always exists.
    const QList<QAction *> &Icone() const { return m_items; }
    const menus::MenuLayer &couche() const { return m_couche; }

    // Rebuilds the icon items from table Icones, by number then label.
    void ChargerIconesDatabase();
    // Sets the layer's drawing options, registers this window with it and clears
    // IconesModifiees.
    void AfficherIcones();
    // The choice of an icon item: the waiting dialog receives it when the grid's Tag is set,
    // otherwise it goes into the grid's current document row and its record.
    void Icone_Click(int Index);
    // The choice of the banner: the about box.
    void Barre_Click();

    // What both callers do once the add-document dialog has set the grid's Tag: reload when
    // the library changed, prepare, and pop the menu up at `position` until it closes; a choice
    // is handled before this returns. `dialogue` receives the choice while the grid's Tag is set.
    void Afficher(const QPoint &position, const RecevoirIcone &dialogue = {});

    // The layer's tips object: nothing assigns it, so no tip is shown.
    menus::cTips *myTips = nullptr;

private:
    QString tagIcone(int index) const;

    Contexte &m_contexte;
    MyCoolGrid &m_grille;
    const ListeImages &m_imgContenu;
    std::function<void()> m_aPropos;
    std::function<void()> m_documentChange;
    menus::MenuLayer m_couche;
    menus::ListeImagesMenu m_images;
    menus::MenuHostWidgets m_controles;
    menus::MenuPopup *m_icones = nullptr;
    QAction *m_barre = nullptr;
    QList<QAction *> m_items;
    RecevoirIcone m_dialogue;
};

} // namespace cofrelis
