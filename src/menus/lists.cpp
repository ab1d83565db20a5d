/*
 * Builds the contents of list popups and interprets the entry chosen in one. GeneratedListContents
 * makes fixed lists (colours, months, weekdays, states, days of a month) and ControlListContents
 * copies a host list control's items. Each entry's caption carries a "{...}" parameter block
 * naming its source and value key. SelectionForEntry later reads that block back from the chosen
 * item to decide what selecting it does, and ColorDialogAnswer turns a colour dialog's result into
 * the same SelectionEffect. Entry IDs count down from FirstListID.
 */
#include "lists.h"

#include "caption.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <limits>

namespace cofrelis::menus {

namespace {

const QLocale &French()
{
    // Built once; month and weekday names come out in French.
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

// The last year a date of the lists can hold.
constexpr int MaxListYear = 9999;

// The whole number a text begins with, within what an int holds.
int WholeNumber(const QString &text)
{
    // Example: "  12.7x" gives 12.7, which is truncated to 12; values beyond int clamp to its
    // limits.
    return BoundedNumber(LeadingNumber(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// An inner key of a list value ("ID:", "Group:", "Year:", "Day:"), cut at its first ":".
QString InnerValue(const QString &listValue, const QString &key)
{
    // Anything after the first ':' of the found value is dropped.
    const QString value = GetKeyValue(listValue + QLatin1Char('|'), key);
    const int colon = value.indexOf(QLatin1Char(':'));
    return colon >= 0 ? value.left(colon) : value;
}

struct ColorName
{
    const char *name;
    int color;
};

// The 24 named colours with their colour numbers; entry k (from 1) gets the ID FirstListID - k.
const ColorName ListColors[] = {
    {"Couleur par Défaut", 0xFFC0C0}, {"Noir", 0x000000},       {"Bleu", 0xFF0000},
    {"Marron", 0x004466},             {"Cyan", 0xFFFF00},       {"Doré", 0x00AACC},
    {"Gris", 0x808080},               {"Vert Clair", 0x00FF00}, {"Vert Foncé", 0x008080},
    {"Ivoire", 0xF0FFFF},             {"Magenta", 0xFF00FF},    {"Bordeau", 0x000080},
    {"Bleu Foncé", 0x800000},         {"Orange", 0x00A5FF},     {"Pêche", 0xB9DAFF},
    {"Pourpre", 0x800080},            {"Rouge", 0x0000FF},      {"Gris Clair", 0xC0C0C0},
    {"Pêche Foncé", 0x8CB4D2},        {"Vert", 0x808000},       {"Turquoise", 0xD1CE00},
    {"Violet", 0x9020D0},             {"Blanc", 0xFFFFFF},      {"Jaune", 0x00FFFF},
};
static_assert(std::size(ListColors) == 24);

// Each state's name and two-letter code; entry k (from 1) gets the ID FirstListID - k.
const char *const States[][2] = {
    {"Alabama", "AL"},        {"Alaska", "AK"},         {"Arizona", "AZ"},        {"Arkansas", "AR"},
    {"California", "CA"},     {"Colorado", "CO"},       {"Connecticut", "CT"},    {"Delaware", "DE"},
    {"District of Columbia", "DC"}, {"Florida", "FL"},  {"Georgia", "GA"},        {"Hawaii", "HI"},
    {"Idaho", "ID"},          {"Illinois", "IL"},       {"Indiana", "IN"},        {"Iowa", "IA"},
    {"Kansas", "KS"},         {"Kentucky", "KY"},       {"Louisiana", "LA"},      {"Maine", "ME"},
    {"Maryland", "MD"},       {"Massachusettes", "MA"}, {"Michigan", "MI"},       {"Minnesota", "MN"},
    {"Mississippi", "MS"},    {"Missouri", "MO"},       {"Montana", "MT"},        {"Nebraska", "NE"},
    {"Nevada", "NV"},         {"New Hampshire", "NH"},  {"New Jersey", "NJ"},     {"New Mexico", "NM"},
    {"New York", "NY"},       {"North Carolina", "NC"}, {"North Dakota", "ND"},   {"Ohio", "OH"},
    {"Oklahoma", "OK"},       {"Oregon", "OR"},         {"Pennsylvania", "PA"},   {"Rhode Island", "RI"},
    {"South Carolina", "SC"}, {"South Dakota", "SD"},   {"Tennessee", "TN"},      {"Texas", "TX"},
    {"Utah", "UT"},           {"Vermont", "VT"},        {"Virginia", "VA"},       {"Washington", "WA"},
    {"West Virginia", "WV"},  {"Wisconsin", "WI"},      {"Wyoming", "WY"},
};
static_assert(std::size(States) == 51);

// Example: Block("7", "LMonth:", "3") gives "{gControl:0|lvID:7|LMonth:3}".
QString Block(const QString &userID, const char *valueKey, const QString &value)
{
    return QStringLiteral("{gControl:0|lvID:") + userID + QLatin1Char('|') + QLatin1String(valueKey) + value + QLatin1Char('}');
}

void Colors(ListPopupContents &out, const QString &listValue, const QString &userID, const ListSettings &settings)
{
    long long number = 0;
    // An empty value or -1 means no colour, and -1 is then passed to the custom entry as its
    // starting colour. The check marks in the list follow settings.savedFontColor, not listValue.
    const bool none = listValue.isEmpty() || (ReadNumber(listValue, number) && number == -1);
    const int preselected = none ? -1 : ColorFromString(listValue, -1, settings.colors);
    int k = 1;
    for (const ColorName &c : ListColors) {
        out.entries.append({QString::fromUtf8(c.name) + Block(userID, "LColor:", QString::number(c.color)),
                            FirstListID - k, c.color == settings.savedFontColor, false});
        ++k;
    }
    // The separator takes the 25th ID and the custom-colour entry the 26th, after the 24 colours.
    out.entries.append({QStringLiteral("-{Raised}"), FirstListID - 25, false, true});
    out.entries.append({QStringLiteral("Sélectionner une couleur Personnalisée{gControl:0|lvID:") + userID
                            + QStringLiteral("|LDefClr:") + QString::number(preselected) + QStringLiteral("|LColor:-1}"),
                        FirstListID - 1 - 25, false, false});
}

void Months(ListPopupContents &out, const QString &listValue, const QString &userID, const ListSettings &settings)
{
    // Zero, which includes text that is not a number, falls back to the current month.
    int preselected = WholeNumber(listValue);
    if (preselected == 0)
        preselected = settings.today.month();
    const QString group = InnerValue(listValue, QStringLiteral("Group:"));
    const bool calendar = group.compare(QLatin1String("CYQtr"), Qt::CaseInsensitive) == 0;
    const bool fiscal = group.compare(QLatin1String("FYQtr"), Qt::CaseInsensitive) == 0;
    static const char *const CalendarHeaders[] = {"First", "Second", "Third", "Fourth"};
    static const char *const FiscalHeaders[] = {"1st", "2nd", "3rd", "4th"};
    auto header = [&](int quarter) {
        return QLatin1Char('-') + QLatin1String(calendar ? CalendarHeaders[quarter] : FiscalHeaders[quarter])
               + QLatin1String(calendar ? " Quarter{Raised}" : " Fiscal Quarter{Raised}");
    };
    int counter = 1;
    if (calendar || fiscal)
        out.entries.append({header(0), FirstListID, false, true});
    for (int k = 1; k <= 12; ++k) {
        // The fiscal order starts at month 10 and wraps: k = 1 gives (9 % 12) + 1 = 10, and k = 4
        // gives 1.
        const int month = fiscal ? (k + 8) % 12 + 1 : k;
        // Quarter headers use IDs too. With groups, the first header is FirstListID and the first
        // month FirstListID - 1, the second header FirstListID - 4, and the last month FirstListID
        // - 15.
        if ((calendar || fiscal) && (k == 4 || k == 7 || k == 10)) {
            out.entries.append({header((k - 1) / 3), FirstListID - counter, false, true});
            ++counter;
        }
        // Only the month of this fixed date matters; it supplies the month's name.
        const QString name = French().toString(QDate(1962, month, 7), QStringLiteral("MMMM"));
        out.entries.append({name + Block(userID, "LMonth:", QString::number(month)), FirstListID - counter, month == preselected, false});
        ++counter;
    }
}

void Days(ListPopupContents &out, const QString &listValue, const QString &userID, const ListSettings &settings)
{
    int preselected = WholeNumber(listValue);
    if (preselected == 0)
        preselected = settings.today.dayOfWeek() % 7 + 1; // Sunday = 1
    // The coming Sunday, or today if today is Sunday. Example: on a Wednesday (3), it adds 4 days.
    // Entry k is then the weekday numbered k.
    const QDate sunday = settings.today.addDays(settings.today.dayOfWeek() % 7 == 0 ? 0 : 7 - settings.today.dayOfWeek());
    for (int k = 1; k <= 7; ++k) {
        const QString name = French().toString(sunday.addDays(k - 1), QStringLiteral("dddd"));
        out.entries.append({name + Block(userID, "LDay:", QString::number(k)), FirstListID - k, k == preselected, false});
    }
}

void StatesList(ListPopupContents &out, const QString &listValue, const QString &userID)
{
    // A value of fewer than three characters preselects nothing; otherwise its first two
    // characters are compared with each code, ignoring case.
    const QString preselected = listValue.size() >= 3 ? listValue.left(2) : QString();
    int k = 1;
    for (const auto &state : States) {
        const QString code = QLatin1String(state[1]);
        out.entries.append({QLatin1String(state[0]) + Block(userID, "LState:", code), FirstListID - k,
                            !preselected.isEmpty() && code.compare(preselected, Qt::CaseInsensitive) == 0, false});
        ++k;
    }
    out.large = true;
}

void DaysOfMonth(ListPopupContents &out, const QString &listValue, const QString &userID, const ListSettings &settings)
{
    int month = WholeNumber(listValue);
    if (month == 0)
        month = settings.today.month();
    // A month outside 1 to 12 gives an empty list.
    if (month < 1 || month > 12)
        return;
    // A missing year, or one below 1, falls back to the current year.
    int year = WholeNumber(InnerValue(listValue, QStringLiteral("Year:")));
    if (year < 1)
        year = settings.today.year();
    // Beyond what a date of the lists can hold, like a month out of range: no entries.
    if (year > MaxListYear)
        return;
    int preselected = WholeNumber(InnerValue(listValue, QStringLiteral("Day:")));
    if (preselected == 0)
        preselected = settings.today.day();
    const QDate first(year, month, 1);
    // One entry per day of the month, for example 29 for February of a leap year. Each entry's
    // "LDate:" carries the day's serial number.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(year, month, day);
        out.entries.append({French().toString(date, QStringLiteral("MMM d, dddd")) + Block(userID, "LDate:", QString::number(DateSerial(date))),
                            FirstListID - day, day == preselected, false});
    }
}

} // namespace

// Skips leading spaces, then takes an optional sign followed by digits and dots. Text that does
// not convert gives 0. Examples: "  -3.5 kg" gives -3.5, while "1.2.3" and "abc" give 0.
double LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
        ++i;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

int BoundedNumber(double value, int low, int high)
{
    // Written as !(value >= low) so that NaN also goes to low; values inside the range are
    // truncated toward zero, so 3.9 gives 3.
    if (!(value >= low))
        return low;
    if (value >= high)
        return high;
    return int(value);
}

int DateSerial(const QDate &date)
{
    // Whole days from a fixed origin date, negative before it. DateFromSerial reverses it, so
    // DateFromSerial(DateSerial(d)) == d.
    return int(QDate(1899, 12, 30).daysTo(date));
}

QDate DateFromSerial(int serial)
{
    return QDate(1899, 12, 30).addDays(serial);
}

ListPopupContents GeneratedListContents(const QString &listKey, const QString &listValue, const QString &tip,
                                        const ListSettings &settings)
{
    ListPopupContents out;
    out.defaultTip = tip;
    QString value = listValue;
    const QString userID = InnerValue(value, QStringLiteral("ID:"));
    if (!userID.isEmpty())
        value.remove(QStringLiteral(":ID:") + userID, Qt::CaseInsensitive);

    // Each key is compared case-insensitively; an unknown key leaves only the tip and no entries.
    auto is = [&](const char *key) { return listKey.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    if (is("lvColors:"))
        Colors(out, value, userID, settings);
    else if (is("lvMonths:"))
        Months(out, value, userID, settings);
    else if (is("lvDays:"))
        Days(out, value, userID, settings);
    else if (is("lvStates:"))
        StatesList(out, value, userID);
    else if (is("lvMonth:"))
        DaysOfMonth(out, value, userID, settings);
    return out;
}

std::optional<ListPopupContents> ControlListContents(const ListControl *control, const QString &controlName,
                                                     int listType, const QString &params)
{
    // No list comes from a missing control, a multi-column list box or an owner-drawn combo box.
    if (!control)
        return std::nullopt;
    const bool listBox = listType != ListCombo;
    if (listBox && control->multiColumn())
        return std::nullopt;
    if (!listBox && control->ownerDrawn())
        return std::nullopt;
    const bool multi = listBox && control->multiSelect();

    ListPopupContents out;
    out.defaultTip = GetKeyValue(params, QStringLiteral("Tip:"));
    // "x" is a placeholder replaced by each entry's index.
    QString block = QStringLiteral("gControl:") + controlName + QStringLiteral("|LIndex:x");

    bool fullPaths = false;
    if (listBox) {
        const QString files = GetKeyValue(params, QStringLiteral("Files:"));
        // "Files:" of -1 makes every item a file path. A folder adds that folder as "gEXE:" to
        // every entry. Any other value that is not a folder also makes items paths.
        if (files == QLatin1String("-1")) {
            fullPaths = true;
        } else if (!files.isEmpty()) {
            QString folder = files;
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            if (QFileInfo(folder).isDir()) {
                block += QStringLiteral("|gEXE:") + folder;
                out.large = true;
            } else {
                fullPaths = true;
            }
        }
    }
    // A multi-select list box adds 1 to its list type.
    block += QStringLiteral("|gType:") + QString::number(listType + (multi ? 1 : 0));

    const int count = control->count();
    for (int k = 0; k < count; ++k) {
        QString text = StripNulls(control->text(k)).trimmed();
        const bool checked = multi ? control->isSelected(k) : k == control->currentIndex();
        const int open = text.indexOf(QLatin1Char('{'));
        // An item that already has a block gets the control's keys at its start, ahead of its own.
        if (open >= 0) {
            text.insert(open + 1, block + QLatin1Char('|'));
        } else {
            QString extra = QStringLiteral("|");
            if (fullPaths) {
                const QString shortPath = GetShortFileName(text);
                const QString folder = PathPart(shortPath, QStringLiteral("P"));
                text = PathPart(shortPath, QStringLiteral("N"));
                // A path item shows only its file name. The folder is added as "gEXE:" only when
                // the file exists there.
                if (!folder.isEmpty() && !text.isEmpty() && QFileInfo::exists(folder + text)) {
                    extra = QStringLiteral("|gEXE:") + folder;
                    out.large = true;
                }
            } else {
                extra.clear();
            }
            text += QLatin1Char('{') + block + extra + QLatin1Char('}');
        }
        text.replace(QStringLiteral("LIndex:x"), QStringLiteral("LIndex:") + QString::number(k));
        // Doubled so that the mnemonic drawing shows each '&' literally.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        out.entries.append({text, FirstListID - k, checked, false});
    }
    if (out.entries.isEmpty())
        out.entries.append({QStringLiteral("-No Selections Available{") + block + QStringLiteral("|Raised}"), FirstListID, false, true});
    return out;
}

SelectionEffect SelectionForEntry(const MenuItemRecord &record, const HostControls *controls)
{
    SelectionEffect effect;
    effect.handled = true;
    const QString params = SplitCaption(record.SourceText).Params;
    // The first key found, in this order, decides the entry's category.
    static const char *const ValueKeys[] = {"LColor:", "LMonth:", "LState:", "LDay:", "LDate:", "LFont:", "LDrv:"};
    QString key;
    QString value;
    for (const char *k : ValueKeys) {
        value = GetKeyValue(params, QLatin1String(k));
        if (!value.isEmpty()) {
            key = QLatin1String(k);
            break;
        }
    }

    // Without a value key, the entry came from a control list. If the control cannot be found, the
    // effect stays handled with no action set here.
    if (key.isEmpty()) {
        ListControl *control = controls && !record.hSourceControl.isEmpty() ? controls->listControl(record.hSourceControl) : nullptr;
        if (!control)
            return effect;
        effect.action = SelectionEffect::SelectInControl;
        effect.control = record.hSourceControl;
        effect.index = WholeNumber(GetKeyValue(params, QStringLiteral("LIndex:")));
        if (record.ListType == ListMultiSelect)
            effect.mode = record.has(FlagChecked) ? SelectionEffect::Unselect : SelectionEffect::Select;
        return effect;
    }

    effect.action = SelectionEffect::CustomSelection;
    effect.userID = GetKeyValue(params, QStringLiteral("lvID:"));
    long long number = 0;
    if (key == QLatin1String("LColor:")) {
        ReadNumber(value, number);
        // -1 is the custom-colour entry: it asks for a colour dialog instead, starting from
        // "LDefClr:" when that is 0 or more.
        if (number == -1) {
            effect.action = SelectionEffect::AskColor;
            effect.category = QStringLiteral("Color");
            long long start = -1;
            if (ReadNumber(GetKeyValue(params, QStringLiteral("LDefClr:")), start) && start > -1)
                effect.startColor = int(start);
            return effect;
        }
        effect.category = QStringLiteral("Color");
        effect.value = LeadingNumber(value);
        effect.fontColor = value;
    } else if (key == QLatin1String("LDay:")) {
        effect.category = QStringLiteral("WeekDay");
        effect.value = LeadingNumber(value);
    } else if (key == QLatin1String("LMonth:")) {
        effect.category = QStringLiteral("Month");
        effect.value = LeadingNumber(value);
    } else if (key == QLatin1String("LState:")) {
        effect.category = QStringLiteral("State");
        effect.value = value;
    } else if (key == QLatin1String("LDate:")) {
        effect.category = QStringLiteral("DayOfMonth");
        effect.value = DateFromSerial(WholeNumber(value));
    } else if (key == QLatin1String("LFont:")) {
        effect.category = QStringLiteral("Font");
        effect.value = value;
        effect.fontName = value;
    } else {
        effect.category = QStringLiteral("Drive");
        effect.value = value;
    }
    return effect;
}

SelectionEffect ColorDialogAnswer(const SelectionEffect &ask, std::optional<int> chosen)
{
    SelectionEffect effect;
    effect.userID = ask.userID;
    effect.category = QStringLiteral("Color");
    // A cancelled dialog gives an unhandled effect whose font colour is "-1".
    if (!chosen) {
        effect.handled = false;
        effect.fontColor = QStringLiteral("-1");
        return effect;
    }
    effect.handled = true;
    effect.action = SelectionEffect::CustomSelection;
    effect.value = *chosen;
    effect.fontColor = QString::number(*chosen);
    return effect;
}

QList<int> CustomColorGreys()
{
    QList<int> greys;
    for (int i = 0; i < 16; ++i) {
        // Greys from 15 to 240 in steps of 15, the same level in all three bytes: i = 0 gives
        // 0x0F0F0F.
        const int level = 15 * (i + 1);
        greys.append(level | (level << 8) | (level << 16));
    }
    return greys;
}

} // namespace cofrelis::menus
