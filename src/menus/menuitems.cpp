/*
 * Keeps a measured record for each entry of the popup menus it prepares, and lays those popups out
 * in columns. IsWindowList runs at each opening: it cleans each entry, has ParseMenuItem read the
 * caption's parameters into a MenuItemRecord, and stores that record in m_Items under the pair of
 * popup and entry key. LayoutColumns then fills a PanelRecord and, when needed, a SidebarPlan for
 * the popup. A caption that asks for a list gets a fresh popup owned by a child cMenuItems in
 * m_SubMenus, and lookups, tips and selections for that popup go to the child. UpdateMenuItems
 * puts a popup's side bar entry back at the front with its plain text, so the next opening finds
 * it again.
 */
#include "menuitems.h"

#include "caption.h"
#include "espaces.h"
#include "images.h"
#include "paths.h"

#include <QStorageInfo>

#include <algorithm>

namespace cofrelis::menus {

namespace {

// Keys of list parameters, tried in this order; the first with a non-empty value chooses the
// generated list.
const char *const ListKeys[] = {"lvColors:", "lvMonths:", "lvDays:", "lvStates:", "lvMonth:", "lvFonts:", "lvDrives:"};

// The value of `key` in a caption's parameter text, as read by GetKeyValue.
QString Value(const QString &params, const char *key)
{
    return GetKeyValue(params, QLatin1String(key));
}

} // namespace

cMenuItems::cMenuItems(const MenuEnvironment &environment) : m_Env(environment) {}

// Prepares a child that owns a list popup. Panel index 0 stays a placeholder because 0 means "no
// panel" in m_PanelIndex. A time-consuming popup gets a large panel at index 1, with an empty plan
// beside it so m_SidebarPlans stays parallel to m_Panels. Without such a popup the panel tables
// are left as they are.
void cMenuItems::InitializeSubMenu(const ImageList *images, const Popup *timeConsumingMenu, const QString &defaultTip)
{
    if (images)
        m_ImageList = images;
    if (timeConsumingMenu) {
        m_Panels.assign(1, PanelRecord{});
        m_SidebarPlans.assign(1, SidebarPlan{});
        m_PanelIndex.clear();
        PanelRecord large;
        large.IsLarge = true;
        m_Panels.push_back(large);
        m_SidebarPlans.emplace_back();
        m_PanelIndex.insert(timeConsumingMenu, 1);
    }
    m_DefaultTip = defaultTip;
}

// The child that owns `popup` as a list popup, or nullptr when this object did not install it.
cMenuItems *cMenuItems::SubMenu(const Popup *popup) const
{
    const auto it = m_SubMenus.find(popup);
    return it == m_SubMenus.end() ? nullptr : it->second.get();
}

const MenuItemRecord *cMenuItems::Record(const void *itemKey, const Popup *popup) const
{
    // Index 0 stands for "no record", so only positive indices reach m_Items.
    const int index = m_ItemIndex.value(Key(popup, itemKey), 0);
    return index > 0 ? &m_Items[std::size_t(index)] : nullptr;
}

// Prepares a popup for owner drawing before it shows. Returns whether any plain entry's ID lies in
// the window-list range, and sets isSysMenu when one lies in the system-command range; the flag is
// never cleared here. A popup installed by a child is handed to that child, and then false is
// returned and the child's system flag is dropped.
bool cMenuItems::IsWindowList(Popup &popup, bool &isSysMenu)
{
    if (cMenuItems *child = SubMenu(&popup)) {
        bool childSys = false;
        child->IsWindowList(popup, childSys);
        return false;
    }

    bool windowList = false;
    // Column height limit in pixels; columns are broken by height only once a side bar has been
    // met.
    int limit = m_Env.screen.height() - 7;
    // breaks[0] holds the side bar's key; each later element is the key of an entry that starts a
    // new column.
    std::vector<const void *> breaks{nullptr}; // element 0: the side bar
    bool breakPending = false;
    bool sidebarMet = false;
    int running = 0;
    bool overflow = false;

    for (std::size_t position = 0; position < popup.items.size(); ++position) {
        MenuEntry &entry = popup.items[position];
        // System-command IDs are tested first, so only a plain entry below that range but at or
        // above FirstWindowListID marks a window list.
        if (!entry.submenu && entry.id >= FirstSysCommandID)
            isSysMenu = true;
        else if (!entry.submenu && entry.id >= FirstWindowListID)
            windowList = true;

        int flags = 0;
        if (entry.grayed)
            flags |= FlagGrayed;
        if (entry.checked)
            flags |= FlagChecked;
        if (entry.isDefault)
            flags |= FlagDefault;
        if (entry.submenu)
            flags |= FlagOpensPopup;
        entry.columnBreak = 0;

        // NUL characters are dropped and spaces trimmed before the text is compared with the
        // stored source text.
        entry.text = TrimSpaces(QString(entry.text).remove(QChar(0)));
        // A submenu with no child here belongs to the host, so ParseMenuItem attaches no list
        // control to it.
        const bool hostSubmenu = entry.submenu && !SubMenu(entry.submenu.get());
        const ParseResult parsed = ParseMenuItem(entry, flags, popup, int(position), hostSubmenu);
        int height = parsed.height;

        // The entry right after the side bar opens the first column, so it is recorded as
        // breaks[1].
        if (breakPending) {
            breaks.push_back(entry.key);
            running = 0;
            breakPending = false;
        }
        // Only the first side bar counts, and its height is left out of the column total.
        if (parsed.isSidebar && !sidebarMet) {
            breakPending = true;
            breaks[0] = entry.key;
            sidebarMet = true;
            height = 0;
        }
        running += height;
        // The first overflow fixes the limit to the first column's height. Example: with a limit
        // of 100 and entries 30 high, the fourth entry brings the total to 120. The break falls on
        // that entry and the limit becomes 90, so each later column also holds three entries.
        if (sidebarMet && running > limit) {
            breaks.push_back(entry.key);
            if (!overflow) {
                limit = running - height;
                overflow = true;
            }
            running = height;
        }
        // Every entry becomes owner drawn; an entry that got a list popup opens it in place of its
        // former submenu.
        entry.ownerDrawn = true;
        if (parsed.listPopup)
            entry.submenu = parsed.listPopup;
    }

    // With "NoScroll" and more entries than one column holds, the side bar entry is taken out of
    // the popup and its record is flagged FlagSidebarRemoved. Cutting breaks down to the side bar
    // alone leaves no column breaks; UpdateMenuItems puts the entry back later.
    if (sidebarMet) {
        const int index = m_ItemIndex.value(Key(&popup, breaks[0]), 0);
        MenuItemRecord &sidebar = m_Items[std::size_t(index)];
        if (HasKey(SplitCaption(sidebar.SourceText).Params, QStringLiteral("NoScroll")) && overflow) {
            sidebar.ItemFlags |= FlagSidebarRemoved;
            popup.items.erase(std::remove_if(popup.items.begin(), popup.items.end(),
                                             [&](const MenuEntry &e) { return e.key == breaks[0]; }),
                              popup.items.end());
            breaks.resize(1);
        }
    }
    // breaks[1] gets break kind 1 and each later break gets kind 2.
    for (std::size_t b = 1; b < breaks.size(); ++b)
        for (MenuEntry &entry : popup.items)
            if (entry.key == breaks[b])
                entry.columnBreak = b == 1 ? 1 : 2;

    LayoutColumns(popup, isSysMenu, sidebarMet ? breaks[0] : nullptr, breaks);
    return windowList;
}

// Reads one entry into its record and stores it. Returns the record height, whether the entry is
// the side bar, and any list popup it now opens.
cMenuItems::ParseResult cMenuItems::ParseMenuItem(MenuEntry &entry, int flags, Popup &popup, int position, bool hostSubmenu)
{
    ParseResult result;
    const Key key(&popup, entry.key);
    int index = m_ItemIndex.value(key, 0);
    QString caption = entry.text;
    MenuItemRecord record;
    QString params;
    bool measure = true;
    bool listsOnly = false;

    // The stored record is kept when the text is unchanged or empty, unless it was the default
    // entry and the host no longer marks it default. A kept record only takes fresh grayed,
    // checked and default flags from the host.
    const bool reuse = index > 0
                       && (caption == m_Items[std::size_t(index)].SourceText || caption.isEmpty())
                       && !(m_Items[std::size_t(index)].has(FlagDefault) && !(flags & FlagDefault));
    if (reuse) {
        record = m_Items[std::size_t(index)];
        caption = record.SourceText;
        params = SplitCaption(caption).Params;
        record.ItemFlags = (record.ItemFlags & ~(FlagGrayed | FlagChecked | FlagDefault)) | flags;
        measure = false;
        // A kept entry with a list still rebuilds its list popup below. Kept side bars and
        // separators restore the entry state that the host text does not carry.
        if (!record.hListControl.isEmpty() || record.has(FlagGeneratedList)) {
            listsOnly = true;
        } else {
            if (record.has(FlagSidebar)) {
                result.isSidebar = true;
                record.RightText.clear();
            }
            if (record.has(FlagSeparator))
                entry.separator = true;
        }
    } else {
        // A text that changed is read afresh: only the sizes and the host's own text carry over.
        if (index > 0) {
            const MenuItemRecord &old = m_Items[std::size_t(index)];
            record.ItemWidth = old.ItemWidth;
            record.ItemHeight = old.ItemHeight;
            record.ItemMargin = old.ItemMargin;
            record.RestoreText = old.RestoreText;
        }
        record.SourceText = caption;
        record.ItemPosition = position;
        record.ItemFlags = flags;
        const SplitText split = SplitCaption(caption);
        record.ItemCaption = QString(split.Caption).replace(QStringLiteral("& "), QStringLiteral("&& "));
        params = split.Params;
        if (!split.Shortcut.isEmpty())
            record.RightText = split.Shortcut;
        record.ItemTip = Value(params, "Tip:");
        if (record.ItemTip.isEmpty())
            record.ItemTip = m_DefaultTip;

        bool separator = false;
        // A side bar is accepted only as the first entry. Its flags keep only the grayed state,
        // and "Remeasure" in RightText tells LayoutColumns to build its plan. Anywhere else the
        // caption is emptied, which turns the entry into a separator.
        if (HasKey(params, QStringLiteral("Sidebar"))) {
            if (position == 0) {
                entry.checked = false;
                entry.separator = false;
                record.ItemFlags = FlagSidebar | (flags & FlagGrayed);
                record.RightText = QStringLiteral("Remeasure");
                result.isSidebar = true;
                measure = false;
                listsOnly = true;
            } else {
                record.ItemCaption.clear();
            }
        }
        if (!result.isSidebar) {
            // A caption starting with "-" is a separator that keeps the rest as its title; an
            // empty caption is a plain separator.
            if (record.ItemCaption.startsWith(QLatin1Char('-'))) {
                record.ItemCaption.remove(0, 1);
                separator = true;
            }
            if (record.ItemCaption.isEmpty())
                separator = true;
        }
        if (separator) {
            entry.separator = true;
            entry.grayed = true;
            // A separator loses every other flag, its right-hand text, its image and its list
            // control; "Raised" is the only option it keeps.
            record.ItemFlags = (HasKey(params, QStringLiteral("Raised")) ? FlagRaised : 0) | FlagSeparator | FlagGrayed;
            record.RightText.clear();
            record.ImageRef.clear();
            record.hListControl.clear();
        } else if (!result.isSidebar) {
            if (HasKey(params, QStringLiteral("Default")))
                record.ItemFlags |= FlagDefault;
            if (!params.isEmpty()) {
                const QString hotKey = Value(params, "HotKey:");
                if (!hotKey.isEmpty())
                    record.RightText = hotKey;
                // List controls are never attached to host submenus. An "LB:" name marks a list
                // box, and "CB:" is read only when no "LB:" name is given. The normalized name is
                // kept only when the host has such a control.
                if (!hostSubmenu) {
                    QString name = Value(params, "LB:");
                    if (!name.isEmpty())
                        record.ListType = ListBox;
                    else
                        name = Value(params, "CB:");
                    if (!name.isEmpty() && m_Env.controls) {
                        const QString normalized = NormalizeControlName(name);
                        if (m_Env.controls->listControl(normalized))
                            record.hListControl = normalized;
                    }
                }
                const QString source = Value(params, "gControl:");
                if (!source.isEmpty()) {
                    // An entry of a control list carries its source control; a value of "0" leaves
                    // it empty.
                    record.hSourceControl = source == QLatin1String("0") ? QString() : source;
                    const QString type = Value(params, "gType:");
                    if (!type.isEmpty())
                        record.ListType = int(LeadingNumber(type));
                    if (!Value(params, "LColor:").isEmpty())
                        record.ItemFlags |= FlagColorEntry;
                    if (!Value(params, "LFont:").isEmpty())
                        record.ItemFlags |= FlagFontEntry;
                    const QString state = Value(params, "LState:");
                    if (!state.isEmpty())
                        record.RightText = state;

                    const QString folder = Value(params, "gEXE:");
                    const QString drive = Value(params, "LDrv:");
                    // For a file entry, the image is the short name of the folder plus caption,
                    // and the tip is the file's description. The caption is rebuilt as base name
                    // and lower-cased extension, and a base name without capitals is shown in
                    // capitals.
                    if (!folder.isEmpty()) {
                        const QString name = record.ItemCaption;
                        record.ImageRef = GetShortFileName(folder + name);
                        const QString extension = PathPart(name, QStringLiteral("E"));
                        QString base = PathPart(name, QStringLiteral("m"));
                        if (base == base.toLower())
                            base = base.toUpper();
                        record.ItemCaption = base + QLatin1Char('.') + extension.toLower();
                        record.ItemTip = GetFileDescription(record.ImageRef);
                        if (record.ItemTip.isEmpty())
                            record.ItemTip = m_DefaultTip;
                    } else if (!drive.isEmpty()) {
                        // Drives are mount points here: the root is the whole path, ending in "/".
                        QString root = drive;
                        if (root.startsWith(QLatin1Char('/'))) {
                            if (!root.endsWith(QLatin1Char('/')))
                                root += QLatin1Char('/');
                        } else if (root.contains(QLatin1Char('\\'))) {
                            // Other drive texts with a backslash are cut just after the first one,
                            // e.g. "C:\Data" gives "C:\".
                            root = root.left(root.indexOf(QLatin1Char('\\')) + 1);
                        }
                        record.ImageRef = root;
                        // Removable media get a word appended instead of a volume label, so
                        // QStorageInfo is not asked about them. Network drives show the label in
                        // brackets after two spaces; other drives show it after one space.
                        if (record.ItemTip == QLatin1String("Removable Media")) {
                            record.ItemCaption += QStringLiteral(" Removable");
                        } else {
                            const QString label = StripNulls(QStorageInfo(root).name());
                            if (!label.isEmpty()) {
                                if (record.ItemTip == QLatin1String("Network/Mapped Drive"))
                                    record.ItemCaption += QStringLiteral("  (") + label + QLatin1Char(')');
                                else
                                    record.ItemCaption += QLatin1Char(' ') + label;
                            }
                        }
                    }
                }
                // Entries that open a popup show no right-hand text.
                if (record.has(FlagOpensPopup))
                    record.RightText.clear();
            }
        }
    }

    // Only new or changed texts are measured; kept records keep their sizes.
    if (measure)
        Measure(record, params);

    // List popups are built anew at every opening.
    if (listsOnly || measure) {
        QString listKey;
        QString listValue;
        for (const char *k : ListKeys) {
            listValue = Value(params, k);
            if (!listValue.isEmpty()) {
                listKey = QLatin1String(k);
                break;
            }
        }
        std::shared_ptr<Popup> built;
        // A generated list wins over a list control, and separators and side bars get neither.
        if (!listKey.isEmpty() && !record.has(FlagSeparator) && !result.isSidebar) {
            const ListSettings settings{m_Env.today(), m_Env.savedFontColor(), m_Env.colors};
            built = InstallListPopup(entry, GeneratedListContents(listKey, listValue, record.ItemTip, settings));
            record.ItemFlags |= FlagGeneratedList;
        } else if (!record.hListControl.isEmpty() && m_Env.controls) {
            // ControlListContents gives nullopt when no popup can be made, and the entry is then
            // left without one.
            const auto contents = ControlListContents(m_Env.controls->listControl(record.hListControl), record.hListControl,
                                                      record.ListType, params);
            if (contents)
                built = InstallListPopup(entry, *contents);
        }
        if (built) {
            record.ItemFlags |= FlagOpensPopup;
            // Once the entry opens a list, its right-hand text is dropped and its width shrinks by
            // that text's width in the normal font.
            if (!record.RightText.isEmpty() && m_Env.measurer)
                record.ItemWidth -= m_Env.measurer->size(m_Env.fonts.normal, ShownText(record.RightText)).width();
            record.RightText.clear();
            result.listPopup = built;
        }
    }

    // The image is looked up again at every opening.
    record.ImageAsBackground = false;
    // Control-list entries keep the image set above from "gEXE:" or "LDrv:". "ImgBkg" draws the
    // image behind the entry only when it is a bitmap.
    if (!record.has(FlagSeparator) && Value(params, "gControl:").isEmpty()) {
        const ItemImage image = GetItemImage(params, m_ImageList, m_Env.controls);
        record.ImageRef = image.ref;
        if (image.info.isBitmap && HasKey(params, QStringLiteral("ImgBkg")))
            record.ImageAsBackground = true;
    }

    record.ItemID = entry.id;
    // A new record is appended and indexed; a known one is overwritten in place, so its index and
    // key mapping stay valid.
    if (index == 0) {
        m_Items.push_back(record);
        index = int(m_Items.size()) - 1;
        m_ItemIndex.insert(key, index);
    } else {
        m_Items[std::size_t(index)] = record;
    }
    // m_ListOwner maps the new list popup to the record of the entry that opens it.
    if (result.listPopup)
        m_ListOwner.insert(result.listPopup.get(), index);
    result.height = record.ItemHeight;
    return result;
}

// Sizes a record in its font: small for separators, bold for the default entry, normal otherwise.
// Font entries measure the right-hand text in the "LFont:" font and take the smaller of the two
// heights. Example: text 60 by 15 becomes 20 high, 100 wide, so ItemHeight is 22. A separator
// without a caption is 4 high, giving 6. Without a measurer nothing changes.
void cMenuItems::Measure(MenuItemRecord &record, const QString &params)
{
    if (!m_Env.measurer)
        return;
    const TextMeasurer &m = *m_Env.measurer;
    const bool separator = record.has(FlagSeparator);
    const QFont &font = separator ? m_Env.fonts.small : record.has(FlagDefault) ? m_Env.fonts.bold : m_Env.fonts.normal;
    QSize size;
    if (record.has(FlagFontEntry)) {
        const QSize caption = m.size(font, ShownText(record.ItemCaption));
        const QSize right = m.size(m_Env.fonts.named(Value(params, "LFont:"), false), ShownText(record.RightText));
        size = QSize(caption.width() + right.width(), std::min(caption.height(), right.height()));
    } else {
        size = m.size(font, ShownText(record.ItemCaption + record.RightText));
    }
    if (!record.ItemCaption.isEmpty() || !separator) {
        if (!separator)
            size.setHeight(std::max(size.height(), 20));
        record.ItemWidth = size.width() + 40;
    } else {
        size.setHeight(4);
        record.ItemWidth = size.width();
    }
    record.ItemHeight = size.height() + 2;
}

// Detaches the entry's current submenu, with its child and owner mapping, and returns a new empty
// popup for the caller to fill and attach.
std::shared_ptr<Popup> cMenuItems::ReplaceListPopup(MenuEntry &entry)
{
    if (entry.submenu) {
        const Popup *old = entry.submenu.get();
        m_SubMenus.erase(old);
        m_ListOwner.remove(old);
        entry.submenu.reset();
    }
    return std::make_shared<Popup>();
}

// Builds a list popup owned by a child with this environment and image list, marked large when the
// contents ask for it. Each item's key points at its ListEntry inside the child's m_ListEntries,
// and the child's records are keyed by these pointers. Those entries must therefore stay in place
// for as long as the popup is used.
std::shared_ptr<Popup> cMenuItems::InstallListPopup(MenuEntry &entry, const ListPopupContents &contents)
{
    std::shared_ptr<Popup> popup = ReplaceListPopup(entry);
    auto child = std::make_unique<cMenuItems>(m_Env);
    child->InitializeSubMenu(m_ImageList, contents.large ? popup.get() : nullptr, contents.defaultTip);
    child->m_ListEntries.assign(contents.entries.begin(), contents.entries.end());
    for (const ListEntry &e : child->m_ListEntries) {
        MenuEntry item;
        item.key = &e;
        item.id = e.id;
        item.text = e.text;
        item.checked = e.checked;
        item.grayed = e.disabled;
        popup->items.push_back(item);
    }
    m_SubMenus[popup.get()] = std::move(child);
    return popup;
}

// Fills the popup's PanelRecord and sets each record's margin column by column. Columns split only
// at breaks from index 2 on, because breaks[1] is the first entry after the side bar, which
// already starts the first column.
void cMenuItems::LayoutColumns(Popup &popup, bool isSysMenu, const void *sidebarKey, const std::vector<const void *> &breaks)
{
    const int c = m_Env.widthCorrection;
    // An existing panel passes on its side bar bitmap; every other field is rebuilt.
    int panelIndex = m_PanelIndex.value(&popup, 0);
    PanelRecord panel;
    if (panelIndex > 0)
        panel.hSidebarBitmap = m_Panels[std::size_t(panelIndex)].hSidebarBitmap;
    panel.hPopup = &popup;

    const int count = int(popup.items.size());
    std::vector<int> column;
    int firstColumnHeight = -1;
    int columnHeight = 0;
    // Closes the current column. Margins apply only while widthCorrection is 0: 15 when any entry
    // has right-hand text, 35 when one also opens a popup, and 15 more once system commands have
    // been seen. Colour entries add 10, so one with a shortcut and an arrow gets 45. The first
    // column's height is kept.
    auto layout = [&]() {
        bool rightText = false;
        bool opensPopup = false;
        for (int i : column) {
            rightText |= !m_Items[std::size_t(i)].RightText.isEmpty();
            opensPopup |= m_Items[std::size_t(i)].has(FlagOpensPopup);
        }
        int margin = 0;
        if (rightText && c == 0)
            margin = 15 + (opensPopup ? 20 : 0);
        if (panel.HasSysCommands && c == 0)
            margin += 15;
        for (int i : column) {
            MenuItemRecord &r = m_Items[std::size_t(i)];
            r.ItemMargin = margin + (r.has(FlagColorEntry) ? 10 : 0);
            // Images given by path, or font entries in popups of more than 20 entries, mark the
            // panel as large.
            if (ParseImageRef(r.ImageRef).kind == ImageRefParts::Path)
                panel.IsLarge = true;
            if (count > 20 && r.SourceText.contains(QLatin1String("lFont:"), Qt::CaseInsensitive))
                panel.IsLarge = true;
        }
        if (firstColumnHeight < 0)
            firstColumnHeight = columnHeight;
        column.clear();
        columnHeight = 0;
    };

    for (const MenuEntry &entry : popup.items) {
        if (sidebarKey && entry.key == sidebarKey)
            continue;
        // Entries without a record, such as the side bar, are left out of the columns.
        const int index = m_ItemIndex.value(Key(&popup, entry.key), 0);
        if (index == 0)
            continue;
        if (!column.empty() && std::find(breaks.begin() + std::min<std::size_t>(2, breaks.size()), breaks.end(), entry.key) != breaks.end())
            layout();
        const MenuItemRecord &r = m_Items[std::size_t(index)];
        column.push_back(index);
        columnHeight += r.ItemHeight;
        if (!r.ImageRef.isEmpty())
            panel.HasImages = true;
        if (!entry.submenu && entry.id >= FirstSysCommandID)
            panel.HasSysCommands = true;
    }
    layout();

    int sidebarIndex = 0;
    bool build = false;
    if (sidebarKey) {
        sidebarIndex = m_ItemIndex.value(Key(&popup, sidebarKey), 0);
        MenuItemRecord &sidebar = m_Items[std::size_t(sidebarIndex)];
        panel.SidebarID = sidebar.ItemID;
        // The side bar plan is rebuilt when the side bar's height no longer matches the first
        // column or it is marked "Remeasure". Its height always follows the first column.
        build = sidebar.ItemHeight != firstColumnHeight || sidebar.RightText == QLatin1String("Remeasure");
        sidebar.ItemHeight = firstColumnHeight;
        sidebar.RightText.clear();
        // m_SidebarItem lets UpdateMenuItems find the side bar record again.
        m_SidebarItem.insert(&popup, sidebarIndex);
    }

    if (isSysMenu)
        panel.HasSysCommands = true;
    // A new panel is appended with an empty plan at the same index.
    if (panelIndex == 0) {
        m_Panels.push_back(panel);
        m_SidebarPlans.emplace_back();
        panelIndex = int(m_Panels.size()) - 1;
        m_PanelIndex.insert(&popup, panelIndex);
    }
    // A popup of more than 50 entries always counts as large.
    if (count > 50)
        panel.IsLarge = true;
    m_Panels[std::size_t(panelIndex)] = panel;

    if (build && m_Env.measurer) {
        MenuItemRecord &sidebar = m_Items[std::size_t(sidebarIndex)];
        const QString params = SplitCaption(sidebar.SourceText).Params;
        // "IMG:" chooses an image side bar, and its absence a text one; the plan sets the side
        // bar's width. The stored bitmap is cleared so that a new one is drawn and handed in
        // through SetSidebarBitmap.
        SidebarPlan plan = Value(params, "IMG:").isEmpty()
                               ? PlanTextSidebar(params, sidebar.ItemHeight, m_Env.colors, *m_Env.measurer, m_Env.screen.width())
                               : PlanImageSidebar(params, sidebar.ItemHeight, m_ImageList, m_Env.controls, m_Env.colors,
                                                  *m_Env.measurer, m_Env.screen.width());
        sidebar.ItemWidth = plan.width;
        sidebar.ItemMargin = -12 - (sidebar.SourceText.contains(QLatin1Char('\t')) ? c : 0);
        m_SidebarPlans[std::size_t(panelIndex)] = plan;
        m_Panels[std::size_t(panelIndex)].hSidebarBitmap = QImage();
    }
}

// Copies the entry's record into CurrentItem; a popup owned by a child is asked of that child, and
// an empty record results when neither knows the entry.
void cMenuItems::GetMenuItem(const void *itemKey, const Popup *popup, MenuItemRecord &CurrentItem) const
{
    CurrentItem = MenuItemRecord{};
    if (const MenuItemRecord *r = Record(itemKey, popup))
        CurrentItem = *r;
    else if (const cMenuItems *child = SubMenu(popup))
        child->GetMenuItem(itemKey, popup, CurrentItem);
}

// Copies the popup's panel the same way, falling back to the owning child and then to an empty
// panel.
void cMenuItems::GetPanelItem(const Popup *popup, PanelRecord &CurrentPanel) const
{
    CurrentPanel = PanelRecord{};
    const int index = m_PanelIndex.value(popup, 0);
    if (index > 0)
        CurrentPanel = m_Panels[std::size_t(index)];
    else if (const cMenuItems *child = SubMenu(popup))
        child->GetPanelItem(popup, CurrentPanel);
}

// The entry's tip, empty when no record is found.
QString cMenuItems::Tips(const void *itemKey, const Popup *popup) const
{
    MenuItemRecord record;
    GetMenuItem(itemKey, popup, record);
    return record.ItemTip;
}

// nullptr when the popup has no panel here or in its owning child, or when its plan is of kind
// None.
const SidebarPlan *cMenuItems::GetSidebarPlan(const Popup *popup) const
{
    const int index = m_PanelIndex.value(popup, 0);
    if (index > 0)
        return m_SidebarPlans[std::size_t(index)].kind == SidebarPlan::None ? nullptr : &m_SidebarPlans[std::size_t(index)];
    const cMenuItems *child = SubMenu(popup);
    return child ? child->GetSidebarPlan(popup) : nullptr;
}

// Only panels of this object are set; a child's popup is not passed on.
void cMenuItems::SetSidebarBitmap(const Popup *popup, const QImage &bitmap)
{
    const int index = m_PanelIndex.value(popup, 0);
    if (index > 0)
        m_Panels[std::size_t(index)].hSidebarBitmap = bitmap;
}

// Effects come only from entries of list popups. The call goes to the child owning the popup with
// handedOver true, and any other popup or an unknown entry gives an empty effect.
SelectionEffect cMenuItems::MenuSelected(const void *itemKey, const Popup *popup, bool handedOver) const
{
    if (!handedOver) {
        const cMenuItems *child = SubMenu(popup);
        return child ? child->MenuSelected(itemKey, popup, true) : SelectionEffect{};
    }
    const MenuItemRecord *record = Record(itemKey, popup);
    return record ? SelectionForEntry(*record, m_Env.controls) : SelectionEffect{};
}

// Returns a popup with a side bar to its host form. The side bar entry is removed, if still
// present, and put back first, with the host's text (RestoreText, else SourceText) and its grayed
// state. Being first is where ParseMenuItem accepts a side bar; FlagSidebarRemoved is cleared.
void cMenuItems::UpdateMenuItems(Popup &popup)
{
    const int index = m_SidebarItem.value(&popup, 0);
    if (index == 0)
        return;
    MenuItemRecord &record = m_Items[std::size_t(index)];
    const void *key = nullptr;
    // The entry key is found by scanning the index for this popup and record.
    for (auto it = m_ItemIndex.cbegin(); it != m_ItemIndex.cend(); ++it)
        if (it.key().first == &popup && it.value() == index)
            key = it.key().second;
    if (record.has(FlagSidebarRemoved))
        record.ItemFlags &= ~FlagSidebarRemoved;
    popup.items.erase(std::remove_if(popup.items.begin(), popup.items.end(), [&](const MenuEntry &e) { return e.key == key; }),
                      popup.items.end());
    MenuEntry plain;
    plain.key = key;
    plain.id = record.ItemID;
    plain.text = record.RestoreText.isEmpty() ? record.SourceText : record.RestoreText;
    plain.grayed = record.has(FlagGrayed);
    popup.items.insert(popup.items.begin(), plain);
}

} // namespace cofrelis::menus
