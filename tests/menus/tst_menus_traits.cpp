// The drawing toolbox on images: gradients, edges, the check mark, window-command glyphs,
// transparent copies and item images.
#include "dessinmenus.h"

#include "draw.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

namespace {

// Pixels from (x0, y0) to (x1, y1), both included, along a row, a column or a diagonal.
Pixels Trait(int x0, int y0, int x1, int y1)
{
    Pixels out;
    // n counts the steps along the longer axis, and sx and sy are each −1, 0 or 1. So only rows,
    // columns and 45° diagonals come out whole: Trait(8, 0, 0, 8) gives (8, 0), (7, 1) … (0, 8).
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
    for (int i = 0; i <= n; ++i)
        out.insert({x0 + i * sx, y0 + i * sy});
    return out;
}

// Every pixel of r, right and bottom included, because QRect's right() is left + width − 1.
// QRect(14, 14, 8, 8) covers 14 to 21 both ways.
Pixels Carre(const QRect &r)
{
    Pixels out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.insert({x, y});
    return out;
}

// Merges the parts and moves each pixel by base, which turns strokes given in glyph coordinates
// into canvas positions.
Pixels Union(std::initializer_list<Pixels> parts, QPoint base = {})
{
    Pixels out;
    for (const Pixels &p : parts)
        for (const auto &xy : p)
            out.insert({xy.first + base.x(), xy.second + base.y()});
    return out;
}

} // namespace

class TstTraits : public QObject
{
    Q_OBJECT

    const SystemColors colors = CouleursDessin();
    // The canvas colour: any pixel still equal to menu was not painted.
    const QRgb menu = Rgb(0xF0F0F0);

private Q_SLOTS:
    void paletteColors()
    {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(1, 2, 3));
        palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
        palette.setColor(QPalette::Highlight, QColor(7, 8, 9));
        palette.setColor(QPalette::HighlightedText, QColor(10, 11, 12));
        palette.setColor(QPalette::Dark, QColor(13, 14, 15));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(16, 17, 18));
        palette.setColor(QPalette::Light, QColor(19, 20, 21));
        palette.setColor(QPalette::Midlight, QColor(22, 23, 24));
        // Each palette role feeds one system colour slot, with red in the low byte, so QColor(1,
        // 2, 3) becomes 0x030201. The disabled WindowText feeds the gray text slot.
        const SystemColors c = SystemColorsFromPalette(palette);
        QCOMPARE(c(ColorMenu), 0x030201);
        QCOMPARE(c(ColorMenuText), 0x060504);
        QCOMPARE(c(ColorHighlight), 0x090807);
        QCOMPARE(c(ColorHighlightText), 0x0C0B0A);
        QCOMPARE(c(ColorButtonShadow), 0x0F0E0D);
        QCOMPARE(c(ColorGrayText), 0x121110);
        QCOMPARE(c(ColorButtonHighlight), 0x151413);
        QCOMPARE(c(ColorLight3D), 0x181716);
    }

    void systemFonts()
    {
        // Whatever the platform's menu font is, its pixel heights must follow the same point
        // conversions as the helpers that do not paint.
        const MenuFonts f = SystemMenuFonts();
        QVERIFY(f.points > 0);
        QCOMPARE(f.normal.family(), f.face);
        QCOMPARE(f.normal.pixelSize(), FontPixelHeight(f.points));
        QCOMPARE(f.small.pixelSize(), FontPixelHeight(SmallFontPoints(f.points)));
    }

    void gradient_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("color1");
        QTest::addColumn<int>("color2");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("firstColor");
        QTest::addColumn<int>("lastColor");
        // Ten columns in 1-pixel bands start one step past black, at 0x1A1A1A, and end on white.
        QTest::newRow("black to white, 10 pixels") << QRect(3, 2, 10, 4) << true << 0x000000 << 0xFFFFFF << 1 << 0x1A1A1A << 0xFFFFFF;
        // 193 rows are more than a fifth of 768: 2-pixel bands; a vertical one ends in color1.
        QTest::newRow("banner height, vertical") << QRect(0, 0, 35, 193) << false << 0xC08000 << 0xFFFF00 << 2 << 0xFEFE00 << 0xC08000;
    }
    void gradient()
    {
        QFETCH(QRect, area);
        QFETCH(bool, horizontal);
        QFETCH(int, color1);
        QFETCH(int, color2);
        QFETCH(int, band);
        QFETCH(int, firstColor);
        QFETCH(int, lastColor);
        // The canvas is 200 rows tall so that the 193-row area fits.
        QImage image = Toile(40, 200, menu);
        {
            QPainter p(&image);
            DrawGradient(p, color1, color2, horizontal, area, QSize(1024, 768));
        }
        const QPoint step = horizontal ? QPoint(1, 0) : QPoint(0, 1);
        const QPoint first = area.topLeft();
        const int extent = horizontal ? area.width() : area.height();
        // The last pixel of the last whole band. For 193 rows in bands of 2 it lies 96 × 2 − 1 =
        // 191 rows below the first.
        const QPoint last = first + step * ((extent / band) * band - 1);
        QCOMPARE(image.pixel(first), Rgb(firstColor));
        QCOMPARE(image.pixel(last), Rgb(lastColor));
        // Bands of `band` pixels: the next pixel has the first band's colour only for 2-pixel bands.
        QCOMPARE(image.pixel(first + step) == image.pixel(first), band == 2);
        QVERIFY(image.pixel(first + step * band) != image.pixel(first));
        // A band the size cannot fill stays unpainted.
        if (extent % band)
            QCOMPARE(image.pixel(last + step), menu);
    }

    void checkMark()
    {
        QImage image = Toile(40, 40, menu);
        {
            QPainter p(&image);
            // The mark's x follows `left` only; its y is centred in the item.
            DrawCheckMark(p, QRect(10, 4, 100, 20), 0x0000FF, 3, colors);
        }
        // x is the left argument 3 plus 5. y centres an 8-pixel mark in the 20-pixel item: 4 + 6 =
        // 10.
        const int x = 3 + 5, y = 4 + (20 - 8) / 2;
        Pixels expected;
        // Fourteen pixels, two thick: down from (1, 4) to the low point at x 3–4, then up to (7,
        // 1).
        for (auto [dx, dy] : {std::pair{1, 4}, {2, 4}, {2, 5}, {3, 5}, {3, 6}, {4, 6}, {4, 5}, {4, 4}, {5, 4}, {5, 3}, {5, 2},
                              {6, 2}, {6, 1}, {7, 1}})
            expected.insert({x + dx, y + dy});
        // Colour 0x0000FF lands as pure red because the low byte is red.
        QCOMPARE(PixelsDeCouleur(image, qRgb(255, 0, 0)), expected);
    }

    void windowGlyph_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<Pixels>("main");
        // The strokes are in glyph coordinates with the base at (0, 0). Close crosses two
        // diagonals, each widened by the diagonals one pixel to either side.
        QTest::newRow("close") << 0xF060
                               << Union({Trait(0, 0, 8, 8), Trait(8, 0, 0, 8), Trait(0, 1, 7, 8), Trait(1, 0, 8, 7), Trait(7, 0, 0, 7),
                                         Trait(8, 1, 1, 8)});
        // Minimise is a two-row bar on rows 7 and 8, from x 1 to 8.
        QTest::newRow("minimise") << 0xF020 << Union({Trait(1, 8, 8, 8), Trait(1, 7, 8, 7)});
        // Maximise is a 10 × 10 outline with its top row doubled.
        QTest::newRow("maximise") << 0xF030
                                  << Union({Trait(0, 0, 9, 0), Trait(9, 0, 9, 9), Trait(0, 9, 9, 9), Trait(0, 0, 0, 9), Trait(0, 1, 8, 1)});
        // Only the low 16 bits choose the glyph, so the added bit 0x10000 changes nothing.
        QTest::newRow("restore, high word ignored") << (0x10000 | 0xF120)
                                 << Union({Trait(2, 2, 2, 1), Trait(2, 0, 8, 0), Trait(9, 0, 9, 4), Trait(9, 5, 8, 5), Trait(7, 5, 7, 4),
                                           Trait(7, 3, 1, 3), Trait(0, 3, 0, 7), Trait(0, 8, 6, 8), Trait(7, 8, 7, 5), Trait(7, 4, 1, 4),
                                           Trait(3, 1, 8, 1)});
    }
    void windowGlyph()
    {
        QFETCH(int, id);
        QFETCH(Pixels, main);
        const QRect item(10, 5, 100, 20);
        // The base is the item's left + 5 across and its top + (20 − 8) / 2 − 1 = 10 down.
        const QPoint base(15, 5 + (20 - 8) / 2 - 1);
        QImage image = Toile(120, 40, menu);
        {
            QPainter p(&image);
            DrawSysCommandGlyph(p, item, id, false, false, colors);
        }
        // Drawn neither grayed nor selected, the main strokes and nothing else take the highlight
        // colour.
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorHighlight))), Union({main}, base));

        // Grayed: the main strokes in the shadow colour over a lighter pass.
        QImage grayed = Toile(120, 40, menu);
        {
            QPainter p(&grayed);
            DrawSysCommandGlyph(p, item, id, true, false, colors);
        }
        QCOMPARE(PixelsDeCouleur(grayed, Rgb(colors(ColorButtonShadow))), Union({main}, base));
        QVERIFY(!PixelsDeCouleur(grayed, Rgb(colors(ColorLight3D))).empty());
    }

    void windowGlyphLightPassAndFrame()
    {
        const QRect item(10, 5, 100, 20);
        const QPoint base(15, 10);
        QImage image = Toile(120, 40, menu);
        {
            QPainter p(&image);
            DrawSysCommandGlyph(p, item, 0xF020, true, true, colors);
        }
        // The light pass is the bar moved one pixel right and down. Only its uncovered part stays
        // visible: (9, 8) and row 9 from x 2 to 9.
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorLight3D))), Union({Trait(9, 8, 9, 9), Trait(2, 9, 8, 9)}, base));
        // A selected command stands in a raised frame 20 pixels wide.
        QCOMPARE(image.pixel(10, 5), Rgb(colors(ColorButtonHighlight)));
        QCOMPARE(image.pixel(10, 24), Rgb(colors(ColorButtonHighlight)));
        QCOMPARE(image.pixel(29, 5), Rgb(colors(ColorButtonShadow)));
        QCOMPARE(image.pixel(29, 24), Rgb(colors(ColorButtonShadow)));
        QCOMPARE(image.pixel(30, 5), menu);

        QImage other = Toile(120, 40, menu);
        {
            QPainter p(&other);
            // A command without a glyph draws nothing, frame included, even when selected.
            DrawSysCommandGlyph(p, item, 0xF010, false, true, colors);
        }
        QCOMPARE(BoiteHors(other, menu), QRect());
    }

    void edges_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("sunken");
        QTest::newRow("raised") << true << false;
        QTest::newRow("sunken") << true << true;
        QTest::newRow("inactive erases") << false << false;
    }
    void edges()
    {
        QFETCH(bool, active);
        QFETCH(bool, sunken);
        // The white canvas tells the inactive case apart, because erasing paints the menu colour,
        // which differs from white.
        QImage image = Toile(30, 30, qRgb(255, 255, 255));
        {
            QPainter p(&image);
            Draw3DEdge(p, 2, 3, 12, 9, active, sunken, false, ColorButtonHighlight, ColorButtonShadow, colors);
        }
        const QRgb light = active ? Rgb(colors(ColorButtonHighlight)) : menu;
        const QRgb dark = active ? Rgb(colors(ColorButtonShadow)) : menu;
        // The bottom-left corner (2, 9) belongs to the light side and the top-right corner (12, 3)
        // to the dark side, and both far edges at 12 and 9 are included.
        const Pixels topLeft = Union({Trait(2, 9, 2, 4), Trait(2, 3, 11, 3)});
        const Pixels bottomRight = Union({Trait(12, 3, 12, 8), Trait(12, 9, 3, 9)});
        if (active) {
            // Sunken swaps the two colours between the halves.
            QCOMPARE(PixelsDeCouleur(image, sunken ? dark : light), topLeft);
            QCOMPARE(PixelsDeCouleur(image, sunken ? light : dark), bottomRight);
        } else {
            QCOMPARE(PixelsDeCouleur(image, menu), Union({topLeft, bottomRight}));
        }
    }

    // Clipped, a stroke keeps exactly the pixels of the whole stroke that lie inside.
    void clippedStrokes_data()
    {
        QTest::addColumn<Stroke>("stroke");
        QTest::newRow("rightward") << Stroke{{-40, 5}, {60, 5}};
        QTest::newRow("leftward") << Stroke{{60, 5}, {-40, 5}};
        QTest::newRow("upward") << Stroke{{4, 50}, {4, -7}};
        QTest::newRow("slanted across") << Stroke{{-13, -5}, {41, 27}};
        QTest::newRow("slanted back") << Stroke{{35, 30}, {-3, 2}};
        QTest::newRow("frame") << Stroke{{-2, 25}, {-2, -2}, {25, -2}, {25, 25}, {-2, 25}};
        QTest::newRow("outside") << Stroke{{-9, -9}, {-1, -30}};
    }
    void clippedStrokes()
    {
        QFETCH(Stroke, stroke);
        const QRect bounds(0, 0, 20, 20);
        QList<QPoint> inside;
        // The reference is the whole unclipped stroke filtered in order, so the clipped walk must
        // match both the pixels and their order. The outside row expects an empty list.
        for (const QPoint &p : StrokePixels(stroke))
            if (bounds.contains(p))
                inside.append(p);
        QCOMPARE(StrokePixels(stroke, bounds), inside);
    }

    // An edge two thousand million pixels long: only its part on the image is walked.
    void edgeFarBeyondTheImage()
    {
        QImage image = Toile(30, 30, menu);
        {
            QPainter p(&image);
            Draw3DEdge(p, 2, 3, 2000000000, 9, true, false, false, ColorButtonHighlight, ColorButtonShadow, colors);
        }
        // The top row runs from x 2 to the canvas edge at 29, and the shadow row runs from 3 to
        // 29. The right column at 2000000000 never reaches the canvas.
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorButtonHighlight))), Union({Trait(2, 9, 2, 4), Trait(2, 3, 29, 3)}));
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorButtonShadow))), Trait(3, 9, 29, 9));
    }

    void linePairs_data()
    {
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("lightRow");
        QTest::addColumn<int>("darkRow");
        QTest::newRow("etched: dark above light") << false << 9 << 8;
        QTest::newRow("raised: light above dark") << true << 9 << 10;
    }
    void linePairs()
    {
        QFETCH(bool, raised);
        QFETCH(int, lightRow);
        QFETCH(int, darkRow);
        QImage image = Toile(30, 20, menu);
        {
            QPainter p(&image);
            // The trailing true draws two horizontal lines at y = 10 instead of a box. The light
            // line is always on row 9. The dark line goes above it when the sixth argument is
            // false and below it when it is true. Both run from x 2 to 18.
            Draw3DEdge(p, 2, 10, 20, 10, true, raised, true, ColorButtonHighlight, ColorButtonShadow, colors);
        }
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorButtonHighlight))), Trait(2, lightRow, 18, lightRow));
        QCOMPARE(PixelsDeCouleur(image, Rgb(colors(ColorButtonShadow))), Trait(2, darkRow, 18, darkRow));
    }

    void colorRect()
    {
        QImage image = Toile(20, 20, menu);
        {
            QPainter p(&image);
            // The call with 0 paints a black frame around the red fill. The high bit 0x80000000
            // marks the colour as a system colour slot, here the highlight.
            DrawColorRect(p, 2, 3, 12, 8, 0x0000FF, 0, colors);
            DrawColorRect(p, 14, 14, 16, 16, int(0x80000000u | ColorHighlight), -1, colors);
        }
        // Everything painted spans x 2–15 and y 3–15, so the second rect covers rows and columns
        // 14 and 15.
        QCOMPARE(BoiteHors(image, menu), QRect(2, 3, 14, 13));
        QCOMPARE(Boite(PixelsDeCouleur(image, qRgb(0, 0, 0))), QRect(2, 3, 10, 5)); // right and bottom excluded
        // The red fill lies one pixel inside the black frame: x 3–10 and y 4–6.
        QCOMPARE(Boite(PixelsDeCouleur(image, qRgb(255, 0, 0))), QRect(3, 4, 8, 3));
        QCOMPARE(image.pixel(14, 14), Rgb(colors(ColorHighlight)));
    }

    void transparentBitmap_data()
    {
        QTest::addColumn<QRect>("destination");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QRect>("square");
        // Halving 20 × 10 into 10 × 5 turns the square into a 2 × 2 at (2, 1). A 10 × 50
        // destination still scales by a half to keep the proportions. An empty destination keeps
        // the bitmap's own size, at (1 + 4, 1 + 2). Mirroring moves the square to x = 10 − 2 − 2 =
        // 6.
        QTest::newRow("smaller destination: halved") << QRect(0, 0, 10, 5) << false << QRect(2, 1, 2, 2);
        QTest::newRow("narrow destination: proportions kept") << QRect(0, 0, 10, 50) << false << QRect(2, 1, 2, 2);
        QTest::newRow("room enough: own size") << QRect(1, 1, 0, 0) << false << QRect(5, 3, 4, 4);
        QTest::newRow("mirrored") << QRect(0, 0, 10, 5) << true << QRect(6, 1, 2, 2);
    }
    void transparentBitmap()
    {
        QFETCH(QRect, destination);
        QFETCH(bool, mirror);
        // A magenta 20 × 10 bitmap with a 4 × 4 blue square at (4, 2). No magenta may reach the
        // canvas, so only the square shows.
        QImage bitmap(20, 10, QImage::Format_RGB32);
        bitmap.fill(qRgb(255, 0, 255));
        QPainter(&bitmap).fillRect(4, 2, 4, 4, QColor(0, 0, 255));
        QImage image = Toile(30, 20, qRgb(255, 255, 255));
        {
            QPainter p(&image);
            DrawTransparentBitmap(p, destination, bitmap, QRect(), -1, QSize(), mirror, false, colors);
        }
        QVERIFY(PixelsDeCouleur(image, qRgb(255, 0, 255)).empty());
        QTEST(BoiteHors(image, qRgb(255, 255, 255)), "square");
    }

    void menuImage_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QRect>("box");
        // The bitmap shows only its navy square, and its corner colour is left clear. The icon
        // shows a 12 × 12 red area. An offset of (−1, −1) moves the square up and left by one, and
        // a name that is not in the pictures paints nothing.
        QTest::newRow("bitmap, its corner colour clear") << "b" << QPoint() << qRgb(0, 0, 128) << QRect(14, 14, 8, 8);
        QTest::newRow("icon") << "i" << QPoint() << qRgb(200, 0, 0) << QRect(12, 12, 12, 12);
        QTest::newRow("moved up and left") << "b" << QPoint(-1, -1) << qRgb(0, 0, 128) << QRect(13, 13, 8, 8);
        QTest::newRow("unknown picture: nothing") << "x" << QPoint() << qRgb(0, 0, 128) << QRect();
    }
    void menuImage()
    {
        QFETCH(QString, ref);
        QFETCH(QPoint, offset);
        QFETCH(QRgb, color);
        QFETCH(QRect, box);
        FaussesImages pictures;
        pictures.pictures.insert(QStringLiteral("b"), {BitmapCarre(), true});
        pictures.pictures.insert(QStringLiteral("i"), {IconeCarree(), false});
        QImage image = Toile(40, 40, menu);
        {
            QPainter p(&image);
            MenuImageStyle style;
            style.offset = offset;
            DrawMenuImage(p, ref, QRect(10, 10, 30, 30), style, &pictures, colors);
        }
        // Together the two checks require that the expected colour alone fills the changed area's
        // bounding box.
        QCOMPARE(BoiteHors(image, menu), box);
        QCOMPARE(Boite(PixelsDeCouleur(image, color)), box);
    }

    void specialImages_data()
    {
        QTest::addColumn<bool>("embossed");
        QTest::addColumn<QRgb>("under");
        QTest::addColumn<QRgb>("over");
        // Embossed, the silhouette is drawn in 0xA0A0A0 over a 0xFCFCFC copy. Otherwise a 0xA0A0A0
        // shadow lies under a silhouette drawn in the shadowBackground colour.
        QTest::newRow("disabled: light under shadow") << true << Rgb(0xFCFCFC) << Rgb(0xA0A0A0);
        QTest::newRow("drop shadow, then the background") << false << Rgb(0xA0A0A0) << Rgb(0x563412);
    }
    void specialImages()
    {
        QFETCH(bool, embossed);
        QFETCH(QRgb, under);
        QFETCH(QRgb, over);
        FaussesImages pictures;
        pictures.pictures.insert(QStringLiteral("b"), {BitmapCarre(), true});
        QImage image = Toile(40, 40, menu);
        {
            QPainter p(&image);
            MenuImageStyle style;
            style.special = true;
            style.embossed = embossed;
            style.offset = QPoint(5, 5); // not used for silhouettes
            style.shadowBackground = 0x563412;
            DrawMenuImage(p, QStringLiteral("b"), QRect(10, 10, 30, 30), style, &pictures, colors);
        }
        // The dark square's silhouette at its place, the first pass showing one pixel right and down.
        QCOMPARE(PixelsDeCouleur(image, over), Carre(QRect(14, 14, 8, 8)));
        // The under copy sits one pixel right and down, so only its column x = 22 and its row y =
        // 22 show past the 8 × 8 square.
        QCOMPARE(PixelsDeCouleur(image, under), Union({Trait(22, 15, 22, 22), Trait(15, 22, 21, 22)}));
    }
};

QTEST_MAIN(TstTraits)
#include "tst_menus_traits.moc"
