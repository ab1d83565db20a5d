/*
 * Qt Test cases for the text helpers that menu captions rely on. GetKeyValue reads keys out of a
 * "{key:value|flag|" parameter string. SplitCaption cuts a raw caption into a trimmed caption,
 * that parameter string and a tab shortcut. ColorFromString resolves numbers, &H hex and vb colour
 * names against a test system-colour table, with a caller-given fallback. GetItemImage and
 * ParseImageRef turn an IMG: value into a reference checked against fake image lists and controls.
 * Each `_data` slot builds a table of rows, and the slot of the same name fetches the columns and
 * compares each row.
 */
#include "fauxmenus.h"

#include "caption.h"
#include "colors.h"
#include "images.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

// Runs without a GUI; the fakes and CouleursTest come from fauxmenus.h.
class TstLegende : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a parameter string, a key to look up and the exact string GetKeyValue must
    // return.
    void getKeyValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The icon picker's side bar, as SplitCaption hands it on.
        const QString banner = QStringLiteral("{Sidebar|IMG:ImTool(1)|||Width:0|Tip:||");
        QTest::newRow("banner image") << banner << "IMG:" << "ImTool(1)";
        // A key with no colon is a flag: when present, its result is "True", and the key is
        // matched in any case.
        QTest::newRow("banner flag") << banner << "Sidebar" << "True";
        QTest::newRow("banner flag any case") << banner << "SIDEBAR" << "True";
        QTest::newRow("banner width 0") << banner << "Width:" << "0";
        // An empty value after the colon reads as "0", unlike the absent key on the next row,
        // which gives an empty string; callers can tell the two apart.
        QTest::newRow("banner empty tip") << banner << "Tip:" << "0";
        QTest::newRow("absent") << banner << "Text:" << "";
        // A key whose value runs straight into the bar also gives "0", even with more keys after
        // it.
        QTest::newRow("key without value") << "{LB:|Files:x|" << "LB:" << "0";
        // The key is matched as a prefix: "Raised" inside "RaisedUp" returns the rest of the word,
        // "Up".
        QTest::newRow("flag with letters") << "{RaisedUp|" << "Raised" << "Up";
        // Text with no opening brace is still searched, and a key found after a colon inside it is
        // read.
        QTest::newRow("inner key after colon") << "vbRed:ID:couleur1|" << "ID:" << "couleur1";
        // Texts of two characters yield nothing, even when the key is present.
        QTest::newRow("short text") << "{a" << "a" << "";
        QTest::newRow("two characters") << "|x" << "x" << "";
        // With a bar before both matches, the first one wins: "1".
        QTest::newRow("first occurrence wins") << "{X|A:1|A:2|" << "A:" << "1";
        // A match preceded by a bar is taken over one right after the brace, so "A:2" wins here
        // although "A:1" comes first.
        QTest::newRow("bar before brace") << "{A:1|A:2|" << "A:" << "2";
        // A closing brace ends a value just as a bar does.
        QTest::newRow("ends at brace") << "{HotKey:F5}" << "HotKey:" << "F5";
        // Without a closing bar or brace the value is not read at all, so the result is empty
        // rather than "F5".
        QTest::newRow("no end") << "{HotKey:F5" << "HotKey:" << "";
        QTest::newRow("tip value") << "{Tip:Ouvre un fichier|HotKey:F5|" << "Tip:" << "Ouvre un fichier";
        // The tip is taken out first: a key hidden in its text is not found.
        QTest::newRow("key inside tip") << "{Tip:voir|IMG:i 2|" << "IMG:" << "i 2";
        // The bare "y" inside the tip's run does not stop the Default flag after it from being
        // seen.
        QTest::newRow("tip hides key") << "{Tip:x|Default|y|" << "Default" << "True";
        // "LB:" appears only inside the tip text, so it is not reported.
        QTest::newRow("tip holding a key") << "{Tip:a:LB:liste|Raised|" << "LB:" << "";
    }
    void getKeyValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(GetKeyValue(text, key), value);
    }

    // Rows give a raw caption and the three parts SplitCaption must return: Caption, Params and
    // Shortcut.
    void splitCaption_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("shortcut");
        // The caption is trimmed and the first brace block becomes Params, with its closing brace
        // turned into a bar.
        QTest::newRow("icon item") << "  Banque{IMG:i 3}" << "Banque" << "{IMG:i 3|" << "";
        QTest::newRow("tip and tab") << "Ouvrir{Tip:Ouvre un fichier}\tCtrl+O" << "Ouvrir" << "{Tip:Ouvre un fichier|" << "Ctrl+O";
        QTest::newRow("plain") << "  Fichier  " << "Fichier" << "" << "";
        // Only the first block is taken; a second, different block stays in the caption.
        QTest::newRow("two blocks") << "A{B}c{D}" << "Ac{D}" << "{B|" << "";
        // A later block equal to the first apart from case is removed too, and the leftover spaces
        // are trimmed away.
        QTest::newRow("block repeated") << "x{Y} z {y}" << "x z" << "{Y|" << "";
        // Text after the tab is the shortcut and is not searched for braces.
        QTest::newRow("brace in right text") << "A\t{B}" << "A" << "" << "{B}";
        // An opening brace with no closing brace is left in the caption, and Params stays empty.
        QTest::newRow("open without close") << "A{B" << "A{B" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
        // The caption is trimmed, but the shortcut keeps its spaces on both sides.
        QTest::newRow("tab kept spaces") << " a \t b " << "a" << "" << " b ";
    }
    void splitCaption()
    {
        QFETCH(QString, source);
        const SplitText split = SplitCaption(source);
        QTEST(split.Caption, "caption");
        QTEST(split.Params, "params");
        QTEST(split.Shortcut, "shortcut");
    }

    // The fallback passed to ColorFromString is -7, so rows expecting -7 are the inputs it
    // rejects.
    void colorFromString_data()
    {
        // System colours are read from the same table the test slot passes in, so expectations
        // follow that table.
        const SystemColors system = CouleursTest();
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("color");
        QTest::newRow("number") << QVariant(QStringLiteral("255")) << 255;
        QTest::newRow("number value") << QVariant(12615680) << 12615680;
        // A negative number is resolved through the system table and is not returned as is.
        QTest::newRow("negative system") << QVariant(QStringLiteral("-2147483635")) << system(13);
        QTest::newRow("hex") << QVariant(QStringLiteral("&HFF")) << 0x0000FF;
        QTest::newRow("hex lower") << QVariant(QStringLiteral("&hc0c0c0")) << 0xC0C0C0;
        // Names match in any case; red comes back as 0x0000FF, the same as &HFF on the hex row.
        QTest::newRow("name any case") << QVariant(QStringLiteral("VBRED")) << 0x0000FF;
        QTest::newRow("brown") << QVariant(QStringLiteral("vbBrown")) << 0x004466;
        QTest::newRow("highlight") << QVariant(QStringLiteral("vbHighlight")) << system(13);
        QTest::newRow("3D face") << QVariant(QStringLiteral("vb3DFace")) << system(15);
        // vb3DFace and vbButtonFace share the same system entry.
        QTest::newRow("button face") << QVariant(QStringLiteral("vbButtonFace")) << system(15);
        QTest::newRow("info background") << QVariant(QStringLiteral("vbInfoBackground")) << system(24);
        QTest::newRow("unknown") << QVariant(QStringLiteral("bleu")) << -7;
        QTest::newRow("empty") << QVariant(QString()) << -7;
        // An &H prefix followed by non-hex digits falls back rather than reading zero.
        QTest::newRow("hex not hex") << QVariant(QStringLiteral("&HZZ")) << -7;
    }
    void colorFromString()
    {
        QFETCH(QVariant, value);
        QTEST(ColorFromString(value, -7, CouleursTest()), "color");
    }

    // Every name in the list must resolve to something other than the fallback; the failing name
    // is printed.
    void every50Names()
    {
        const char *names[] = {"vbWhite", "vbBlack", "vbBlue", "vbGreen", "vbRed", "vbMagenta", "vbYellow", "vbCyan",
                               "vbMaroon", "vbOlive", "vbNavy", "vbPurple", "vbTeal", "vbGray", "vbSilver", "vbViolet",
                               "vbOrange", "vbGold", "vbIvory", "vbPeach", "vbTurquoise", "vbTan", "vbBrown",
                               "vbScrollBars", "vbDesktop", "vbActiveTitleBar", "vbInactiveTitleBar", "vbMenuBar",
                               "vbWindowBackground", "vbWindowFrame", "vbMenuText", "vbWindowText", "vbTitleBarText",
                               "vbActiveBorder", "vbInactiveBorder", "vbApplicationWorkspace", "vbHighlight",
                               "vbHighlightText", "vbButtonFace", "vbButtonShadow", "vbGrayText", "vbButtonText",
                               "vbInactiveCaptionText", "vb3DHighlight", "vb3DDKShadow", "vb3DLight", "vb3DFace",
                               "vb3Dshadow", "vbInfoText", "vbInfoBackground"};
        // Guards the count, so a name added to or dropped from the table must be matched here.
        QCOMPARE(std::size(names), std::size_t(50));
        for (const char *name : names)
            QVERIFY2(ColorFromString(QString::fromLatin1(name), -7, CouleursTest()) != -7, name);
    }

    // Rows give a parameter string, the reference GetItemImage must return, and whether it reports
    // a bitmap.
    void getItemImage_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<bool>("bitmap");
        // List pictures lose inner spaces and are written in lower case as "i" plus a position.
        QTest::newRow("list picture with space") << "{IMG:i 3|" << "i3" << true;
        QTest::newRow("list picture upper") << "{IMG:I2|" << "i2" << true;
        // Position 0 and a position beyond the fake list's five pictures both give no image.
        QTest::newRow("list picture 0") << "{IMG:i 0|" << "" << false;
        QTest::newRow("beyond the list") << "{IMG:i 6|" << "" << false;
        // A name registered with the controls gives "@" plus the name; spaces inside it are
        // removed first.
        QTest::newRow("control element") << "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:||" << "@ImTool(1)" << true;
        QTest::newRow("control element spaced") << "{IMG: ImTool ( 1 )|" << "@ImTool(1)" << true;
        // The Logo entry is registered with its second flag false, so it still gives a reference
        // but not a bitmap.
        QTest::newRow("icon control") << "{IMG:Logo|" << "@Logo" << false;
        // A hex value is turned into decimal and looked up by that name, here "16".
        QTest::newRow("registered number") << "{IMG:&H10|" << "@16" << true;
        // An unregistered name, or no IMG: key at all, gives an empty reference.
        QTest::newRow("unknown name") << "{IMG:Rien|" << "" << false;
        QTest::newRow("absent") << "{Tip:x|" << "" << false;
    }
    // The fake image list holds five pictures, and three names are registered as control pictures.
    void getItemImage()
    {
        QFETCH(QString, params);
        FausseListeImages images;
        images.n = 5;
        FauxControles controls;
        controls.pictures.insert(QStringLiteral("ImTool(1)"), {true, true, 25, 193});
        controls.pictures.insert(QStringLiteral("Logo"), {true, false, 32, 32});
        controls.pictures.insert(QStringLiteral("16"), {true, true, 8, 8});
        const ItemImage image = GetItemImage(params, &images, &controls);
        QTEST(image.ref, "ref");
        QTEST(image.info.isBitmap, "bitmap");
        // The size is checked only for the one row whose registered picture size is known.
        if (image.ref == QLatin1String("@ImTool(1)"))
            QCOMPARE(QSize(image.info.width, image.info.height), QSize(25, 193));
    }

    // An "i" prefix gives a list position, "@" gives the name without it, path-like text gives
    // Path, and empty text gives None.
    void imageRefParts()
    {
        QCOMPARE(ParseImageRef(QStringLiteral("i3")).kind, ImageRefParts::ListPicture);
        QCOMPARE(ParseImageRef(QStringLiteral("i3")).position, 3);
        QCOMPARE(ParseImageRef(QStringLiteral("@ImTool(1)")).name, QStringLiteral("ImTool(1)"));
        QCOMPARE(ParseImageRef(QStringLiteral("/tmp/a.txt")).kind, ImageRefParts::Path);
        QCOMPARE(ParseImageRef(QString()).kind, ImageRefParts::None);
    }

    // A single ampersand is dropped, a doubled one becomes one, and a trailing one is removed.
    void shownText()
    {
        QCOMPARE(ShownText(QStringLiteral("&Fichier")), QStringLiteral("Fichier"));
        QCOMPARE(ShownText(QStringLiteral("A && B")), QStringLiteral("A & B"));
        QCOMPARE(ShownText(QStringLiteral("fin&")), QStringLiteral("fin"));
    }
};

// QTEST_GUILESS_MAIN runs the class under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstLegende)
#include "tst_menus_legende.moc"
