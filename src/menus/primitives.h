#pragma once
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace cofrelis::menus {

// ---- Fonts -------------------------------------------------------------------------------

// A size in points as a character height in pixels (20 twips a point).
int FontPixelHeight(double points);

// The small font: 0.8 of the menu font, but never below half a point less than it.
double SmallFontPoints(double menuPoints);

// The font slots of the layer, made from the system menu font.
struct MenuFonts
{
    QString face;
    double points = 0;
    QFont normal, bold, small, italic, boldItalic;

    static MenuFonts Create(const QString &face, double points);
    // Font entries: the named face at the menu font's height, regular weight.
    QFont named(const QString &namedFace, bool italicFace) const;
};

// ---- Gradients ---------------------------------------------------------------------------

// Colour numbers 0x00BBGGRR. Element i holds `from` plus (i + 1) steps of (to - from) / n,
// n being colors.size() - 1: element n - 1 is `to`. A single element is left as it is.
void BuildGradientColors(std::vector<int> &colors, int from, int to);

struct GradientBands
{
    int bandSize = 1;
    std::vector<int> colors; // one per band, first at the left (or top)
    QList<QRect> rects;      // the bands, in order
};

// Bands of a gradient over `area`: 2-pixel bands when the area covers more than a fifth of the
// screen along the gradient. Horizontal: color1 to color2 left to right; vertical: one step past
// color2 at the top to color1 at the bottom.
GradientBands PlanGradient(int color1, int color2, bool horizontal, const QRect &area, const QSize &screen);

// ---- Glyphs ------------------------------------------------------------------------------

// A polyline; as the platform's line drawing, the last point of each stroke is not painted.
using Stroke = QList<QPoint>;

// The check mark of an item: one stroke; its x depends only on `left`.
Stroke CheckMarkStroke(const QRect &item, int left);

enum class WindowCommand { None, Close, Minimize, Maximize, Restore };

// The window command an item identifier names, from its low word; None for any other item.
WindowCommand WindowCommandOf(int itemID);

struct CommandGlyph
{
    QList<Stroke> light; // drawn first, grayed items only
    QList<Stroke> main;
};

// The glyph of a window command at its place in `item` (absolute points).
CommandGlyph WindowCommandGlyph(WindowCommand command, const QRect &item);

// ---- Pictures ----------------------------------------------------------------------------

// `picture` scaled to fit inside `box`, proportions kept, never enlarged; rounded to pixels.
QSize FitWithin(const QSize &picture, const QSize &box);

} // namespace cofrelis::menus
