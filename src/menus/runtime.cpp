/*
 * Connects the menu conversion model to Qt menus. MenuLayer::InitializeMenus registers a host
 * window: each MenuRegistration owns its own cMenuItems and a MenuHook that is a child of the
 * window. When a MenuPopup is about to show, it finds that hook and the layer's Prepare copies its
 * actions into the Popup model, runs IsWindowList, then ApplyConversion rewrites texts, moves the
 * side bar into the left margin, attaches list submenus and sets column margins. MenuStyle reports
 * the records' sizes and margins to QMenu's layout and paintEvent draws each item from its record.
 * Choices in list popups go through MenuSelected to ApplyEffect, and hiding the root popup ends
 * the loop and restores side bars.
 */
#include "runtime.h"

#include "caption.h"
#include "couleurs.h"
#include "images.h"
#include "reglages.h"
#include "serviceui.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileIconProvider>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>

namespace cofrelis::menus {

namespace {

// Properties an action carries once converted: its text in the caption language, the caption
// it was given to show, and whether the layer hid it (side bar, or removed from the popup).
const char *const PropSource = "cofrelisMenuSource";
const char *const PropShown = "cofrelisMenuShown";
const char *const PropHidden = "cofrelisMenuHidden";

// Pixels between two columns of items, the bar in their middle.
constexpr int ColumnBarGap = 4;

// Both properties are written before the text, so SourceText later returns PropSource only while
// the action still shows PropShown; a text the host sets afterwards wins.
void ShowText(QAction *action, const QString &source, const QString &shown)
{
    action->setProperty(PropSource, source);
    action->setProperty(PropShown, shown);
    action->setText(shown);
}

// Showing again acts only on actions the layer hid itself (PropHidden set), so an action the host
// hid stays hidden; an invalid QVariant clears the property.
void HideByLayer(QAction *action, bool hidden)
{
    if (hidden) {
        action->setProperty(PropHidden, true);
        action->setVisible(false);
    } else if (action->property(PropHidden).toBool()) {
        action->setProperty(PropHidden, QVariant());
        action->setVisible(true);
    }
}

} // namespace

// ---- Pictures and host widgets ---------------------------------------------------------------

struct MenuHostWidgets::Control : ListControl
{
    // QPointer reads null once its widget is destroyed; alive() is then false, and listControl and
    // select skip the control.
    QPointer<QListWidget> list;
    QPointer<QComboBox> combo;

    bool multiColumn() const override { return list && list->isWrapping() && list->flow() == QListView::LeftToRight; }
    bool multiSelect() const override
    {
        return list && (list->selectionMode() == QAbstractItemView::MultiSelection
                        || list->selectionMode() == QAbstractItemView::ExtendedSelection);
    }
    // The list widget is asked first; 0 when both widgets are gone.
    int count() const override { return list ? list->count() : combo ? combo->count() : 0; }
    QString text(int index) const override
    {
        if (list)
            return list->item(index) ? list->item(index)->text() : QString();
        return combo ? combo->itemText(index) : QString();
    }
    // -1 when neither widget is left.
    int currentIndex() const override { return list ? list->currentRow() : combo ? combo->currentIndex() : -1; }
    bool isSelected(int index) const override { return list && list->item(index) && list->item(index)->isSelected(); }
    bool alive() const { return list || combo; }
};

MenuHostWidgets::MenuHostWidgets() = default;
MenuHostWidgets::~MenuHostWidgets() = default;

// The name is normalized on insert, but listControl, picture and select look up the name exactly
// as it is passed. A second registration under the same normalized name replaces the first.
void MenuHostWidgets::addList(const QString &name, QListWidget *list)
{
    auto control = std::make_unique<Control>();
    control->list = list;
    m_controls[NormalizeControlName(name)] = std::move(control);
}

void MenuHostWidgets::addCombo(const QString &name, QComboBox *combo)
{
    auto control = std::make_unique<Control>();
    control->combo = combo;
    m_controls[NormalizeControlName(name)] = std::move(control);
}

void MenuHostWidgets::addPicture(const QString &name, const QImage &image, bool isBitmap)
{
    m_pictures.insert(NormalizeControlName(name), {image, isBitmap});
}

ListControl *MenuHostWidgets::listControl(const QString &name) const
{
    const auto it = m_controls.find(name);
    // Null both for an unknown name and for a control whose widget has been destroyed.
    return it != m_controls.end() && it->second->alive() ? it->second.get() : nullptr;
}

PictureInfo MenuHostWidgets::picture(const QString &name) const
{
    const auto it = m_pictures.constFind(name);
    // An unknown name or a null image gives a default PictureInfo.
    if (it == m_pictures.constEnd() || it->image.isNull())
        return {};
    return {true, it->isBitmap, it->image.width(), it->image.height()};
}

MenuPicture MenuHostWidgets::hostPicture(const QString &name) const
{
    return m_pictures.value(name);
}

void MenuHostWidgets::select(const SelectionEffect &effect) const
{
    const auto it = m_controls.find(effect.control);
    if (it == m_controls.end() || !it->second->alive())
        return;
    const Control &control = *it->second;
    if (control.combo) {
        // An index outside the combo's entries is ignored, and no signal is sent.
        if (effect.index < 0 || effect.index >= control.combo->count())
            return;
        control.combo->setCurrentIndex(effect.index);
        // What a choice in the open list would announce, whether the entry changed or not.
        emit control.combo->activated(effect.index);
        emit control.combo->textActivated(control.combo->itemText(effect.index));
        return;
    }
    // With no combo, alive() guarantees the list widget is there; a row that does not exist gives
    // a null item and nothing happens.
    QListWidgetItem *item = control.list->item(effect.index);
    if (!item)
        return;
    // SetCurrent moves the current row; any other mode selects the row when it is Select and
    // clears it otherwise.
    if (effect.mode == SelectionEffect::SetCurrent)
        control.list->setCurrentRow(effect.index);
    else
        item->setSelected(effect.mode == SelectionEffect::Select);
    // As a click on the entry would announce, whether the selection changed or not.
    emit control.list->itemClicked(item);
}

// ---- Registrations ---------------------------------------------------------------------------

namespace {

// Pictures behind image references: the image list, the host's pictures, file icons.
class LayerPictures : public PictureSource
{
public:
    const PictureList *images = nullptr;
    const MenuHostWidgets *controls = nullptr;
    mutable QHash<QString, MenuPicture> fileIcons;

    // Dispatches on the kind ParseImageRef finds: image-list pictures by position, host pictures
    // by name, and paths as file icons.
    MenuPicture picture(const QString &ref) const override
    {
        const ImageRefParts parts = ParseImageRef(ref);
        switch (parts.kind) {
        case ImageRefParts::ListPicture:
            return images ? images->image(parts.position) : MenuPicture{};
        case ImageRefParts::HostPicture:
            return controls ? controls->hostPicture(parts.name) : MenuPicture{};
        case ImageRefParts::Path: {
            // File icons are cached per path in this mutable map, so the icon provider is asked
            // once per path for as long as the registration lives.
            auto it = fileIcons.find(parts.name);
            if (it == fileIcons.end()) {
                const QIcon icon = QFileIconProvider().icon(QFileInfo(parts.name));
                it = fileIcons.insert(parts.name, {icon.pixmap(16, 16).toImage(), false});
            }
            return *it;
        }
        case ImageRefParts::None:
            break;
        }
        return {};
    }
};

} // namespace

struct MenuRegistration
{
    const QWidget *window = nullptr;
    QPointer<QWidget> host;
    MenuEnvironment env;
    // env.pictures points at this member; the address stays valid because each registration lives
    // behind a unique_ptr in m_Menus.
    LayerPictures pictures;
    std::unique_ptr<cMenuItems> items;
    QPointer<cTips> tips;
    const MenuHostWidgets *controls = nullptr;
    bool menuLess = false;
    QPointer<QObject> hook;
};

// Stands in the host window for a replaced window procedure: it sees every event of the window
// and hands each one on untouched; its end with the window releases the registration.
class MenuHook : public QObject
{
    Q_OBJECT
public:
    // As a child of the window, the hook is deleted together with it; its destructor then releases
    // the registration with `dying` set.
    MenuHook(MenuLayer *layer, MenuRegistration *registration, QWidget *window)
        : QObject(window), m_layer(layer), m_registration(registration), m_window(window)
    {
        window->installEventFilter(this);
    }
    ~MenuHook() override
    {
        // Release clears m_layer before it deletes the hook, so this call runs only when the
        // window is destroyed first, and it runs once.
        if (m_layer)
            m_layer->Release(m_window, true);
    }
    bool eventFilter(QObject *, QEvent *) override { return false; }

    MenuLayer *m_layer;
    MenuRegistration *m_registration;
    const QWidget *m_window;
};

// ---- The popup ------------------------------------------------------------------------------

MenuPopup::MenuPopup(QWidget *parent) : QMenu(parent), m_model(std::make_shared<Popup>())
{
    Setup();
}

MenuPopup::MenuPopup(const QString &title, QWidget *parent) : QMenu(title, parent), m_model(std::make_shared<Popup>())
{
    Setup();
}

// A list popup shares the model its child cMenuItems built; m_isList makes KeyOf map actions
// through m_keys instead of using the action itself.
MenuPopup::MenuPopup(std::shared_ptr<Popup> listModel, QWidget *parent)
    : QMenu(parent), m_model(std::move(listModel)), m_isList(true)
{
    Setup();
}

MenuPopup::~MenuPopup()
{
    // The handlers must not run on the half-destroyed popup when the menu hides it.
    disconnect(this, nullptr, this, nullptr);
    // Forget removes this address from the layer's open sets and ends the loop when this popup was
    // its root.
    auto *hook = static_cast<MenuHook *>(m_hook.data());
    if (hook && hook->m_layer)
        hook->m_layer->Forget(this);
}

void MenuPopup::Setup()
{
    // Each popup gets its own MenuStyle, owned as a child object.
    auto *style = new MenuStyle;
    style->setParent(this);
    setStyle(style);
    // The hook is searched up the parent chain at each opening; Prepare stores it in m_hook, which
    // the other handlers and Registration read.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (MenuHook *hook = FindHook())
            hook->m_layer->Prepare(this);
    });
    // Only the loop's root ends the loop; a submenu hiding leaves the loop running.
    connect(this, &QMenu::aboutToHide, this, [this] {
        MenuHook *hook = static_cast<MenuHook *>(m_hook.data());
        if (hook && hook->m_layer && hook->m_layer->m_loopRoot == this)
            hook->m_layer->EndMenuLoop();
    });
    connect(this, &QMenu::hovered, this, [this](QAction *action) {
        MenuHook *hook = static_cast<MenuHook *>(m_hook.data());
        if (hook && hook->m_layer)
            hook->m_layer->ShowMenuTip(this, action, false);
    });
}

// The first ancestor, starting from the parent, with a direct MenuHook child whose layer is still
// set wins; a popup with no such ancestor stays a plain QMenu.
MenuHook *MenuPopup::FindHook() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *hook = w->findChild<MenuHook *>(QString(), Qt::FindDirectChildrenOnly))
            if (hook->m_layer)
                return hook;
    return nullptr;
}

// Null before the first Prepare, after the hook is gone, or after Release cleared its layer.
MenuRegistration *MenuPopup::Registration() const
{
    auto *hook = static_cast<MenuHook *>(m_hook.data());
    return hook && hook->m_layer ? hook->m_registration : nullptr;
}

// If the action still shows the caption it was given, its source text (declarations included) is
// returned; after the host calls setText with other text, that new text is returned instead.
QString MenuPopup::SourceText(const QAction *action)
{
    const QVariant shown = action->property(PropShown);
    if (shown.isValid() && shown.toString() == action->text())
        return action->property(PropSource).toString();
    return action->text();
}

// In a list popup an action not in m_keys gives null.
const void *MenuPopup::KeyOf(const QAction *action) const
{
    return m_isList ? m_keys.value(action) : action;
}

// A linear search over the popup's actions by key; null when no action has the key.
QAction *MenuPopup::ActionOf(const void *key) const
{
    for (QAction *action : actions())
        if (KeyOf(action) == key)
            return action;
    return nullptr;
}

QSize MenuPopup::sizeHint() const
{
    // m_columnHeight is non-zero only while a side bar is present (ApplyColumns).
    QSize size = QMenu::sizeHint();
    // The margins that bring the platform's column height down to the columns' own are not
    // the menu's; the gap added at the right belongs between columns.
    if (m_columnHeight > 0)
        size -= QSize(m_barGap, contentsMargins().bottom());
    return size;
}

// The side bar spans the popup's left m_sidebarWidth pixels, from x = 0.
bool MenuPopup::OnSidebar(const QPoint &pos) const
{
    return m_sidebarAction && pos.x() >= 0 && pos.x() < m_sidebarWidth && rect().contains(pos);
}

// QMenu calls this before asking the style for an item's size. The style option does not name the
// action, so MenuStyle::sizeFromContents reads m_measured to find which record to measure.
void MenuPopup::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    m_measured = action;
}

namespace {

// The platform draws the arrow of an item that opens a popup after the item itself.
void DrawSubmenuArrow(QPainter &painter, const QRect &item, bool grayed, bool selected, const SystemColors &colors)
{
    // Gray wins over selected: a grayed item's arrow stays gray even when highlighted.
    const int index = grayed ? ColorGrayText : selected ? ColorHighlightText : ColorMenuText;
    // The triangle's tip points right, 12 pixels in from the item's right edge: 4 pixels wide and
    // 8 high, centred vertically.
    const int x = item.x() + item.width() - 12, middle = item.y() + item.height() / 2;
    const QPoint points[3] = {QPoint(x, middle - 4), QPoint(x + 4, middle), QPoint(x, middle + 4)};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColor(index, colors));
    painter.drawPolygon(points, 3);
    painter.restore();
}

} // namespace

void MenuPopup::paintEvent(QPaintEvent *event)
{
    MenuRegistration *reg = Registration();
    // Without a registration the popup draws as a plain QMenu.
    if (!reg) {
        QMenu::paintEvent(event);
        return;
    }
    auto *layer = static_cast<MenuHook *>(m_hook.data())->m_layer;
    const MenuEnvironment &env = reg->env;
    // Current() gives the copies the drawing reads; they are refreshed for each item, so each
    // DrawMenuItem call sees the record of its own action.
    MenuCurrent &current = layer->Current();
    QPainter painter(this);
    painter.fillRect(rect(), MenuColor(env.colors(ColorMenu), env.colors));
    reg->items->GetPanelItem(m_model.get(), current.CurrentPanel);

    for (QAction *action : actions()) {
        const QRect r = actionGeometry(action);
        // Actions hidden by the layer or the host, and actions QMenu placed nowhere, are skipped.
        if (!action->isVisible() || r.isNull())
            continue;
        reg->items->GetMenuItem(KeyOf(action), m_model.get(), current.CurrentItem);
        // A record with no height is what GetMenuItem leaves when it finds no record, so nothing
        // is drawn.
        if (current.CurrentItem.ItemHeight <= 0)
            continue;
        ItemState state;
        // While the pointer is over the side bar, no regular item shows as selected.
        state.selected = activeAction() == action && !m_sidebarHot;
        DrawMenuItem(painter, current.CurrentItem, current.CurrentPanel, state, r, env, layer->Options());
        if (action->menu() && !action->isSeparator())
            DrawSubmenuArrow(painter, r, current.CurrentItem.has(FlagGrayed), state.selected, env.colors);
    }

    // The bar in the gap before each column that follows another column of items.
    for (const MenuEntry &entry : m_model->items) {
        // A column that starts after a bar (columnBreak 2) gets a two-pixel bar centred in the gap
        // before its first item: item at x = 120 with a gap of 4 gives x = 116, middle 118, shadow
        // at 117, highlight at 118.
        QAction *action = entry.columnBreak == 2 ? ActionOf(entry.key) : nullptr;
        if (!action || !action->isVisible())
            continue;
        const int x = actionGeometry(action).left() - m_barGap;
        const int middle = x + m_barGap / 2;
        painter.fillRect(QRect(middle - 1, 0, 1, height()), SystemColor(ColorButtonShadow, env.colors));
        painter.fillRect(QRect(middle, 0, 1, height()), SystemColor(ColorButtonHighlight, env.colors));
    }

    // The side bar is drawn last, over the left margin ApplyColumns kept free for it.
    if (m_sidebarAction) {
        reg->items->GetMenuItem(KeyOf(m_sidebarAction), m_model.get(), current.CurrentItem);
        // The bar's frame reaches one pixel past its item.
        const QRect bar(0, 0, m_sidebarWidth, std::min(current.CurrentItem.ItemHeight, height()));
        painter.save();
        // The clip keeps the frame's extra pixel off the items beside the bar.
        painter.setClipRect(bar);
        ItemState state;
        state.selected = m_sidebarHot;
        DrawMenuItem(painter, current.CurrentItem, current.CurrentPanel, state, bar, env, layer->Options());
        painter.restore();
    }
}

void MenuPopup::mouseMoveEvent(QMouseEvent *event)
{
    if (MenuRegistration *reg = Registration()) {
        // Any mouse move clears KeyboardSelect and keyPressEvent sets it again, so the flag tells
        // how the current highlight was reached.
        static_cast<MenuHook *>(m_hook.data())->m_layer->m_options.KeyboardSelect = false;
        const bool hot = OnSidebar(event->position().toPoint());
        // The repaint and the tip come only when the pointer enters or leaves the bar, not on
        // every move inside it.
        if (hot != m_sidebarHot) {
            m_sidebarHot = hot;
            if (hot)
                static_cast<MenuHook *>(m_hook.data())->m_layer->ShowMenuTip(this, m_sidebarAction, false);
            update();
        }
        Q_UNUSED(reg);
    }
    QMenu::mouseMoveEvent(event);
}

void MenuPopup::mousePressEvent(QMouseEvent *event)
{
    // A press on the side bar is swallowed so that QMenu does not act on it; the release decides.
    if (Registration() && OnSidebar(event->position().toPoint()))
        return;
    QMenu::mousePressEvent(event);
}

void MenuPopup::mouseReleaseEvent(QMouseEvent *event)
{
    if (Registration() && OnSidebar(event->position().toPoint())) {
        auto *layer = static_cast<MenuHook *>(m_hook.data())->m_layer;
        // Hidden while it stands in the margin, the action is back in the popup once it closed.
        if (!layer->ItemRecord(this, m_sidebarAction).has(FlagGrayed)) {
            // Held in a QPointer because closing the menus may destroy the action before it is
            // triggered.
            QPointer<QAction> chosen = m_sidebarAction;
            // As for any choice: the menus close, then the item's handler runs.
            layer->CloseAll();
            if (chosen)
                chosen->trigger();
        }
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void MenuPopup::keyPressEvent(QKeyEvent *event)
{
    if (Registration())
        static_cast<MenuHook *>(m_hook.data())->m_layer->m_options.KeyboardSelect = true;
    QMenu::keyPressEvent(event);
}

void MenuPopup::leaveEvent(QEvent *event)
{
    // Leaving the popup always takes the highlight off the side bar.
    if (m_sidebarHot) {
        m_sidebarHot = false;
        update();
    }
    QMenu::leaveEvent(event);
}

// ---- The style ------------------------------------------------------------------------------

namespace {

const MenuPopup *Served(const QWidget *widget)
{
    return qobject_cast<const MenuPopup *>(widget);
}

} // namespace

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const MenuPopup *menu = Served(widget);
    MenuRegistration *reg = menu ? menu->Registration() : nullptr;
    // m_measured is the action from the last initStyleOption call. When its record has a height,
    // the measured size replaces QMenu's, with a width of at least 1.
    if (reg && type == CT_MenuItem && menu->m_measured) {
        MenuItemRecord record;
        reg->items->GetMenuItem(menu->KeyOf(menu->m_measured), menu->m_model.get(), record);
        if (record.ItemHeight > 0) {
            const QSize measured = MeasureMenuItem(record);
            return QSize(std::max(1, measured.width()), measured.height());
        }
    }
    // The menu's contents size is returned as given, so the style adds nothing around the columns.
    if (reg && type == CT_Menu)
        return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const MenuPopup *menu = Served(widget);
    if (menu && menu->Registration()) {
        // ApplyColumns takes this gap off the left contents margin, so the first column starts at
        // the side bar's edge; sizeHint takes it off the width again.
        if (metric == PM_MenuHMargin)
            return menu->m_barGap;
        // Asked with an option, it sets the columns' height; without one, the menu's place.
        if (metric == PM_MenuDesktopFrameWidth)
            return option ? menu->m_columnMargin : 0;
        // No panel frame and no vertical margins, so item and column heights are exactly the
        // records'.
        if (metric == PM_MenuPanelWidth || metric == PM_MenuVMargin)
            return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    const MenuPopup *menu = Served(widget);
    if (menu && menu->Registration()) {
        // Disabled items take the highlight like the others; drawing decides how they show it.
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        // Long popups wrap into columns instead of scrolling.
        if (hint == SH_Menu_Scrollable)
            return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// ---- The layer ------------------------------------------------------------------------------

MenuLayer::MenuLayer(ServiceUi &ui, Reglages &reglages, QObject *parent) : QObject(parent), m_ui(ui), m_reglages(reglages) {}

MenuLayer::~MenuLayer()
{
    // Release erases each entry, which ends the loop; `dying` is false, so the hooks are deleted
    // here.
    while (!m_Menus.empty())
        Release(m_Menus.begin()->first, false);
}

bool MenuLayer::IsRegistered(const QWidget *hWnd) const
{
    return m_Menus.count(hWnd) != 0;
}

bool MenuLayer::IsMenuLess(const QWidget *hWnd) const
{
    const auto it = m_Menus.find(hWnd);
    return it != m_Menus.end() && it->second->menuLess;
}

void MenuLayer::InitializeMenus(QWidget *hWnd, const PictureList *ImageList, cTips *Tips, int Mode, const MenuHostWidgets *controls)
{
    if (!hWnd)
        return;
    // Fonts and colours are read once for all registrations and read again only after the last
    // registration is released.
    if (!m_shared) {
        m_fonts = SystemMenuFonts();
        m_colors = SystemColorsFromPalette(QGuiApplication::palette());
        m_options.HighlightColor = m_colors(ColorHighlight);
        m_shared = true;
    }
    // Only the mode's absolute value is compared here: ±1 registers the window's first tool bar
    // instead of the window, and nothing is done when it has none.
    QWidget *target = std::abs(Mode) == 1 ? hWnd->findChild<QToolBar *>() : hWnd;
    if (!target)
        return;
    const auto it = m_Menus.find(target);
    // A target that is already registered only updates menuLess: ±3 clears it, ±4 sets it, and
    // other modes leave it as it is.
    if (it != m_Menus.end()) {
        if (std::abs(Mode) == 3)
            it->second->menuLess = false;
        else if (std::abs(Mode) == 4)
            it->second->menuLess = true;
        return;
    }

    auto reg = std::make_unique<MenuRegistration>();
    reg->window = target;
    reg->host = target;
    reg->tips = Tips;
    reg->controls = controls;
    // A new registration is menu-less only for modes 4 and 5, with their sign; −4 and −5 are not.
    reg->menuLess = Mode == 4 || Mode == 5;
    reg->pictures.images = ImageList;
    reg->pictures.controls = controls;
    MenuEnvironment &env = reg->env;
    env.measurer = &m_measurer;
    env.controls = controls;
    env.pictures = &reg->pictures;
    env.fonts = m_fonts;
    env.colors = m_colors;
    // Without a screen the environment keeps its 1024×768 default.
    if (QScreen *screen = target->screen())
        env.screen = screen->geometry().size();
    // The setting is read at each call, so a later change to the saved font colour is seen.
    env.savedFontColor = [this] { return int(m_reglages.lire(Reglages::FontColor)); };
    reg->items = std::make_unique<cMenuItems>(env);
    reg->items->InitializeSubMenu(ImageList);
    // The hook keeps the registration's raw pointer, which stays valid after the move into m_Menus
    // because the unique_ptr moves and the object does not.
    reg->hook = new MenuHook(this, reg.get(), target);
    m_Menus[target] = std::move(reg);
}

void MenuLayer::ReleaseMenus(QWidget *hWnd)
{
    Release(hWnd, false);
}

void MenuLayer::Release(const QWidget *hWnd, bool dying)
{
    const auto it = m_Menus.find(hWnd);
    if (it == m_Menus.end())
        return;
    // A root already gone cannot end its loop any more: its host's end does.
    if (m_loop && (!m_loopRoot || m_loopRoot->Registration() == it->second.get()))
        EndMenuLoop();
    std::unique_ptr<MenuRegistration> reg = std::move(it->second);
    m_Menus.erase(it);
    if (auto *hook = static_cast<MenuHook *>(reg->hook.data())) {
        // Clearing m_layer first stops the hook's destructor from calling Release again; when
        // `dying`, the window deletes the hook itself.
        hook->m_layer = nullptr;
        if (!dying)
            delete hook;
    }
    // With no registration left, the shared fonts are cleared and the next InitializeMenus reads
    // fonts and colours again.
    if (m_Menus.empty()) {
        m_fonts = MenuFonts{};
        m_shared = false;
    }
}

MenuRegistration *MenuLayer::RegistrationFor(const MenuPopup *menu) const
{
    // A fresh FindHook rather than m_hook, and only a hook of this layer counts.
    MenuHook *hook = menu->FindHook();
    return hook && hook->m_layer == this ? hook->m_registration : nullptr;
}

MenuItemRecord MenuLayer::ItemRecord(const MenuPopup *menu, const QAction *action) const
{
    // A popup not registered with this layer gives default, empty records.
    MenuItemRecord record;
    if (MenuRegistration *reg = RegistrationFor(menu))
        reg->items->GetMenuItem(menu->KeyOf(action), menu->m_model.get(), record);
    return record;
}

PanelRecord MenuLayer::PanelOf(const MenuPopup *menu) const
{
    PanelRecord panel;
    if (MenuRegistration *reg = RegistrationFor(menu))
        reg->items->GetPanelItem(menu->m_model.get(), panel);
    return panel;
}

void MenuLayer::Prepare(MenuPopup *menu)
{
    MenuHook *hook = menu->FindHook();
    // Stored here, and read by the other handlers and by Registration until the next opening.
    menu->m_hook = hook;
    MenuRegistration *reg = menu->Registration();
    if (!reg)
        return;
    // The first popup prepared while no loop runs becomes the root, and the open sets start empty.
    if (!m_loop) {
        m_loop = true;
        m_loopRoot = menu;
        m_OpenPopups.clear();
        m_openOrder.clear();
    }

    PanelRecord panel;
    reg->items->GetPanelItem(menu->m_model.get(), panel);
    // The wait cursor is set only when another one is not already showing, so RestoreBusyCursor
    // takes down only the override set here.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    const bool alreadyBusy = cursor && cursor->shape() == Qt::WaitCursor;
    if (panel.IsLarge && !alreadyBusy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_BusyCursor = true;
        // Taken down once the events waiting behind the preparation have run.
        QTimer::singleShot(0, this, &MenuLayer::RestoreBusyCursor);
    }

    // A popup already converted in this loop keeps its conversion; only the busy cursor above
    // applies again.
    if (m_OpenPopups.contains(menu))
        return;

    if (!menu->m_isList) {
        // The host's actions, as the plain model the conversion reads.
        std::vector<MenuEntry> items;
        for (QAction *action : menu->actions()) {
            // Actions the host hid are left out; actions the layer hid (a side bar) go back into
            // the model, so the conversion sees the popup as the host built it.
            if (!action->isVisible() && !action->property(PropHidden).toBool())
                continue;
            MenuEntry entry;
            entry.key = action;
            // The identifier comes from the action's "menuId" property, and is 0 when the property
            // is not set.
            entry.id = action->property("menuId").toInt();
            entry.text = MenuPopup::SourceText(action);
            entry.grayed = !action->isEnabled();
            entry.checked = action->isChecked();
            entry.isDefault = menu->defaultAction() == action;
            // A submenu that is not a MenuPopup gets a fresh empty model, so the entry still shows
            // that it opens a popup.
            if (auto *sub = qobject_cast<MenuPopup *>(action->menu()))
                entry.submenu = sub->m_model;
            else if (action->menu())
                entry.submenu = std::make_shared<Popup>();
            items.push_back(std::move(entry));
        }
        menu->m_model->items = std::move(items);
    }
    bool isSysMenu = false;
    const bool windowList = reg->items->IsWindowList(*menu->m_model, isSysMenu);
    ++m_conversions;
    ApplyConversion(*reg, menu);
    // A window list is converted again at each opening.
    if (!windowList)
        m_OpenPopups.insert(menu);
    m_openOrder.append(menu);
    // The items take their new sizes.
    QEvent change(QEvent::StyleChange);
    // A style-change event makes QMenu drop its cached item sizes, so they are measured again
    // through MenuStyle.
    QCoreApplication::sendEvent(menu, &change);
}

void MenuLayer::ApplyConversion(MenuRegistration &reg, MenuPopup *menu)
{
    Popup &model = *menu->m_model;
    // The side bar is found anew at each conversion; a popup without one keeps width 0.
    menu->m_sidebarAction = nullptr;
    menu->m_sidebarWidth = 0;
    QSet<QAction *> present;
    MenuItemRecord record;
    for (MenuEntry &entry : model.items) {
        // Entries whose action no longer exists in the popup are skipped.
        QAction *action = menu->ActionOf(entry.key);
        if (!action)
            continue;
        present.insert(action);
        reg.items->GetMenuItem(entry.key, &model, record);
        // The side-bar item leaves the popup's items and is drawn in the left margin. Its bitmap
        // is rendered only while the panel holds none, and its width comes from the plan, or from
        // the record when there is no plan.
        if (record.has(FlagSidebar)) {
            menu->m_sidebarAction = action;
            HideByLayer(action, true);
            if (const SidebarPlan *plan = reg.items->GetSidebarPlan(&model)) {
                PanelRecord panel;
                reg.items->GetPanelItem(&model, panel);
                if (panel.hSidebarBitmap.isNull())
                    reg.items->SetSidebarBitmap(&model, RenderSidebar(*plan, reg.env));
                menu->m_sidebarWidth = plan->width;
            } else {
                menu->m_sidebarWidth = record.ItemWidth;
            }
            continue;
        }
        HideByLayer(action, false);
        // Whether an action is a separator follows the model.
        if (action->isSeparator() != entry.separator)
            action->setSeparator(entry.separator);
        // Host actions keep their source and shown text, so SourceText gives the full text back at
        // the next opening; list actions take only the caption.
        if (!menu->m_isList)
            ShowText(action, record.SourceText, record.ItemCaption);
        else
            action->setText(record.ItemCaption);

        // A list popup built for the item opens as its submenu.
        if (entry.submenu && reg.items->SubMenu(entry.submenu.get())) {
            // A child cMenuItems serving the model means the conversion built a list popup for
            // this entry.
            auto *old = qobject_cast<MenuPopup *>(action->menu());
            // A list popup attached in an earlier conversion for the same model is kept as it is.
            if (old && old->m_model == entry.submenu)
                continue;
            // The new popup is a child of the menu and shares the child's model; each of its
            // actions is mapped in m_keys to its entry's key.
            auto *list = new MenuPopup(entry.submenu, menu);
            for (const MenuEntry &e : entry.submenu->items) {
                auto *item = new QAction(e.text, list);
                item->setCheckable(e.checked);
                item->setChecked(e.checked);
                item->setEnabled(!e.grayed);
                list->m_keys.insert(item, e.key);
                list->addAction(item);
            }
            // QMenu's triggered signal also reports actions of deeper submenus; only this list's
            // own actions are handled.
            connect(list, &QMenu::triggered, this, [this, list](QAction *chosen) {
                if (chosen->parent() == list)
                    Choose(list, chosen);
            });
            action->setMenu(list);
            // A list popup being replaced is deleted later; a submenu the host owns is left to its
            // owner.
            if (old && old->m_isList)
                old->deleteLater();
        }
    }
    // What the conversion took out of the popup (a side bar that would scroll).
    for (QAction *action : menu->actions())
        if (!present.contains(action) && (action->isVisible() || action->property(PropHidden).toBool()))
            HideByLayer(action, true);
    // Columns are laid out after the side bar is known, since the margins depend on it.
    ApplyColumns(reg, menu);
    // Every separator keeps its record's height, the leading, trailing and doubled ones too.
    menu->setSeparatorsCollapsible(false);
}

void MenuLayer::ApplyColumns(MenuRegistration &reg, MenuPopup *menu)
{
    // Without a side bar every margin and the bar gap stay 0.
    menu->m_columnHeight = 0;
    menu->m_columnMargin = 0;
    menu->m_barGap = 0;
    int bottom = 0;
    if (menu->m_sidebarAction) {
        // The platform starts a new column where the next item would pass the bottom of the
        // screen less twice the desktop frame it keeps free around menus: that frame makes it
        // break where the conversion did, every column as high as the side bar. An odd rest
        // goes into a bottom margin of one pixel.
        MenuItemRecord sidebar;
        reg.items->GetMenuItem(menu->KeyOf(menu->m_sidebarAction), menu->m_model.get(), sidebar);
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = menu->screen();
        // Every column is made as high as the side-bar item.
        if (screen && sidebar.ItemHeight > 0) {
            menu->m_columnHeight = sidebar.ItemHeight;
            const int rest = screen->availableGeometry().height() - menu->m_columnHeight;
            // Rounded down, so that the margin left over is 0 or 1 even on a screen too low.
            menu->m_columnMargin = rest >= 0 ? rest / 2 : -((1 - rest) / 2);
            // The rest is split between the margins, rounded down: a rest of 241 gives a margin of
            // 120 and a bottom of 1; a rest of −3 gives a margin of −2 and a bottom of 1.
            bottom = rest - 2 * menu->m_columnMargin;
            // The bar gap is set only when some column starts after a bar.
            for (const MenuEntry &entry : menu->m_model->items)
                if (entry.columnBreak == 2)
                    menu->m_barGap = ColumnBarGap;
        }
    }
    // The left margin plus the style's horizontal margin (m_barGap) equals the side bar's width,
    // so the items start where the bar ends.
    menu->setContentsMargins(menu->m_sidebarWidth - menu->m_barGap, 0, 0, bottom);
}

void MenuLayer::EndMenuLoop()
{
    // Guards against a second call, from Release, Forget or a later hide.
    if (!m_loop)
        return;
    RestoreBusyCursor();
    MenuPopup *root = m_loopRoot;
    // The loop flags are cleared before the tip and the restores, so a call made from within them
    // returns at once.
    m_loop = false;
    m_loopRoot = nullptr;
    // The root clears the tip and reports that the menus closed.
    if (root)
        ShowMenuTip(root, nullptr, true);
    // Only popups converted in this loop are restored, in the order they opened; popups already
    // destroyed are skipped.
    for (const QPointer<MenuPopup> &menu : std::as_const(m_openOrder)) {
        MenuRegistration *reg = menu ? menu->Registration() : nullptr;
        if (!reg || !m_OpenPopups.contains(menu))
            continue;
        reg->items->UpdateMenuItems(*menu->m_model);
        // The side bar goes back into the popup as a plain item with its full text, also when
        // the conversion had taken it out.
        const std::vector<MenuEntry> &items = menu->m_model->items;
        // The side bar is the model's first item: hidden by the layer, it shows again with the
        // entry's full text.
        QAction *first = items.empty() ? nullptr : menu->ActionOf(items.front().key);
        if (first && first->property(PropHidden).toBool()) {
            ShowText(first, items.front().text, items.front().text);
            HideByLayer(first, false);
        }
        // The margins that made room for the bar and its columns are dropped, so the popup lays
        // out as a plain menu.
        if (menu->m_sidebarAction) {
            menu->m_sidebarAction = nullptr;
            menu->m_sidebarWidth = 0;
            menu->m_sidebarHot = false;
            menu->m_columnHeight = 0;
            menu->m_columnMargin = 0;
            menu->m_barGap = 0;
            menu->setContentsMargins(0, 0, 0, 0);
        }
    }
    m_OpenPopups.clear();
    m_openOrder.clear();
}

void MenuLayer::Forget(MenuPopup *menu)
{
    if (m_loop && m_loopRoot == menu)
        EndMenuLoop();
    // A later popup may be given the same address: it must be converted as a new one.
    m_OpenPopups.remove(menu);
    m_openOrder.removeAll(menu);
}

void MenuLayer::CloseAll()
{
    // Submenus close in the reverse of their opening order; the root closes last.
    for (auto it = m_openOrder.crbegin(); it != m_openOrder.crend(); ++it)
        if (*it && (*it)->isVisible() && *it != m_loopRoot)
            (*it)->hide();
    if (m_loopRoot)
        m_loopRoot->hide();
}

void MenuLayer::RestoreBusyCursor()
{
    if (!m_BusyCursor)
        return;
    m_BusyCursor = false;
    QGuiApplication::restoreOverrideCursor();
}

void MenuLayer::ShowMenuTip(MenuPopup *menu, QAction *action, bool closed)
{
    MenuRegistration *reg = menu->Registration();
    if (!reg || !reg->tips)
        return;
    // Closing, or hovering over nothing, raises an empty tip, which clears the tip display.
    QString tip;
    if (!closed && action)
        tip = reg->items->Tips(menu->KeyOf(action), menu->m_model.get());
    reg->tips->RaiseDisplayTip(tip);
    if (closed && reg->tips)
        reg->tips->RaiseCustomSelection(QString(), QStringLiteral("MenusClosed"), QVariant(0));
}

void MenuLayer::Choose(MenuPopup *menu, QAction *action)
{
    // Choices in a popup that is not registered with this layer are ignored.
    MenuRegistration *reg = RegistrationFor(menu);
    if (!reg)
        return;
    ApplyEffect(*reg, reg->items->MenuSelected(menu->KeyOf(action), menu->m_model.get()));
}

void MenuLayer::ApplyEffect(MenuRegistration &reg, const SelectionEffect &effect)
{
    if (effect.action == SelectionEffect::AskColor) {
        // The dialog's custom colour slots are filled from CustomColorGreys before it opens.
        const QList<int> greys = CustomColorGreys();
        for (int i = 0; i < greys.size(); ++i)
            QColorDialog::setCustomColor(i, DepuisCouleurWindows(greys[i]));
        // A negative start colour gives an invalid QColor, so the dialog has no start colour.
        const QColor start = effect.startColor >= 0 ? DepuisCouleurWindows(effect.startColor) : QColor();
        const std::optional<QColor> chosen = m_ui.choisirCouleur(reg.host, start);
        std::optional<int> number;
        if (chosen)
            number = int(VersCouleurWindows(*chosen));
        // The answer, or its absence on cancel, becomes a new effect applied through this same
        // function. The checks that follow are independent, so one effect may select in a control,
        // raise a custom selection and write both font settings.
        ApplyEffect(reg, ColorDialogAnswer(effect, number));
        return;
    }
    if (effect.action == SelectionEffect::SelectInControl && reg.controls)
        reg.controls->select(effect);
    if (effect.action == SelectionEffect::CustomSelection && reg.tips)
        reg.tips->RaiseCustomSelection(effect.userID, effect.category, effect.value);
    if (effect.fontColor)
        m_reglages.ecrire(Reglages::FontColor, *effect.fontColor);
    if (effect.fontName)
        m_reglages.ecrire(Reglages::FontName, *effect.fontName);
}

} // namespace cofrelis::menus

#include "runtime.moc"
