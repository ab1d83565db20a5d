#pragma once
// The owner-drawn menu layer on Qt menus: hosts register their window, their menus are
// MenuPopup objects, which the layer converts when they open and draws itself.
#include "draw.h"
#include "drawitem.h"
#include "menuitems.h"
#include "tips.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>

#include <map>
#include <memory>

class QComboBox;
class QListWidget;

namespace cofrelis {
class Reglages;
class ServiceUi;
} // namespace cofrelis

namespace cofrelis::menus {

// An image list with its pictures ("IMG:i n").
class PictureList : public ImageList
{
public:
    virtual MenuPicture image(int position) const = 0;
};

// The host's own widgets that captions may name: list boxes and combo boxes ("LB:", "CB:")
// and pictures ("IMG:ImTool(1)"). The layer knows no other control.
class MenuHostWidgets : public HostControls
{
public:
    MenuHostWidgets();
    ~MenuHostWidgets() override;
    void addList(const QString &name, QListWidget *list);
    void addCombo(const QString &name, QComboBox *combo);
    void addPicture(const QString &name, const QImage &image, bool isBitmap = true);

    ListControl *listControl(const QString &name) const override;
    PictureInfo picture(const QString &name) const override;
    MenuPicture hostPicture(const QString &name) const;

    // Sets the entry in the control the way the user would, so that its host hears of it once.
    void select(const SelectionEffect &effect) const;

private:
    struct Control;
    std::map<QString, std::unique_ptr<Control>> m_controls;
    QHash<QString, MenuPicture> m_pictures;
};

class MenuLayer;
class MenuHook;
struct MenuRegistration;

// A popup menu that the layer converts and draws once its host window is registered. Items
// are written in the caption language; each action keeps that text and shows the caption.
class MenuPopup : public QMenu
{
    Q_OBJECT
public:
    explicit MenuPopup(QWidget *parent = nullptr);
    MenuPopup(const QString &title, QWidget *parent = nullptr);
    ~MenuPopup() override;

    // The plain model the layer converts (see menuitems.h).
    const Popup &model() const { return *m_model; }
    // The width of the side bar drawn in the left margin; 0 without one.
    int sidebarWidth() const { return m_sidebarWidth; }
    QAction *sidebarAction() const { return m_sidebarAction; }

    // The text in the caption language an action was given.
    static QString SourceText(const QAction *action);

    // Laid out in the conversion's columns, the popup is as high as its first column.
    QSize sizeHint() const override;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class MenuLayer;
    friend class MenuStyle;
    MenuPopup(std::shared_ptr<Popup> listModel, QWidget *parent);
    void Setup();
    MenuHook *FindHook() const;
    MenuRegistration *Registration() const;
    const void *KeyOf(const QAction *action) const;
    QAction *ActionOf(const void *key) const;
    bool OnSidebar(const QPoint &pos) const;

    std::shared_ptr<Popup> m_model;
    bool m_isList = false;                      // built by the layer for a list item
    QHash<const QAction *, const void *> m_keys; // list popups: action to its entry
    QPointer<QObject> m_hook;                   // the registration serving this popup
    mutable const QAction *m_measured = nullptr;
    QAction *m_sidebarAction = nullptr;
    int m_sidebarWidth = 0;
    bool m_sidebarHot = false;
    int m_columnHeight = 0; // beside a side bar: the height of its columns; 0: the platform's own
    int m_columnMargin = 0; // the desktop frame that makes the platform break there
    int m_barGap = 0;       // room for the bar between two columns of items
};

// Answers each converted item's size from its record and takes the platform's frame away.
class MenuStyle : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override;
};

// The layer's shared state, one per application, owned by the program (the icon picker).
class MenuLayer : public QObject
{
    Q_OBJECT
public:
    MenuLayer(ServiceUi &ui, Reglages &reglages, QObject *parent = nullptr);
    ~MenuLayer() override;

    // Registers a host window: its MenuPopup menus are converted from then on. A second call
    // for a registered window changes nothing but the menu-less flag (mode 3 or 4). Mode 1
    // registers the host's first tool bar instead. `images`, `tips` and `controls` must outlive
    // the registration; the tips object is only borrowed.
    void InitializeMenus(QWidget *hWnd, const PictureList *ImageList, cTips *Tips, int Mode,
                         const MenuHostWidgets *controls = nullptr);
    // Gives the window back its plain menus and forgets it; the last release frees the fonts
    // and caches. Destroying a registered window releases it.
    void ReleaseMenus(QWidget *hWnd);

    void SetSelectDisabled(bool value) { m_options.SelectDisabled = value; }
    void SetGradientSelection(bool value) { m_options.GradientSelection = value; }
    void SetItalicSelection(bool value) { m_options.ItalicSelection = value; }
    void SetRaisedIcons(bool value) { m_options.RaisedIcons = value; }
    const DrawOptions &Options() const { return m_options; }

    bool IsRegistered(const QWidget *hWnd) const;
    int RegistrationCount() const { return int(m_Menus.size()); }
    // True from the first registration to the release of the last window.
    bool HasSharedResources() const { return m_shared; }
    bool IsMenuLess(const QWidget *hWnd) const;
    // The popups prepared in the running menu loop; -1 when no loop runs.
    int OpenPopupCount() const { return m_loop ? int(m_OpenPopups.size()) : -1; }
    // How many times popups were converted, for tests and measures.
    int ConversionCount() const { return m_conversions; }

    // Copies of a converted item's and popup's records; empty ones when there are none.
    MenuItemRecord ItemRecord(const MenuPopup *menu, const QAction *action) const;
    PanelRecord PanelOf(const MenuPopup *menu) const;

    // The current copies the drawing reads.
    MenuCurrent &Current() { return m_current; }

private:
    friend class MenuPopup;
    friend class MenuStyle;
    friend class MenuHook;

    MenuRegistration *RegistrationFor(const MenuPopup *menu) const;
    void Prepare(MenuPopup *menu);
    void ApplyConversion(MenuRegistration &reg, MenuPopup *menu);
    void ApplyColumns(MenuRegistration &reg, MenuPopup *menu);
    void EndMenuLoop();
    // A popup that goes: its loop ends with it when it was the loop's first popup.
    void Forget(MenuPopup *menu);
    void ShowMenuTip(MenuPopup *menu, QAction *action, bool closed);
    void Choose(MenuPopup *menu, QAction *action);
    void ApplyEffect(MenuRegistration &reg, const SelectionEffect &effect);
    void RestoreBusyCursor();
    void CloseAll();
    void Release(const QWidget *hWnd, bool dying);

    ServiceUi &m_ui;
    Reglages &m_reglages;
    std::map<const QWidget *, std::unique_ptr<MenuRegistration>> m_Menus;
    bool m_shared = false;
    MenuFonts m_fonts;
    SystemColors m_colors;
    FontMetricsMeasurer m_measurer;
    DrawOptions m_options;
    MenuCurrent m_current;

    // The running menu loop.
    bool m_loop = false;
    QPointer<MenuPopup> m_loopRoot;
    QSet<const MenuPopup *> m_OpenPopups;
    QList<QPointer<MenuPopup>> m_openOrder;
    bool m_BusyCursor = false;
    int m_conversions = 0;
};

} // namespace cofrelis::menus
