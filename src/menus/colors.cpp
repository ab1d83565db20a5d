/*
 * Turns colour texts into colour numbers. ColorFromString first tries ReadNumber (decimal, or
 * hexadecimal after "&H"), then the name table, and otherwise falls back to the caller's default.
 * ResolveColor sends negative numbers to a SystemColors table by their low byte.
 */
#include "colors.h"

#include <cmath>

namespace cofrelis::menus {

namespace {

// One row of the name table: either a fixed colour number or an index looked up in the
// SystemColors given at call time.
struct NamedColor
{
    const char *name;
    int value;     // colour number, or the system colour index when system is true
    bool system;
};

// There are 23 fixed colours, then 27 system names over indexes 0 to 24; vb3DFace and vb3Dshadow
// reuse 15 and 16.
constexpr NamedColor Names[] = {
    {"vbWhite", 0xFFFFFF, false},       {"vbBlack", 0x000000, false},
    {"vbBlue", 0xFF0000, false},        {"vbGreen", 0x00FF00, false},
    {"vbRed", 0x0000FF, false},         {"vbMagenta", 0xFF00FF, false},
    {"vbYellow", 0x00FFFF, false},      {"vbCyan", 0xFFFF00, false},
    {"vbMaroon", 0x000080, false},      {"vbOlive", 0x008080, false},
    {"vbNavy", 0x800000, false},        {"vbPurple", 0x800080, false},
    {"vbTeal", 0x808000, false},        {"vbGray", 0x808080, false},
    {"vbSilver", 0xC0C0C0, false},      {"vbViolet", 0x9020D0, false},
    {"vbOrange", 0x00A5FF, false},      {"vbGold", 0x00AACC, false},
    {"vbIvory", 0xF0FFFF, false},       {"vbPeach", 0xB9DAFF, false},
    {"vbTurquoise", 0xD1CE00, false},   {"vbTan", 0x8CB4D2, false},
    {"vbBrown", 0x004466, false},
    {"vbScrollBars", 0, true},          {"vbDesktop", 1, true},
    {"vbActiveTitleBar", 2, true},      {"vbInactiveTitleBar", 3, true},
    {"vbMenuBar", 4, true},             {"vbWindowBackground", 5, true},
    {"vbWindowFrame", 6, true},         {"vbMenuText", 7, true},
    {"vbWindowText", 8, true},          {"vbTitleBarText", 9, true},
    {"vbActiveBorder", 10, true},       {"vbInactiveBorder", 11, true},
    {"vbApplicationWorkspace", 12, true}, {"vbHighlight", 13, true},
    {"vbHighlightText", 14, true},      {"vbButtonFace", 15, true},
    {"vbButtonShadow", 16, true},       {"vbGrayText", 17, true},
    {"vbButtonText", 18, true},         {"vbInactiveCaptionText", 19, true},
    {"vb3DHighlight", 20, true},        {"vb3DDKShadow", 21, true},
    {"vb3DLight", 22, true},            {"vb3DFace", 15, true},
    {"vb3Dshadow", 16, true},           {"vbInfoText", 23, true},
    {"vbInfoBackground", 24, true},
};
static_assert(std::size(Names) == 50);

bool ReadHex(const QString &digits, long long &number)
{
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || value > 0xFFFFFFFFull)
        return false;
    // The digits are kept as a 32-bit pattern, so "&HFFFFFFFF" gives -1, and "&H80000005" gives a
    // negative number whose low byte, 5, selects a system colour.
    number = static_cast<qint32>(static_cast<quint32>(value));
    return true;
}

} // namespace

bool ReadNumber(const QString &text, long long &number)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return ReadHex(t.mid(2), number);
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Decimal values are limited to the signed 32-bit range, so the later cast to int keeps them;
    // NaN and infinities are refused.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return false;
    // Rounds half away from zero: "2.5" gives 3, "-0.5" gives -1.
    number = std::llround(value);
    return true;
}

int ResolveColor(int color, const SystemColors &system)
{
    return color >= 0 ? color : system(color & 0xFF);
}

int ColorFromString(const QVariant &value, int defaultColor, const SystemColors &system)
{
    long long number = 0;
    // A double is formatted in fixed notation with no fraction, so its rounding happens here
    // rather than in ReadNumber.
    const QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 0) : value.toString();
    if (ReadNumber(text, number))
        return ResolveColor(static_cast<int>(number), system);
    // Names are tried only after the text fails as a number, and they match regardless of case.
    for (const NamedColor &c : Names) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.system ? system(c.value) : c.value;
    }
    return defaultColor;
}

} // namespace cofrelis::menus
