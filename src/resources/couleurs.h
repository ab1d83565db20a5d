#pragma once
#include <QColor>

namespace cofrelis {

// Colours are stored as Windows colour numbers, 0x00BBGGRR in decimal text.
// These two functions are the one place where they meet Qt's colours.
QColor DepuisCouleurWindows(long long numero);
long long VersCouleurWindows(const QColor &couleur);

} // namespace cofrelis
