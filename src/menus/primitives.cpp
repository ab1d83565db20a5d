/*
 * Computes the menu layer's drawing primitives as plain data: font slots and sizes, gradient
 * colour steps and bands, the check-mark and window-command strokes, and the fitting of pictures.
 * Nothing here paints. Callers hand the returned fonts, band rectangles, strokes and sizes to a
 * painter. Colours are packed integers with red in the low byte.
 */
#include "primitives.h"

#include "twips.h"

#include <algorithm>
#include <cmath>

namespace cofrelis::menus {

int FontPixelHeight(double points)
{
    // Points times 20 gives twips, which VersPixels turns into pixels.
    return VersPixels(points * 20);
}

double SmallFontPoints(double menuPoints)
{
    // 10 points: 0.8 × 10 = 8, not below 7.5, so 8; 9 points: 7.2 is below 7.5, so 9 − 0.5 = 8.5.
    return menuPoints * 0.8 < 7.5 ? menuPoints - 0.5 : menuPoints * 0.8;
}

namespace {

QFont MakeFont(const QString &face, double points, QFont::Weight weight, bool italic)
{
    QFont font(face);
    // A pixel size rather than a point size, so the font height is exactly the one FontPixelHeight
    // computed.
    font.setPixelSize(FontPixelHeight(points));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

} // namespace

MenuFonts MenuFonts::Create(const QString &face, double points)
{
    MenuFonts f;
    f.face = face;
    f.points = points;
    f.normal = MakeFont(face, points, QFont::Normal, false);
    f.bold = MakeFont(face, points, QFont::ExtraBold, false);
    f.small = MakeFont(face, SmallFontPoints(points), QFont::Normal, false);
    f.italic = MakeFont(face, points, QFont::Normal, true);
    f.boldItalic = MakeFont(face, points, QFont::ExtraBold, true);
    return f;
}

QFont MenuFonts::named(const QString &namedFace, bool italicFace) const
{
    // Only the face and the italic flag vary; the height comes from the menu font's points and the
    // weight stays regular.
    return MakeFont(namedFace, points, QFont::Normal, italicFace);
}

void BuildGradientColors(std::vector<int> &colors, int from, int to)
{
    // There are size() − 1 steps; with zero or one element nothing is written.
    const int n = int(colors.size()) - 1;
    if (n <= 0)
        return;
    auto channel = [](int color, int shift) { return double((color >> shift) & 0xFF); };
    double r = channel(from, 0), g = channel(from, 8), b = channel(from, 16);
    // Each channel's step. Red 0 to 100 over 5 elements: n = 4 and the step is 25, so the loop
    // stores 25, 50, 75, 100, 125, because the step is added before each element is stored.
    const double dr = (channel(to, 0) - r) / n, dg = (channel(to, 8) - g) / n, db = (channel(to, 16) - b) / n;
    for (int i = 0; i <= n; ++i) {
        // Red and green are clamped to 0–255; blue is clamped only above here.
        r = std::max(0.0, std::min(255.0, r + dr));
        g = std::max(0.0, std::min(255.0, g + dg));
        b = std::min(255.0, b + db);
        // The last element lies one step beyond `to` and is never painted; blue may go below 0 there.
        const int blue = int(std::lround(b));
        // Packed back as 0x00BBGGRR, with each channel rounded to the nearest integer.
        colors[std::size_t(i)] = int(std::lround(r)) | (int(std::lround(g)) << 8) | (std::max(0, blue) << 16);
    }
}

GradientBands PlanGradient(int color1, int color2, bool horizontal, const QRect &area, const QSize &screen)
{
    GradientBands plan;
    // The area's length along the gradient, compared with the screen's length along the same
    // direction.
    const int extent = horizontal ? area.width() : area.height();
    const int screenExtent = horizontal ? screen.width() : screen.height();
    if (extent <= 0)
        return plan;
    // 300 pixels on a 1024-pixel screen: 1024 / 300 = 3, below 5, so 2-pixel bands; 100 pixels
    // gives 10, so 1-pixel bands.
    plan.bandSize = screenExtent / extent < 5 ? 2 : 1;
    // With 2-pixel bands an odd extent leaves its last pixel without a band: 301 gives 150 bands
    // covering 300 pixels.
    const int n = extent / plan.bandSize;
    // n + 1 colours, so the gradient is split into n steps; the loop below uses only the first n.
    std::vector<int> colors(std::size_t(n) + 1);
    // The vertical case swaps the ends, so its first band (the top) holds the colour nearest
    // color2.
    if (horizontal)
        BuildGradientColors(colors, color1, color2);
    else
        BuildGradientColors(colors, color2, color1);
    QRect band = horizontal ? QRect(area.left(), area.top(), plan.bandSize, area.height())
                            : QRect(area.left(), area.top(), area.width(), plan.bandSize);
    // Each band moves one band size along the gradient; colour i goes with rectangle i.
    for (int i = 0; i < n; ++i) {
        plan.colors.push_back(colors[std::size_t(i)]);
        plan.rects.append(band);
        band.translate(horizontal ? plan.bandSize : 0, horizontal ? 0 : plan.bandSize);
    }
    return plan;
}

Stroke CheckMarkStroke(const QRect &item, int left)
{
    // The mark starts 5 pixels right of `left`; y centres an 8-pixel-high mark in the item.
    const int x = left + 5;
    const int y = item.top() + (item.height() - 8) / 2;
    static const int offsets[][2] = {{1, 4}, {2, 4}, {2, 5}, {3, 5}, {3, 6}, {4, 6}, {4, 4},
                                     {5, 4}, {5, 2}, {6, 2}, {6, 1}, {7, 1}, {7, 0}};
    Stroke stroke;
    for (const auto &o : offsets)
        stroke.append(QPoint(x + o[0], y + o[1]));
    return stroke;
}

namespace {

using Offsets = std::initializer_list<std::initializer_list<std::pair<int, int>>>;

// Each inner list becomes one polyline, every offset added to `base`.
QList<Stroke> Strokes(const QPoint &base, Offsets strokes)
{
    QList<Stroke> out;
    for (const auto &s : strokes) {
        Stroke stroke;
        for (const auto &p : s)
            stroke.append(base + QPoint(p.first, p.second));
        out.append(stroke);
    }
    return out;
}

} // namespace

// Only the low 16 bits are compared, so any higher bits of the identifier are ignored.
WindowCommand WindowCommandOf(int itemID)
{
    // The platform's system-command numbers, which the host's window commands keep.
    switch (itemID & 0xFFFF) {
    case 0xF060:
        return WindowCommand::Close;
    case 0xF020:
        return WindowCommand::Minimize;
    case 0xF030:
        return WindowCommand::Maximize;
    case 0xF120:
        return WindowCommand::Restore;
    default:
        return WindowCommand::None;
    }
}

CommandGlyph WindowCommandGlyph(WindowCommand command, const QRect &item)
{
    // 5 pixels in from the item's left edge, one pixel above the spot that would centre an 8-pixel
    // glyph.
    const QPoint base(item.left() + 5, item.top() + (item.height() - 8) / 2 - 1);
    CommandGlyph glyph;
    switch (command) {
    case WindowCommand::Close:
        glyph.light = Strokes(base, {{{2, 0}, {5, 3}}, {{9, 0}, {9, 1}, {6, 4}, {9, 7}, {9, 8}}, {{1, 9}, {5, 5}}});
        glyph.main = Strokes(base, {{{0, 0}, {9, 9}}, {{8, 0}, {-1, 9}}, {{0, 1}, {8, 9}},
                                    {{1, 0}, {9, 8}}, {{7, 0}, {-1, 8}}, {{8, 1}, {0, 9}}});
        break;
    case WindowCommand::Minimize:
        glyph.light = Strokes(base, {{{9, 8}, {9, 9}, {1, 9}}});
        glyph.main = Strokes(base, {{{1, 8}, {9, 8}}, {{1, 7}, {9, 7}}});
        break;
    case WindowCommand::Maximize:
        glyph.light = Strokes(base, {{{10, 1}, {10, 10}, {1, 10}, {1, 2}, {10, 2}}});
        glyph.main = Strokes(base, {{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 1}, {9, 1}}});
        break;
    case WindowCommand::Restore:
        glyph.light = Strokes(base, {{{3, 2}, {8, 2}}, {{8, 4}, {8, 5}, {1, 5}, {1, 9}, {8, 9}, {8, 6}, {10, 6}, {10, 0}}});
        glyph.main = Strokes(base, {{{2, 2}, {2, 0}, {9, 0}, {9, 5}, {7, 5}, {7, 3}, {0, 3}, {0, 8}, {7, 8}, {7, 4}, {0, 4}},
                                    {{3, 1}, {9, 1}}});
        break;
    case WindowCommand::None:
        break;
    }
    return glyph;
}

QSize FitWithin(const QSize &picture, const QSize &box)
{
    // A picture that already fits is returned unchanged, so it is never enlarged.
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // A zero or negative side gives no usable ratio, so such a picture is returned as it is.
    if (picture.width() <= 0 || picture.height() <= 0)
        return picture;
    // The smaller ratio lets both sides fit: 64×32 in a 16×16 box gives ratios 0.25 and 0.5, so
    // 0.25 and a result of 16×8.
    const float ratio = std::min(float(box.width()) / float(picture.width()), float(box.height()) / float(picture.height()));
    return QSize(int(std::lround(picture.width() * ratio)), int(std::lround(picture.height() * ratio)));
}

} // namespace cofrelis::menus
