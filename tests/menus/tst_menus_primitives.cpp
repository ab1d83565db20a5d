/*
 * Checks the menu helpers that compute values without painting: font point and pixel sizes, the
 * menu font set, gradient colour lists and band plans, the check-mark stroke, window-command glyph
 * strokes and picture fitting. Each slot calls one helper with fixed inputs and compares what it
 * returns. The data-driven slots pair a _data table with a slot that fetches each row.
 */
#include "primitives.h"

#include <QTest>

using namespace cofrelis::menus;

class TstPrimitives : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fit a pixel height of points × 4/3, rounded: 10 → 13.33 → 13. They also fit a small
    // size that is half a point less at 8 and 9 points but four fifths of the menu size at 10 and
    // 12.
    void fontSizes_data()
    {
        QTest::addColumn<double>("menu");
        QTest::addColumn<double>("small");
        QTest::addColumn<int>("pixels");
        QTest::newRow("8 points") << 8.0 << 7.5 << 11;
        QTest::newRow("9 points") << 9.0 << 8.5 << 12;
        QTest::newRow("10 points") << 10.0 << 8.0 << 13;
        QTest::newRow("12 points") << 12.0 << 9.6 << 16;
    }
    void fontSizes()
    {
        QFETCH(double, menu);
        QTEST(SmallFontPoints(menu), "small");
        QTEST(FontPixelHeight(menu), "pixels");
    }

    void fontSlots()
    {
        // At 10 points the normal slot is 13 pixels, and the small slot takes the 8-point size
        // that fontSizes_data lists for 10.
        const MenuFonts f = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 10);
        QCOMPARE(f.normal.pixelSize(), 13);
        QCOMPARE(f.bold.weight(), QFont::ExtraBold);
        QCOMPARE(f.small.pixelSize(), FontPixelHeight(8));
        QVERIFY(f.italic.italic() && !f.italic.bold());
        QVERIFY(f.boldItalic.italic() && f.boldItalic.weight() == QFont::ExtraBold);
        // named() keeps the set's pixel size but changes the family. With true it comes back
        // italic, and its weight stays Normal.
        const QFont named = f.named(QStringLiteral("Serif"), true);
        QCOMPARE(named.family(), QStringLiteral("Serif"));
        QCOMPARE(named.pixelSize(), 13);
        QVERIFY(named.italic());
        QCOMPARE(named.weight(), QFont::Normal);
    }

    void gradientColors()
    {
        // The checks fit a step of span / (n − 1) taken once more per entry. Here 255 / 10 = 25.5,
        // so entry 0 rounds to 26 (0x1A) and entry 9 reaches 255. Entry 10 would be 280.5 and is
        // clamped to 255.
        std::vector<int> colors(11);
        BuildGradientColors(colors, 0x000000, 0xFFFFFF);
        QCOMPARE(colors[0], 0x1A1A1A);  // one step past the start
        QCOMPARE(colors[9], 0xFFFFFF);  // the end colour
        QCOMPARE(colors[10], 0xFFFFFF); // one step beyond, held at white

        std::vector<int> green(5);
        BuildGradientColors(green, 0x00FF00, 0x00FF00);
        for (int c : green)
            QCOMPARE(c, 0x00FF00);

        // A step of −127.5 gives 0 at entry 1. Entry 2 would be −127.5 and is clamped to 0.
        std::vector<int> down(3);
        BuildGradientColors(down, 0x0000FF, 0x000000);
        QCOMPARE(down[1], 0x000000);
        QCOMPARE(down[2], 0x000000); // red stays at 0 below black

        // A one-entry list has no step to divide by and comes back untouched.
        std::vector<int> single{42};
        BuildGradientColors(single, 0, 0xFFFFFF);
        QCOMPARE(single[0], 42);
    }

    void gradientBands_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("count");
        // The screen is 1024 × 768. 300 pixels across exceed a fifth of 1024, so bands of 2 give
        // 150 rects. 193 rows exceed 768 / 5, so 193 / 2 gives 96 bands and the odd last row is
        // dropped.
        QTest::newRow("small horizontal") << QRect(0, 0, 10, 20) << true << 1 << 10;
        QTest::newRow("over a fifth of the screen") << QRect(0, 0, 300, 20) << true << 2 << 150;
        QTest::newRow("tall vertical") << QRect(0, 0, 35, 193) << false << 2 << 96;
        QTest::newRow("short vertical") << QRect(0, 0, 35, 100) << false << 1 << 100;
    }
    void gradientBands()
    {
        QFETCH(QRect, area);
        QFETCH(bool, horizontal);
        const GradientBands g = PlanGradient(0x000000, 0xFFFFFF, horizontal, area, QSize(1024, 768));
        QTEST(g.bandSize, "band");
        QTEST(int(g.rects.size()), "count");
        QCOMPARE(g.colors.size(), std::size_t(g.rects.size()));
        QCOMPARE(g.rects.first().topLeft(), area.topLeft());
        if (horizontal) {
            QCOMPARE(g.colors.back(), 0xFFFFFF);
            // Horizontal bands run side by side from the left edge: 150 bands of 2 end at x = 0 +
            // 300 − 1.
            QCOMPARE(g.rects.last().right(), area.left() + g.rects.size() * g.bandSize - 1);
        } else {
            // Vertical: from the second colour at the top to the first at the bottom.
            QVERIFY(g.colors.front() > 0xF00000);
            QCOMPARE(g.colors.back(), 0x000000);
        }
    }

    void checkMark()
    {
        // The first point is the second argument + 6 = 6 across and 10 + (20 − 8) / 2 + 4 = 20
        // down. The QRect's own left of 30 plays no part.
        const Stroke s = CheckMarkStroke(QRect(30, 10, 100, 20), 0);
        QCOMPARE(s.size(), 13);
        QCOMPARE(s.first(), QPoint(6, 20));
        QCOMPARE(s.last(), QPoint(12, 16));
        // Only the left edge places it across.
        QCOMPARE(CheckMarkStroke(QRect(0, 10, 50, 20), 4).first(), QPoint(10, 20));
    }

    void commandGlyphs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("light");
        QTest::addColumn<int>("main");
        QTest::addColumn<QPoint>("firstMain");
        // The first main point is the base for close and maximise, base + (1, 8) for minimise and
        // base + (2, 2) for restore. A command without a glyph yields empty lists.
        QTest::newRow("close") << int(WindowCommand::Close) << 3 << 6 << QPoint(5, 5);
        QTest::newRow("minimise") << int(WindowCommand::Minimize) << 1 << 2 << QPoint(6, 13);
        QTest::newRow("maximise") << int(WindowCommand::Maximize) << 1 << 1 << QPoint(5, 5);
        QTest::newRow("restore") << int(WindowCommand::Restore) << 2 << 2 << QPoint(7, 7);
        QTest::newRow("other") << int(WindowCommand::None) << 0 << 0 << QPoint();
    }
    void commandGlyphs()
    {
        QFETCH(int, command);
        // Item 20 pixels high: base point (5, 0 + 6 - 1).
        const CommandGlyph g = WindowCommandGlyph(WindowCommand(command), QRect(0, 0, 120, 20));
        QTEST(int(g.light.size()), "light");
        QTEST(int(g.main.size()), "main");
        if (!g.main.isEmpty())
            QTEST(g.main.first().first(), "firstMain");
    }

    void closeGlyphPoints()
    {
        const CommandGlyph g = WindowCommandGlyph(WindowCommand::Close, QRect(10, 100, 120, 18));
        // With an 18-pixel item the base is left + 5 across and top + (18 − 8) / 2 − 1 = 104 down.
        const QPoint base(15, 100 + 5 - 1);
        QCOMPARE(g.main[1], (Stroke{base + QPoint(8, 0), base + QPoint(-1, 9)}));
        QCOMPARE(g.light[1].size(), 5);
        QCOMPARE(g.light[1].last(), base + QPoint(9, 8));
    }

    void fitWithin_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("drawn");
        // The tighter ratio wins and pictures are never enlarged. 25 × 100 / 193 ≈ 12.95 rounds to
        // 13, and 70 × 20 fitted into 35 across becomes 35 × 10.
        QTest::newRow("banner in a tall column") << QSize(25, 193) << QSize(35, 300) << QSize(25, 193);
        QTest::newRow("banner in a low column") << QSize(25, 193) << QSize(35, 100) << QSize(13, 100);
        QTest::newRow("small never enlarged") << QSize(10, 10) << QSize(35, 50) << QSize(10, 10);
        QTest::newRow("wide picture") << QSize(70, 20) << QSize(35, 100) << QSize(35, 10);
    }
    void fitWithin()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QTEST(FitWithin(picture, box), "drawn");
    }
};

QTEST_GUILESS_MAIN(TstPrimitives)
#include "tst_menus_primitives.moc"
