#pragma once
#include "colors.h"
#include "host.h"
#include "records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace cofrelis::menus {

// Identifiers of list entries count down from here.
inline constexpr int FirstListID = 32500;

// One entry of a list popup: a text in the caption language.
struct ListEntry
{
    QString text;
    int id = 0;
    bool checked = false;
    bool disabled = false;
};

struct ListPopupContents
{
    QList<ListEntry> entries;
    bool large = false;  // the popup is slow to prepare (busy cursor)
    QString defaultTip;  // tip of its entries without one of their own
};

// What the generated lists read from their surroundings.
struct ListSettings
{
    QDate today;
    int savedFontColor = 0; // setting "FontColor" of section "Font", 0 when absent
    SystemColors colors;
};

// The entries of a generated list ("lvColors:", "lvMonths:", "lvDays:", "lvStates:",
// "lvMonth:"; any other key gives none). Names of months and days are French.
ListPopupContents GeneratedListContents(const QString &listKey, const QString &listValue, const QString &tip,
                                        const ListSettings &settings);

// The entries of a list box or combo box of the host ("LB:"/"CB:"). No popup (nullopt) without a
// control, for a list box of several columns or an owner-drawn combo box.
std::optional<ListPopupContents> ControlListContents(const ListControl *control, const QString &controlName,
                                                     int listType, const QString &params);

// Days since 30 December 1899, the serial number of a date in the list entries.
int DateSerial(const QDate &date);
QDate DateFromSerial(int serial);

// The number a text begins with (spaces skipped before it); 0 when it begins with none.
double LeadingNumber(const QString &text);

// A number read from a caption as an int within [low, high], its fraction dropped; a value that
// is not a number gives `low`. Captions may say anything: nothing larger reaches an int.
int BoundedNumber(double value, int low, int high);

// What choosing an entry of a list popup asks of the runtime.
struct SelectionEffect
{
    bool handled = false; // true: the command is kept from the host
    enum Action {
        None,
        SelectInControl,  // set the entry in the control, then notify its host as a user's change
        CustomSelection,  // raise CustomSelection through the tips object, when there is one
        AskColor,         // open the colour dialog, then pass the answer to ColorDialogAnswer
    } action = None;

    // SelectInControl
    QString control;
    int index = -1;
    enum Mode { SetCurrent, Select, Unselect } mode = SetCurrent;

    // CustomSelection and AskColor
    QString userID;
    QString category;
    QVariant value;
    int startColor = -1; // AskColor: the colour the dialog starts on; -1 any

    // Settings of section "Font" to write
    std::optional<QString> fontColor;
    std::optional<QString> fontName;
};

// The effect of choosing the entry whose record is given; `controls` is asked whether the
// source control of a control-list entry still exists.
SelectionEffect SelectionForEntry(const MenuItemRecord &record, const HostControls *controls);

// The follow-up of AskColor: the chosen colour, or nullopt when the user cancelled.
SelectionEffect ColorDialogAnswer(const SelectionEffect &ask, std::optional<int> chosen);

// The 16 custom colours the colour dialog offers: greys of level 15, 30, ... 240.
QList<int> CustomColorGreys();

} // namespace cofrelis::menus
