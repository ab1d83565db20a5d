/*
 * Paints the menu layer's pieces with a QPainter. Colours arrive as colour numbers or negative
 * system references and are converted through a SystemColors table, which SystemColorsFromPalette
 * fills from a palette. Strokes are drawn pixel by pixel: StrokePixels turns a polyline into its
 * points inside a rectangle, leaving each segment's end out, and DrawStroke fills them within what
 * the painter can reach. 3-D edges, check marks and window-command glyphs are built on strokes.
 * Bitmaps are drawn with one colour keyed out and shrunk to fit, and pictures can be drawn plainly
 * or as two offset silhouettes.
 */
#include "draw.h"

#include "couleurs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace cofrelis::menus {

QColor MenuColor(int color, const SystemColors &system)
{
    return DepuisCouleurWindows(ResolveColor(color, system));
}

QColor SystemColor(int index, const SystemColors &system)
{
    return DepuisCouleurWindows(system(index));
}

SystemColors SystemColorsFromPalette(const QPalette &palette)
{
    using P = QPalette;
    // There is one entry per system colour index, 0 to 24 in order, so SystemColorIndex values and
    // the name table pick the matching role. The menu (4) borrows the window colour.
    const QColor roles[25] = {
        palette.color(P::Button),                      // scroll bars
        palette.color(P::Window),                      // desktop
        palette.color(P::Highlight),                   // active title bar
        palette.color(P::Mid),                         // inactive title bar
        palette.color(P::Window),                      // menu
        palette.color(P::Base),                        // window background
        palette.color(P::WindowText),                  // window frame
        palette.color(P::WindowText),                  // menu text
        palette.color(P::Text),                        // window text
        palette.color(P::HighlightedText),             // title bar text
        palette.color(P::Button),                      // active border
        palette.color(P::Button),                      // inactive border
        palette.color(P::Dark),                        // application workspace
        palette.color(P::Highlight),                   // highlight
        palette.color(P::HighlightedText),             // highlight text
        palette.color(P::Button),                      // button face
        palette.color(P::Dark),                        // button shadow
        palette.color(P::Disabled, P::WindowText),     // grey text
        palette.color(P::ButtonText),                  // button text
        palette.color(P::Disabled, P::HighlightedText), // inactive title bar text
        palette.color(P::Light),                       // button highlight
        palette.color(P::Shadow),                      // dark 3-D shadow
        palette.color(P::Midlight),                    // light 3-D face
        palette.color(P::ToolTipText),                 // tip text
        palette.color(P::ToolTipBase),                 // tip background
    };
    SystemColors colors;
    // Each role is stored as a colour number; MenuColor and SystemColor convert it back through
    // DepuisCouleurWindows.
    for (std::size_t i = 0; i < colors.table.size(); ++i)
        colors.table[i] = int(VersCouleurWindows(roles[i]));
    return colors;
}

MenuFonts SystemMenuFonts()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A font sized in pixels reports no point size, so its pixel size is scaled by 0.72 instead:
    // 13 pixels gives 9.36 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : std::abs(font.pixelSize()) * 0.72;
    return MenuFonts::Create(font.family(), points);
}

// The height is the font's line height whatever the text, so an empty text still measures one line
// high.
QSize FontMetricsMeasurer::size(const QFont &font, const QString &text) const
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

QList<QPoint> StrokePixels(const Stroke &stroke)
{
    return StrokePixels(stroke, QPolygon(stroke).boundingRect());
}

namespace {

// A straight run from `from` toward `to` (excluded), along x or along y, clipped to [low, high].
void AppendRun(QList<QPoint> &pixels, long long from, long long to, long long low, long long high, bool alongX, int other)
{
    // Example: from 5 to 1 within [0, 3] gives step -1 and stops before 1 at 2; it starts at 3
    // once clipped, yielding 3 then 2.
    const long long step = from < to ? 1 : -1;
    const long long last = to - step;
    long long first = from;
    long long end = last;
    if (step > 0) {
        first = std::max(first, low);
        end = std::min(end, high);
    } else {
        first = std::min(first, high);
        end = std::max(end, low);
    }
    for (long long v = first; step > 0 ? v <= end : v >= end; v += step)
        pixels.append(alongX ? QPoint(int(v), other) : QPoint(other, int(v)));
}

} // namespace

QList<QPoint> StrokePixels(const Stroke &stroke, const QRect &bounds)
{
    QList<QPoint> pixels;
    // An empty area yields no pixels, which is what DrawStroke gets when the painter has no
    // device.
    if (bounds.isEmpty())
        return pixels;
    const long long left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    // Each pair of consecutive points is a segment drawn without its end point, so a stroke's last
    // point is never painted and shared corners are painted once.
    for (int i = 1; i < stroke.size(); ++i) {
        long long x = stroke[i - 1].x(), y = stroke[i - 1].y();
        const long long x2 = stroke[i].x(), y2 = stroke[i].y();
        if (std::max(x, x2) < left || std::min(x, x2) > right || std::max(y, y2) < top || std::min(y, y2) > bottom)
            continue;
        // Edges and frames are straight: only their part inside the bounds is walked.
        if (y == y2) {
            AppendRun(pixels, x, x2, left, right, true, int(y));
            continue;
        }
        if (x == x2) {
            AppendRun(pixels, y, y2, top, bottom, false, int(x));
            continue;
        }
        // Bresenham from one point toward the next, which is left for the following segment.
        // Slanted strokes are glyphs of a few pixels; the walk stops once it has left the bounds
        // for good and keeps nothing outside them.
        const long long dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
        const long long sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
        long long error = dx + dy;
        while (x != x2 || y != y2) {
            // Once past the far edge in its direction of travel, the walk cannot return, so it
            // stops there.
            if ((sx > 0 ? x > right : x < left) || (sy > 0 ? y > bottom : y < top))
                break;
            if (x >= left && x <= right && y >= top && y <= bottom)
                pixels.append(QPoint(int(x), int(y)));
            const long long e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
    return pixels;
}

namespace {

// What a painter can still change, in its own coordinates.
QRect PaintableArea(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return {};
    // The device rectangle mapped through the inverse transform gives the painter-space area. For
    // example, a painter translated by (10, 0) on a 100-wide device reaches x from -10 to 89.
    // Clipping then narrows the area to the clip's bounds.
    QRect area = painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
    if (painter.hasClipping())
        area &= painter.clipBoundingRect().toAlignedRect();
    return area;
}

} // namespace

void DrawStroke(QPainter &painter, const Stroke &stroke, const QColor &color)
{
    for (const QPoint &p : StrokePixels(stroke, PaintableArea(painter)))
        painter.fillRect(QRect(p, QSize(1, 1)), color);
}

void DrawColorRect(QPainter &painter, int left, int top, int right, int bottom, int fill, int border, const SystemColors &system)
{
    // Right and bottom are exclusive; an empty or inverted rectangle draws nothing, border
    // included.
    if (right <= left || bottom <= top)
        return;
    painter.fillRect(QRect(left, top, right - left, bottom - top), MenuColor(fill, system));
    // A border of -1 means no border here, so it never reaches ResolveColor as a system reference.
    if (border == -1)
        return;
    const QColor edge = MenuColor(border, system);
    // Four one-pixel lines inside the rectangle: with left 0 and right 10, the right edge lands at
    // x 9.
    painter.fillRect(QRect(left, top, right - left, 1), edge);
    painter.fillRect(QRect(left, bottom - 1, right - left, 1), edge);
    painter.fillRect(QRect(left, top, 1, bottom - top), edge);
    painter.fillRect(QRect(right - 1, top, 1, bottom - top), edge);
}

void DrawGradient(QPainter &painter, int color1, int color2, bool horizontal, const QRect &area, const QSize &screen)
{
    const GradientBands bands = PlanGradient(color1, color2, horizontal, area, screen);
    for (int i = 0; i < bands.rects.size(); ++i)
        painter.fillRect(bands.rects[i], DepuisCouleurWindows(bands.colors[std::size_t(i)]));
}

void Draw3DEdge(QPainter &painter, int x1, int y1, int x2, int y2, bool active, bool sunken, bool lineOnly,
                int lightIndex, int darkIndex, const SystemColors &system)
{
    // An inactive edge uses the menu colour on both sides, so it blends into the menu.
    const QColor light = SystemColor(active ? lightIndex : ColorMenu, system);
    const QColor dark = SystemColor(active ? darkIndex : ColorMenu, system);
    const QColor &first = sunken ? dark : light;
    const QColor &second = sunken ? light : dark;
    if (lineOnly) {
        // The two rows sit at y1 and y2-1 when sunken, and one row higher when raised. With y1 10
        // and y2 12 that is rows 10 and 11, or 9 and 10.
        const int firstY = sunken ? y1 : y1 - 1;
        const int secondY = sunken ? y2 - 1 : y2 - 2;
        DrawStroke(painter, {QPoint(x1, firstY), QPoint(x2 - 1, firstY)}, first);
        DrawStroke(painter, {QPoint(x1, secondY), QPoint(x2 - 1, secondY)}, second);
        return;
    }
    // The second stroke goes on to the first point, which stays unpainted like every end point.
    DrawStroke(painter, {QPoint(x1, y2), QPoint(x1, y1), QPoint(x2, y1)}, first);
    DrawStroke(painter, {QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2)}, second);
}

void DrawCheckMark(QPainter &painter, const QRect &item, int color, int left, const SystemColors &system)
{
    DrawStroke(painter, CheckMarkStroke(item, left), MenuColor(color, system));
}

void DrawSysCommandGlyph(QPainter &painter, const QRect &item, int itemID, bool grayed, bool selected, const SystemColors &system)
{
    const WindowCommand command = WindowCommandOf(itemID);
    if (command == WindowCommand::None)
        return;
    const CommandGlyph glyph = WindowCommandGlyph(command, item);
    // Grayed glyphs draw the light strokes first, under the shadow-coloured main strokes.
    if (grayed) {
        for (const Stroke &s : glyph.light)
            DrawStroke(painter, s, SystemColor(ColorLight3D, system));
    }
    const QColor main = SystemColor(grayed ? ColorButtonShadow : ColorHighlight, system);
    for (const Stroke &s : glyph.main)
        DrawStroke(painter, s, main);
    // The frame is 20 pixels wide from the item's left (x2 is left+19) and as tall as the item. It
    // is raised when selected and menu-coloured otherwise.
    Draw3DEdge(painter, item.left(), item.top(), item.left() + 19, item.top() + item.height() - 1, selected, false, false,
               ColorButtonHighlight, ColorButtonShadow, system);
}

QImage WithTransparentColor(const QImage &image, QRgb transparent)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced opaque on both sides, so any pixel whose RGB equals the key matches whatever
    // its alpha, and then becomes fully transparent.
    const QRgb key = transparent | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return out;
}

void DrawTransparentBitmap(QPainter &painter, const QRect &destination, const QImage &bitmap, const QRect &source,
                           int transparent, QSize size, bool mirrorHorizontal, bool mirrorVertical, const SystemColors &system)
{
    if (bitmap.isNull())
        return;
    // An empty source means the whole bitmap. A non-positive size takes the part's size, and a
    // non-positive destination side takes the size's.
    const QRect part = source.isEmpty() ? bitmap.rect() : source;
    if (size.width() <= 0)
        size.setWidth(part.width());
    if (size.height() <= 0)
        size.setHeight(part.height());
    const int boxWidth = destination.width() > 0 ? destination.width() : size.width();
    const int boxHeight = destination.height() > 0 ? destination.height() : size.height();
    // A size that is too large is shrunk to fit, keeping its aspect, and is never enlarged: 32×16
    // in a 16×16 box gives ratio 0.5 and 16×8.
    if (size.width() > boxWidth || size.height() > boxHeight) {
        const double ratio = std::min(double(boxWidth) / size.width(), double(boxHeight) / size.height());
        size = QSize(int(size.width() * ratio), int(size.height() * ratio));
    }
    int key = 0;
    // A negative key takes the top-left pixel's colour, packed with red in the low byte like any
    // colour number. Any other key is resolved, system references included.
    if (transparent < 0) {
        const QRgb corner = bitmap.pixel(0, 0);
        key = qRed(corner) | (qGreen(corner) << 8) | (qBlue(corner) << 16);
    } else {
        key = ResolveColor(transparent, system);
    }
    QImage copy = bitmap.copy(part);
    if (mirrorHorizontal || mirrorVertical)
        copy = copy.mirrored(mirrorHorizontal, mirrorVertical);
    // The picture is drawn from the destination's top-left corner at the fitted size, not centred
    // in the box.
    copy = WithTransparentColor(copy, DepuisCouleurWindows(key).rgb());
    // A stretched copy, as the platform stretches: no smoothing.
    painter.drawImage(QRect(destination.topLeft(), size), copy);
}

namespace {

// The picture as it is drawn normally, at `at`, `size` large.
void DrawPicture(QPainter &painter, const MenuPicture &picture, const QPoint &at, const QSize &size, bool asBackground,
                 const SystemColors &system)
{
    // Non-bitmap pictures are smooth-scaled and drawn as they are. Bitmaps are scaled without
    // smoothing, then drawn opaque as a background or else keyed on their top-left pixel.
    if (!picture.isBitmap) {
        painter.drawImage(QRect(at, size), picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return;
    }
    const QImage scaled = picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (asBackground)
        painter.drawImage(at, scaled.convertToFormat(QImage::Format_RGB32));
    else
        DrawTransparentBitmap(painter, QRect(at, size), scaled, QRect(), -1, size, false, false, system);
}

// `color` wherever `mask` is dark, clear elsewhere.
QImage Silhouette(const QImage &mask, const QColor &color)
{
    QImage out(mask.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb paint = color.rgb();
    for (int y = 0; y < mask.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            if (qGray(in[x]) < 128)
                line[x] = paint;
        }
    }
    return out;
}

} // namespace

void DrawMenuImage(QPainter &painter, const QString &ref, const QRect &area, const MenuImageStyle &style,
                   const PictureSource *pictures, const SystemColors &system)
{
    // Nothing is drawn without a picture source, with an empty size, or when the reference gives
    // no image.
    if (!pictures || style.size.isEmpty())
        return;
    const MenuPicture picture = pictures->picture(ref);
    if (picture.image.isNull())
        return;
    if (!style.special) {
        DrawPicture(painter, picture, area.topLeft() + style.offset, style.size, style.asBackground, system);
        return;
    }
    // In the special style the picture goes on a white canvas, so whatever it leaves bare counts
    // as light and stays clear in both silhouettes.
    QImage memory(style.size, QImage::Format_RGB32);
    memory.fill(Qt::white);
    {
        QPainter p(&memory);
        DrawPicture(p, picture, QPoint(0, 0), style.size, style.asBackground, system);
    }
    // Silhouettes of the dark pixels: the first one pixel down and right, the second on top at the
    // corner. Embossed puts shadow over highlight; otherwise shadowBackground goes over the shadow
    // colour.
    const QColor first = SystemColor(style.embossed ? ColorButtonHighlight : ColorButtonShadow, system);
    const QColor second = style.embossed ? SystemColor(ColorButtonShadow, system) : MenuColor(style.shadowBackground, system);
    painter.drawImage(area.topLeft() + QPoint(1, 1), Silhouette(memory, first));
    painter.drawImage(area.topLeft(), Silhouette(memory, second));
}

} // namespace cofrelis::menus
