/*
 * Checks how cMenuItems turns menu entry text into item records: caption, right text, tip, image
 * reference, flags and measured size, plus the popup-wide choices of margins, column breaks, side
 * bar plans and panel facts. Each test builds a fresh Banc, whose measurer gives predictable
 * widths, then converts a popup either one entry at a time with ParseMenuItem or whole with
 * IsWindowList. It then reads the results back by entry key through GetMenuItem, GetPanelItem and
 * GetSidebarPlan. Counting measurer calls separates a reused record from a fresh parse.
 */
#include "fauxmenus.h"

#include "menuitems.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

namespace {

// Counts the measures, to tell a reused record from a new parse.
class MesureurCompte : public FauxMesureur
{
public:
    // Mutable because size is a const override; reuseAndReparse compares this count before and
    // after a parse to prove nothing was measured.
    mutable int appels = 0;
    QSize size(const QFont &font, const QString &text) const override
    {
        ++appels;
        return FauxMesureur::size(font, text);
    }
};

// With a 9-point menu font: 12 pixels high, 6 wide a character (7 in bold); small font 11 and 5.
struct Banc
{
    // The measurer, image list and controls are declared before env and menus, so they are built
    // first and destroyed last; env keeps pointers to them, and menus is built from env.
    MesureurCompte mesureur;
    FausseListeImages images;
    FauxControles controles;
    MenuEnvironment env;
    std::unique_ptr<cMenuItems> menus;
    // Item keys are the addresses of these ints; the vector is never resized, so the addresses
    // stay fixed. Every popup a Banc builds gives its i-th item the same key, and popups are told
    // apart by their own address.
    std::vector<int> cles = std::vector<int>(200);

    Banc()
    {
        images.n = 5;
        controles.pictures.insert(QStringLiteral("ImTool(1)"), {true, true, 25, 193});
        controles.pictures.insert(QStringLiteral("Photo"), {true, true, 40, 40});
        env.measurer = &mesureur;
        env.controls = &controles;
        env.fonts = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 9);
        env.colors = CouleursTest();
        // Built only once env is filled; margins and the side bar tests still change
        // widthCorrection and screen on banc.env afterwards and expect the conversion to follow
        // them.
        menus = std::make_unique<cMenuItems>(env);
        // Every record without its own Tip block gets this tip.
        menus->InitializeSubMenu(&images, nullptr, QStringLiteral("Astuce par défaut"));
    }

    // Item i gets id premierId + i and key &cles[i], so ids start at 100 unless a test asks for
    // another range.
    Popup Menu(const QStringList &textes, int premierId = 100)
    {
        Popup popup;
        for (int i = 0; i < textes.size(); ++i)
            popup.items.push_back(Entree(&cles[std::size_t(i)], premierId + i, textes[i]));
        return popup;
    }

    // Reads the record by the item's key within this popup; the key alone does not identify the
    // record.
    MenuItemRecord Record(const Popup &popup, int position)
    {
        MenuItemRecord r;
        menus->GetMenuItem(popup.items[std::size_t(position)].key, &popup, r);
        return r;
    }
};

} // namespace

class TstAnalyse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected widths are the measured caption (with any right text) plus 40. Example: "Ouvrir" is
    // 6 × 6 + 40 = 76, and with "\tCtrl+O" a further 6 × 6 gives 112. Ordinary items are 22 high.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("separator");
        const QString defaut = QStringLiteral("Astuce par défaut");
        QTest::newRow("plain") << "Ouvrir" << 1 << "Ouvrir" << 0 << 76 << 22 << "" << defaut << "" << false;
        QTest::newRow("tab text") << "Ouvrir\tCtrl+O" << 1 << "Ouvrir" << 0 << 112 << 22 << "Ctrl+O" << defaut << "" << false;
        // A HotKey block replaces the tab's right text: "Voir" 24 plus "F5" 12 plus 40 gives 76.
        QTest::newRow("hot key wins") << "Voir{HotKey:F5}\tCtrl+V" << 1 << "Voir" << 0 << 76 << 22 << "F5" << defaut << "" << false;
        QTest::newRow("tip") << "Aide{Tip:Ouvre l'aide}" << 1 << "Aide" << 0 << 64 << 22 << "" << "Ouvre l'aide" << "" << false;
        // Default items are measured in bold: 4 × 7 + 40 = 68.
        QTest::newRow("default") << "Gras{Default}" << 1 << "Gras" << 16 << 68 << 22 << "" << defaut << "" << false;
        // The width is taken from the text as written (5 characters, 30 + 40 = 70), while the
        // caption doubles the ampersand.
        QTest::newRow("ampersand and space") << "A & B" << 1 << "A && B" << 0 << 70 << 22 << "" << defaut << "" << false;
        // The mnemonic ampersand is not measured: 7 characters, 42 + 40 = 82.
        QTest::newRow("mnemonic") << "&Fichier" << 1 << "&Fichier" << 0 << 82 << 22 << "" << defaut << "" << false;
        // A captioned separator uses the small font, 5 a character: 7 × 5 + 40 = 75, and is 16
        // high against 6 for a bare one.
        QTest::newRow("captioned separator") << "-Options{Raised}" << 1 << "Options" << (32 | 2 | 4) << 75 << 16 << "" << defaut << "" << true;
        QTest::newRow("plain separator") << "-" << 1 << "" << (2 | 4) << 0 << 6 << "" << defaut << "" << true;
        // Empty text counts as a plain separator.
        QTest::newRow("empty text") << "" << 1 << "" << (2 | 4) << 0 << 6 << "" << defaut << "" << true;
        // Separators drop right text; "x" in the small font gives 5 + 40 = 45. The image reference
        // is dropped too.
        QTest::newRow("separator drops right text") << "-x{IMG:i 1}\tF1" << 1 << "x" << (2 | 4) << 45 << 16 << "" << defaut << "" << true;
        // The image reference loses the space: "i 2" becomes "i2".
        QTest::newRow("image") << "Image{IMG:i 2}" << 1 << "Image" << 0 << 70 << 22 << "" << defaut << "i2" << false;
        // At position 0 a Sidebar declaration yields a zero-size record with flag 64, the image
        // name prefixed by "@" and "Remeasure" as right text.
        QTest::newRow("side bar") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}" << 0 << "" << 64 << 0 << 0 << "Remeasure" << "0" << "@ImTool(1)" << false;
        // The same declaration anywhere but position 0 turns into a plain separator.
        QTest::newRow("side bar not first") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}" << 2 << "" << (2 | 4) << 0 << 6 << "" << "0" << "" << true;
        // Leading spaces are trimmed from the caption, which is measured as 6 × 6 + 40 = 76.
        QTest::newRow("icon picker item") << "  Banque{IMG:i 3}" << 3 << "Banque" << 0 << 76 << 22 << "" << defaut << "i3" << false;
    }
    // One row at a time: parse a one-entry popup and compare every record field. The entry is
    // changed in place by the parse, so it is read by reference.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        Banc banc;
        Popup popup = banc.Menu({text});
        MenuEntry &entry = popup.items[0];
        // Flags 0 and the row's position; the last argument stays false in every test here.
        const auto result = banc.menus->ParseMenuItem(entry, 0, popup, position, false);
        const MenuItemRecord r = banc.Record(popup, 0);
        QTEST(r.ItemCaption, "caption");
        QTEST(r.ItemFlags, "flags");
        QTEST(r.ItemWidth, "width");
        QTEST(r.ItemHeight, "height");
        QTEST(r.RightText, "right");
        QTEST(r.ItemTip, "tip");
        QTEST(r.ImageRef, "image");
        QTEST(entry.separator, "separator");
        // The returned height and side bar flag must agree with what was stored in the record.
        QCOMPARE(result.height, r.ItemHeight);
        QCOMPARE(result.isSidebar, r.has(FlagSidebar));
        QCOMPARE(r.ItemID, 100);
        QCOMPARE(r.ItemPosition, position);
        QCOMPARE(r.SourceText, text);
        // Every converted separator must also come back grayed.
        if (entry.separator)
            QVERIFY(entry.grayed);
    }

    // The ImgBkg option marks only its own record; the panel then reports that the popup has
    // images and points back to it.
    void imageAsBackground()
    {
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Fond{IMG:Photo|ImgBkg}"), QStringLiteral("Icône{IMG:i 1}")});
        bool sys = false;
        // IsWindowList converts every entry of the popup, so the records and panel below exist
        // after this one call.
        banc.menus->IsWindowList(popup, sys);
        QVERIFY(banc.Record(popup, 0).ImageAsBackground);
        QVERIFY(!banc.Record(popup, 1).ImageAsBackground);
        PanelRecord panel;
        banc.menus->GetPanelItem(&popup, panel);
        QVERIFY(panel.HasImages);
        QCOMPARE(panel.hPopup, &popup);
    }

    void fontEntry()
    {
        Banc banc;
        // A generated font entry: LState becomes the right text, and no image is looked up.
        Popup popup = banc.Menu({QStringLiteral("Police{gControl:0|lvID:|LFont:Serif|LState:AaBb}")});
        banc.menus->ParseMenuItem(popup.items[0], 0, popup, 0, false);
        const MenuItemRecord r = banc.Record(popup, 0);
        QVERIFY(r.has(FlagFontEntry));
        QCOMPARE(r.RightText, QStringLiteral("AaBb"));
        // Caption "Police" and sample "AaBb" are 6 + 4 characters at 6 each, plus 40: 100.
        QCOMPARE(r.ItemWidth, (6 + 4) * 6 + 40);
        QCOMPARE(r.ImageRef, QString()); // generated entries look no image up
    }

    void fileEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The expected captions are only what this code gives for each name: "notes.TXT" shows as
        // "NOTES.txt", a mixed-case name stays as written, and a name with no extension shows as
        // ".".
        QTest::newRow("lower case") << "notes.TXT" << "NOTES.txt";
        QTest::newRow("mixed case") << "Notes.txt" << "Notes.txt";
        QTest::newRow("no extension") << "lisezmoi" << ".";
    }
    void fileEntry()
    {
        QFETCH(QString, name);
        Banc banc;
        // gEXE gives the folder, which is joined to the name to form the image reference; gControl
        // and gType end up in hSourceControl and ListType.
        Popup popup = banc.Menu({name + QStringLiteral("{gControl:L|LIndex:0|gEXE:/tmp/dossier/|gType:1}")});
        banc.menus->ParseMenuItem(popup.items[0], 0, popup, 0, false);
        const MenuItemRecord r = banc.Record(popup, 0);
        QTEST(r.ItemCaption, "caption");
        QCOMPARE(r.ImageRef, QStringLiteral("/tmp/dossier/") + name);
        QCOMPARE(r.ItemTip, QStringLiteral("Astuce par défaut")); // no file descriptions here
        QCOMPARE(r.hSourceControl, QStringLiteral("L"));
        QCOMPARE(r.ListType, 1);
    }

    void driveEntry()
    {
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Clé{gControl:0|LDrv:/media/cle|Tip:Removable Media}"),
                                 QStringLiteral("Racine{gControl:0|LDrv:/|Tip:Disque}")});
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        // The first word of the tip is added to the caption, and a trailing slash is added to the
        // drive path unless it already ends with one.
        QCOMPARE(banc.Record(popup, 0).ItemCaption, QStringLiteral("Clé Removable"));
        QCOMPARE(banc.Record(popup, 0).ImageRef, QStringLiteral("/media/cle/"));
        QCOMPARE(banc.Record(popup, 1).ImageRef, QStringLiteral("/"));
        PanelRecord panel;
        banc.menus->GetPanelItem(&popup, panel);
        QVERIFY(panel.IsLarge); // items with paths are slow to prepare
    }

    // Same text, or emptied text, keeps the old record; only a changed text is parsed again.
    void reuseAndReparse()
    {
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Ouvrir\tCtrl+O")});
        MenuEntry &entry = popup.items[0];
        banc.menus->ParseMenuItem(entry, 0, popup, 0, false);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 112);

        // Unchanged or emptied text: the record is reused, nothing is measured.
        const int avant = banc.mesureur.appels;
        banc.menus->ParseMenuItem(entry, 0, popup, 0, false);
        entry.text.clear();
        // Emptied text still keeps the old caption and SourceText, but the new FlagChecked is
        // applied to the kept record.
        banc.menus->ParseMenuItem(entry, FlagChecked, popup, 0, false);
        QCOMPARE(banc.mesureur.appels, avant);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 112);
        QVERIFY(banc.Record(popup, 0).has(FlagChecked));
        QCOMPARE(banc.Record(popup, 0).SourceText, QStringLiteral("Ouvrir\tCtrl+O"));

        // A changed text is parsed and measured again, without what the old text said.
        entry.text = QStringLiteral("Fermer");
        // The old right text "Ctrl+O" must not survive into the new record: "Fermer" alone is 6 ×
        // 6 + 40 = 76.
        banc.menus->ParseMenuItem(entry, 0, popup, 0, false);
        QVERIFY(banc.mesureur.appels > avant);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 76);
        QCOMPARE(banc.Record(popup, 0).RightText, QString());
    }

    // The checked state is the host's at each conversion: an item checked at one opening and
    // not at the next shows no check, whether its record is reused or its text read afresh.
    void checkedStateFollowsHost_data()
    {
        QTest::addColumn<QString>("second"); // the item's text at the second opening
        QTest::newRow("same text") << QStringLiteral("Ouvrir\tCtrl+O");
        QTest::newRow("text emptied") << QString();
        QTest::newRow("text changed") << QStringLiteral("Fermer");
        QTest::newRow("text changed, with a block") << QStringLiteral("Fermer{Tip:Ferme le document}");
    }

    // Three conversions with the host's checked state set to true, then false, then true; the
    // record must follow each one.
    void checkedStateFollowsHost()
    {
        QFETCH(QString, second);
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Ouvrir\tCtrl+O")});
        bool sys = false;
        popup.items[0].checked = true;
        banc.menus->IsWindowList(popup, sys);
        QVERIFY(banc.Record(popup, 0).has(FlagChecked));

        popup.items[0].text = second;
        // The text is changed in the same step, so every row tests a different reuse path with the
        // same check change.
        popup.items[0].checked = false;
        banc.menus->IsWindowList(popup, sys);
        QCOMPARE(banc.Record(popup, 0).ItemFlags & FlagChecked, 0);

        popup.items[0].checked = true;
        banc.menus->IsWindowList(popup, sys);
        QVERIFY(banc.Record(popup, 0).has(FlagChecked));
    }

    // Dropping the default state triggers a new measure, but gaining it back keeps the record. So
    // the width stays at the normal-font 64 while the flag returns.
    void defaultState()
    {
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Gras")});
        MenuEntry &entry = popup.items[0];
        banc.menus->ParseMenuItem(entry, FlagDefault, popup, 0, false);
        // Bold: 4 × 7 + 40 = 68.
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 4 * 7 + 40);
        // No longer default: measured again in the normal font.
        banc.menus->ParseMenuItem(entry, 0, popup, 0, false);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 4 * 6 + 40);
        // Default again: the record is kept with its width.
        banc.menus->ParseMenuItem(entry, FlagDefault, popup, 0, false);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, 4 * 6 + 40);
        QVERIFY(banc.Record(popup, 0).has(FlagDefault));
    }

    // An item that already has its own submenu keeps it; the LB block is not used to replace it
    // with a list.
    void listFromHostSubmenuIgnored()
    {
        FausseListe liste;
        liste.entries = QStringList{"a"};
        Banc banc;
        banc.controles.lists.insert(QStringLiteral("Liste"), &liste);
        Popup popup = banc.Menu({QStringLiteral("Sous-menu{LB:Liste}")});
        popup.items[0].submenu = std::make_shared<Popup>();
        const auto propre = popup.items[0].submenu;
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        QCOMPARE(popup.items[0].submenu, propre);
        QCOMPARE(banc.Record(popup, 0).hListControl, QString());
    }

    // With right text anywhere in the popup, every item gets a margin of 15, or 35 if a submenu is
    // present as well. A widthCorrection of 35 brings the margin down to 0.
    void margins_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("submenu");
        QTest::addColumn<int>("correction");
        QTest::addColumn<int>("margin");
        const QStringList dix{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
        QStringList avecTouche = dix;
        avecTouche[3] = QStringLiteral("d\tCtrl+D");
        QTest::newRow("nothing at the right") << dix << false << 0 << 0;
        QTest::newRow("right text") << avecTouche << false << 0 << 15;
        QTest::newRow("right text and submenu") << avecTouche << true << 0 << 35;
        QTest::newRow("old systems") << avecTouche << true << 35 << 0;
    }
    void margins()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, submenu);
        QFETCH(int, correction);
        Banc banc;
        banc.env.widthCorrection = correction;
        Popup popup = banc.Menu(texts);
        // Item 7 is not the one with right text, so the margin is shared across the whole popup
        // rather than tied to one item.
        if (submenu)
            popup.items[7].submenu = std::make_shared<Popup>();
        bool sys = false;
        QVERIFY(!banc.menus->IsWindowList(popup, sys));
        QVERIFY(!sys);
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            QTEST(banc.Record(popup, int(i)).ItemMargin, "margin");
            // A plain popup gets no column breaks, and every entry becomes owner-drawn.
            QCOMPARE(popup.items[i].columnBreak, 0);
            QVERIFY(popup.items[i].ownerDrawn);
        }
    }

    void systemMenu()
    {
        Banc banc;
        // Ids from 61728 on make the popup count as a system menu; it gets a margin of 30 and the
        // panel flags its system commands.
        Popup popup = banc.Menu({QStringLiteral("Restaurer"), QStringLiteral("Fermer\tAlt+F4")}, 61728);
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        QVERIFY(sys);
        QCOMPARE(banc.Record(popup, 0).ItemMargin, 30);
        PanelRecord panel;
        banc.menus->GetPanelItem(&popup, panel);
        QVERIFY(panel.HasSysCommands);
    }

    void windowList()
    {
        Banc banc;
        // An id of 40000 is enough for IsWindowList to report a window list, without a system
        // menu.
        Popup popup = banc.Menu({QStringLiteral("Fenêtre 1")}, 40000);
        bool sys = false;
        QVERIFY(banc.menus->IsWindowList(popup, sys));
        QVERIFY(!sys);
    }

    void largePopup()
    {
        Banc banc;
        QStringList textes;
        // Fifty-one items are enough to mark the panel large.
        for (int i = 0; i < 51; ++i)
            textes << QStringLiteral("x");
        Popup popup = banc.Menu(textes);
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        PanelRecord panel;
        banc.menus->GetPanelItem(&popup, panel);
        QVERIFY(panel.IsLarge);
    }

    // A side bar beside items that fit: one column of items, broken from the bar without a line.
    void sidebarFits()
    {
        // The bar sits at position 0; items 1 to 4 include one separator.
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}"), QStringLiteral("Un"),
                                 QStringLiteral("Deux"), QStringLiteral("-"), QStringLiteral("Trois")});
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        QCOMPARE(popup.items[0].columnBreak, 0);
        // Item 1 starts a new column after the bar, with break 1; no other item breaks.
        QCOMPARE(popup.items[1].columnBreak, 1);
        QCOMPARE(popup.items[2].columnBreak, 0);
        const MenuItemRecord bar = banc.Record(popup, 0);
        // The bar is as tall as the items: three rows of 22 plus the 6-pixel separator, 72. The
        // plan reports the same height.
        QCOMPARE(bar.ItemHeight, 22 * 3 + 6);
        // The declared Width of 0 gives the 35-pixel minimum.
        QCOMPARE(bar.ItemWidth, 35);
        QCOMPARE(bar.ItemMargin, -12);
        QCOMPARE(bar.RightText, QString());
        QVERIFY(!popup.items[0].checked);
        PanelRecord panel;
        banc.menus->GetPanelItem(&popup, panel);
        QCOMPARE(panel.SidebarID, 100);
        const SidebarPlan *plan = banc.menus->GetSidebarPlan(&popup);
        QVERIFY(plan);
        QCOMPARE(plan->kind, SidebarPlan::Image);
        QCOMPARE(plan->height, 72);

        // The next opening reuses everything: the bar is not planned again.
        banc.menus->SetSidebarBitmap(&popup, QImage(35, 72, QImage::Format_RGB32));
        // With a bitmap stored, a second conversion keeps the plan, and the panel exposes the
        // bitmap.
        banc.menus->IsWindowList(popup, sys);
        banc.menus->GetPanelItem(&popup, panel);
        QVERIFY(!panel.hSidebarBitmap.isNull());

        // The end of the menu loop puts the bar back as a plain item, converted again next time.
        banc.menus->UpdateMenuItems(popup);
        // UpdateMenuItems restores the declaration text, the plain drawing and the original key,
        // so the next opening parses the bar again.
        QCOMPARE(popup.items[0].text, QStringLiteral("{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}"));
        QVERIFY(!popup.items[0].ownerDrawn);
        QCOMPARE(popup.items[0].key, static_cast<const void *>(&banc.cles[0]));
    }

    // Items taller than the screen beside a side bar: equal columns separated by bars.
    void sidebarOverflow()
    {
        Banc banc;
        // 117 pixels tall: room for five 22-pixel rows with 7 to spare.
        banc.env.screen = QSize(800, 22 * 5 + 7);
        QStringList textes{QStringLiteral("{Sidebar|Text:Cofrelis|FSize:8}")};
        for (int i = 1; i <= 12; ++i)
            textes << QStringLiteral("Article %1").arg(i);
        textes[12] += QStringLiteral("\tF12");
        Popup popup = banc.Menu(textes);
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        QList<int> breaks;
        for (const MenuEntry &e : popup.items)
            breaks << e.columnBreak;
        // The bar breaks from item 1 with 1, then items 6 and 11 start new columns with 2. The
        // twelve items split 5, 5 and 2.
        QCOMPARE(breaks, (QList<int>{0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}));
        // The bar takes the height of a full column, 5 × 22.
        QCOMPARE(banc.Record(popup, 0).ItemHeight, 22 * 5);
        // The last column has the right text: only its items get the margin.
        QCOMPARE(banc.Record(popup, 5).ItemMargin, 0);
        // Item 12 carries "\tF12", so only its column, items 11 and 12, gets the margin of 15.
        QCOMPARE(banc.Record(popup, 11).ItemMargin, 15);
        QCOMPARE(banc.Record(popup, 12).ItemMargin, 15);
        QCOMPARE(banc.menus->GetSidebarPlan(&popup)->kind, SidebarPlan::Text);
    }

    // A width no int holds, or wider than the screen: the bar is as wide as the screen, never
    // narrower than 35.
    void sidebarWidthBounded_data()
    {
        // Widths are clamped to between 35 and the 800-pixel screen; a fractional width rounds, so
        // 120.5 gives 121. The record and the plan must agree.
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<int>("width");
        QTest::newRow("image, 3e9") << "{Sidebar|IMG:ImTool(1)|Width:3000000000}" << 800;
        QTest::newRow("image, 2e9") << "{Sidebar|IMG:ImTool(1)|Width:2000000000}" << 800;
        QTest::newRow("text, 2e9") << "{Sidebar|Text:Cofrelis|Width:2000000000}" << 800;
        // A negative width that no int holds gives the minimum, 35.
        QTest::newRow("text, -3e9") << "{Sidebar|Text:Cofrelis|Width:-3000000000}" << 35;
        QTest::newRow("image, screen") << "{Sidebar|IMG:ImTool(1)|Width:800}" << 800;
        QTest::newRow("image, 120.5") << "{Sidebar|IMG:ImTool(1)|Width:120.5}" << 121;
    }
    void sidebarWidthBounded()
    {
        QFETCH(QString, declaration);
        QFETCH(int, width);
        Banc banc;
        banc.env.screen = QSize(800, 600);
        Popup popup = banc.Menu({declaration, QStringLiteral("Un")});
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        QCOMPARE(banc.Record(popup, 0).ItemWidth, width);
        QCOMPARE(banc.menus->GetSidebarPlan(&popup)->width, width);
    }

    // NoScroll with items that overflow removes the bar instead of making columns; UpdateMenuItems
    // puts it back.
    void sidebarNoScroll()
    {
        Banc banc;
        banc.env.screen = QSize(800, 22 * 5 + 7);
        QStringList textes{QStringLiteral("{Sidebar|Text:Cofrelis|NoScroll}")};
        for (int i = 1; i <= 12; ++i)
            textes << QStringLiteral("Article %1").arg(i);
        Popup popup = banc.Menu(textes);
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        // Thirteen entries come in and twelve remain once the bar is removed.
        QCOMPARE(popup.items.size(), std::size_t(12));
        for (const MenuEntry &e : popup.items)
            QCOMPARE(e.columnBreak, 0);
        MenuItemRecord bar;
        // The removed bar's record can still be read by its key, and it carries FlagSidebarRemoved
        // until the restore.
        banc.menus->GetMenuItem(&banc.cles[0], &popup, bar);
        QVERIFY(bar.has(FlagSidebarRemoved));

        banc.menus->UpdateMenuItems(popup);
        QCOMPARE(popup.items.size(), std::size_t(13));
        banc.menus->GetMenuItem(&banc.cles[0], &popup, bar);
        QVERIFY(!bar.has(FlagSidebarRemoved));
    }

    // An lvDays block creates a submenu during conversion. Its generated items take their own ids,
    // start at 32499 and inherit the parent's tip.
    void childRecordsAndEmptyLookups()
    {
        Banc banc;
        Popup popup = banc.Menu({QStringLiteral("Jours{lvDays:0|Tip:Un jour}")});
        bool sys = false;
        banc.menus->IsWindowList(popup, sys);
        // The generated submenu is converted like any other popup before its records are read.
        Popup &jours = *popup.items[0].submenu;
        banc.menus->IsWindowList(jours, sys);
        MenuItemRecord r;
        banc.menus->GetMenuItem(jours.items[0].key, &jours, r);
        QCOMPARE(r.ItemID, 32499);
        QCOMPARE(r.ItemTip, QStringLiteral("Un jour"));
        MenuCurrent courant;
        banc.menus->GetPanelItem(&jours, courant.CurrentPanel);
        QCOMPARE(courant.CurrentPanel.hPopup, &jours);
        QVERIFY(courant.CurrentPanel.IsLarge == false);

        // A popup that was never converted gives an empty record, an empty tip and no side bar
        // plan.
        Popup inconnu;
        banc.menus->GetMenuItem(&banc.cles[5], &inconnu, r);
        QCOMPARE(r.ItemID, 0);
        QCOMPARE(r.SourceText, QString());
        QCOMPARE(banc.menus->Tips(&banc.cles[5], &inconnu), QString());
        QVERIFY(!banc.menus->GetSidebarPlan(&inconnu));
    }
};

// No GUI is needed: the measurer is fake, and fonts and images are only built, never shown.
QTEST_GUILESS_MAIN(TstAnalyse)
#include "tst_menus_analyse.moc"
