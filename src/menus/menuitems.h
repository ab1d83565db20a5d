#pragma once
#include "colors.h"
#include "host.h"
#include "lists.h"
#include "primitives.h"
#include "records.h"
#include "sidebar.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace cofrelis::menus {

struct Popup;

// One item of a menu as the host holds it. The runtime copies its menus into this model before
// a popup opens and applies the conversion back; tests build it by hand.
struct MenuEntry
{
    const void *key = nullptr; // the item itself (the runtime's action); records are kept by it
    int id = 0;
    QString text;
    bool separator = false;
    bool grayed = false; // grayed or disabled
    bool checked = false;
    bool isDefault = false;
    int columnBreak = 0; // 0 none, 1 new column, 2 new column after a bar
    bool ownerDrawn = false;
    std::shared_ptr<Popup> submenu;
};

struct Popup
{
    std::vector<MenuEntry> items;
};

// Identifiers from here on are window commands (drawn with their own glyphs).
inline constexpr int FirstSysCommandID = 61440;
// Identifiers from here up to the window commands mark a window list.
inline constexpr int FirstWindowListID = 32768;

// What every menu instance of a host shares.
struct MenuEnvironment
{
    const TextMeasurer *measurer = nullptr;
    const HostControls *controls = nullptr;
    const PictureSource *pictures = nullptr;
    MenuFonts fonts;
    SystemColors colors;
    int widthCorrection = 0;
    QSize screen{1024, 768};
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    std::function<int()> savedFontColor = [] { return 0; };
};

// The menu instance serving one host window, or one list popup (a child instance).
class cMenuItems
{
public:
    explicit cMenuItems(const MenuEnvironment &environment);

    // Binds the instance. A time-consuming popup is registered as large from the start.
    void InitializeSubMenu(const ImageList *images, const Popup *timeConsumingMenu = nullptr, const QString &defaultTip = {});
    const ImageList *ImageListObject() const { return m_ImageList; }

    // Converts a popup about to open: parses and measures its items, builds list popups and lays
    // out columns. True when it holds an item that marks a window list. A popup served by a child
    // instance is converted by that child.
    bool IsWindowList(Popup &popup, bool &isSysMenu);

    struct ParseResult
    {
        bool isSidebar = false;
        int height = 0;
        std::shared_ptr<Popup> listPopup; // the list popup built for the item, if any
    };
    // Parses and measures one item of `popup` (IsWindowList calls it for every item in order).
    ParseResult ParseMenuItem(MenuEntry &entry, int flags, Popup &popup, int position, bool hostSubmenu);

    // Copies of the records, looked up here or in the child instance of that popup; empty records
    // when none is found.
    void GetMenuItem(const void *itemKey, const Popup *popup, MenuItemRecord &CurrentItem) const;
    void GetPanelItem(const Popup *popup, PanelRecord &CurrentPanel) const;
    QString Tips(const void *itemKey, const Popup *popup) const;
    // The side bar of a popup as last planned; null when it has none.
    const SidebarPlan *GetSidebarPlan(const Popup *popup) const;
    void SetSidebarBitmap(const Popup *popup, const QImage &bitmap);

    // A choice in a popup. Handed to the child instance serving that popup; ordinary items of the
    // host give an effect that is not handled.
    SelectionEffect MenuSelected(const void *itemKey, const Popup *popup, bool handedOver = false) const;

    // At the end of a menu loop: the popup's side bar goes back as a plain item.
    void UpdateMenuItems(Popup &popup);

    // The child instance serving a list popup, or null.
    cMenuItems *SubMenu(const Popup *popup) const;

private:
    using Key = std::pair<const Popup *, const void *>;

    const MenuItemRecord *Record(const void *itemKey, const Popup *popup) const;
    void LayoutColumns(Popup &popup, bool isSysMenu, const void *sidebarKey, const std::vector<const void *> &breaks);
    std::shared_ptr<Popup> ReplaceListPopup(MenuEntry &entry);
    std::shared_ptr<Popup> InstallListPopup(MenuEntry &entry, const ListPopupContents &contents);
    void Measure(MenuItemRecord &record, const QString &params);

    const MenuEnvironment &m_Env;
    const ImageList *m_ImageList = nullptr;
    QString m_DefaultTip;
    std::vector<MenuItemRecord> m_Items{1};
    std::vector<PanelRecord> m_Panels{1};
    std::vector<SidebarPlan> m_SidebarPlans{1}; // by panel index
    QHash<Key, int> m_ItemIndex;
    QHash<const Popup *, int> m_ListOwner;      // list popup to the item that opened it
    QHash<const Popup *, int> m_PanelIndex;
    QHash<const Popup *, int> m_SidebarItem;    // popup to its side-bar record
    std::map<const Popup *, std::unique_ptr<cMenuItems>> m_SubMenus;
    std::vector<ListEntry> m_ListEntries;       // a child's entries; their addresses are the items' keys
};

} // namespace cofrelis::menus
