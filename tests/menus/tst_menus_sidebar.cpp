/*
 * Tests the sidebar planner. WrapSidebarText breaks sidebar text lines in place and returns the
 * text to show. PlanTextSidebar and PlanImageSidebar read a pipe-separated declaration and return
 * a SidebarPlan with font, lines, colours and geometry. Text is measured through FauxMesureur and
 * pictures come from FauxControles, so the expected numbers follow from the declaration and the
 * column height.
 */
#include "fauxmenus.h"

#include "sidebar.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

namespace {

// 14 points: 19 pixels high, 9 wide a character.
QFont Police14()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    return f;
}

} // namespace

class TstSidebar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // <br!>, in either case, always splits a line, and <br0> never does but shows as a space. A
    // plain <br> shows as a space when first is true. When first is false it splits even text that
    // fits, but only one mark per call. With no mark, a line wider than max splits at one space
    // near its middle.
    void wrap_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("forced breaks") << QStringList{"a<br!>b<BR!>c"} << true << 500 << QStringList{"a", "b", "c"} << "a\r\nb\r\nc";
        QTest::newRow("never a break") << QStringList{"a<br0>b c"} << true << 500 << QStringList{"a<br0>b c"} << "a b c";
        QTest::newRow("mark shown as space") << QStringList{"a<br>b"} << true << 500 << QStringList{"a<br>b"} << "a b";
        QTest::newRow("mark first") << QStringList{"un deux<br>trois quatre"} << false << 500 << QStringList{"un deux", "trois quatre"} << "un deux\r\ntrois quatre";
        QTest::newRow("one mark at a time") << QStringList{"a<br>b<br>c"} << false << 500 << QStringList{"a", "b<br>c"} << "a\r\nb c";
        QTest::newRow("space nearest the middle") << QStringList{"aaaa bbbb cccc"} << false << 60 << QStringList{"aaaa", "bbbb cccc"} << "aaaa\r\nbbbb cccc";
        QTest::newRow("later space nearer") << QStringList{"a bbbbbbbbbb ccc"} << false << 60 << QStringList{"a bbbbbbbbbb", "ccc"} << "a bbbbbbbbbb\r\nccc";
        // Either space leaves a two-character part and a five-character part, so neither is nearer
        // the middle and the earlier one is taken.
        QTest::newRow("tie goes before") << QStringList{"aa bb cc"} << false << 30 << QStringList{"aa", "bb cc"} << "aa\r\nbb cc";
        QTest::newRow("lines that fit are passed over") << QStringList{"a b", "cccc dddd"} << false << 60 << QStringList{"a b", "cccc", "dddd"} << "a b\r\ncccc\r\ndddd";
        // When first is false and nothing is broken, the returned text is empty rather than the
        // unchanged line.
        QTest::newRow("fits: nothing broken") << QStringList{"aaaa bbbb"} << false << 500 << QStringList{"aaaa bbbb"} << "";
        QTest::newRow("one word cannot break") << QStringList{"Supercalifragilistique"} << false << 60 << QStringList{"Supercalifragilistique"} << "";
        // No space before the middle: the space after it, and nothing lost.
        QTest::newRow("space only after the middle") << QStringList{"Supercalifragilistique mot"} << false << 60
                                                      << QStringList{"Supercalifragilistique", "mot"} << "Supercalifragilistique\r\nmot";
    }
    void wrap()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, first);
        QFETCH(int, max);
        FauxMesureur m;
        // The call rewrites lines, which is why the after column is compared with lines once it
        // returns.
        const QString shown = WrapSidebarText(lines, first, m, Police14(), max);
        QTEST(lines, "after");
        QTEST(shown, "shown");
    }

    void textFits()
    {
        FauxMesureur m;
        // "Cofrelis" measures 8 × 9 = 72 pixels. Aligned to the bottom of a 300-pixel column, the
        // line starts at 300 − 3 = 297 and runs upward. Width:20 still yields a 35-pixel bar.
        const SidebarPlan p = PlanTextSidebar(QStringLiteral("{Sidebar|Text:Cofrelis|FSize:14|Align:Bot|Width:20|"), 300, CouleursTest(), m);
        QCOMPARE(p.kind, SidebarPlan::Text);
        QCOMPARE(p.points, 14.0);
        QCOMPARE(p.width, 35);
        QCOMPARE(p.lines, QStringList{"Cofrelis"});
        QCOMPARE(p.lineLengths, QList<int>{72});
        QCOMPARE(p.lineStarts.first().y(), 297); // starts 3 pixels above the bottom
        QCOMPARE(p.lineStarts.first().x(), (35 - 22) / 2);
        QCOMPARE(p.lineStep, 9 + 4);
        QCOMPARE(p.background, CouleursTest()(4));
        QVERIFY(!p.useGradient);

        // TOP matches regardless of case, and the start moves down by the line's length. BColor:1
        // leaves the default background. A vbRed gradient that differs from it is switched on,
        // with red in the low byte.
        const SidebarPlan top = PlanTextSidebar(QStringLiteral("{Sidebar|Text:Cofrelis|FSize:14|Align:TOP|BColor:1|GColor:vbRed|"), 300, CouleursTest(), m);
        QCOMPARE(top.lineStarts.first().y(), 72 + 3); // ends 3 pixels below the top
        QCOMPARE(top.background, CouleursTest()(4));
        QVERIFY(top.useGradient);
        QCOMPARE(top.gradient, 0x0000FF);

        const SidebarPlan centre = PlanTextSidebar(QStringLiteral("{Sidebar|Text:Cofrelis|FSize:14|GColor:vbMenuBar|"), 300, CouleursTest(), m);
        // Centred, there are (300 − 72) / 2 = 114 pixels above the text, so the line starts at 114
        // + 72 = 186.
        QCOMPARE(centre.lineStarts.first().y(), (300 - 72) / 2 + 72);
        QVERIFY(!centre.useGradient); // gradient colour equal to the background
    }

    void textShrinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("width");
        // At 14 points the 20 characters measure 180 pixels, more than the 150-pixel column, so
        // the size drops until the line fits at 11.
        QTest::newRow("shrinks until it fits") << "abcdefghijklmnopqrst" << 11.0 << QStringList{"abcdefghijklmnopqrst"} << 35;
        // Down to 10 at the smallest, then back to its size: there is room across for a line.
        QTest::newRow("one long word") << "abcdefghijklmnopqrstuvwxyz" << 14.0 << QStringList{"abcdefghijklmnopqrstuvwxyz"} << 35;
        // The two lines stand side by side, so the bar widens to two steps of 16 plus 6 = 38.
        QTest::newRow("broken then shrunk") << "Gestionnaire de mots de passe" << 10.0 << QStringList{"Gestionnaire", "de mots de passe"} << 2 * 16 + 6;
        // A <br> mark is taken ahead of any space.
        QTest::newRow("mark before spaces") << "Gestionnaire de<br>mots de passe" << 10.0 << QStringList{"Gestionnaire de", "mots de passe"} << 2 * 16 + 6;
    }
    void textShrinks()
    {
        QFETCH(QString, text);
        FauxMesureur m;
        const SidebarPlan p = PlanTextSidebar(QStringLiteral("{Sidebar|Text:") + text + QStringLiteral("|FSize:14|MinFSize:9|"), 150, CouleursTest(), m);
        QTEST(p.points, "points");
        QTEST(p.lines, "lines");
        QTEST(p.width, "width");
        QCOMPARE(p.font.pixelSize(), FontPixelHeight(p.points));
    }

    void blockWidensTheBar()
    {
        FauxMesureur m;
        // The three forced lines lie side by side across the bar. The first is 3 pixels in, and
        // each next one is lineStep further, which widens the bar to 66. The size settles at 13,
        // above MinFSize 12.
        const SidebarPlan p = PlanTextSidebar(QStringLiteral("{Sidebar|Text:a<br!>b<br!>c|FSize:14|MinFSize:12|"), 300, CouleursTest(), m);
        QCOMPARE(p.lines, (QStringList{"a", "b", "c"}));
        QCOMPARE(p.points, 13.0);
        QCOMPARE(p.block.height(), 3 * 20);
        QCOMPARE(p.width, 66);
        QCOMPARE(p.lineStarts[0].x(), 3);
        QCOMPARE(p.lineStarts[1].x(), 3 + p.lineStep);
    }

    void sizeLimits()
    {
        FauxMesureur m;
        // FSize is clamped to the range 7 to 24 points and defaults to 11 when absent. No Sidebar
        // key is needed.
        QCOMPARE(PlanTextSidebar(QStringLiteral("{Text:a|FSize:40|"), 300, CouleursTest(), m).points, 24.0);
        QCOMPARE(PlanTextSidebar(QStringLiteral("{Text:a|FSize:3|"), 300, CouleursTest(), m).points, 7.0);
        QCOMPARE(PlanTextSidebar(QStringLiteral("{Text:a|"), 300, CouleursTest(), m).points, 11.0);
        // Bold gives ExtraBold, as in the menu fonts, and FColor accepts a named colour.
        const SidebarPlan p = PlanTextSidebar(QStringLiteral("{Text:a|Bold|Italic|Underline|FColor:vbRed|"), 300, CouleursTest(), m);
        QCOMPARE(p.font.family(), QStringLiteral("Arial"));
        QCOMPARE(p.font.weight(), QFont::ExtraBold);
        QVERIFY(p.font.italic() && p.font.underline());
        QCOMPARE(p.textColor, 0x0000FF);
    }

    // Taking the text out of the declaration leaves the other keys whole.
    void textTakenOutAlone()
    {
        FauxMesureur m;
        // Text:Times is also the start of the Font value, so removing the text key must leave
        // "Times New Roman" whole.
        const SidebarPlan p = PlanTextSidebar(QStringLiteral("{Text:Times|Font:Times New Roman|FSize:12|"), 300, CouleursTest(), m);
        QCOMPARE(p.font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(p.points, 12.0);
        QCOMPARE(p.lines, QStringList{"Times"});
    }

    void fallback()
    {
        FauxMesureur m;
        FauxControles controles;
        // Absente is not among the FauxControles pictures, so the plan falls back to a fixed text
        // sidebar: 35 wide, a cyan-to-blue gradient, Times New Roman at 14 points and one empty
        // line.
        const SidebarPlan p = PlanImageSidebar(QStringLiteral("{Sidebar|IMG:Absente|Width:0|"), 200, nullptr, &controles, CouleursTest(), m);
        QCOMPARE(p.kind, SidebarPlan::Text);
        QCOMPARE(p.width, 35);
        QVERIFY(p.useGradient);
        QCOMPARE(p.gradient, 0xFFFF00);    // cyan at the top
        QCOMPARE(p.background, 0xC08000);  // blue at the bottom
        QCOMPARE(p.textColor, 0x800000);
        QCOMPARE(p.font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(p.points, 14.0);
        QCOMPARE(p.lines, QStringList{QString()});
    }

    void banner_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("picture");
        // Width:0 yields the 35-pixel default, and empty fields are skipped. The picture is
        // centred at x = (35 − 25) / 2 = 5 and y = (300 − 193) / 2 = 53. In the low column
        // FitWithin makes it 13 × 100, so x = 11. Bot puts it at y = 300 − 193 = 107, and Width:60
        // gives x = (60 − 25) / 2 = 17.
        QTest::newRow("tall column") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:||" << 300 << QRect(5, 53, 25, 193);
        QTest::newRow("low column") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:||" << 100 << QRect(11, 0, 13, 100);
        QTest::newRow("top") << "{Sidebar|IMG:ImTool(1)|ALIGN:top|" << 300 << QRect(5, 0, 25, 193);
        QTest::newRow("bottom") << "{Sidebar|IMG:ImTool(1)|ALIGN:Bot|Width:60|" << 300 << QRect(17, 107, 25, 193);
    }
    void banner()
    {
        QFETCH(QString, params);
        QFETCH(int, height);
        FauxMesureur m;
        FauxControles controles;
        controles.pictures.insert(QStringLiteral("ImTool(1)"), {true, true, 25, 193});
        const SidebarPlan p = PlanImageSidebar(params, height, nullptr, &controles, CouleursTest(), m);
        QCOMPARE(p.kind, SidebarPlan::Image);
        // The picture's name comes back prefixed with @.
        QCOMPARE(p.imageRef, QStringLiteral("@ImTool(1)"));
        QCOMPARE(p.height, height);
        QTEST(p.pictureRect, "picture");
        QCOMPARE(p.width, params.contains(QLatin1String("Width:60")) ? 60 : 35);
        QCOMPARE(p.background, -1); // the picture's top-left pixel
        QVERIFY(!p.useGradient);
        QVERIFY(!p.transparent);
    }

    void imageColours()
    {
        FauxMesureur m;
        FauxControles controles;
        controles.pictures.insert(QStringLiteral("P"), {true, true, 10, 10});
        controles.pictures.insert(QStringLiteral("I"), {true, false, 10, 10});
        // BColor:1 leaves the default background, and a different gradient colour is used. Equal
        // colours, or a background of −1, turn the gradient off.
        SidebarPlan p = PlanImageSidebar(QStringLiteral("{IMG:P|BColor:1|GColor:vbRed|Transparent|"), 100, nullptr, &controles, CouleursTest(), m);
        QCOMPARE(p.background, CouleursTest()(4));
        QVERIFY(p.useGradient);
        QVERIFY(p.transparent);
        p = PlanImageSidebar(QStringLiteral("{IMG:P|BColor:vbRed|GColor:vbRed|"), 100, nullptr, &controles, CouleursTest(), m);
        QVERIFY(!p.useGradient);
        QCOMPARE(p.background, 0x0000FF);
        p = PlanImageSidebar(QStringLiteral("{IMG:P|BColor:-1|GColor:vbRed|"), 100, nullptr, &controles, CouleursTest(), m);
        QVERIFY(!p.useGradient);
        QCOMPARE(p.background, -1);
        p = PlanImageSidebar(QStringLiteral("{IMG:I|Transparent|"), 100, nullptr, &controles, CouleursTest(), m);
        QVERIFY(!p.transparent); // icons carry their own mask
    }
};

QTEST_GUILESS_MAIN(TstSidebar)
#include "tst_menus_sidebar.moc"
