#pragma once
#include <QImage>
#include <QString>

namespace cofrelis::menus {

// Bits of MenuItemRecord::ItemFlags.
enum ItemFlag : int {
    FlagSeparator = 2,
    FlagGrayed = 4,
    FlagChecked = 8,
    FlagDefault = 16,
    FlagRaised = 32,
    FlagSidebar = 64,
    FlagSidebarRemoved = 128,
    FlagOpensPopup = 0x200,
    FlagGeneratedList = 0x400,
    FlagColorEntry = 0x800,
    FlagFontEntry = 0x1000,
};

// Kinds of list controls, as written after "gType:".
enum ListKind : int { ListCombo = 0, ListBox = 1, ListMultiSelect = 2 };

// One converted menu item.
struct MenuItemRecord
{
    QString SourceText;   // the item's full text, declarations included
    QString ItemCaption;  // the caption shown
    QString RestoreText;  // the host's own text when it differs from SourceText; empty otherwise
    QString RightText;    // tab text, "HotKey:" or "LState:" value; "Remeasure" on a side bar to rebuild
    QString ItemTip;
    int ItemWidth = 0;
    int ItemHeight = 0;
    int ItemMargin = 0;
    int ItemID = 0;
    int ItemPosition = 0;
    QString ImageRef;     // see ParseImageRef
    bool ImageAsBackground = false;
    int ListType = ListCombo;
    // There are no window handles here: list controls are named by the name under which the
    // host registered them with the layer. Empty: none.
    QString hListControl;
    QString hSourceControl; // generated entries: the control they come from; empty for value lists
    int ItemFlags = 0;

    bool has(int flag) const { return (ItemFlags & flag) != 0; }
};

// One converted popup.
struct PanelRecord
{
    bool HasImages = false;
    bool HasSysCommands = false;
    QImage hSidebarBitmap;      // filled by the drawing side from the side bar's plan
    int SidebarID = 0;
    const void *hPopup = nullptr;
    bool IsLarge = false;
};

// The copies the measuring and drawing read, refreshed before each step (GetMenuItem,
// GetPanelItem). Owned by the layer's runtime object, one per application.
struct MenuCurrent
{
    MenuItemRecord CurrentItem;
    PanelRecord CurrentPanel;
};

} // namespace cofrelis::menus
