#pragma once
#include <QString>
#include <QVariant>

#include <array>

namespace cofrelis::menus {

// The platform's system colours by index (0 to 24), as colour numbers 0x00BBGGRR.
// The program fills it from its palette; tests give fixed values.
struct SystemColors
{
    std::array<int, 25> table{};
    int operator()(int index) const { return index >= 0 && index < int(table.size()) ? table[std::size_t(index)] : 0; }
};

// Indexes used by the layer.
enum SystemColorIndex : int {
    ColorMenu = 4,
    ColorMenuText = 7,
    ColorHighlight = 13,
    ColorHighlightText = 14,
    ColorButtonShadow = 16,
    ColorGrayText = 17,
    ColorButtonHighlight = 20,
    ColorLight3D = 22,
};

// Non-negative values are colours; a negative value names the system colour of its low byte.
int ResolveColor(int color, const SystemColors &system);

// A number, one of the 50 colour names, or "&H" and hexadecimal digits; otherwise the default.
int ColorFromString(const QVariant &value, int defaultColor, const SystemColors &system);

// Reads a whole number the way the caption language writes them: decimal (sign and fraction
// allowed, rounded) or "&H" hexadecimal. False when the text is not a number.
bool ReadNumber(const QString &text, long long &number);

} // namespace cofrelis::menus
