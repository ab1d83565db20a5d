// The icon picker on a main window over a small account: its menu, its reload, the choices from
// the main window and from the new-document dialog, the banner and Escape.
#include "bancprincipale.h"
#include "frappe.h"
#include "modal.h"

#include "caption.h"
#include "dessinmenus.h"
#include "frmajoutdoc.h"
#include "frmap.h"
#include "frmpop.h"
#include "listeimages.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;
using menus::MenuPopup;

namespace {

// The text an item shows, without the zero-width mark that keeps a blank caption an item.
QString Montre(const QAction *a)
{
    return menus::ShownText(a->text()).remove(QChar(0x200B));
}

// The items the open popup shows, the banner (drawn in the margin) left out.
QList<QAction *> Visibles(const MenuPopup *m)
{
    // Hidden actions and the side-bar action are skipped, so index 0 is the first icon item; tests
    // pick items by this index, e.g. at(4) is the fifth icon.
    QList<QAction *> l;
    for (QAction *a : m->actions())
        if (a->isVisible() && a != m->sidebarAction())
            l.append(a);
    return l;
}

// Clicks the centre of the item's rectangle inside the popup, so the choice goes through the
// popup's own mouse handling rather than by triggering the action directly.
void Cliquer(MenuPopup *m, QAction *a)
{
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

// An icon as the library holds them: a coloured square on white, the white left out when drawn.
QByteArray IconeCadre(const QColor &couleur)
{
    // RGB32 has no alpha: the square covers pixels 3 to 14 on each axis, leaving a white border 3
    // pixels wide all round on an 18 by 18 image.
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(3, 3, 12, 12, couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // Written as BMP into the byte array through the QBuffer; ouvrir puts these bytes in each
    // Icone's ico field before the library is stored.
    image.save(&tampon, "BMP");
    return octets;
}

// Runs the query for the NumIcone column of document number `document` through CompterLignes;
// tests compare the result with the icon number chosen, e.g. 5 after clicking the fifth item.
int NumIcone(int document)
{
    return CompterLignes(QStringLiteral("select NumIcone from Documents where Num = %1").arg(document));
}

} // namespace

// Each test calls ouvrir to get a new bench and cleanup drops it afterwards, so no database or
// window carries over; commande drives one popup and checks that the command leaves no trace.
class TstSelecteurIcones : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> banc;
    // Cleared in cleanup right after banc is reset, so no test sees a window from an earlier
    // bench.
    frmMain *w = nullptr;

    // Stores a test library of `icones` icons and only then fills the account and opens the main
    // window. Icon i is coloured couleurs[i % 5], so a sixth icon would be red again. ouvrir(0)
    // leaves the library empty for tests that store their own.
    void ouvrir(int icones = 5)
    {
        banc = std::make_unique<Banc>();
        banc->env.creerBase(0);
        QList<Icone> bibliotheque = BibliothequeDeTest(icones);
        const QColor couleurs[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::darkCyan};
        for (int i = 0; i < bibliotheque.size(); ++i)
            bibliotheque[i].ico = IconeCadre(couleurs[i % 5]);
        EnregistrerIcones(bibliotheque);
        RemplirPetitCompte();
        w = banc->ouvrir();
        w->show();
    }
    // Rows are found by the title in column 3, not by position, so the tests do not depend on the
    // grid's order.
    int ligneDe(const QString &titre) const { return banc->ligne(3, titre); }

    // Runs the main window's icon command over the document and answers its popup.
    void commande(const QString &titre, std::function<void(MenuPopup *)> action)
    {
        // The row is selected first, since the command acts on the selected document.
        banc->grille()->SelectLine(ligneDe(titre));
        // The handler is armed before presser(16) because the popup opens during that call;
        // attente.vue() then says whether it was seen.
        const AttenteModal attente = PendantPopup<MenuPopup>(std::move(action));
        banc->presser(16);
        QVERIFY(attente.vue());
        // Once the popup is gone, button 16 is back up and the grid's Tag is empty again;
        // unChoixDepuisLAjoutDeDocument shows Tag holds "A" while a popup from the dialog is open.
        QVERIFY(!w->Boutons(16)->Value());
        QVERIFY(banc->grille()->Tag.isEmpty());
    }
    // Opens the picker on "Ma banque" and closes it without choosing, returning the texts shown;
    // this is how tests see what the picker holds at that moment.
    QStringList libelles()
    {
        QStringList vus;
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) {
            for (QAction *a : Visibles(m))
                vus << Montre(a);
            m->close();
        });
        return vus;
    }

private slots:
    // Qt Test runs this after each test function, so every test starts from ouvrir on a new bench.
    void cleanup()
    {
        banc.reset();
        w = nullptr;
    }

    void premiereUtilisationConstruitLeMenu()
    {
        ouvrir();
        // The flag starts false, yet the first opening still fills the picker from the library,
        // one item per icon in stored order with its own picture.
        QVERIFY(!banc->contexte.IconesModifiees);
        int largeurBarre = 0;
        QStringList vus;
        QList<QColor> images;
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) {
            largeurBarre = m->sidebarWidth();
            const QImage vue = m->grab().toImage();
            for (QAction *a : Visibles(m)) {
                vus << Montre(a);
                // The middle of the item's picture, at its left.
                const QRect g = m->actionGeometry(a);
                // Sampled 10 pixels in from the item's left edge at its vertical middle; the
                // expected colours are the five given in ouvrir, in the same order.
                images << QColor(vue.pixel(g.left() + 10, g.center().y()));
            }
            menus::test::Apercu(vue, QStringLiteral("selecteur-icones.png"));
            m->close();
        });
        QCOMPARE(images, (QList<QColor>{Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::darkCyan}));
        QCOMPARE(largeurBarre, 35);
        QCOMPARE(vus, (QStringList{"Icône 1", "Icône 2", "Icône 3", "Icône 4", "Icône 5"}));
        // After closing, the popup is still registered with its layer but hidden.
        QVERIFY(w->Pop()->couche().IsRegistered(w->Pop()));
        QVERIFY(!w->Pop()->isVisible());
    }

    void nIconesDansLOrdreDeLaBibliotheque_data()
    {
        // Numbers are stored out of order and with a gap, and the picker lists them sorted: 3, 1,
        // 7, 2 gives n1, n2, n3, n7. An empty library still gives one item with a blank caption.
        QTest::addColumn<QList<int>>("numeros");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("none: one blank item") << QList<int>{} << QStringList{""};
        QTest::newRow("one") << QList<int>{1} << QStringList{"n1"};
        QTest::newRow("by number") << QList<int>{3, 1, 7, 2} << QStringList{"n1", "n2", "n3", "n7"};
    }
    void nIconesDansLOrdreDeLaBibliotheque()
    {
        QFETCH(QList<int>, numeros);
        QFETCH(QStringList, attendus);
        // Starts with an empty library, so only the icons of this row are stored.
        ouvrir(0);
        QList<Icone> icones;
        for (int n : numeros)
            icones.append({n, IconeCadre(Qt::red), QStringLiteral("n%1").arg(n)});
        EnregistrerIcones(icones);
        QCOMPARE(libelles(), attendus);
    }

    void apresUneModificationLeSelecteurRecharge()
    {
        ouvrir();
        QCOMPARE(libelles().size(), 5);
        QList<Icone> icones = BibliothequeDeTest(3);
        icones[1].Libelle = QStringLiteral("Changée");
        // Rows of numbers 4 and 5 go: the library shrinks.
        {
            // Scoped so b is destroyed before EnregistrerIcones writes the three rows again.
            Base b = OuvrirBase();
            b.executer(QStringLiteral("delete from Icones where Num > 3"));
        }
        EnregistrerIcones(icones);
        // Without the flag the picker keeps what it built.
        QCOMPARE(libelles().size(), 5);
        // Setting the flag makes the next opening rebuild from the three remaining rows; the
        // picker clears the flag once it has done so.
        banc->contexte.IconesModifiees = true;
        QCOMPARE(libelles(), (QStringList{"Icône 1", "Changée", "Icône 3"}));
        QVERIFY(!banc->contexte.IconesModifiees);
    }

    void unChoixDepuisLaPrincipale()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("3"));
        // at(4) is the fifth icon, so column 13 and NumIcone both become 5, and the row's picture
        // becomes image 5 of imgCONTENU.
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) { Cliquer(m, Visibles(m).at(4)); });
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("5"));
        QCOMPARE(NumIcone(1), 5);
        QCOMPARE(banc->grille()->GetCellPicture(ligne).toImage(), w->imgCONTENU().image(5).toImage());
        // The other documents keep theirs.
        QCOMPARE(NumIcone(3), 5);
        QCOMPARE(NumIcone(2), 0);
    }

    // The icon chosen is what the row holds now: the next edit of that document is stored, not
    // refused as if another program had changed it.
    void apresUnChoixLEditionSuivantePasse()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        // at(1) chooses icon 2, which is then stored for document 1 before the edit starts.
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) { Cliquer(m, Visibles(m).at(1)); });
        QCOMPARE(NumIcone(1), 2);
        // The main window is activated and waited on so that the keys typed next reach its entry
        // box.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        banc->grille()->SelectLine(ligne);
        banc->presser(15);
        // Button 15 brings up the entry boxes, which SaisieVisible confirms before the title is
        // typed.
        QVERIFY(w->SaisieVisible());
        QLineEdit *titre = w->Saisie(3);
        titre->setFocus();
        QTRY_VERIFY(titre->hasFocus());
        // Select all and Delete empty the title box before the new title is typed.
        titre->selectAll();
        QTest::keyClick(titre, Qt::Key_Delete);
        Frapper(titre, QStringLiteral("Banque en ligne"));
        QTest::keyClick(titre, Qt::Key_Return);
        // No message at all: the edit was stored, not refused.
        QCOMPARE(banc->ui.textes(), QStringList());
        Base b = OuvrirBase();
        Requete r = b.preparer(QStringLiteral("SELECT Titre, NumIcone FROM Documents WHERE Num = 1"));
        QVERIFY(r.suivante());
        // The title is stored encrypted and read back with Decrypter; the icon number is still the
        // 2 chosen before.
        QCOMPARE(Decrypter(r.texte(0)), QStringLiteral("Banque en ligne"));
        QCOMPARE(r.entier(1), 2);
        QCOMPARE(banc->texte(ligneDe(QStringLiteral("Banque en ligne")), 13), QStringLiteral("2"));
    }

    void unChoixDepuisLAjoutDeDocument()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        banc->grille()->SelectLine(ligne);
        // Created with w as parent and deleted at the end of the test.
        auto *dialogue = new FrmAjoutDoc(banc->contexte, *w, w);
        QString tagPendant;
        const AttenteModal attente = PendantPopup<MenuPopup>([&](MenuPopup *m) {
            tagPendant = banc->grille()->Tag;
            Cliquer(m, Visibles(m).at(1));
        });
        // The button is put down before its click handler is called, as a press would leave it.
        dialogue->MIcone()->setValue(true);
        dialogue->MIcone_Click();
        QVERIFY(attente.vue());
        // While the popup is up, the grid's Tag holds "A"; it is empty again afterwards.
        QCOMPARE(tagPendant, QStringLiteral("A"));
        QVERIFY(banc->grille()->Tag.isEmpty());
        QVERIFY(!dialogue->MIcone()->Value());
        // From the dialog the choice goes only into its Tag as the icon number (the second item
        // gives "2") and into its Icone picture.
        QCOMPARE(dialogue->Tag(), QStringLiteral("2"));
        QCOMPARE(dialogue->Icone()->pixmap().toImage(), w->imgCONTENU().image(2).toImage());
        // Neither the grid nor the record changed.
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("3"));
        QCOMPARE(NumIcone(1), 3);
        delete dialogue;
    }

    void laBanniereOuvreLAPropos()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        QString vu;
        // Armed before the popup opens: clicking the banner opens FrmAP modally, and the handler
        // records its name and unloads it so the modal call returns.
        const AttenteModal aPropos = PendantModal<FrmAP>([&](FrmAP *f) {
            vu = f->objectName();
            f->decharger();
        });
        // (10, 10) lies within the 35-pixel side bar measured in the first test, on the banner,
        // not on an item.
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) { QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(10, 10)); });
        QCOMPARE(vu, QStringLiteral("FrmAP"));
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("3"));
        QCOMPARE(NumIcone(1), 3);
    }

    void echapNeChangeRien()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) { QTest::keyClick(m, Qt::Key_Escape); });
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("3"));
        QCOMPARE(NumIcone(1), 3);

        // From the dialog: its earlier choice stays.
        auto *dialogue = new FrmAjoutDoc(banc->contexte, *w, w);
        // An earlier choice of 4 is put in the dialog first, so Escape can be shown to leave it as
        // it was.
        dialogue->setTag(QStringLiteral("4"));
        const AttenteModal attente = PendantPopup<MenuPopup>([&](MenuPopup *m) { QTest::keyClick(m, Qt::Key_Escape); });
        dialogue->MIcone()->setValue(true);
        dialogue->MIcone_Click();
        QVERIFY(attente.vue());
        QCOMPARE(dialogue->Tag(), QStringLiteral("4"));
        QVERIFY(banc->grille()->Tag.isEmpty());
        delete dialogue;
    }

    void unChoixSansNumeroNeChangeRien()
    {
        ouvrir(0);
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) {
            // With an empty library the only item is the blank one, and it carries no icon number,
            // so clicking it leaves 3 in the grid and in the record.
            QCOMPARE(Visibles(m).size(), 1);
            Cliquer(m, Visibles(m).at(0));
        });
        QCOMPARE(banc->texte(ligne, 13), QStringLiteral("3"));
        QCOMPARE(NumIcone(1), 3);
    }

    void lesLibellesSontMontresTelsQuelsEtChoisis_data()
    {
        // Labels that look like caption syntax: empty, a leading dash, and braces with a bar and
        // an ampersand. Each is shown as typed, none becomes a separator, and clicking item
        // `index` stores index + 1.
        QTest::addColumn<int>("index");
        QTest::newRow("empty") << 0;
        QTest::newRow("-x") << 1;
        QTest::newRow("a{b}|c&d") << 2;
    }
    void lesLibellesSontMontresTelsQuelsEtChoisis()
    {
        QFETCH(int, index);
        ouvrir(0);
        const QStringList textes{QString(), QStringLiteral("-x"), QStringLiteral("a{b}|c&d")};
        QList<Icone> icones;
        for (int i = 0; i < textes.size(); ++i)
            icones.append({i + 1, IconeCadre(Qt::blue), textes.at(i)});
        EnregistrerIcones(icones);
        // Called once the new library is stored, before the picker is first opened on it.
        w->ChargerIconesDatabase();
        const int ligne = ligneDe(QStringLiteral("Ma banque"));
        QStringList vus;
        QList<bool> separateurs;
        commande(QStringLiteral("Ma banque"), [&](MenuPopup *m) {
            for (QAction *a : Visibles(m)) {
                vus << Montre(a);
                separateurs << a->isSeparator();
            }
            menus::test::Apercu(m->grab().toImage(), QStringLiteral("selecteur-libelles.png"));
            Cliquer(m, Visibles(m).at(index));
        });
        QCOMPARE(vus, textes);
        QCOMPARE(separateurs, (QList<bool>{false, false, false}));
        // The stored number is the position plus one, e.g. index 2 gives "3" in column 13 and 3 in
        // NumIcone.
        QCOMPARE(banc->texte(ligne, 13), QString::number(index + 1));
        QCOMPARE(NumIcone(1), index + 1);
    }
};

QTEST_MAIN(TstSelecteurIcones)
#include "tst_selecteur_icones.moc"
