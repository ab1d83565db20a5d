#pragma once
// The menu layer's drawing toolbox on a QPainter. Rectangles given as four edges follow the
// platform's rule: right and bottom are excluded. Colours are colour numbers 0x00BBGGRR; a
// negative one names a system colour.
#include "colors.h"
#include "host.h"
#include "primitives.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QRect>

namespace cofrelis::menus {

// A colour number (system colours resolved) as a Qt colour.
QColor MenuColor(int color, const SystemColors &system);
QColor SystemColor(int index, const SystemColors &system);

// The platform's colour table as the palette gives it, one place for all 25 indexes.
SystemColors SystemColorsFromPalette(const QPalette &palette);

// The font slots made from the system's general font.
MenuFonts SystemMenuFonts();

// Single-line text extents as the program measures them.
class FontMetricsMeasurer : public TextMeasurer
{
public:
    QSize size(const QFont &font, const QString &text) const override;
};

// The pixels a line call paints along a stroke: every segment without its end point.
QList<QPoint> StrokePixels(const Stroke &stroke);
// The same pixels, only those inside `bounds`: a segment is walked only where it can meet them.
QList<QPoint> StrokePixels(const Stroke &stroke, const QRect &bounds);
void DrawStroke(QPainter &painter, const Stroke &stroke, const QColor &color);

// Filled rectangle from (left, top) to (right, bottom) excluded; a border of one pixel inside
// it unless `border` is -1.
void DrawColorRect(QPainter &painter, int left, int top, int right, int bottom, int fill, int border, const SystemColors &system);

// Gradient in bands (see PlanGradient); `screen` decides the band size.
void DrawGradient(QPainter &painter, int color1, int color2, bool horizontal, const QRect &area, const QSize &screen);

// Two-tone frame from (x1, y1) to (x2, y2), both included, or, with lineOnly, the line pair of a
// separator. Inactive edges are drawn in the menu colour, which erases them.
void Draw3DEdge(QPainter &painter, int x1, int y1, int x2, int y2, bool active, bool sunken, bool lineOnly,
                int lightIndex, int darkIndex, const SystemColors &system);

void DrawCheckMark(QPainter &painter, const QRect &item, int color, int left, const SystemColors &system);

// Close, minimise, maximise and restore glyphs with their frame; nothing for other items.
void DrawSysCommandGlyph(QPainter &painter, const QRect &item, int itemID, bool grayed, bool selected, const SystemColors &system);

// `image` with every pixel of the colour `transparent` made clear.
QImage WithTransparentColor(const QImage &image, QRgb transparent);

// Copies `source` of `bitmap` (a null rectangle: the whole bitmap) into `destination` at `size`
// (zero parts: the source's), the colour `transparent` left out (negative: the colour of the
// bitmap's top-left pixel). Scaled down, proportions kept, when the destination is smaller.
void DrawTransparentBitmap(QPainter &painter, const QRect &destination, const QImage &bitmap, const QRect &source,
                           int transparent, QSize size, bool mirrorHorizontal, bool mirrorVertical, const SystemColors &system);

struct MenuImageStyle
{
    bool special = false;      // a silhouette: embossed (disabled) or a drop shadow
    bool embossed = false;
    bool asBackground = false; // bitmaps: copied opaque
    QPoint offset;             // normal rendering only
    QSize size{16, 16};
    int shadowBackground = 0;  // drop shadow: the colour its second pass paints with
};

// An item image at the top-left of `area`. Nothing when the reference gives no picture.
void DrawMenuImage(QPainter &painter, const QString &ref, const QRect &area, const MenuImageStyle &style,
                   const PictureSource *pictures, const SystemColors &system);

} // namespace cofrelis::menus
