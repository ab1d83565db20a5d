/*
 * Qt Test cases for the list popups a menu item can open, and for what choosing an entry in them
 * yields. GeneratedListContents builds colour, month, weekday, state and day-of-month lists from
 * an "lv…:" key, its value and a ListSettings holding today, the saved font colour and the system
 * colours. ControlListContents mirrors a fake list control. Every entry carries its meaning in a
 * trailing "{gControl:…|…}" block. SelectionForEntry and ColorDialogAnswer read that block back
 * into a SelectionEffect. The last two slots drive the same path through cMenuItems: IsWindowList
 * attaches and fills submenus, then GetMenuItem, Tips and MenuSelected read items by their key
 * pointers.
 */
#include "fauxmenus.h"

#include "lists.h"
#include "menuitems.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

namespace {

// Fixes today's date, so the rows that check the current month, weekday or day stay stable.
// fontColor stands for the saved colour that decides which colour entry is checked.
ListSettings Reglages(int fontColor = 0)
{
    // A Wednesday.
    return ListSettings{QDate(2024, 5, 15), fontColor, CouleursTest()};
}

// Ids are turned into strings, so a whole list compares in one QCOMPARE with readable output.
QStringList Ids(const ListPopupContents &c)
{
    QStringList ids;
    for (const ListEntry &e : c.entries)
        ids << QString::number(e.id);
    return ids;
}

// Returns the indexes of the checked entries, not their ids.
QList<int> Checked(const ListPopupContents &c)
{
    QList<int> checked;
    for (int i = 0; i < c.entries.size(); ++i)
        if (c.entries[i].checked)
            checked << i;
    return checked;
}

// Text before the first brace; when there is no brace, indexOf gives -1, and QString::left with a
// negative count returns the whole text.
QString Caption(const ListEntry &e)
{
    return e.text.left(e.text.indexOf(QLatin1Char('{')));
}

} // namespace

class TstListes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The colour list has 26 entries: a default entry (id 32499), the named colours, a disabled
    // separator and the custom-colour entry. The ID part of the value becomes lvID in each block.
    void colours()
    {
        const ListPopupContents c = GeneratedListContents(QStringLiteral("lvColors:"), QStringLiteral("vbRed:ID:texte"), QStringLiteral("Couleur"), Reglages());
        QCOMPARE(c.entries.size(), 26);
        QCOMPARE(c.entries[0].text, QStringLiteral("Couleur par Défaut{gControl:0|lvID:texte|LColor:16761024}"));
        // Ids count down by one from 32499: entry 23 has 32476 and entry 25 has 32474.
        QCOMPARE(c.entries[0].id, 32499);
        QCOMPARE(c.entries[1].text, QStringLiteral("Noir{gControl:0|lvID:texte|LColor:0}"));
        QCOMPARE(Caption(c.entries[14]), QStringLiteral("Pêche"));
        QCOMPARE(c.entries[23].text, QStringLiteral("Jaune{gControl:0|lvID:texte|LColor:65535}"));
        QCOMPARE(c.entries[23].id, 32476);
        // The separator is just "-" with a Raised flag and is disabled; the custom entry after it
        // is enabled.
        QCOMPARE(c.entries[24].text, QStringLiteral("-{Raised}"));
        QCOMPARE(c.entries[24].id, 32475);
        QVERIFY(c.entries[24].disabled);
        QCOMPARE(c.entries[25].text, QStringLiteral("Sélectionner une couleur Personnalisée{gControl:0|lvID:texte|LDefClr:255|LColor:-1}"));
        QCOMPARE(c.entries[25].id, 32474);
        QVERIFY(!c.entries[25].disabled);
        QCOMPARE(c.defaultTip, QStringLiteral("Couleur"));
        // No saved colour: black is checked.
        QCOMPARE(Checked(c), QList<int>{1});
    }

    // Which colour is checked comes from the saved colour in the settings, not from the value
    // passed ("0" on every row).
    void colourChecks_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("black by default") << 0 << QList<int>{1};
        QTest::newRow("red") << 0x0000FF << QList<int>{16};
        // A saved -1, as left by a cancelled dialog, checks no entry.
        QTest::newRow("after a cancel") << -1 << QList<int>{};
    }
    void colourChecks()
    {
        QFETCH(int, saved);
        QTEST(Checked(GeneratedListContents(QStringLiteral("lvColors:"), QStringLiteral("0"), {}, Reglages(saved))), "checked");
    }

    // Only the custom entry's end is compared: LDefClr takes a number from the value, "bleu" falls
    // back to -1, and LColor stays -1.
    void customColourStart_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("end");
        QTest::newRow("none") << "0" << "|LDefClr:0|LColor:-1}";
        QTest::newRow("minus one") << "-1" << "|LDefClr:-1|LColor:-1}";
        QTest::newRow("unknown word") << "bleu" << "|LDefClr:-1|LColor:-1}";
        QTest::newRow("number") << "12615680" << "|LDefClr:12615680|LColor:-1}";
    }
    void customColourStart()
    {
        QFETCH(QString, value);
        const auto c = GeneratedListContents(QStringLiteral("lvColors:"), value, {}, Reglages());
        QTEST(c.entries.last().text.mid(c.entries.last().text.indexOf(QLatin1String("|LDefClr"))), "end");
        // With no ID in the value, the block carries an empty lvID.
        QVERIFY(c.entries.last().text.contains(QLatin1String("lvID:|")));
    }

    // The leading number picks the month to check, and 0 means the month of Reglages (May, index
    // 4). A Group key inserts quarter headers.
    void months_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("plain, current month")
            << "0" << QStringList{"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"}
            << QList<int>{4};
        // Calendar quarters put a header before each three months, so March is at index 3.
        QTest::newRow("calendar quarters")
            << "3:Group:CYQtr"
            << QStringList{"-First Quarter", "janvier", "février", "mars", "-Second Quarter", "avril", "mai", "juin",
                           "-Third Quarter", "juillet", "août", "septembre", "-Fourth Quarter", "octobre", "novembre", "décembre"}
            << QList<int>{3};
        // Fiscal quarters start from the given month 10, so octobre sits at index 1 and is the one
        // checked.
        QTest::newRow("fiscal quarters")
            << "10:Group:FYQtr:ID:m"
            << QStringList{"-1st Fiscal Quarter", "octobre", "novembre", "décembre", "-2nd Fiscal Quarter", "janvier", "février", "mars",
                           "-3rd Fiscal Quarter", "avril", "mai", "juin", "-4th Fiscal Quarter", "juillet", "août", "septembre"}
            << QList<int>{1};
    }
    void months()
    {
        QFETCH(QString, value);
        const auto c = GeneratedListContents(QStringLiteral("lvMonths:"), value, {}, Reglages());
        QStringList captions;
        for (const ListEntry &e : c.entries)
            captions << Caption(e);
        QTEST(captions, "captions");
        QTEST(Checked(c), "checked");
        for (int i = 0; i < c.entries.size(); ++i) {
            // Ids count down by one; the plain 12-month list starts at 32499, while grouped lists
            // start at 32500 with their first header.
            QCOMPARE(c.entries[i].id, 32500 - i - (c.entries.size() == 12 ? 1 : 0));
            // Headers are exactly the entries whose text begins with "-", and only they are
            // disabled.
            QCOMPARE(c.entries[i].disabled, c.entries[i].text.startsWith(QLatin1Char('-')));
        }
        // LMonth keeps the calendar month number (10 for octobre) even when fiscal order moves it
        // to index 1.
        if (value.contains(QLatin1String("FYQtr"))) {
            QCOMPARE(c.entries[0].text, QStringLiteral("-1st Fiscal Quarter{Raised}"));
            QCOMPARE(c.entries[1].text, QStringLiteral("octobre{gControl:0|lvID:m|LMonth:10}"));
        }
    }

    // With value 0 the weekday of "today" is checked; otherwise the value counts from Sunday as 1,
    // so "2" checks lundi at index 1.
    void weekdays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("on a Wednesday") << QDate(2024, 5, 15) << "0" << QList<int>{3};
        QTest::newRow("on a Sunday") << QDate(2024, 5, 19) << "0" << QList<int>{0};
        QTest::newRow("on a Saturday, Monday asked") << QDate(2024, 5, 18) << "2" << QList<int>{1};
    }
    void weekdays()
    {
        QFETCH(QDate, today);
        QFETCH(QString, value);
        const auto c = GeneratedListContents(QStringLiteral("lvDays:"), value, {}, ListSettings{today, 0, CouleursTest()});
        QStringList captions;
        for (const ListEntry &e : c.entries)
            captions << Caption(e);
        QCOMPARE(captions, (QStringList{"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"}));
        QCOMPARE(Ids(c), (QStringList{"32499", "32498", "32497", "32496", "32495", "32494", "32493"}));
        // LDay is the index plus one: mardi at index 2 carries 3.
        QCOMPARE(c.entries[2].text, QStringLiteral("mardi{gControl:0|lvID:|LDay:3}"));
        QTEST(Checked(c), "checked");
    }

    // A value that is just the two-letter code checks nothing, even once ":ID:etat" is removed;
    // "mass" checks Massachusettes.
    void states_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("code alone") << "MA" << QList<int>{};
        QTest::newRow("code and more") << "mass:ID:etat" << QList<int>{21};
        QTest::newRow("code alone once the identifier is out") << "MA:ID:etat" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void states()
    {
        QFETCH(QString, value);
        const auto c = GeneratedListContents(QStringLiteral("lvStates:"), value, {}, Reglages());
        // 51 entries, District of Columbia included, with the large flag set; ids run from 32499
        // down to 32449.
        QCOMPARE(c.entries.size(), 51);
        QVERIFY(c.large);
        QCOMPARE(c.entries[0].text.left(24), QStringLiteral("Alabama{gControl:0|lvID:"));
        QVERIFY(c.entries[8].text.startsWith(QLatin1String("District of Columbia{")));
        QVERIFY(c.entries[21].text.startsWith(QLatin1String("Massachusettes{")));
        // Each state entry ends with its two-letter code in LState.
        QVERIFY(c.entries[21].text.endsWith(QLatin1String("|LState:MA}")));
        QVERIFY(c.entries[50].text.startsWith(QLatin1String("Wyoming{")));
        QCOMPARE(c.entries[50].id, 32449);
        QTEST(Checked(c), "checked");
    }

    // The value is month, then optional Year: and Day:; missing parts come from Reglages, so day
    // 15 is checked at index 14.
    void daysOfMonth_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("checked");
        // The day count follows the year: 29 for February 2024 and 28 for February 2023.
        QTest::newRow("leap February") << "2:Year:2024:Day:15" << 29 << QList<int>{14};
        QTest::newRow("February") << "2:Year:2023:Day:28" << 28 << QList<int>{27};
        QTest::newRow("current month and day") << "0" << 31 << QList<int>{14};
        // With no year, the settings' year is used; April gets 30 days, and day 15 is still
        // checked.
        QTest::newRow("no year given") << "4" << 30 << QList<int>{14};
        // Month 13 gives an empty list.
        QTest::newRow("month 13") << "13" << 0 << QList<int>{};
        // Years no date of the lists can hold, and numbers no int holds: nothing rather than wrong dates.
        QTest::newRow("year 99999999") << "2:Year:99999999" << 0 << QList<int>{};
        QTest::newRow("year 99999999999") << "2:Year:99999999999" << 0 << QList<int>{};
        QTest::newRow("month 4294967298") << "4294967298:Year:2024" << 0 << QList<int>{};
        // Year 9999 is still built with 31 days, but a day number that overflows int checks no
        // entry.
        QTest::newRow("last year held") << "12:Year:9999:Day:4294967311" << 31 << QList<int>{};
    }
    // Ids count down from 32499 whatever the month length.
    void daysOfMonth()
    {
        QFETCH(QString, value);
        const auto c = GeneratedListContents(QStringLiteral("lvMonth:"), value, {}, Reglages());
        QTEST(int(c.entries.size()), "count");
        QTEST(Checked(c), "checked");
        for (int i = 0; i < c.entries.size(); ++i)
            QCOMPARE(c.entries[i].id, 32499 - i);
    }

    // Entry 14 of February 2024 carries LDate:45337, which DateFromSerial maps back to 15 February
    // 2024; the caption names the day and its weekday.
    void dayOfMonthEntry()
    {
        const auto c = GeneratedListContents(QStringLiteral("lvMonth:"), QStringLiteral("2:Year:2024"), {}, Reglages());
        const ListEntry &e = c.entries[14];
        QVERIFY(e.text.endsWith(QLatin1String("{gControl:0|lvID:|LDate:45337}")));
        QVERIFY2(Caption(e).contains(QLatin1String("15, jeudi")), qPrintable(e.text));
        QCOMPARE(DateFromSerial(45337), QDate(2024, 2, 15));
    }

    // Fonts, drives and unknown keys give no entries from this function.
    void emptyLists()
    {
        for (const char *key : {"lvFonts:", "lvDrives:", "lvAutre:"})
            QVERIFY(GeneratedListContents(QLatin1String(key), QStringLiteral("1"), {}, Reglages()).entries.isEmpty());
    }

    // A single-select list box: ids start at 32500, and the control's current index is checked.
    void controlList()
    {
        FausseListe liste;
        liste.entries = QStringList{"Un", "Deux & trois", "Quatre{IMG:i 1}"};
        liste.current = 1;
        const auto c = ControlListContents(&liste, QStringLiteral("Liste"), ListBox, QStringLiteral("{LB:Liste|Tip:Choisir|"));
        QVERIFY(c);
        QCOMPARE(Ids(*c), (QStringList{"32500", "32499", "32498"}));
        QCOMPARE(Checked(*c), QList<int>{1});
        QCOMPARE(c->entries[0].text, QStringLiteral("Un{gControl:Liste|LIndex:0|gType:1}"));
        // Ampersands are doubled so they show literally in the menu.
        QCOMPARE(c->entries[1].text, QStringLiteral("Deux && trois{gControl:Liste|LIndex:1|gType:1}"));
        // A block already in the item text is merged after gType rather than kept as a second
        // block.
        QCOMPARE(c->entries[2].text, QStringLiteral("Quatre{gControl:Liste|LIndex:2|gType:1|IMG:i 1}"));
        // The Tip in the params becomes the list's default tip.
        QCOMPARE(c->defaultTip, QStringLiteral("Choisir"));
        QVERIFY(!c->large);
    }

    // An empty combo gets one disabled placeholder with LIndex:x. A multi-select list checks its
    // selected set and ignores current, and marks entries gType:2.
    void controlListKinds()
    {
        FausseListe vide;
        const auto combo = ControlListContents(&vide, QStringLiteral("Combo"), ListCombo, {});
        QCOMPARE(combo->entries.size(), 1);
        QCOMPARE(combo->entries[0].text, QStringLiteral("-No Selections Available{gControl:Combo|LIndex:x|gType:0|Raised}"));
        QCOMPARE(combo->entries[0].id, 32500);
        QVERIFY(combo->entries[0].disabled);

        FausseListe multi;
        multi.multi = true;
        multi.entries = QStringList{"a", "b", "c"};
        multi.selected = {0, 2};
        multi.current = 1;
        const auto m = ControlListContents(&multi, QStringLiteral("Multi"), ListBox, {});
        QCOMPARE(Checked(*m), (QList<int>{0, 2}));
        QVERIFY(m->entries[0].text.endsWith(QLatin1String("|gType:2}")));

        FausseListe colonnes;
        colonnes.columns = true;
        // Lists with columns or drawn entries, and a null control, give no contents at all.
        QVERIFY(!ControlListContents(&colonnes, QStringLiteral("L"), ListBox, {}));
        FausseListe dessine;
        dessine.drawn = true;
        QVERIFY(!ControlListContents(&dessine, QStringLiteral("C"), ListCombo, {}));
        QVERIFY(!ControlListContents(nullptr, QStringLiteral("C"), ListCombo, {}));
    }

    // A real temporary file lets existing and missing paths be told apart.
    void fileLists()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        FausseListe noms;
        noms.entries = QStringList{"notes.txt"};
        // With Files: set to a folder, each entry gets that folder, with a trailing slash, as
        // gEXE, and the list is marked large.
        const auto dossier = ControlListContents(&noms, QStringLiteral("L"), ListBox, QStringLiteral("{LB:L|Files:") + dir.path() + QStringLiteral("|"));
        QCOMPARE(dossier->entries[0].text, QStringLiteral("notes.txt{gControl:L|LIndex:0|gEXE:") + dir.path() + QStringLiteral("/|gType:1}"));
        QVERIFY(dossier->large);

        FausseListe chemins;
        chemins.entries = QStringList{dir.filePath(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("absent.txt"))};
        // With Files:-1 the entries are full paths: the caption keeps only the file name, and gEXE
        // is given only when the file exists.
        const auto complets = ControlListContents(&chemins, QStringLiteral("L"), ListBox, QStringLiteral("{LB:L|Files:-1|"));
        QCOMPARE(complets->entries[0].text, QStringLiteral("notes.txt{gControl:L|LIndex:0|gType:1|gEXE:") + dir.path() + QStringLiteral("/}"));
        // For the missing file the block ends with an empty part, "|}".
        QCOMPARE(complets->entries[1].text, QStringLiteral("absent.txt{gControl:L|LIndex:1|gType:1|}"));
        QVERIFY(complets->large);
    }

    // Each L… key in an entry's block selects the category; numbers come back as doubles, and the
    // rest as strings or a date.
    void selectionEffects_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("colour") << "Rouge{gControl:0|lvID:t|LColor:255}" << "Color" << QVariant(255.0);
        QTest::newRow("weekday") << "mardi{gControl:0|lvID:t|LDay:3}" << "WeekDay" << QVariant(3.0);
        QTest::newRow("month") << "mars{gControl:0|lvID:t|LMonth:3}" << "Month" << QVariant(3.0);
        QTest::newRow("state") << "Ohio{gControl:0|lvID:t|LState:OH}" << "State" << QVariant(QStringLiteral("OH"));
        QTest::newRow("date") << "x{gControl:0|lvID:t|LDate:45337}" << "DayOfMonth" << QVariant(QDate(2024, 2, 15));
        QTest::newRow("font") << "x{gControl:0|lvID:t|LFont:DejaVu Sans}" << "Font" << QVariant(QStringLiteral("DejaVu Sans"));
        QTest::newRow("drive") << "x{gControl:0|lvID:t|LDrv:/media/cle}" << "Drive" << QVariant(QStringLiteral("/media/cle"));
    }
    void selectionEffects()
    {
        QFETCH(QString, source);
        MenuItemRecord record;
        record.SourceText = source;
        // nullptr for the controls is enough, because generated-list entries do not refer to a
        // control.
        const SelectionEffect e = SelectionForEntry(record, nullptr);
        QVERIFY(e.handled);
        QCOMPARE(e.action, SelectionEffect::CustomSelection);
        QCOMPARE(e.userID, QStringLiteral("t"));
        QTEST(e.category, "category");
        QTEST(e.value, "value");
        // fontColor is set only for colours and fontName only for fonts, both kept as strings.
        QCOMPARE(e.fontColor.has_value(), e.category == QLatin1String("Color"));
        QCOMPARE(e.fontName.has_value(), e.category == QLatin1String("Font"));
        if (e.fontName)
            QCOMPARE(*e.fontName, QStringLiteral("DejaVu Sans"));
        if (e.fontColor)
            QCOMPARE(*e.fontColor, QStringLiteral("255"));
    }

    // An entry with LColor:-1 asks for a colour, starting from its LDefClr value.
    void customColourChoice()
    {
        MenuItemRecord record;
        record.SourceText = QStringLiteral("Sélectionner{gControl:0|lvID:t|LDefClr:255|LColor:-1}");
        const SelectionEffect ask = SelectionForEntry(record, nullptr);
        QCOMPARE(ask.action, SelectionEffect::AskColor);
        QCOMPARE(ask.startColor, 255);

        // A cancel is not handled but still reports fontColor "-1", the saved value that then
        // checks no colour entry.
        const SelectionEffect cancelled = ColorDialogAnswer(ask, std::nullopt);
        QVERIFY(!cancelled.handled);
        QCOMPARE(cancelled.action, SelectionEffect::None);
        QCOMPARE(*cancelled.fontColor, QStringLiteral("-1"));

        // A chosen colour becomes an ordinary Color selection under the entry's lvID, with the
        // number both as value and as fontColor text.
        const SelectionEffect chosen = ColorDialogAnswer(ask, 0x123456);
        QVERIFY(chosen.handled);
        QCOMPARE(chosen.action, SelectionEffect::CustomSelection);
        QCOMPARE(chosen.category, QStringLiteral("Color"));
        QCOMPARE(chosen.userID, QStringLiteral("t"));
        QCOMPARE(chosen.value.toInt(), 0x123456);
        QCOMPARE(*chosen.fontColor, QString::number(0x123456));

        record.SourceText = QStringLiteral("S{gControl:0|lvID:t|LDefClr:-1|LColor:-1}");
        QCOMPARE(SelectionForEntry(record, nullptr).startColor, -1);
        // 16 grey presets, from 0x0F0F0F to 0xF0F0F0.
        QCOMPARE(CustomColorGreys().size(), 16);
        QCOMPARE(CustomColorGreys().first(), 0x0F0F0F);
        QCOMPARE(CustomColorGreys().last(), 0xF0F0F0);
    }

    // Through the menu instance: a control list opened from an item, then an entry chosen.
    void controlListChoice()
    {
        FauxMesureur mesureur;
        FausseListe liste;
        liste.entries = QStringList{"un", "deux", "trois"};
        liste.current = 1;
        FausseListe multi;
        multi.multi = true;
        multi.entries = QStringList{"a", "b"};
        multi.selected = {0};
        FauxControles controles;
        controles.lists.insert(QStringLiteral("Liste"), &liste);
        controles.lists.insert(QStringLiteral("Multi"), &multi);
        MenuEnvironment env;
        env.measurer = &mesureur;
        env.controls = &controles;
        env.fonts = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 9);
        // The menu object reads controls, measurer and fonts only through env, so all three must
        // outlive it.
        cMenuItems menus(env);

        Popup popup;
        int cles[4];
        popup.items = {Entree(&cles[0], 1, QStringLiteral("Choix{LB:Liste}")),
                       Entree(&cles[1], 2, QStringLiteral("Plusieurs{LB:Multi}")),
                       Entree(&cles[2], 3, QStringLiteral("Ailleurs{LB:Inconnue}")),
                       Entree(&cles[3], 4, QStringLiteral("Ordinaire"))};
        bool sys = false;
        // Running IsWindowList over the parent gives a submenu to each LB: item that names a
        // registered control.
        menus.IsWindowList(popup, sys);
        QVERIFY(popup.items[0].submenu);
        QVERIFY(popup.items[1].submenu);
        QVERIFY(!popup.items[2].submenu); // only registered controls give lists

        Popup &sous = *popup.items[0].submenu;
        // Running it over the submenu fills it from the control, just as ControlListContents
        // would.
        menus.IsWindowList(sous, sys);
        QCOMPARE(sous.items.size(), std::size_t(3));
        QCOMPARE(sous.items[0].id, 32500);
        QCOMPARE(sous.items[2].id, 32498);
        QVERIFY(sous.items[1].checked);
        // Choosing in a single-select list sets the control's current index to that entry's index.
        SelectionEffect e = menus.MenuSelected(sous.items[2].key, &sous);
        QVERIFY(e.handled);
        QCOMPARE(e.action, SelectionEffect::SelectInControl);
        QCOMPARE(e.control, QStringLiteral("Liste"));
        QCOMPARE(e.index, 2);
        QCOMPARE(e.mode, SelectionEffect::SetCurrent);

        Popup &plusieurs = *popup.items[1].submenu;
        menus.IsWindowList(plusieurs, sys);
        // In a multi-select list choosing toggles: the selected "a" gives Unselect, and "b" gives
        // Select.
        QCOMPARE(menus.MenuSelected(plusieurs.items[0].key, &plusieurs).mode, SelectionEffect::Unselect);
        QCOMPARE(menus.MenuSelected(plusieurs.items[1].key, &plusieurs).mode, SelectionEffect::Select);

        // The host's own item: not handled here.
        QVERIFY(!menus.MenuSelected(popup.items[3].key, &popup).handled);

        // The control is gone: the choice is taken, with nothing to do.
        controles.lists.remove(QStringLiteral("Liste"));
        // The submenu still exists, so the choice is handled, but with action None.
        e = menus.MenuSelected(sous.items[0].key, &sous);
        QVERIFY(e.handled);
        QCOMPARE(e.action, SelectionEffect::None);
    }

    // savedFontColor returns red, so the generated colour list should check red at index 16.
    void generatedListThroughMenu()
    {
        FauxMesureur mesureur;
        MenuEnvironment env;
        env.measurer = &mesureur;
        env.fonts = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 9);
        env.savedFontColor = [] { return 0x0000FF; };
        cMenuItems menus(env);
        Popup popup;
        int cle = 0;
        popup.items = {Entree(&cle, 7, QStringLiteral("Couleur{lvColors:vbRed:ID:fond|Tip:Couleur du texte}\tF2"))};
        bool sys = false;
        menus.IsWindowList(popup, sys);
        MenuItemRecord item;
        // GetMenuItem finds the item by its key pointer and fills a record with its flags and
        // sizes.
        menus.GetMenuItem(&cle, &popup, item);
        QVERIFY(item.has(FlagGeneratedList));
        QVERIFY(item.has(FlagOpensPopup));
        // The tab shortcut is dropped from an item that opens a generated list.
        QCOMPARE(item.RightText, QString());
        // The right text's width is taken back: the caption alone, plus 40.
        QCOMPARE(item.ItemWidth, 7 * 6 + 40);

        Popup &couleurs = *popup.items[0].submenu;
        menus.IsWindowList(couleurs, sys);
        QVERIFY(couleurs.items[16].checked);
        // An entry with no tip of its own gets the Tip given on the parent item.
        QCOMPARE(menus.Tips(couleurs.items[3].key, &couleurs), QStringLiteral("Couleur du texte"));
        MenuItemRecord rouge;
        menus.GetMenuItem(couleurs.items[16].key, &couleurs, rouge);
        QVERIFY(rouge.has(FlagColorEntry));
        // Colour entries get an item margin of 10.
        QCOMPARE(rouge.ItemMargin, 10);
        const SelectionEffect e = menus.MenuSelected(couleurs.items[16].key, &couleurs);
        QCOMPARE(e.category, QStringLiteral("Color"));
        // lvID comes from the ID part of the parent's lvColors value.
        QCOMPARE(e.userID, QStringLiteral("fond"));
        QCOMPARE(e.value.toDouble(), 255.0);

        // Every opening builds the list again, under a new popup.
        const Popup *avant = popup.items[0].submenu.get();
        // Holds the old popup alive, so its address cannot be reused by the new one and the
        // comparison below stays meaningful.
        const std::shared_ptr<Popup> garde = popup.items[0].submenu;
        menus.IsWindowList(popup, sys);
        QVERIFY(popup.items[0].submenu.get() != avant);
        // SubMenu no longer knows the replaced popup, only the new one.
        QVERIFY(!menus.SubMenu(avant));
        QVERIFY(menus.SubMenu(popup.items[0].submenu.get()));
    }
};

// Runs the class under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstListes)
#include "tst_menus_listes.moc"
