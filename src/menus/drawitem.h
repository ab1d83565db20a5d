#pragma once
// Measuring and drawing one converted menu item from its records.
#include "menuitems.h"
#include "records.h"

#include <QPainter>
#include <QRect>
#include <QSize>

namespace cofrelis::menus {

// The layer's drawing options, set by its host.
struct DrawOptions
{
    bool SelectDisabled = false;    // disabled items are highlighted under the selection
    bool GradientSelection = false; // the selection background fades into the menu colour
    bool ItalicSelection = false;
    bool RaisedIcons = false;       // the selected item's image stands over its shadow
    bool KeyboardSelect = false;    // the last highlighted item was reached without the mouse
    int HighlightColor = 0;         // the system highlight colour, read when the first host registered
};

struct ItemState
{
    bool selected = false;
    // The whole item is drawn; false: only its selection changed, and what does not depend on it
    // (images, check marks, side bars, swatches) is left as it stands.
    bool drawEntire = true;
};

// The item's size in its popup: its measured width plus its column margin, and its height.
QSize MeasureMenuItem(const MenuItemRecord &item);

// Draws the item into `rect`. The popup is assumed painted in the menu colour beforehand: grayed
// items and the image column keep it.
void DrawMenuItem(QPainter &painter, const MenuItemRecord &item, const PanelRecord &panel, const ItemState &state,
                  const QRect &rect, const MenuEnvironment &env, const DrawOptions &options);

// The side-bar bitmap of a popup from its plan.
QImage RenderSidebar(const SidebarPlan &plan, const MenuEnvironment &env);

} // namespace cofrelis::menus
