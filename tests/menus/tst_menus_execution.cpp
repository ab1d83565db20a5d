// The menu layer on real Qt menus: registration of hosts, converted popups with their sizes,
// side bar, tips, list popups and their choices, the busy cursor.
#include "caption.h"
#include "dessinmenus.h"
#include "dossiertemporaire.h"
#include "reglages.h"
#include "runtime.h"
#include "serviceui.h"
#include "couleurs.h"

#include <QApplication>
#include <QScreen>
#include <QListWidget>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <new>

using namespace cofrelis;
using namespace cofrelis::menus;

namespace {

// A host widget that counts the key presses it receives before handing each one on to the base
// QWidget handling.
class HoteCompteur : public QWidget
{
public:
    // Number of keyPressEvent calls seen so far, starting at zero for each new host.
    int touches = 0;

protected:
    // Counts first and then forwards, so the default QWidget key handling still runs for every
    // press.
    void keyPressEvent(QKeyEvent *event) override
    {
        ++touches;
        QWidget::keyPressEvent(event);
    }
};

// Pictures of one colour each; remembers whether the busy cursor was up while it was read.
class ImagesUnies : public PictureList
{
public:
    // Colours for picture positions 1, 2 and 3, because image() reads index position minus one: "i
    // 1" gives red, "i 2" dark green and "i 3" blue. A position outside the list gets
    // QList::value's default QColor.
    QList<QColor> couleurs{Qt::red, Qt::darkGreen, Qt::blue};
    // Mutable because picture() is const but must record what it saw. Once true it stays true,
    // since it is only ever or-ed.
    mutable bool occupeVu = false;

    // The count follows the colour list, so it is three unless a test changes couleurs.
    int count() const override { return int(couleurs.size()); }
    // Every position reports the same 16 by 16 info. Each call also samples the application's
    // override cursor, so a test can tell whether pictures were read while the busy cursor was
    // shown.
    PictureInfo picture(int) const override
    {
        const QCursor *c = QGuiApplication::overrideCursor();
        // A null override cursor counts as not busy. Only the WaitCursor shape sets the flag.
        occupeVu |= c && c->shape() == Qt::WaitCursor;
        return {true, true, 16, 16};
    }
    MenuPicture image(int position) const override
    {
        // A magenta 16 by 16 ground with a 10 by 10 coloured square inset by 3 pixels, so the edge
        // and the centre of each picture differ.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        // The QPainter is a temporary, so it finishes painting at the end of this statement,
        // before the image is returned.
        QPainter(&image).fillRect(3, 3, 10, 10, couleurs.value(position - 1));
        return {image, true};
    }
};

// A grey banner 25 by 193 with the name written upward, as a host's picture.
QImage Banniere()
{
    // Grey 192 is the value laBarreLaterale expects at pixel (10, 5) inside the side-bar margin.
    QImage image(25, 193, QImage::Format_RGB32);
    image.fill(qRgb(192, 192, 192));
    QPainter p(&image);
    p.setPen(Qt::blue);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    // Moves the origin near the bottom-left corner, and the -90 degree rotation makes the text run
    // upward. The baseline at x 19 keeps the bold 10-point glyphs inside the 25-pixel width.
    p.translate(19, 188);
    p.rotate(-90);
    p.drawText(0, 0, QStringLiteral("Cofrelis"));
    return image;
}

// Side-bar item text shared by several tests. Its IMG key matches the picture each test registers
// as "ImTool(1)", and laBarreLaterale expects the action's text to equal this string again once
// the menu closes.
const char *const BarreLaterale = "{Sidebar|IMG:ImTool(1)|||Width:0|Tip:|}";

// Turns tip signals into strings so a test can compare the whole sequence with one QCOMPARE.
// DisplayTip gives "tip:<text>" and CustomSelection gives "sel:<id>:<category>:<value>".
struct Evenements
{
    QStringList liste;
    // The lambdas have no context object, so they stay connected for as long as the tips object
    // lives. The list must therefore exist whenever that object emits.
    void suivre(cTips &tips)
    {
        QObject::connect(&tips, &cTips::DisplayTip, [this](const QString &t) { liste << QStringLiteral("tip:") + t; });
        QObject::connect(&tips, &cTips::CustomSelection, [this](const QString &id, const QString &cat, const QVariant &v) {
            // For example, id "Texte", category "Color" and value 255 give "sel:Texte:Color:255".
            // An empty id gives "sel::MenusClosed:0".
            liste << QStringLiteral("sel:%1:%2:%3").arg(id, cat, v.toString());
        });
    }
};

} // namespace

// Each test gets a fresh Reglages and MenuLayer from init(). cleanup() destroys the layer after
// every test, so no registration carries over.
class TstMenusExecution : public QObject
{
    Q_OBJECT

    cofrelis::test::DossierTemporaire m_dossier;
    // The layer is built on this object. choixDansLaListeDesCouleurs loads its couleurs queue with
    // the colour-dialog answers and expects the queue to be empty afterwards.
    ServiceUiScripte m_ui;
    // Declared before m_couche, which keeps a reference to it, so the layer is destroyed first.
    std::unique_ptr<Reglages> m_reglages;
    std::unique_ptr<MenuLayer> m_couche;

    // Opens at the fixed point (20, 20) and returns the same menu, so a call can be written
    // inline.
    MenuPopup *ouvrir(MenuPopup *menu)
    {
        menu->popup(QPoint(20, 20));
        return menu;
    }

    // Registers the host with its controls and opens a menu whose one item opens the list of
    // `texte`, then that list; null when the item has none.
    MenuPopup *ouvrirListe(QWidget &hote, const MenuHostWidgets &controles, const QString &texte, MenuPopup **parent = nullptr)
    {
        // Passing the controls lets the converted item resolve its LB: or CB: reference by name to
        // a registered list or combo box.
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        QAction *item = menu->addAction(texte);
        ouvrir(menu);
        if (parent)
            *parent = menu;
        // After conversion the list item is expected to carry a submenu. qobject_cast yields null
        // when there is no submenu or it is not a MenuPopup.
        auto *sous = qobject_cast<MenuPopup *>(item->menu());
        if (sous)
            sous->popup(QPoint(250, 20));
        return sous;
    }

    // Each item starts a column exactly where the conversion breaks; the columns follow each
    // other to the right, the bar's two lines between two columns of items.
    void VerifierColonnes(MenuPopup *menu, int colonnesAttendues)
    {
        // The side bar's record gives the full popup height. Every column item must end above it,
        // and the popup must be exactly that high.
        const MenuItemRecord barre = m_couche->ItemRecord(menu, menu->sidebarAction());
        QCOMPARE(menu->height(), barre.ItemHeight);
        const SystemColors couleurs = SystemColorsFromPalette(QGuiApplication::palette());
        const QImage vue = menu->grab().toImage();
        int colonnes = 0;
        int gauche = -1;
        for (const MenuEntry &e : menu->model().items) {
            // Entry keys hold the QAction pointer as a const void*, so it is cast back to compare
            // it with the popup's actions.
            auto *a = static_cast<QAction *>(const_cast<void *>(e.key));
            // The side-bar entry sits in the left margin rather than in a column, so it is
            // skipped.
            if (a == menu->sidebarAction())
                continue;
            const QRect r = menu->actionGeometry(a);
            // An item starts at y 0 exactly when its entry has a nonzero columnBreak. The failure
            // message names the item by its language text.
            QVERIFY2((r.top() == 0) == (e.columnBreak != 0), qPrintable(MenuPopup::SourceText(a)));
            QVERIFY(r.bottom() < barre.ItemHeight);
            if (e.columnBreak == 0)
                continue;
            ++colonnes;
            // Left edges must strictly increase, so column starts go left to right in model order.
            QVERIFY(r.left() > gauche);
            // The first column (columnBreak 1) starts right at the side-bar margin. Any later
            // column has a two-pixel bar before it, sampled at mid-height: shadow at left minus 3
            // and highlight at left minus 2.
            if (e.columnBreak == 1) {
                QCOMPARE(r.left(), menu->sidebarWidth());
            } else {
                QCOMPARE(QColor(vue.pixel(r.left() - 3, barre.ItemHeight / 2)), SystemColor(ColorButtonShadow, couleurs));
                QCOMPARE(QColor(vue.pixel(r.left() - 2, barre.ItemHeight / 2)), SystemColor(ColorButtonHighlight, couleurs));
            }
            gauche = r.left();
        }
        // Every column start is counted, the first one included, so the count matches the number
        // of breaks.
        QCOMPARE(colonnes, colonnesAttendues);
    }

private slots:
    void init()
    {
        m_reglages = std::make_unique<Reglages>();
        // Removing the saved font colour lets the colour list start from its default, which the
        // colour test checks through "Noir" being ticked.
        m_reglages->supprimer(QStringLiteral("Font"), QStringLiteral("FontColor"));
        m_couche = std::make_unique<MenuLayer>(m_ui, *m_reglages);
    }
    void cleanup()
    {
        // The layer goes before pending events are processed, so events queued during the test run
        // with no layer left, before the next init builds a new one.
        m_couche.reset();
        QApplication::processEvents();
    }

    // Registering the same host again updates its one registration instead of adding a second.
    // With 4 as the last argument the host reads as menu-less, and with 3 it no longer does.
    void enregistrerDeuxFoisDonneUneInscription()
    {
        HoteCompteur hote;
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        QCOMPARE(m_couche->RegistrationCount(), 1);
        QVERIFY(!m_couche->IsMenuLess(&hote));
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 4);
        QVERIFY(m_couche->IsMenuLess(&hote));
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 3);
        QVERIFY(!m_couche->IsMenuLess(&hote));
        QCOMPARE(m_couche->RegistrationCount(), 1);
    }

    void detruireLHoteLeLibere()
    {
        auto *hote = new QWidget;
        auto *autre = new QWidget;
        m_couche->InitializeMenus(hote, nullptr, nullptr, 0);
        m_couche->InitializeMenus(autre, nullptr, nullptr, 0);
        // No ReleaseMenus call here: destroying the widget alone must drop its registration.
        delete hote;
        QCOMPARE(m_couche->RegistrationCount(), 1);
        QVERIFY(m_couche->HasSharedResources());
        m_couche->ReleaseMenus(autre);
        QCOMPARE(m_couche->RegistrationCount(), 0);
        // The shared resources live only while at least one registration exists.
        QVERIFY(!m_couche->HasSharedResources());
        // A later registration creates them again.
        m_couche->InitializeMenus(autre, nullptr, nullptr, 0);
        QVERIFY(m_couche->HasSharedResources());
        // Deleting the last registered host also frees the shared resources, without an explicit
        // release.
        delete autre;
        QVERIFY(!m_couche->HasSharedResources());
    }

    // A host that was never registered: the popup's action keeps its raw text, and its record has
    // height 0.
    void unMenuNonInscritResteOrdinaire()
    {
        QWidget hote;
        auto *menu = new MenuPopup(&hote);
        QAction *a = menu->addAction(QStringLiteral("Ouvrir{Tip:Aide}"));
        ouvrir(menu);
        QCOMPARE(a->text(), QStringLiteral("Ouvrir{Tip:Aide}"));
        QCOMPARE(m_couche->ItemRecord(menu, a).ItemHeight, 0);
        menu->hide();
    }

    void lesRectanglesOntLaTailleDesEnregistrements()
    {
        QWidget hote;
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        // An ampersand mnemonic plus a tip suffix. The displayed text must lose the braces but
        // keep the "&".
        QAction *ouvrirA = menu->addAction(QStringLiteral("&Ouvrir{Tip:Ouvre un fichier}"));
        // A tab-separated shortcut, measured as part of the item.
        QAction *fermer = menu->addAction(QStringLiteral("Fermer le document\tCtrl+F"));
        // A bare "-" is expected to turn into a separator action.
        QAction *trait = menu->addAction(QStringLiteral("-"));
        QAction *gras = menu->addAction(QStringLiteral("Quitter{Default}"));
        ouvrir(menu);

        // The action shows the caption proper and keeps its text in the language.
        QCOMPARE(ouvrirA->text(), QStringLiteral("&Ouvrir"));
        QCOMPARE(MenuPopup::SourceText(ouvrirA), QStringLiteral("&Ouvrir{Tip:Ouvre un fichier}"));
        QVERIFY(trait->isSeparator());

        int largeur = 0;
        // Every row is as wide as the widest measured record among the four items.
        for (QAction *a : {ouvrirA, fermer, trait, gras})
            largeur = std::max(largeur, MeasureMenuItem(m_couche->ItemRecord(menu, a)).width());
        int y = 0;
        for (QAction *a : {ouvrirA, fermer, trait, gras}) {
            const MenuItemRecord r = m_couche->ItemRecord(menu, a);
            QVERIFY(r.ItemHeight > 0);
            // Rows are stacked with no gap: each one starts where the previous ended, at the
            // running sum of ItemHeight, so the popup height is that sum.
            QCOMPARE(menu->actionGeometry(a), QRect(0, y, largeur, r.ItemHeight));
            y += r.ItemHeight;
        }
        QCOMPARE(menu->height(), y);
        menu->hide();

        // Reopened, the actions still carry their language text and the sizes are the same.
        ouvrir(menu);
        QCOMPARE(MenuPopup::SourceText(ouvrirA), QStringLiteral("&Ouvrir{Tip:Ouvre un fichier}"));
        QCOMPARE(menu->actionGeometry(gras).height(), m_couche->ItemRecord(menu, gras).ItemHeight);
        menu->hide();
    }

    void laBarreLateraleEstLaMargeGauche()
    {
        QWidget hote;
        MenuHostWidgets controles;
        // The key matches the IMG:ImTool(1) in BarreLaterale, which lets the side bar find the
        // banner.
        controles.addPicture(QStringLiteral("ImTool(1)"), Banniere());
        ImagesUnies images;
        // The picture list lets the items' IMG:i 1 and IMG:i 2 references resolve.
        m_couche->InitializeMenus(&hote, &images, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        QAction *barre = menu->addAction(QString::fromLatin1(BarreLaterale));
        QAction *premier = menu->addAction(QStringLiteral("  Rouge{IMG:i 1}"));
        menu->addAction(QStringLiteral("  Vert{IMG:i 2}"));
        // Counts how often the side-bar action fires, to check a click in the margin chooses it
        // exactly once.
        int choixBarre = 0;
        connect(barre, &QAction::triggered, [&] { ++choixBarre; });
        ouvrir(menu);

        QCOMPARE(menu->sidebarWidth(), 35);
        QCOMPARE(menu->sidebarAction(), barre);
        // While the popup is open, the side-bar action is hidden and its space becomes a 35-pixel
        // left contents margin, where the first item begins.
        QVERIFY(!barre->isVisible());
        QCOMPARE(menu->contentsMargins().left(), 35);
        QCOMPARE(menu->actionGeometry(premier).left(), 35);
        QVERIFY(!m_couche->PanelOf(menu).hSidebarBitmap.isNull());
        // The bar is painted in the margin: its grey reaches the left edge.
        const QImage vue = menu->grab().toImage();
        // (10, 5) lies inside the margin, so it must show the banner's grey rather than the menu
        // background.
        QCOMPARE(vue.pixel(10, 5), qRgb(192, 192, 192));

        // A click on the bar closes the menus and chooses the side-bar item.
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(choixBarre, 1);
        QVERIFY(!menu->isVisible());
        // Back in the popup as a plain item with its full text.
        QVERIFY(barre->isVisible());
        QCOMPARE(barre->text(), QString::fromLatin1(BarreLaterale));
        QCOMPARE(menu->sidebarWidth(), 0);
    }

    // With BarreLaterale the side bar is expected to stay once the items wrap. With the NoScroll
    // text it is expected to be dropped, leaving a side-bar width of 0.
    void colonnesAuDelaDeLEcran_data()
    {
        QTest::addColumn<QString>("barre");
        QTest::addColumn<bool>("barreGardee");
        QTest::newRow("barre") << QString::fromLatin1(BarreLaterale) << true;
        QTest::newRow("NoScroll") << QStringLiteral("{Sidebar|IMG:ImTool(1)|NoScroll}") << false;
    }
    void colonnesAuDelaDeLEcran()
    {
        QFETCH(QString, barre);
        QFETCH(bool, barreGardee);
        QWidget hote;
        MenuHostWidgets controles;
        controles.addPicture(QStringLiteral("ImTool(1)"), Banniere());
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        QAction *laterale = menu->addAction(barre);
        QList<QAction *> articles;
        // Forty items are meant to need more height than the screen has, which forces a second
        // column.
        for (int i = 0; i < 40; ++i)
            articles << menu->addAction(QStringLiteral("Article %1").arg(i));
        ouvrir(menu);
        const int ecran = hote.screen()->geometry().height();
        QCOMPARE(menu->sidebarWidth() > 0, barreGardee);
        QVERIFY(!laterale->isVisible());
        QSet<int> colonnes;
        for (QAction *a : articles) {
            const QRect r = menu->actionGeometry(a);
            QVERIFY(r.left() >= menu->sidebarWidth());
            // Every item must end above the bottom of the host's screen.
            QVERIFY(r.bottom() < ecran);
            colonnes.insert(r.left());
        }
        // The items need more than the screen's height: they wrap into columns, in order.
        QCOMPARE(colonnes.size(), 2);
        QVERIFY(menu->actionGeometry(articles.last()).left() > menu->actionGeometry(articles.first()).left());
        // Only a kept side bar is checked further, because VerifierColonnes reads the side bar's
        // record for the height.
        if (barreGardee)
            VerifierColonnes(menu, 2);
        menu->hide();
        // The hidden side-bar action comes back once the popup closes, in both rows.
        QCOMPARE(laterale->isVisible(), true);
    }

    // Beside a side bar, the popup shows the conversion's columns, a bar before each column
    // after the first, and is as high as the side bar.
    void centVingtArticlesEnColonnes()
    {
        QWidget hote;
        MenuHostWidgets controles;
        controles.addPicture(QStringLiteral("ImTool(1)"), Banniere());
        ImagesUnies images;
        m_couche->InitializeMenus(&hote, &images, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        menu->addAction(QString::fromLatin1(BarreLaterale));
        // Every tenth item is a separator. Pictures cycle through i%3+1, so item 1 uses picture 2,
        // item 2 picture 3 and item 3 picture 1.
        for (int i = 1; i <= 120; ++i)
            menu->addAction(i % 10 == 0 ? QStringLiteral("-") : QStringLiteral("Article %1{IMG:i %2}").arg(i).arg(i % 3 + 1));
        ouvrir(menu);
        // Counts the entries that start a column, the first column included, so the result equals
        // the column count VerifierColonnes expects.
        const int ruptures = int(std::count_if(menu->model().items.begin(), menu->model().items.end(),
                                               [](const MenuEntry &e) { return e.columnBreak != 0; }));
        QVERIFY(ruptures >= 4);
        VerifierColonnes(menu, ruptures);
        // Hands the grabbed popup and a file name to menus::test::Apercu.
        menus::test::Apercu(menu->grab().toImage(), QStringLiteral("execution-colonnes.png"));
        menu->hide();
    }

    // A popup reopened after its item was unchecked shows no check: it looks like the same item
    // never checked, and unlike the item checked.
    void uneCocheRetireeNApparaitPlus()
    {
        QWidget hote;
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        // Both popups get the same text, so the images can differ only through the check state.
        const auto article = [](MenuPopup *menu) {
            return menu->addAction(QStringLiteral("Afficher la barre d'outils{Tip:Montre la barre}"));
        };
        // Grabs only the action's rectangle, so the comparison covers that one item.
        const auto vue = [](MenuPopup *menu, QAction *a) { return menu->grab(menu->actionGeometry(a)).toImage(); };
        auto *jamais = new MenuPopup(&hote);
        QAction *jamaisCoche = article(jamais);
        ouvrir(jamais);
        const QImage sansCoche = vue(jamais, jamaisCoche);
        jamais->hide();

        auto *menu = new MenuPopup(&hote);
        QAction *a = article(menu);
        a->setCheckable(true);
        a->setChecked(true);
        ouvrir(menu);
        // The record carries FlagChecked while the action is checked.
        QVERIFY(m_couche->ItemRecord(menu, a).has(FlagChecked));
        const QImage coche = vue(menu, a);
        QVERIFY(coche != sansCoche);
        menu->hide();

        // Unchecked while closed. The next opening converts again and must clear the flag and the
        // painted check.
        a->setChecked(false);
        ouvrir(menu);
        QVERIFY(!m_couche->ItemRecord(menu, a).has(FlagChecked));
        // Pixel for pixel the same as the item that was never checked.
        QCOMPARE(vue(menu, a), sansCoche);
        menu->hide();
    }

    void unArticleGriseSurligneSelonLOption_data()
    {
        QTest::addColumn<bool>("option");
        QTest::newRow("surligné") << true;
        QTest::newRow("non surligné") << false;
    }
    void unArticleGriseSurligneSelonLOption()
    {
        QFETCH(bool, option);
        QWidget hote;
        // The option is set before registration, so the registration is made with it.
        m_couche->SetSelectDisabled(option);
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        menu->addAction(QStringLiteral("Ouvrir un document existant"));
        QAction *grise = menu->addAction(QStringLiteral("Fermer"));
        grise->setEnabled(false);
        ouvrir(menu);
        // A disabled item is made active on purpose: only the option decides whether it is painted
        // highlighted.
        menu->setActiveAction(grise);
        QCOMPARE(menu->activeAction(), grise);
        const QRect r = menu->actionGeometry(grise);
        const QImage vue = menu->grab().toImage();
        const SystemColors couleurs = SystemColorsFromPalette(QGuiApplication::palette());
        // Sampled 3 pixels inside the right edge at mid-height, away from the text. The pixel must
        // be the highlight colour with the option and the plain menu colour without it.
        const QColor attendu = SystemColor(option ? ColorHighlight : ColorMenu, couleurs);
        QCOMPARE(QColor(vue.pixel(r.right() - 3, r.center().y())), attendu);
        menu->hide();
    }

    void pasDeSecondeConversionDansUneBoucle()
    {
        QWidget hote;
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        // The submenu's parent is the host, not the menu, but it is still reached through the
        // menu's item.
        auto *sous = new MenuPopup(QStringLiteral("Plus"), &hote);
        sous->addAction(QStringLiteral("Un"));
        menu->addAction(QStringLiteral("Ouvrir"));
        menu->addMenu(sous);
        ouvrir(menu);
        // Opening the top popup starts a loop with one conversion and one open popup.
        QCOMPARE(m_couche->ConversionCount(), 1);
        QCOMPARE(m_couche->OpenPopupCount(), 1);
        sous->popup(QPoint(200, 20));
        sous->hide();
        // The submenu is reopened within the same loop. The counts show two conversions in all,
        // one for each popup, and two popups open.
        sous->popup(QPoint(200, 20));
        QCOMPARE(m_couche->ConversionCount(), 2);
        QCOMPARE(m_couche->OpenPopupCount(), 2);
        sous->hide();
        menu->hide();
        // Once every popup is closed the count reads -1.
        QCOMPARE(m_couche->OpenPopupCount(), -1);
        // A new loop converts again.
        ouvrir(menu);
        QCOMPARE(m_couche->ConversionCount(), 3);
        menu->hide();
    }

    void lesAstucesDansLOrdre()
    {
        QWidget hote;
        cTips tips;
        Evenements evenements;
        evenements.suivre(tips);
        m_couche->InitializeMenus(&hote, nullptr, &tips, 0);
        auto *menu = new MenuPopup(&hote);
        QAction *aide = menu->addAction(QStringLiteral("Ouvrir{Tip:Ouvre un fichier}"));
        QAction *sans = menu->addAction(QStringLiteral("Fermer"));
        ouvrir(menu);
        // Activating the item with a tip emits its text. Moving to the item without one emits an
        // empty tip.
        menu->setActiveAction(aide);
        menu->setActiveAction(sans);
        menu->hide();
        // Closing adds one more empty tip and then a CustomSelection with an empty id, category
        // "MenusClosed" and value 0.
        QCOMPARE(evenements.liste, (QStringList{QStringLiteral("tip:Ouvre un fichier"), QStringLiteral("tip:"),
                                                QStringLiteral("tip:"), QStringLiteral("sel::MenusClosed:0")}));
    }

    void sansObjetDAstucesRienNEstEmis()
    {
        QWidget hote;
        cTips tips; // the host has one but does not hand it over
        Evenements evenements;
        evenements.suivre(tips);
        // No tips object is passed, so the layer has nothing to emit on even while the item with a
        // tip is active.
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        QAction *aide = menu->addAction(QStringLiteral("Ouvrir{Tip:Ouvre un fichier}"));
        ouvrir(menu);
        menu->setActiveAction(aide);
        menu->hide();
        QVERIFY(evenements.liste.isEmpty());
    }

    void unObjetDAstucesDetruitNEstPlusAppele()
    {
        QWidget hote;
        // A new tips object where the destroyed one stood: a layer still holding the old
        // address would raise its events on the newcomer.
        alignas(cTips) unsigned char place[sizeof(cTips)];
        auto *ancien = new (place) cTips;
        m_couche->InitializeMenus(&hote, nullptr, ancien, 0);
        // Destroyed explicitly, without telling the layer.
        ancien->~cTips();
        auto *nouveau = new (place) cTips;
        Evenements evenements;
        evenements.suivre(*nouveau);
        auto *menu = new MenuPopup(&hote);
        QAction *aide = menu->addAction(QStringLiteral("Ouvrir{Tip:Ouvre un fichier}"));
        ouvrir(menu);
        menu->setActiveAction(aide);
        menu->hide();
        // No event may reach the new object built at the old address.
        QCOMPARE(evenements.liste, QStringList());
        // Built with placement new, so it is destroyed by hand. The stack storage needs no
        // freeing.
        nouveau->~cTips();
    }

    void choixDansLaListeDesCouleurs_data()
    {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QList<std::optional<QColor>>>("dialogue");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<QString>("reglage");
        // Choosing "Rouge" announces and saves 255. The custom colour QColor(0, 128, 255) gives
        // 255*65536 + 128*256 + 0 = 16744448, so red sits in the low byte and blue in the high
        // byte. A cancelled dialog announces nothing and saves "-1".
        QTest::newRow("Rouge") << QStringLiteral("Rouge") << QList<std::optional<QColor>>{}
                               << QStringList{QStringLiteral("sel:Texte:Color:255")} << QStringLiteral("255");
        QTest::newRow("personnalisée") << QStringLiteral("Sélectionner une couleur Personnalisée")
                                       << QList<std::optional<QColor>>{QColor(0, 128, 255)}
                                       << QStringList{QStringLiteral("sel:Texte:Color:16744448")} << QStringLiteral("16744448");
        QTest::newRow("annulée") << QStringLiteral("Sélectionner une couleur Personnalisée")
                                 << QList<std::optional<QColor>>{std::nullopt} << QStringList{} << QStringLiteral("-1");
    }
    void choixDansLaListeDesCouleurs()
    {
        QFETCH(QString, entree);
        QFETCH(QList<std::optional<QColor>>, dialogue);
        QFETCH(QStringList, attendu);
        QFETCH(QString, reglage);
        // Queues the answers the scripted colour dialog gives. The "Rouge" row queues none, since
        // it needs no dialog.
        m_ui.couleurs = dialogue;
        QWidget hote;
        cTips tips;
        m_couche->InitializeMenus(&hote, nullptr, &tips, 0);
        auto *menu = new MenuPopup(&hote);
        // The ID:Texte part reappears as the selection id "Texte" in the expected event.
        QAction *couleur = menu->addAction(QStringLiteral("Couleur du texte{lvColors:0:ID:Texte}"));
        int hoteEntendu = 0;
        // Choosing a colour must not fire the host's own item, so this count has to stay 0.
        connect(couleur, &QAction::triggered, [&] { ++hoteEntendu; });
        ouvrir(menu);
        auto *liste = qobject_cast<MenuPopup *>(couleur->menu());
        QVERIFY(liste);
        liste->popup(QPoint(250, 20));
        QAction *choisie = nullptr;
        for (QAction *a : liste->actions())
            if (a->text() == entree)
                choisie = a;
        QVERIFY(choisie);
        // "Noir" is checked: the saved colour defaults to 0.
        QVERIFY(liste->actions().at(1)->isChecked());
        QCOMPARE(liste->actions().at(1)->text(), QStringLiteral("Noir"));

        // Connected only now and cleared after closing, so only the events caused by the choice
        // are compared.
        Evenements evenements;
        evenements.suivre(tips);
        liste->hide();
        menu->hide();
        evenements.liste.clear();
        // The chosen entry is triggered after both popups are closed, the same path as a choice
        // that ends the menu.
        choisie->trigger();
        QCOMPARE(evenements.liste, attendu);
        QCOMPARE(m_reglages->lire(QStringLiteral("Font"), QStringLiteral("FontColor")), reglage);
        QCOMPARE(hoteEntendu, 0);
        // A row that queued a dialog answer must have used it up.
        QVERIFY(m_ui.couleurs.isEmpty());
    }

    void listeDUnControle()
    {
        QWidget hote;
        auto *liste = new QListWidget(&hote);
        liste->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta & co"), QStringLiteral("Gamma")});
        liste->setCurrentRow(1);
        MenuHostWidgets controles;
        controles.addList(QStringLiteral("Liste"), liste);
        MenuPopup *menu = nullptr;
        MenuPopup *sous = ouvrirListe(hote, controles, QStringLiteral("Choisir{LB:Liste}"), &menu);
        QVERIFY(sous);
        QList<int> ids;
        for (const MenuEntry &e : sous->model().items)
            ids << e.id;
        // Each list row becomes one entry, with ids counting down from 32500 in row order.
        QCOMPARE(ids, (QList<int>{32500, 32499, 32498}));
        const QList<QAction *> entrees = sous->actions();
        QCOMPARE(entrees.size(), 3);
        QVERIFY(!entrees[0]->isChecked());
        QVERIFY(entrees[1]->isChecked());
        QVERIFY(!entrees[2]->isChecked());
        // The row's ampersand is kept in the text that is shown.
        QCOMPARE(ShownText(entrees[1]->text()), QStringLiteral("Beta & co"));

        QSignalSpy changement(liste, &QListWidget::currentRowChanged);
        sous->hide();
        menu->hide();
        // Choosing row 2 after the menus closed moves the list's current row to 2 and emits
        // currentRowChanged once.
        entrees[2]->trigger();
        QCOMPARE(liste->currentRow(), 2);
        QCOMPARE(changement.count(), 1);
    }

    void listeDUneBoiteCombinee()
    {
        QWidget hote;
        auto *boite = new QComboBox(&hote);
        boite->addItems({QStringLiteral("Un"), QStringLiteral("Deux")});
        MenuHostWidgets controles;
        controles.addCombo(QStringLiteral("Boite"), boite);
        MenuPopup *menu = nullptr;
        MenuPopup *sous = ouvrirListe(hote, controles, QStringLiteral("Choisir{CB:Boite}"), &menu);
        QVERIFY(sous);
        // Choosing entry 1 must set the combo box and emit activated once, with index 1.
        QSignalSpy choix(boite, &QComboBox::activated);
        sous->hide();
        menu->hide();
        sous->actions().at(1)->trigger();
        QCOMPARE(boite->currentIndex(), 1);
        QCOMPARE(choix.count(), 1);
        QCOMPARE(choix.at(0).at(0).toInt(), 1);
    }

    void leCurseurOccupeRevient()
    {
        QWidget hote;
        ImagesUnies images;
        m_couche->InitializeMenus(&hote, &images, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        // Fifty-one items with pictures. The first opening is expected to run without the busy
        // cursor and to mark the popup as large.
        for (int i = 0; i < 51; ++i)
            menu->addAction(QStringLiteral("Article %1{IMG:i 1}").arg(i));
        ouvrir(menu);
        menu->hide();
        QVERIFY(!images.occupeVu);
        QVERIFY(m_couche->PanelOf(menu).IsLarge);
        // Known as large, the popup is prepared under the busy cursor, which then goes away.
        ouvrir(menu);
        // On the second opening, picture() saw the WaitCursor while the popup was being prepared.
        QVERIFY(images.occupeVu);
        QApplication::processEvents();
        // After pending events run, no override cursor is left.
        QVERIFY(!QGuiApplication::overrideCursor());
        menu->hide();
    }

    // Leading, trailing and doubled separators keep their records' heights.
    void lesSeparateursGardentLeurHauteur()
    {
        QWidget hote;
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0);
        auto *menu = new MenuPopup(&hote);
        QList<QAction *> actions;
        // Covers a leading "-", a raised title, two separators in a row, a raised one in the
        // middle and a trailing "-Fin".
        for (const char *texte : {"-", "-Titre{Raised}", "Un", "-", "-", "-Mi{Raised}", "Deux", "-Fin"})
            actions << menu->addAction(QString::fromUtf8(texte));
        ouvrir(menu);
        int y = 0;
        for (QAction *a : actions) {
            const int hauteur = m_couche->ItemRecord(menu, a).ItemHeight;
            QVERIFY2(hauteur > 0, qPrintable(MenuPopup::SourceText(a)));
            // Each separator gets a full-width row of its record's height, stacked like ordinary
            // items.
            QCOMPARE(menu->actionGeometry(a), QRect(0, y, menu->width(), hauteur));
            y += hauteur;
        }
        QCOMPARE(menu->height(), y);
        menu->hide();
    }

    void uneListeVideMontreSonEntree_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::newRow("liste") << false;
        QTest::newRow("boîte combinée") << true;
    }
    void uneListeVideMontreSonEntree()
    {
        QFETCH(bool, combo);
        QWidget hote;
        MenuHostWidgets controles;
        // Both controls are empty, so either reference yields only a placeholder.
        controles.addList(QStringLiteral("Liste"), new QListWidget(&hote));
        controles.addCombo(QStringLiteral("Boite"), new QComboBox(&hote));
        MenuPopup *menu = nullptr;
        MenuPopup *sous = ouvrirListe(hote, controles, combo ? QStringLiteral("Choisir{CB:Boite}") : QStringLiteral("Choisir{LB:Liste}"), &menu);
        QVERIFY(sous);
        QCOMPARE(sous->actions().size(), 1);
        QAction *entree = sous->actions().first();
        QCOMPARE(entree->text(), QStringLiteral("No Selections Available"));
        // The single placeholder entry is disabled, and the popup is sized exactly to its one
        // measured record.
        QVERIFY(!entree->isEnabled());
        const MenuItemRecord r = m_couche->ItemRecord(sous, entree);
        QVERIFY(r.ItemHeight > 0);
        QCOMPARE(sous->actionGeometry(entree).height(), r.ItemHeight);
        QCOMPARE(sous->size(), QSize(MeasureMenuItem(r).width(), r.ItemHeight));
        sous->hide();
        menu->hide();
    }

    // The loop ends when its first popup goes while open, or its host with it: once, and later
    // popups are converted as new ones.
    void laBoucleFinitAvecSaPremiereFenetre_data()
    {
        QTest::addColumn<bool>("hoteDetruit");
        QTest::newRow("menu détruit") << false;
        QTest::newRow("hôte détruit, menu créé avant l'inscription") << true;
    }
    void laBoucleFinitAvecSaPremiereFenetre()
    {
        QFETCH(bool, hoteDetruit);
        cTips tips;
        Evenements evenements;
        evenements.suivre(tips);
        auto *hote = new QWidget;
        // The menu exists before the host is registered. Its parent is the host, so deleting the
        // host deletes the open menu with it.
        auto *menu = new MenuPopup(hote);
        menu->addAction(QStringLiteral("Ouvrir"));
        m_couche->InitializeMenus(hote, nullptr, &tips, 0);
        ouvrir(menu);
        QCOMPARE(m_couche->OpenPopupCount(), 1);
        // Either way, the first popup of the loop disappears while it is still open.
        if (hoteDetruit)
            delete hote;
        else
            delete menu;
        // The loop's end is announced exactly once, and the popup count returns to -1.
        QCOMPARE(evenements.liste.count(QStringLiteral("sel::MenusClosed:0")), 1);
        QCOMPARE(m_couche->OpenPopupCount(), -1);

        QWidget autre;
        m_couche->InitializeMenus(&autre, nullptr, &tips, 0);
        auto *suivant = new MenuPopup(&autre);
        QAction *a = suivant->addAction(QStringLiteral("Fermer{Tip:Ferme}"));
        // A popup on another host after that ending is converted as a new one.
        const int conversions = m_couche->ConversionCount();
        ouvrir(suivant);
        QCOMPARE(m_couche->ConversionCount(), conversions + 1);
        QVERIFY(m_couche->ItemRecord(suivant, a).ItemHeight > 0);
        suivant->hide();
        // Its own closing adds a second, separate MenusClosed event.
        QCOMPARE(evenements.liste.count(QStringLiteral("sel::MenusClosed:0")), 2);
        QCOMPARE(m_couche->OpenPopupCount(), -1);
        // In the "menu détruit" row the host still exists and must be deleted here. In the other
        // row it is already gone.
        if (!hoteDetruit)
            delete hote;
    }

    // Every choice in a list box is announced to its host, the current entry's too.
    void choisirDansUneListeLAnnonce_data()
    {
        QTest::addColumn<int>("entree");
        QTest::addColumn<int>("changements");
        // Choosing the current row 1 still emits itemClicked but no currentRowChanged. Choosing
        // row 2 emits one of each.
        QTest::newRow("entrée courante") << 1 << 0;
        QTest::newRow("autre entrée") << 2 << 1;
    }
    void choisirDansUneListeLAnnonce()
    {
        QFETCH(int, entree);
        QWidget hote;
        auto *liste = new QListWidget(&hote);
        liste->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        liste->setCurrentRow(1);
        MenuHostWidgets controles;
        controles.addList(QStringLiteral("Liste"), liste);
        MenuPopup *menu = nullptr;
        MenuPopup *sous = ouvrirListe(hote, controles, QStringLiteral("Choisir{LB:Liste}"), &menu);
        QVERIFY(sous);
        QSignalSpy clic(liste, &QListWidget::itemClicked);
        QSignalSpy changement(liste, &QListWidget::currentRowChanged);
        sous->hide();
        menu->hide();
        sous->actions().at(entree)->trigger();
        QCOMPARE(liste->currentRow(), entree);
        QCOMPARE(clic.count(), 1);
        // The clicked item is the chosen row's item.
        QCOMPARE(clic.at(0).at(0).value<QListWidgetItem *>(), liste->item(entree));
        // QTEST compares the count with this row's "changements" column.
        QTEST(int(changement.count()), "changements");
    }

    // A side bar asking for more than any screen: it stays within the screen and paints at once.
    void uneBarreTresLargeResteDansLEcran_data()
    {
        QTest::addColumn<QString>("barre");
        // 3000000000 does not fit in a 32-bit int, while 2000000000 does. The text row checks the
        // same limit on a bar without a picture.
        QTest::newRow("image") << QStringLiteral("{Sidebar|IMG:ImTool(1)|Width:3000000000}");
        QTest::newRow("image, 2e9") << QStringLiteral("{Sidebar|IMG:ImTool(1)|Width:2000000000}");
        QTest::newRow("texte") << QStringLiteral("{Sidebar|Text:Cofrelis|Width:2000000000}");
    }
    void uneBarreTresLargeResteDansLEcran()
    {
        QFETCH(QString, barre);
        QWidget hote;
        MenuHostWidgets controles;
        controles.addPicture(QStringLiteral("ImTool(1)"), Banniere());
        m_couche->InitializeMenus(&hote, nullptr, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        menu->addAction(barre);
        QAction *un = menu->addAction(QStringLiteral("Un"));
        ouvrir(menu);
        const int ecran = hote.screen()->geometry().width();
        // The bar must be at least 35 pixels wide and no wider than the host's screen. On failure
        // the message prints the width.
        QVERIFY2(menu->sidebarWidth() >= 35 && menu->sidebarWidth() <= ecran, qPrintable(QString::number(menu->sidebarWidth())));
        QCOMPARE(menu->actionGeometry(un).left(), menu->sidebarWidth());
        QVERIFY(menu->width() <= ecran);
        const QImage vue = menu->grab().toImage();
        // The grab has the popup's own size, so the bar paints at its final width at once.
        QCOMPARE(vue.size(), menu->size());
        menu->hide();
    }

    void demonstration()
    {
        QWidget hote;
        auto *liste = new QListWidget(&hote);
        liste->addItems({QStringLiteral("Courriel"), QStringLiteral("Banque"), QStringLiteral("Travail")});
        liste->setCurrentRow(0);
        MenuHostWidgets controles;
        controles.addList(QStringLiteral("Liste"), liste);
        controles.addPicture(QStringLiteral("ImTool(1)"), Banniere());
        ImagesUnies images;
        // Both look options are set before registration, so the registration is made with them.
        m_couche->SetGradientSelection(true);
        m_couche->SetRaisedIcons(true);
        m_couche->InitializeMenus(&hote, &images, nullptr, 0, &controles);
        auto *menu = new MenuPopup(&hote);
        menu->addAction(QString::fromLatin1(BarreLaterale));
        menu->addAction(QStringLiteral("  Rouge{IMG:i 1}"));
        QAction *vert = menu->addAction(QStringLiteral("  Vert{IMG:i 2}"));
        menu->addAction(QStringLiteral("  Bleu{IMG:i 3}"));
        menu->addAction(QStringLiteral("-Listes{Raised}"));
        QAction *couleurs = menu->addAction(QStringLiteral("Couleur{lvColors:0:ID:Texte}"));
        menu->addAction(QStringLiteral("Dossier{LB:Liste}"));
        menu->addAction(QStringLiteral("Enregistrer\tCtrl+S"));
        ouvrir(menu);
        menu->setActiveAction(vert);
        const QImage vue = menu->grab().toImage();
        menus::test::Apercu(vue, QStringLiteral("execution-demo.png"));
        auto *sous = qobject_cast<MenuPopup *>(couleurs->menu());
        QVERIFY(sous);
        // Opens the colour list at the top-right corner of its item, mapped to global coordinates.
        sous->popup(menu->mapToGlobal(menu->actionGeometry(couleurs).topRight()));
        // Highlights the third colour entry before the preview is grabbed.
        sous->setActiveAction(sous->actions().at(2));
        menus::test::Apercu(sous->grab().toImage(), QStringLiteral("execution-couleurs.png"));
        // A basic check that the grab is wider than the 35-pixel margin and holds several rows.
        QVERIFY(vue.width() > 35 && vue.height() > 100);
        sous->hide();
        menu->hide();
    }
};

// QTEST_MAIN creates the application object and runs each private slot, wrapping each test in init
// and cleanup. The moc include is needed because Q_OBJECT appears in this .cpp.
QTEST_MAIN(TstMenusExecution)
#include "tst_menus_execution.moc"
