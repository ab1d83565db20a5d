// The icon picker's items read by the caption language: labels are shown as typed, the picture
// is the host's one named by the icon's key.
#include "fauxmenus.h"

#include "caption.h"
#include "icones.h"
#include "menuitems.h"

#include <QTest>

using namespace cofrelis::menus;
using namespace cofrelis::menus::test;

// GUI-less: the items are built through a fake measurer, image list and controls, so no window is
// ever shown.
class TstSelecteurLegendes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libelleMontreTelQuel_data()
    {
        // Every row expects the label unchanged but for leading spaces, which are dropped ("  -x"
        // shows "-x"), and a tab, which shows as a space.
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("montre");
        QTest::newRow("plain") << "Banque" << "Banque";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dash first") << "-x" << "-x";
        QTest::newRow("dash after spaces") << "  -x" << "-x";
        QTest::newRow("braces, bar, ampersand") << "a{b}|c&d" << "a{b}|c&d";
        QTest::newRow("closing brace alone") << "a}b{" << "a}b{";
        QTest::newRow("ampersand before a space") << "a& b" << "a& b";
        QTest::newRow("two ampersands") << "a&&b && c" << "a&&b && c";
        QTest::newRow("last ampersand") << "x&" << "x&";
        QTest::newRow("declaration look-alike") << "{Sidebar|Default}" << "{Sidebar|Default}";
        QTest::newRow("tab") << "a\tb" << "a b";
    }
    void libelleMontreTelQuel()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, montre);
        FauxMesureur mesureur;
        FausseListeImages images;
        FauxControles controles;
        // A picture is registered under the key "A 5", so the item's ImageRef can name it; the
        // expected ImageRef is that key after an @.
        controles.pictures.insert(QStringLiteral("A 5"), {true, true, 18, 18});
        MenuEnvironment env;
        env.measurer = &mesureur;
        env.controls = &controles;
        env.fonts = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 9);
        env.colors = CouleursTest();
        cMenuItems menus(env);
        menus.InitializeSubMenu(&images);

        int cles[2];
        Popup popup;
        // Item 0 carries the banner caption so the popup has a side bar; item 1 carries the
        // caption built from the row's label and the key.
        popup.items.push_back(Entree(&cles[0], 100, QString::fromLatin1(LegendeBarre)));
        popup.items.push_back(Entree(&cles[1], 101, LegendeIcone(libelle, QStringLiteral("A 5"))));
        bool systeme = false;
        // Run over the popup before any item is read; its result in systeme is not checked.
        menus.IsWindowList(popup, systeme);

        MenuItemRecord r;
        menus.GetMenuItem(&cles[1], &popup, r);
        QVERIFY(!popup.items[1].separator);
        QVERIFY(!r.has(FlagSeparator));
        QVERIFY(!r.has(FlagSidebar));
        QVERIFY(!r.has(FlagDefault));
        QVERIFY(r.RightText.isEmpty());
        QCOMPARE(r.ImageRef, QStringLiteral("@A 5"));
        // What is drawn, but for the zero-width mark that keeps a caption from being a separator.
        QCOMPARE(ShownText(r.ItemCaption).remove(QChar(0x200B)), montre);
        // The banner stays the side bar.
        MenuItemRecord barre;
        menus.GetMenuItem(&cles[0], &popup, barre);
        QVERIFY(barre.has(FlagSidebar));
    }

    void sansClePasDImage()
    {
        // With no key, the caption carries no IMG: parameter at all, so no picture is asked for.
        const SplitText s = SplitCaption(LegendeIcone(QString(), QString()));
        QVERIFY(GetKeyValue(s.Params, QStringLiteral("IMG:")).isEmpty());
    }

    void numeroDuTag_data()
    {
        // NumeroIcone returns what follows the leading A: "A 12" gives "12" and "A-3" gives "-3";
        // no tag, or a bare A, gives an empty string.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("numero");
        QTest::newRow("A 5") << "A 5" << "5";
        QTest::newRow("A 12") << "A 12" << "12";
        QTest::newRow("negative") << "A-3" << "-3";
        QTest::newRow("no tag") << "" << "";
        QTest::newRow("key alone") << "A" << "";
    }
    void numeroDuTag()
    {
        QFETCH(QString, tag);
        QTEST(NumeroIcone(tag), "numero");
    }
};

QTEST_GUILESS_MAIN(TstSelecteurLegendes)
#include "tst_selecteur_legendes.moc"
