// Drawing whole items from their records, and the side-bar bitmaps, on images.
#include "dessinmenus.h"
#include "fauxmenus.h"

#include "draw.h"
#include "drawitem.h"
#include "sidebar.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

namespace {

// The tests compare drawn pixels directly against these values, so they must equal the colours
// CouleursDessin puts into the environment. Surligne is the highlight colour and Menu is the
// background.
const QRgb Menu = Rgb(0xF0F0F0);
const QRgb Surligne = Rgb(0xD77800);
const QRgb TexteMenu = Rgb(0x000000);
const QRgb TexteSurligne = Rgb(0xFFFFFF);
const QRgb Ombre = Rgb(0xA0A0A0);
const QRgb TexteGris = Rgb(0x6D6D6D);
const QRgb Lumiere = Rgb(0xFCFCFC);
const QRgb Clair3D = Rgb(0xE3E3E3);
// Colour of the 8 x 8 square inside the i1 test picture. Its bounding box locates the picture on
// the canvas.
const QRgb BleuCarre = qRgb(0, 0, 128);

// The item row used by most tests: not at the origin, so that every place is relative.
const QRect Ligne(5, 3, 200, 22);

// Builds a record that uses the caption as its source text too, with a fixed ID of 100. Tests that
// depend on the source text or the ID overwrite them afterwards, as the colour-entry and
// window-command tests do.
MenuItemRecord Element(const QString &caption, int flags = 0, const QString &image = {})
{
    MenuItemRecord r;
    r.ItemCaption = caption;
    r.SourceText = caption;
    r.ItemFlags = flags;
    r.ImageRef = image;
    r.ItemID = 100;
    return r;
}

// The banner of the icon picker as a picture: blue, its top-left pixel light grey (the bar takes
// that colour), the program's name written upward in white.
QImage Banniere(int width = 25, int height = 193)
{
    // Pixel (0, 0) is set after the painter has ended, so the text cannot cover it and the grey
    // comes out exact.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The font is two thirds of the width, at least 6 pixels: 25 gives 16 and 10 gives 6.
    font.setPixelSize(std::max(6, width * 2 / 3));
    p.setFont(font);
    p.setPen(Qt::white);
    // After the shift down by the height and the -90 degree turn, the rectangle (0, 0, height,
    // width) covers the whole image, and the text runs from bottom to top.
    p.translate(0, height);
    p.rotate(-90);
    p.drawText(QRect(0, 0, height, width), Qt::AlignCenter, QStringLiteral("Cofrelis"));
    p.end();
    image.setPixel(0, 0, qRgb(192, 192, 192));
    return image;
}

// Holds everything a drawing call needs. env keeps pointers to this object's own members, so a
// copied Banc would still point at the original's pictures, measurer and controls.
struct Banc
{
    FaussesImages images;
    FauxControles controles;
    FontMetricsMeasurer mesureur;
    MenuEnvironment env;
    DrawOptions options;

    Banc()
    {
        env.fonts = PolicesDessin();
        env.colors = CouleursDessin();
        env.pictures = &images;
        env.measurer = &mesureur;
        env.controls = &controles;
        options.HighlightColor = env.colors(ColorHighlight);
        // Each banner is registered twice: as a picture under a key with "@" in front, and as a
        // control under the bare name that the sidebar declarations use. The control sizes (25 x
        // 193 and 10 x 10) match the pictures.
        images.pictures.insert(QStringLiteral("i1"), {BitmapCarre(), true});
        images.pictures.insert(QStringLiteral("i2"), {IconeCarree(), false});
        images.pictures.insert(QStringLiteral("@ImTool(1)"), {Banniere(), true});
        images.pictures.insert(QStringLiteral("@Petite"), {Banniere(10, 10), true});
        controles.pictures.insert(QStringLiteral("ImTool(1)"), {true, true, 25, 193});
        controles.pictures.insert(QStringLiteral("Petite"), {true, true, 10, 10});
    }

    // Each call draws on a fresh canvas filled with Menu, so any other colour came from
    // DrawMenuItem. The canvas runs 10 pixels past the right of rect and 6 past its bottom: for
    // Ligne that is 214 x 30.
    QImage Dessiner(const MenuItemRecord &item, const PanelRecord &panel = {}, ItemState state = {}, const QRect &rect = Ligne) const
    {
        QImage image = Toile(rect.right() + 10, rect.bottom() + 6, Menu);
        QPainter p(&image);
        DrawMenuItem(p, item, panel, state, rect, env, options);
        return image;
    }

    SidebarPlan Barre(const QString &declaration, int height) const
    {
        // The first argument is passed as null, and only the bench's controls, colours and
        // measurer are given.
        return PlanImageSidebar(declaration, height, nullptr, &controles, env.colors, mesureur);
    }
};

PanelRecord AvecImages(bool images = true)
{
    PanelRecord panel;
    panel.HasImages = images;
    return panel;
}

// Shifts every pixel of the set by (dx, dy). It is used to predict where the raised copy of a
// check mark falls.
Pixels Decale(const Pixels &pixels, int dx, int dy)
{
    Pixels out;
    for (const auto &p : pixels)
        out.insert({p.first + dx, p.second + dy});
    return out;
}

// Turns a stroke's pixels into the same set type that PixelsDeCouleur returns, so the two can be
// compared with QCOMPARE.
Pixels Trace(const Stroke &stroke)
{
    Pixels out;
    for (const QPoint &p : StrokePixels(stroke))
        out.insert({p.x(), p.y()});
    return out;
}

// Columns holding pixels other than the background, as runs [first, last].
QList<QPair<int, int>> Colonnes(const QImage &image, QRgb background)
{
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool used = false;
        for (int y = 0; y < image.height() && !used; ++y)
            used = image.pixel(x, y) != background;
        // A used column next to the end of the last run extends that run. Any other used column
        // starts a new one.
        if (used && !runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else if (used)
            runs.append({x, x});
    }
    return runs;
}

} // namespace

class TstDessin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measure()
    {
        MenuItemRecord r = Element(QStringLiteral("Ouvrir"));
        r.ItemWidth = 80;
        r.ItemMargin = -12;
        r.ItemHeight = 22;
        // The width is ItemWidth plus ItemMargin, 80 + -12 = 68, and the height is returned as
        // set.
        QCOMPARE(MeasureMenuItem(r), QSize(68, 22));
    }

    void selectionBackground_data()
    {
        QTest::addColumn<bool>("panelImages");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("gradient");
        QTest::addColumn<int>("from");
        // from is how far right of the row's left edge the highlight starts. It is 21 when the
        // panel has images and the item has a picture or a check, which leaves the image column
        // unhighlighted. In every other case it is 0.
        QTest::newRow("no images: full width") << false << "" << false << false << 0;
        QTest::newRow("image beside images") << true << "i1" << false << false << 21;
        QTest::newRow("checked beside images") << true << "" << true << false << 21;
        QTest::newRow("plain item beside images") << true << "" << false << false << 0;
        QTest::newRow("gradient") << true << "i1" << false << true << 21;
    }
    void selectionBackground()
    {
        QFETCH(bool, panelImages);
        QFETCH(QString, image);
        QFETCH(bool, checked);
        QFETCH(bool, gradient);
        QFETCH(int, from);
        Banc b;
        b.options.GradientSelection = gradient;
        const QImage out = b.Dessiner(Element(QStringLiteral("Ouvrir"), checked ? FlagChecked : 0, image), AvecImages(panelImages), {true, true});
        // The sample row lies one pixel inside the top edge.
        const int y = Ligne.top() + 1;
        QRgb first = Surligne, last = Surligne;
        if (gradient) {
            // The gradient spans from the highlight start to the right edge inclusive, 200 - 21 +
            // 1 = 180 entries. Its first entry must appear at the start, and the right edge must
            // have faded to the menu colour.
            std::vector<int> colors(std::size_t(Ligne.width() - from) + 1);
            BuildGradientColors(colors, b.options.HighlightColor, b.env.colors(ColorMenu));
            first = Rgb(colors[0]);
            last = Menu;
        }
        QCOMPARE(out.pixel(Ligne.left() + from, y), first);
        QCOMPARE(out.pixel(Ligne.right(), y), last);
        // The pixel just left of the highlight start keeps the menu background.
        if (from > 0)
            QCOMPARE(out.pixel(Ligne.left() + from - 1, y), Menu);
    }

    void caption_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("normal") << false << TexteMenu;
        QTest::newRow("selected") << true << TexteSurligne;
    }
    void caption()
    {
        QFETCH(bool, selected);
        QFETCH(QRgb, color);
        Banc b;
        MenuItemRecord r = Element(QStringLiteral("Ouvrir"));
        r.RightText = QStringLiteral("Ctrl+O");
        const QImage out = b.Dessiner(r, {}, {selected, true});
        // The bounding box of all pixels in the text colour covers both the caption and the
        // right-hand "Ctrl+O".
        const QRect text = Boite(PixelsDeCouleur(out, color, Ligne));
        // Starts 23 pixels in (a glyph's bearing aside), centred in height; the right text ends
        // 15 pixels before the right edge.
        QVERIFY2(text.left() >= Ligne.left() + 23 && text.left() <= Ligne.left() + 25, qPrintable(QString::number(text.left())));
        QVERIFY(std::abs(text.center().y() - Ligne.center().y()) <= 2);
        QVERIFY2(text.right() <= Ligne.right() - 15 && text.right() >= Ligne.right() - 18, qPrintable(QString::number(text.right())));
    }

    void defaultAndItalic()
    {
        Banc b;
        // Each call sets ItalicSelection on the shared bench before drawing, then returns the
        // width of the ink in the colour expected for that state.
        auto largeur = [&](int flags, bool selected, bool italic) {
            b.options.ItalicSelection = italic;
            const QImage out = b.Dessiner(Element(QStringLiteral("Enregistrer"), flags), {}, {selected, true});
            return Boite(PixelsDeCouleur(out, selected ? TexteSurligne : TexteMenu, Ligne)).width();
        };
        const int normal = largeur(0, false, false);
        QVERIFY(largeur(FlagDefault, false, false) > normal); // bold
        // A default item keeps its bold width when selected.
        QCOMPARE(largeur(FlagDefault, true, false), largeur(FlagDefault, false, false));
        QVERIFY(largeur(0, true, true) != normal); // italic under the selection
    }

    void grayed_data()
    {
        QTest::addColumn<bool>("selectDisabled");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("twoPasses");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("grayed") << false << false << true << Menu;
        // Without SelectDisabled, a selected grayed item keeps the menu background and gets the
        // same two passes as an unselected one.
        QTest::newRow("under the selection, not highlighted") << false << true << true << Menu;
        QTest::newRow("hot-disabled, selected: once in grey") << true << true << false << Surligne;
        QTest::newRow("hot-disabled, not selected") << true << false << true << Menu;
    }
    void grayed()
    {
        QFETCH(bool, selectDisabled);
        QFETCH(bool, selected);
        QFETCH(bool, twoPasses);
        QFETCH(QRgb, background);
        Banc b;
        b.options.SelectDisabled = selectDisabled;
        const QImage out = b.Dessiner(Element(QStringLiteral("Supprimer"), FlagGrayed), {}, {selected, true});
        const QRect grey = Boite(PixelsDeCouleur(out, TexteGris, Ligne));
        const QRect light = Boite(PixelsDeCouleur(out, TexteSurligne, Ligne));
        QVERIFY(!grey.isEmpty());
        QVERIFY(grey.left() >= Ligne.left() + 23 && grey.left() <= Ligne.left() + 25);
        // In the two-pass look, a copy in the highlight text colour is drawn one pixel lower right
        // and the grey one over it. The light copy's right and bottom edges therefore lie one past
        // the grey ones.
        if (twoPasses) {
            // The first pass shows one pixel right of and below the grey one.
            QCOMPARE(light.right(), grey.right() + 1);
            QCOMPARE(light.bottom(), grey.bottom() + 1);
        } else {
            QVERIFY(light.isEmpty());
        }
        // The right edge shows whether the row was highlighted at all.
        QCOMPARE(out.pixel(Ligne.right(), Ligne.top() + 1), background);
    }

    void colorSwatch_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("entire");
        QTest::addColumn<bool>("swatch");
        QTest::addColumn<int>("backgroundEnd"); // last highlighted x, from the right edge
        // entire is the second ItemState member: true for a whole redraw and false for a change of
        // selection only. The swatch is drawn only on a whole redraw, and the test expects
        // LColor:255 to give a qRgb(255, 0, 0) fill.
        QTest::newRow("colour entry") << "Rouge{gControl:0|lvID:|LColor:255}" << true << true << 38;
        QTest::newRow("selection change only") << "Rouge{gControl:0|lvID:|LColor:255}" << false << false << 38;
        // An entry with no colour of its own has no swatch and no gap, so its highlight runs to
        // the last pixel.
        QTest::newRow("custom colour entry") << "Autres...{gControl:0|LDefClr:0|lColor:-1}" << true << false << 0;
    }
    void colorSwatch()
    {
        QFETCH(QString, source);
        QFETCH(bool, entire);
        QFETCH(bool, swatch);
        QFETCH(int, backgroundEnd);
        Banc b;
        // The caption is the source text up to its first "{".
        MenuItemRecord r = Element(source.left(source.indexOf(QLatin1Char('{'))), FlagColorEntry);
        r.SourceText = source;
        const QImage out = b.Dessiner(r, {}, {true, entire});
        // right and bottom are one past the last pixel: 205 and 25 for Ligne, which makes area
        // (170, 5, 30, 18).
        const int right = Ligne.x() + Ligne.width(), top = Ligne.top(), bottom = Ligne.y() + Ligne.height();
        const QRect area(right - 35, top + 2, 30, Ligne.height() - 4);
        if (swatch) {
            // The black frame fills the area exactly, and the red fill sits one pixel inside it on
            // every side.
            QCOMPARE(Boite(PixelsDeCouleur(out, qRgb(0, 0, 0), area)), area);
            QCOMPARE(Boite(PixelsDeCouleur(out, qRgb(255, 0, 0))), area.adjusted(1, 1, -1, -1));
            QCOMPARE(out.pixel(right - 35, bottom - 3), qRgb(0, 0, 0));
        } else {
            QVERIFY(PixelsDeCouleur(out, qRgb(255, 0, 0)).empty());
        }
        // The highlight ends backgroundEnd + 1 pixels before the exclusive right edge. With 38 the
        // last highlighted x is 166, and from 167 the menu colour shows up to the swatch at 170.
        QCOMPARE(out.pixel(right - 1 - backgroundEnd, top + 1), Surligne);
        if (backgroundEnd > 0)
            QCOMPARE(out.pixel(right - backgroundEnd, top + 1), Menu);
    }

    void separators_data()
    {
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("lightRow");
        QTest::addColumn<int>("darkRow");
        // Six pixels high from y = 3: the middle line is 7.
        QTest::newRow("etched: dark above light") << false << 6 << 5;
        QTest::newRow("raised: light above dark") << true << 6 << 7;
    }
    void separators()
    {
        QFETCH(bool, raised);
        QFETCH(int, lightRow);
        QFETCH(int, darkRow);
        Banc b;
        const QRect rect(5, 3, 200, 6);
        const MenuItemRecord r = Element(QString(), FlagSeparator | FlagGrayed | (raised ? FlagRaised : 0));
        const QImage out = b.Dessiner(r, {}, {false, true}, rect);
        QCOMPARE(PixelsDeCouleur(out, Lumiere), Trace({QPoint(7, lightRow), QPoint(202, lightRow)}));
        QCOMPARE(PixelsDeCouleur(out, Ombre), Trace({QPoint(7, darkRow), QPoint(202, darkRow)}));

        // A change of selection leaves a separator alone.
        QCOMPARE(BoiteHors(b.Dessiner(r, {}, {true, false}, rect), Menu), QRect());
    }

    void captionedSeparator()
    {
        Banc b;
        // The row is one small-font line plus 2 pixels high, the same height the preview uses for
        // a captioned separator.
        const QRect rect(5, 3, 200, QFontMetrics(b.env.fonts.small).height() + 2);
        const QImage out = b.Dessiner(Element(QStringLiteral("Couleurs"), FlagSeparator | FlagGrayed), {}, {false, true}, rect);
        // The caption of a separator is written in the highlight colour.
        const QRect caption = Boite(PixelsDeCouleur(out, Surligne));
        QVERIFY(!caption.isEmpty());
        QVERIFY(std::abs((caption.left() - rect.left()) - (rect.right() - caption.right())) <= 3); // centred
        const QRect lines = Boite(PixelsDeCouleur(out, Ombre));
        // The lines run from the left edge to one short of the right edge, broken only around the
        // caption.
        QCOMPARE(lines.left(), rect.left());
        QCOMPARE(lines.right(), rect.right() - 1);
        // No line runs through the caption, nor within 2 pixels of it.
        for (const auto &p : PixelsDeCouleur(out, Ombre))
            QVERIFY(p.first < caption.left() - 2 || p.first > caption.right() + 2);
    }

    void checkMarks_data()
    {
        QTest::addColumn<bool>("panelImages");
        QTest::addColumn<bool>("grayed");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("selectDisabled");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<bool>("raisedPass");
        QTest::newRow("plain") << false << false << false << false << TexteMenu << false;
        QTest::newRow("selected") << false << false << true << false << TexteSurligne << false;
        QTest::newRow("grayed: raised pass below") << false << true << false << false << TexteGris << true;
        QTest::newRow("grayed, hot, selected: once") << false << true << true << true << TexteGris << false;
        // Beside images, the check sits in the unhighlighted column, so it keeps the normal text
        // colour even when the item is selected.
        QTest::newRow("beside images, selected") << true << false << true << false << TexteMenu << false;
    }
    void checkMarks()
    {
        QFETCH(bool, panelImages);
        QFETCH(bool, grayed);
        QFETCH(bool, selected);
        QFETCH(bool, selectDisabled);
        QFETCH(QRgb, color);
        QFETCH(bool, raisedPass);
        Banc b;
        b.options.SelectDisabled = selectDisabled;
        const QImage out = b.Dessiner(Element(QStringLiteral("Afficher"), FlagChecked | (grayed ? FlagGrayed : 0)), AvecImages(panelImages),
                                      {selected, true});
        // The 18-pixel-wide column inside the row's one-pixel frame, where check marks and images
        // go.
        const QRect column(Ligne.left() + 1, Ligne.top() + 1, 18, Ligne.height() - 2);
        const Pixels mark = Trace(CheckMarkStroke(Ligne, Ligne.left()));
        QCOMPARE(PixelsDeCouleur(out, color, column), mark);
        const Pixels light = PixelsDeCouleur(out, TexteSurligne, column);
        // In the raised pass, every light pixel lies in the mark shifted one pixel down.
        if (raisedPass) {
            QVERIFY(!light.empty());
            for (const auto &p : light)
                QVERIFY(Decale(mark, 0, 1).count(p));
        } else if (color != TexteSurligne) {
            QVERIFY(light.empty());
        }
    }

    void imageButton_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("raisedIcons");
        QTest::addColumn<QRect>("square");
        QTest::addColumn<QRgb>("buttonFill");
        QTest::addColumn<QRgb>("topLeft");
        QTest::addColumn<QRgb>("bottomRight");
        // The square lies at (4, 4) of the 16 x 16 picture drawn at x + 2, centred in height.
        QTest::newRow("plain") << false << false << false << QRect(11, 10, 8, 8) << Menu << Menu << Menu;
        // A checked image is shown pressed: the button is filled with Clair3D, dark at top left
        // and light at bottom right, and the square moves up one pixel.
        QTest::newRow("checked: pressed, one pixel up") << true << false << false << QRect(11, 9, 8, 8) << Clair3D << Ombre << Lumiere;
        QTest::newRow("selected: raised button") << false << true << false << QRect(11, 10, 8, 8) << Menu << Lumiere << Ombre;
        // With raised icons, a selected picture is moved one pixel up and left, to (10, 9), above
        // its shadow.
        QTest::newRow("selected, raised icons: over its shadow") << false << true << true << QRect(10, 9, 8, 8) << Menu << Lumiere << Ombre;
    }
    void imageButton()
    {
        QFETCH(bool, checked);
        QFETCH(bool, selected);
        QFETCH(bool, raisedIcons);
        QFETCH(QRect, square);
        QFETCH(QRgb, buttonFill);
        QFETCH(QRgb, topLeft);
        QFETCH(QRgb, bottomRight);
        Banc b;
        b.options.RaisedIcons = raisedIcons;
        const QImage out = b.Dessiner(Element(QStringLiteral("Clé"), checked ? FlagChecked : 0, QStringLiteral("i1")), AvecImages(), {selected, true});
        QCOMPARE(Boite(PixelsDeCouleur(out, BleuCarre)), square);
        QCOMPARE(out.pixel(Ligne.left() + 1, Ligne.top() + 1), buttonFill);
        QCOMPARE(out.pixel(Ligne.left(), Ligne.top()), topLeft);
        // x = left + 19 is the right column of the image button's frame.
        QCOMPARE(out.pixel(Ligne.left() + 19, Ligne.bottom()), bottomRight);
        if (raisedIcons) {
            // The shadow shows one pixel right of and below the square's place.
            const QRect inside(Ligne.left() + 1, Ligne.top() + 1, 18, Ligne.height() - 2);
            Pixels shadow;
            // The expected shadow pixels are a right column at x = 19 for y 11 to 18 and a bottom
            // row at y = 18 for x 12 to 18.
            for (int y = 11; y <= 18; ++y)
                shadow.insert({19, y});
            for (int x = 12; x <= 18; ++x)
                shadow.insert({x, 18});
            QCOMPARE(PixelsDeCouleur(out, Ombre, inside), shadow);
        }
    }

    void grayedImage()
    {
        Banc b;
        const QImage out = b.Dessiner(Element(QStringLiteral("Clé"), FlagGrayed, QStringLiteral("i1")), AvecImages(), {false, true});
        QVERIFY(PixelsDeCouleur(out, BleuCarre).empty());
        const QRect inside(Ligne.left() + 1, Ligne.top() + 1, 18, Ligne.height() - 2);
        // A grayed picture is drawn without its own colours: a dark copy at the square's place and
        // a light copy one pixel lower right.
        QCOMPARE(Boite(PixelsDeCouleur(out, Ombre, inside)), QRect(11, 10, 8, 8));
        QCOMPARE(Boite(PixelsDeCouleur(out, Lumiere, inside)), QRect(12, 11, 8, 8));

        // Only a whole redraw paints images, unless they are raised under the selection.
        const QImage change = b.Dessiner(Element(QStringLiteral("Clé"), 0, QStringLiteral("i1")), AvecImages(), {false, false});
        QVERIFY(PixelsDeCouleur(change, BleuCarre).empty());
    }

    void windowCommand()
    {
        Banc b;
        MenuItemRecord r = Element(QStringLiteral("Fermer"));
        // With a panel that has system commands, this ID is expected to draw the Close glyph of
        // WindowCommandGlyph, in the highlight colour, in the image column.
        r.ItemID = 0xF060;
        PanelRecord panel;
        panel.HasSysCommands = true;
        const QImage out = b.Dessiner(r, panel, {true, true});
        const QRect column(Ligne.left() + 1, Ligne.top() + 1, 18, Ligne.height() - 2);
        Pixels glyph;
        for (const Stroke &s : WindowCommandGlyph(WindowCommand::Close, Ligne).main)
            glyph.merge(Trace(s));
        QCOMPARE(PixelsDeCouleur(out, Surligne, column), glyph);
        // The highlight starts at left + 21 and leaves x = left + 20 in the menu colour.
        QCOMPARE(out.pixel(Ligne.left() + 20, Ligne.top() + 1), Menu);
        QCOMPARE(out.pixel(Ligne.left() + 21, Ligne.top() + 1), Surligne);
    }

    void sidebarItem_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("grayed");
        QTest::newRow("unselected") << false << false;
        QTest::newRow("selected: a raised button") << true << false;
        QTest::newRow("grayed: no frame") << false << true;
    }
    void sidebarItem()
    {
        QFETCH(bool, selected);
        QFETCH(bool, grayed);
        Banc b;
        PanelRecord panel;
        // A green bitmap the size of the row, with one red pixel near its bottom-right corner to
        // prove the copy is neither stretched nor shifted.
        panel.hSidebarBitmap = QImage(35, 100, QImage::Format_RGB32);
        panel.hSidebarBitmap.fill(qRgb(10, 200, 10));
        panel.hSidebarBitmap.setPixel(33, 98, qRgb(200, 10, 10));
        const QRect rect(5, 3, 35, 100);
        const QImage out = b.Dessiner(Element(QString(), FlagSidebar | (grayed ? FlagGrayed : 0)), panel, {selected, true}, rect);
        if (selected) {
            // Stretched inside a frame of the menu colour, itself inside a raised frame.
            QCOMPARE(out.pixel(7, 5), qRgb(10, 200, 10));
            QCOMPARE(out.pixel(6, 4), Menu);
            QCOMPARE(out.pixel(5, 3), Lumiere);
            QCOMPARE(out.pixel(40, 3), Ombre);
            QCOMPARE(out.pixel(40, 102), Ombre);
        } else {
            QCOMPARE(out.pixel(6, 4), qRgb(10, 200, 10));
            // Unselected, bitmap pixel (33, 98) lands at (5 + 33, 3 + 98).
            QCOMPARE(out.pixel(38, 101), qRgb(200, 10, 10)); // copied as it stands
            // Only a grayed item covers the corner pixel. An unselected, ungrayed item leaves the
            // menu colour there.
            QCOMPARE(out.pixel(5, 3), grayed ? qRgb(10, 200, 10) : Menu);
        }
    }

    void banner_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("picture");
        // At 250 pixels the 25 x 193 picture keeps its size and is centred: x = (35 - 25) / 2 = 5,
        // y = (250 - 193) / 2 = 28.
        QTest::newRow("tall column: centred, own size") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}" << 250 << QRect(5, 28, 25, 193);
        // At 100 pixels it is scaled to the bar's height. Its width becomes 25 * 100 / 193, about
        // 13, and it is centred at x = 11.
        QTest::newRow("low column: scaled down") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}" << 100 << QRect(11, 0, 13, 100);
        // A 10 x 10 picture stays 10 x 10 in a 300-pixel bar. Align:Bot puts it at y = 290, and it
        // is centred across at x = 12.
        QTest::newRow("small picture never enlarged") << "{Sidebar|IMG:Petite|Align:Bot|}" << 300 << QRect(12, 290, 10, 10);
    }
    void banner()
    {
        QFETCH(QString, declaration);
        QFETCH(int, height);
        QFETCH(QRect, picture);
        Banc b;
        const QImage bar = RenderSidebar(b.Barre(declaration, height), b.env);
        QCOMPARE(bar.size(), QSize(35, height));
        // The rest of the bar takes the colour of the picture's top-left pixel.
        const QRgb grey = qRgb(192, 192, 192);
        QCOMPARE(bar.pixel(0, 0), grey);
        QCOMPARE(bar.pixel(34, height - 1), grey);
        // Everything outside the picture's box has the corner grey, so the box of the other pixels
        // is the picture's own place.
        QCOMPARE(BoiteHors(bar, grey), picture);
    }

    void fallbackBar()
    {
        Banc b;
        // No picture or control is named "Absente", so the plan falls back to a text bar.
        const SidebarPlan plan = b.Barre(QStringLiteral("{Sidebar|IMG:Absente|}"), 200);
        QCOMPARE(plan.kind, SidebarPlan::Text);
        const QImage bar = RenderSidebar(plan, b.env);
        QCOMPARE(bar.size(), QSize(35, 200));
        // Cyan at the top, one step short of it; blue at the bottom; no visible text.
        const QRgb top = bar.pixel(17, 0);
        QCOMPARE(qRed(top), 0);
        QVERIFY(qGreen(top) >= 250 && qBlue(top) >= 250);
        QCOMPARE(bar.pixel(17, 199), qRgb(0, 128, 192));
        // Each row is one colour across the bar's width.
        QCOMPARE(bar.pixel(0, 199), bar.pixel(34, 199));
        QVERIFY(PixelsDeCouleur(bar, qRgb(0, 0, 128)).empty());
    }

    void textBar_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("lines");
        QTest::newRow("bottom") << "Align:Bot" << 1;
        QTest::newRow("top") << "Align:Top" << 1;
        QTest::newRow("forced break") << "Align:Bot" << 2;
        QTest::newRow("shrunk, then broken") << "FSize:14|MinFSize:9" << 2;
    }
    void textBar()
    {
        QFETCH(QString, keys);
        QFETCH(int, lines);
        Banc b;
        const int height = 160;
        // The data tag picks the text. "<br!>" forces a break into two lines, and the long title
        // with FSize:14 and MinFSize:9 is expected to end up on two lines.
        const QString text = QTest::currentDataTag() == QLatin1String("forced break")    ? QStringLiteral("Co<br!>frelis")
                             : QTest::currentDataTag() == QLatin1String("shrunk, then broken") ? QStringLiteral("Gestionnaire de mots de passe")
                                                                                              : QStringLiteral("Cofrelis");
        const SidebarPlan plan = PlanTextSidebar(QStringLiteral("{Sidebar|Text:") + text + QStringLiteral("|Font:DejaVu Sans|FColor:0|BColor:16777215|")
                                                     + keys + QLatin1Char('|'),
                                                 height, b.env.colors, b.mesureur);
        QCOMPARE(plan.lines.size(), lines);
        const QImage bar = RenderSidebar(plan, b.env);
        QCOMPARE(bar.size(), QSize(plan.width, height));
        const QRgb white = qRgb(255, 255, 255);
        // The background is expected to be white, so the box of everything else is the text's ink.
        const QRect ink = BoiteHors(bar, white);
        QVERIFY(ink.height() > ink.width()); // written upward
        QVERIFY(ink.top() >= 0 && ink.bottom() < height);
        QVERIFY(std::abs((ink.left() + ink.right()) / 2 - plan.width / 2) <= 3); // centred across
        // Each line of text fills its own band of columns.
        QCOMPARE(Colonnes(bar, white).size(), lines);
        if (keys == QLatin1String("Align:Bot"))
            QVERIFY2(ink.bottom() <= height - 4 && ink.bottom() >= height - 7, qPrintable(QString::number(ink.bottom())));
        if (keys == QLatin1String("Align:Top"))
            QVERIFY2(ink.top() >= 3 && ink.top() <= 6, qPrintable(QString::number(ink.top())));
    }

    void plainFillWhenColoursMatch()
    {
        Banc b;
        const SidebarPlan plan = PlanTextSidebar(QStringLiteral("{Sidebar|Text: |BColor:255|GColor:255|"), 50, b.env.colors, b.mesureur);
        // When BColor and GColor are equal, the whole bar is expected to be qRgb(255, 0, 0), with
        // no gradient step anywhere.
        QCOMPARE(BoiteHors(RenderSidebar(plan, b.env), qRgb(255, 0, 0)), QRect());
    }

    // Pictures of a menu in its states, written when COFRELIS_APERCUS names a folder.
    void apercus();
};

// Draws a full menu from the same calls the tests check: a 35-pixel sidebar column, then 180-pixel
// rows stacked at their own heights, with every option on. It also draws the three kinds of bars
// side by side, and passes both pictures, scaled up twice, to Apercu.
void TstDessin::apercus()
{
    Banc b;
    b.options.GradientSelection = true;
    b.options.RaisedIcons = true;
    b.options.SelectDisabled = true;

    struct Ligne_
    {
        MenuItemRecord item;
        ItemState state;
        // Most rows are 22 pixels high. The separators use 6, or the small-font height for a
        // captioned one.
        int height = 22;
    };
    auto item = [](const QString &caption, int flags, const QString &image = {}, const QString &right = {}) {
        MenuItemRecord r = Element(caption, flags, image);
        r.RightText = right;
        return r;
    };
    MenuItemRecord rouge = item(QStringLiteral("Rouge"), FlagColorEntry);
    rouge.SourceText = QStringLiteral("Rouge{gControl:0|LColor:255}");
    MenuItemRecord fermer = item(QStringLiteral("Fermer"), 0);
    fermer.ItemID = 0xF060;
    // The same height the captioned-separator test gives its row.
    const int small = QFontMetrics(b.env.fonts.small).height() + 2;
    const QList<Ligne_> lignes = {
        {item(QStringLiteral("Banque"), 0, QStringLiteral("i1")), {false, true}},
        {item(QStringLiteral("Messagerie"), 0, QStringLiteral("i2")), {true, true}},
        {item(QStringLiteral("Coffre"), FlagChecked, QStringLiteral("i1")), {false, true}},
        {item(QStringLiteral("Archives"), FlagGrayed, QStringLiteral("i2")), {false, true}},
        {item(QStringLiteral("Corbeille"), FlagGrayed, QStringLiteral("i1")), {true, true}},
        {item(QStringLiteral("Couleurs"), FlagSeparator | FlagGrayed), {false, true}, small},
        {item(QStringLiteral("&Afficher"), FlagChecked, {}, QStringLiteral("Ctrl+A")), {false, true}},
        {item(QStringLiteral("Par défaut"), FlagDefault), {true, true}},
        {rouge, {false, true}},
        {item(QString(), FlagSeparator | FlagGrayed | FlagRaised), {false, true}, 6},
        {fermer, {true, true}},
        {item(QString(), FlagSeparator | FlagGrayed), {false, true}, 6},
        {item(QStringLiteral("Grisé"), FlagGrayed, {}, QStringLiteral("Suppr")), {false, true}},
    };
    int total = 0;
    for (const Ligne_ &l : lignes)
        total += l.height;

    PanelRecord panel = AvecImages();
    // The bar is rendered at the menu's total height so that it fills the whole left column.
    panel.hSidebarBitmap = RenderSidebar(b.Barre(QStringLiteral("{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}"), total), b.env);
    QImage menu = Toile(35 + 180, total, Menu);
    {
        QPainter p(&menu);
        // The sidebar is drawn as an item of its own, over the left column, before any row.
        DrawMenuItem(p, item(QString(), FlagSidebar), panel, {false, true}, QRect(0, 0, 35, total), b.env, b.options);
        int y = 0;
        for (const Ligne_ &l : lignes) {
            // Each row starts where the previous one ended, so y finishes equal to total.
            DrawMenuItem(p, l.item, panel, l.state, QRect(35, y, 180, l.height), b.env, b.options);
            y += l.height;
        }
    }
    QCOMPARE(menu.size(), QSize(215, total));
    Apercu(menu.scaled(menu.size() * 2), QStringLiteral("menu_elements.png"));

    // Both kinds of bars side by side: the banner, its fallback, a text bar broken in two.
    const QImage banner = RenderSidebar(b.Barre(QStringLiteral("{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}"), 160), b.env);
    const QImage fallback = RenderSidebar(b.Barre(QStringLiteral("{Sidebar|IMG:Absente|}"), 160), b.env);
    const QImage text = RenderSidebar(PlanTextSidebar(QStringLiteral("{Sidebar|Text:Gestionnaire de mots de passe|Font:DejaVu Sans|Bold|"
                                                                     "FColor:vbWhite|BColor:vbNavy|GColor:vbTeal|FSize:14|MinFSize:9|Align:Bot|"),
                                                      160, b.env.colors, b.mesureur),
                                      b.env);
    // The width is the three bars plus two 10-pixel gaps.
    QImage bars = Toile(banner.width() + fallback.width() + text.width() + 20, 160, qRgb(255, 255, 255));
    {
        QPainter p(&bars);
        p.drawImage(0, 0, banner);
        p.drawImage(banner.width() + 10, 0, fallback);
        p.drawImage(banner.width() + fallback.width() + 20, 0, text);
    }
    Apercu(bars.scaled(bars.size() * 2), QStringLiteral("menu_barres.png"));
}

QTEST_MAIN(TstDessin)
#include "tst_menus_dessin.moc"
