/*
 * Drives the skinned window, its latching buttons and the save-as dialog through synthetic events
 * and checks what each leaves behind. Fixture builds a dialog-shaped window from twip sizes,
 * dresses the frame, adds a title, a panel and a caption on it, then dresses the background; each
 * drag test sends press, move and release to one of its surfaces through souris. The drag state
 * lives in the Contexte, so every window made on one context shares it. Gestionnaire mimics the OK
 * handlers' rule: act only while the button is latched, then release it.
 */
#include "boutonbascule.h"
#include "deplacement.h"
#include "fenetrehabillee.h"
#include "iconestheme.h"
#include "pieceskin.h"
#include "serviceui.h"
#include "twips.h"

#include <QWindow>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIconEngine>
#include <QListView>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>

using namespace cofrelis;

namespace {

// The frame pieces of a dialog of that height; the test, not the close, ends the window.
void formeDialogue(FenetreHabillee &w, int hauteur = 2940)
{
    // Turned off so that closing cannot delete a window that lives on the stack or that ~Fixture
    // deletes itself.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // Sizes are in twips; as the geometry test shows, 3840 by 2940 twips give a 256 by 196 pixel
    // window, i.e. 15 twips to a pixel.
    w.creerPiecesDialogue(3840, hauteur);
}

// Sees the events of the objects it filters, lets them through.
class Observateur : public QObject
{
public:
    explicit Observateur(std::function<void(QObject *, QEvent *)> voir) : m_voir(std::move(voir)) {}
    // Returning false lets every event go on to its object; the observer only looks.
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        m_voir(objet, evenement);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_voir;
};

// A dialog-shaped skinned window, shown at a known place.
struct Fixture
{
    // Declared before contexte so it is built first; contexte is built from it and holds the drag
    // state the tests read.
    ServiceUiScripte ui;
    Contexte contexte{ui};
    // Owned by the Fixture and deleted in its destructor; titre, panneau and legende are built by
    // the window and are not deleted here.
    FenetreHabillee *fenetre = nullptr;
    QLabel *titre = nullptr;
    PieceSkin *panneau = nullptr;
    QLabel *legende = nullptr;

    Fixture()
    {
        fenetre = new FenetreHabillee(contexte);
        formeDialogue(*fenetre);
        fenetre->habillerCadre();
        titre = fenetre->ajouterTitre(QStringLiteral("Choisir un compte"));
        panneau = fenetre->ajouterPanneau(nullptr, 480, 640, 2800, 345);
        // The caption sits on the panel, so a drag from it starts on a child of a child of the
        // window.
        legende = fenetre->ajouterLibelle(panneau, QStringLiteral("Login"), 360, 60, true);
        // The background is dressed last, after the frame and the pieces, as habillageDansLOrdre
        // requires.
        fenetre->habillerFond();
        // Moved before showing, so the window keeps this place instead of being centred.
        fenetre->move(200, 150);
        fenetre->show();
    }
    ~Fixture() { delete fenetre; }

    // Turns a data-row name into the widget to press on; an unknown name gives nullptr, which
    // glisser stops on with QVERIFY.
    QWidget *surface(const QString &nom) const
    {
        if (nom == QLatin1String("titre"))
            return titre;
        if (nom == QLatin1String("panneau"))
            return panneau;
        if (nom == QLatin1String("legende"))
            return legende;
        const QList<QPair<QString, FenetreHabillee::Piece>> pieces{
            {QStringLiteral("entete"), FenetreHabillee::Piece::Entete},
            {QStringLiteral("gauche"), FenetreHabillee::Piece::Gauche},
            {QStringLiteral("droite"), FenetreHabillee::Piece::Droite},
            {QStringLiteral("bas"), FenetreHabillee::Piece::Bas},
            {QStringLiteral("fond"), FenetreHabillee::Piece::Fond}};
        for (const auto &p : pieces)
            if (p.first == nom)
                return fenetre->piece(p.second);
        return nullptr;
    }
};

// Local and global points are given separately, so a test can put the cursor anywhere on screen;
// sendEvent delivers at once, so the next line sees the effect. bouton is the button that changes,
// boutons those held: a press passes it in both, a move passes NoButton with it held, a release
// passes it with nothing held.
void souris(QWidget *w, QEvent::Type type, const QPoint &local, const QPoint &global, Qt::MouseButton bouton,
            Qt::MouseButtons boutons)
{
    QMouseEvent e(type, QPointF(local), QPointF(global), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Mean HSL saturation over every pixel, from 0 for grey to 1 for full colour.
double saturationMoyenne(const QImage &image)
{
    double somme = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            somme += image.pixelColor(x, y).hslSaturationF();
    return somme / (image.width() * image.height());
}

// The program's rule for latching buttons, as the OK handlers follow it.
struct Gestionnaire
{
    BoutonBascule *bouton;
    int actions = 0;
    // Without the latch the click is ignored; with it, it counts once and releases, so a second
    // click event without a new latch does nothing.
    void click()
    {
        if (!bouton->Value())
            return;
        ++actions;
        bouton->setValue(false);
    }
};

} // namespace

class TstSkinFenetre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void piecesALaProportionDesDialogues()
    {
        Fixture f;
        // 3840/15 = 256 and 2940/15 = 196 pixels.
        QCOMPARE(f.fenetre->size(), QSize(256, 196));
        QCOMPARE(f.surface(QStringLiteral("entete"))->geometry(), RectPixels(0, 0, 3840, 360));
        // The side pieces run between header and bottom: 2940 - 360 - 405 = 2175 twips high.
        QCOMPARE(f.surface(QStringLiteral("gauche"))->geometry(), RectPixels(0, 360, 45, 2940 - 765));
        QCOMPARE(f.surface(QStringLiteral("droite"))->geometry(), RectPixels(3840 - 45, 360, 45, 2940 - 765));
        QCOMPARE(f.surface(QStringLiteral("bas"))->geometry(), RectPixels(0, 2940 - 405, 3840, 405));
        // The background is inset 45 twips from each side, so its width is 3840 - 90.
        QCOMPARE(f.surface(QStringLiteral("fond"))->geometry(), RectPixels(45, 360, 3840 - 90, 2940 - 765));
        // 555 and 75 twips give the title's place in pixels, 37 by 5.
        QCOMPARE(f.titre->pos(), QPoint(VersPixels(555), VersPixels(75)));
    }

    void fenetreNonPlaceeAuCentre()
    {
        ServiceUiScripte ui;
        Contexte c(ui);
        FenetreHabillee w(c);
        formeDialogue(w);
        // The place is the window system's before the window shows: a window moved while it
        // shows is drawn in the middle, but Qt believes it at the corner until the first click,
        // and a combo box's list opens there.
        QPoint placeAuMontrer(-1, -1);
        // Reads the window system's position at the moment of the Show event, before any later
        // move.
        Observateur observateur([&](QObject *, QEvent *e) {
            if (e->type() == QEvent::Show && w.windowHandle())
                placeAuMontrer = w.windowHandle()->position();
        });
        w.installEventFilter(&observateur);
        w.show();
        // A window nobody placed is centred in its screen's available area.
        QCOMPARE(w.frameGeometry().center(), w.screen()->availableGeometry().center());
        // And Qt already knew that centred place when the window showed.
        QCOMPARE(placeAuMontrer, w.pos());
        // A window its owner placed stays where it was put.
        FenetreHabillee placee(c);
        formeDialogue(placee);
        placee.move(12, 34);
        placee.show();
        QCOMPARE(placee.pos(), QPoint(12, 34));
    }

    void habillageDansLOrdre()
    {
        ServiceUiScripte ui;
        Contexte c(ui);
        FenetreHabillee w(c);
        formeDialogue(w);
        w.habillerCadre();
        // After habillerCadre the four border pieces already carry their pictures.
        for (auto p : {FenetreHabillee::Piece::Entete, FenetreHabillee::Piece::Gauche, FenetreHabillee::Piece::Droite,
                       FenetreHabillee::Piece::Bas})
            QVERIFY(!w.piece(p)->image().isNull());
        QVERIFY(w.piece(FenetreHabillee::Piece::Fond)->image().isNull()); // last, after the window's set-up
        w.habillerFond();
        // These are the pictures' own sizes, not the pieces' sizes on screen; the header is 256 by
        // 24 pixels but its picture 200 by 28.
        QCOMPARE(w.piece(FenetreHabillee::Piece::Fond)->image().size(), QSize(800, 523));
        QCOMPARE(w.piece(FenetreHabillee::Piece::Entete)->image().size(), QSize(200, 28));
    }

    // Each row: the surface pressed, the press point in that surface's pixels, the button and the
    // cursor's travel; every mouse button drags.
    void glisser_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QPoint>("appui");
        QTest::addColumn<Qt::MouseButton>("bouton");
        QTest::addColumn<QPoint>("ecart");
        QTest::newRow("entete") << "entete" << QPoint(120, 10) << Qt::LeftButton << QPoint(37, -21);
        QTest::newRow("bord droit") << "droite" << QPoint(1, 50) << Qt::LeftButton << QPoint(-80, 12);
        QTest::newRow("bord gauche, bouton droit") << "gauche" << QPoint(2, 3) << Qt::RightButton << QPoint(5, 5);
        QTest::newRow("bas, bouton du milieu") << "bas" << QPoint(200, 20) << Qt::MiddleButton << QPoint(0, 90);
        QTest::newRow("fond") << "fond" << QPoint(30, 40) << Qt::LeftButton << QPoint(-150, -140);
        QTest::newRow("titre") << "titre" << QPoint(4, 6) << Qt::LeftButton << QPoint(11, 13);
        QTest::newRow("panneau") << "panneau" << QPoint(100, 10) << Qt::LeftButton << QPoint(3, 4);
        QTest::newRow("légende sur panneau") << "legende" << QPoint(2, 2) << Qt::RightButton << QPoint(-9, 40);
    }

    void glisser()
    {
        QFETCH(QString, surface);
        QFETCH(QPoint, appui);
        QFETCH(Qt::MouseButton, bouton);
        QFETCH(QPoint, ecart);
        Fixture f;
        QWidget *w = f.surface(surface);
        QVERIFY(w);
        const QPoint depart = f.fenetre->pos();
        const QPoint global = w->mapToGlobal(appui);
        QSignalSpy fin(f.fenetre, &FenetreHabillee::deplacementTermine);

        souris(w, QEvent::MouseButtonPress, appui, global, bouton, bouton);
        // The press alone starts the drag in the shared context.
        QVERIFY(f.contexte.deplacement.enCours());
        // The grab point: the press point plus the surface's own left and top, up to the window.
        const QPoint dansFenetre = w->mapTo(f.fenetre, appui);
        QCOMPARE(f.contexte.deplacement.PosX, double(VersTwips(dansFenetre.x())));
        QCOMPARE(f.contexte.deplacement.PosY, double(VersTwips(dansFenetre.y())));
        if (surface == QLatin1String("titre")) // the header stands at the window's corner
            QCOMPARE(f.contexte.deplacement.PosX, VersTwips(appui.x()) + 555.0);

        // No jump: a move to where the press was leaves the window in place.
        souris(w, QEvent::MouseMove, appui, global, Qt::NoButton, bouton);
        // The first move is measured against the grab point, so the window does not jump.
        QCOMPARE(f.fenetre->pos(), depart);

        const QPoint curseur = global + ecart;
        souris(w, QEvent::MouseMove, appui + ecart, curseur, Qt::NoButton, bouton);
        // The window follows the cursor pixel for pixel, e.g. 37 right and 21 up for the header
        // row.
        QCOMPARE(f.fenetre->pos(), depart + ecart);
        // The new left in twips is the cursor's twips minus the grab offset, so the grabbed point
        // stays under the cursor.
        QCOMPARE(VersTwips(f.fenetre->x()), VersTwips(curseur.x()) - int(f.contexte.deplacement.PosX));
        QCOMPARE(VersTwips(f.fenetre->y()), VersTwips(curseur.y()) - int(f.contexte.deplacement.PosY));

        souris(w, QEvent::MouseButtonRelease, appui + ecart, curseur, bouton, Qt::NoButton);
        // The release clears Deplacement and emits deplacementTermine exactly once.
        QCOMPARE(f.contexte.deplacement.Deplacement.toInt(), 0);
        QCOMPARE(fin.count(), 1);

        // After the release, moving moves nothing.
        souris(w, QEvent::MouseMove, appui, curseur + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
        QCOMPARE(f.fenetre->pos(), depart + ecart);
    }

    void survolerSansAppuyerNeBougeRien()
    {
        Fixture f;
        // An invalid variant, not zero, before any drag.
        QVERIFY(!f.contexte.deplacement.Deplacement.isValid()); // empty before the first press
        QWidget *entete = f.surface(QStringLiteral("entete"));
        const QPoint depart = f.fenetre->pos();
        // Nothing is held, and the global point is far from the local one, so a move here would
        // show.
        souris(entete, QEvent::MouseMove, QPoint(10, 10), entete->mapToGlobal(QPoint(300, 300)), Qt::NoButton,
               Qt::NoButton);
        QCOMPARE(f.fenetre->pos(), depart);
        // With no drag under way PositionDeplacement gives nothing to move to.
        QVERIFY(!PositionDeplacement(f.contexte.deplacement, QPoint(400, 400)));
    }

    void etatPartageEntreFenetres()
    {
        // One drag state for all windows: a press in one is seen by the context, whichever window.
        Fixture f;
        // Built on the fixture's context, so both windows share one drag state.
        FenetreHabillee autre(f.contexte);
        // A different height; the header keeps its 360 twips, so the press below lands on it.
        formeDialogue(autre, 3705);
        autre.show();
        QWidget *p = autre.piece(FenetreHabillee::Piece::Entete);
        souris(p, QEvent::MouseButtonPress, QPoint(7, 8), p->mapToGlobal(QPoint(7, 8)), Qt::LeftButton, Qt::LeftButton);
        // Pressed at 7, 8 pixels on a header at the window's corner: 7*15 = 105 and 8*15 = 120
        // twips.
        QCOMPARE(f.contexte.deplacement.PosX, 105.0);
        QCOMPARE(f.contexte.deplacement.PosY, 120.0);
        // Released so the shared state is not left in a drag when the fixture goes.
        souris(p, QEvent::MouseButtonRelease, QPoint(7, 8), p->mapToGlobal(QPoint(7, 8)), Qt::LeftButton, Qt::NoButton);
    }

    void boutonAgitSeulementEnfonce()
    {
        BoutonBascule b;
        b.resize(73, 33);
        b.show();
        Gestionnaire g{&b};
        connect(&b, &QAbstractButton::clicked, &b, [&g] { g.click(); });

        // By the time clicked is emitted the click has latched the button, since the handler
        // counts it.
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(g.actions, 1);
        QVERIFY(!b.Value()); // released after acting

        // A click event while the button is released does nothing.
        Q_EMIT b.clicked(false);
        QCOMPARE(g.actions, 1);

        // Latched by code (Enter as OK), then the handler run: it acts once and releases.
        b.setValue(true);
        g.click();
        QCOMPARE(g.actions, 2);
        QVERIFY(!b.Value());
    }

    void imageDeSurvol()
    {
        BoutonBascule b;
        const QIcon normale = IconeValider();
        const QIcon survol = IconeFermer();
        b.setImageNormale(normale);
        // Two different icons, so their cache keys tell which one is shown.
        b.setImageSurvol(survol);
        QCOMPARE(b.imageAffichee().cacheKey(), normale.cacheKey());
        QSignalSpy entree(&b, &BoutonBascule::entree);
        QSignalSpy sortie(&b, &BoutonBascule::sortie);

        QEnterEvent e(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(&b, &e);
        QCOMPARE(b.imageAffichee().cacheKey(), survol.cacheKey());
        QCOMPARE(entree.count(), 1);

        QEvent l(QEvent::Leave);
        QApplication::sendEvent(&b, &l);
        QCOMPARE(b.imageAffichee().cacheKey(), normale.cacheKey());
        QCOMPARE(sortie.count(), 1);

        // The toolbar puts the normal picture back after acting.
        QApplication::sendEvent(&b, &e);
        // Called while the mouse is still over the button; the normal picture comes back anyway.
        b.afficherImageNormale();
        QCOMPARE(b.imageAffichee().cacheKey(), normale.cacheKey());
    }

    // A hover picture made at first use: nothing is made while the button is built and shown
    // plain, it is made once when the mouse comes over, and it draws as the picture itself.
    void imageDeSurvolDifferee()
    {
        int faites = 0;
        // faites counts the calls to the factory, so the test can see when the picture is made.
        const QIcon differee = IconeDifferee([&faites] {
            ++faites;
            return IconeFermer();
        });
        // The icon is not null even before its factory has run.
        QVERIFY(!differee.isNull());
        // temoin gets the finished picture directly, as the reference for the pixels.
        BoutonBascule b, temoin;
        for (BoutonBascule *x : {&b, &temoin}) {
            x->setPlat(true);
            x->setImageNormale(IconeValider());
            x->setIconSize(QSize(22, 22));
            x->resize(40, 40);
        }
        b.setImageSurvol(differee);
        temoin.setImageSurvol(IconeFermer());
        // Painting the plain button does not run the factory.
        b.grab();
        QCOMPARE(faites, 0);

        QEnterEvent e(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(&b, &e);
        QApplication::sendEvent(&temoin, &e);
        // The button shows the deferred icon itself, same cache key, not a separate icon.
        QCOMPARE(b.imageAffichee().cacheKey(), differee.cacheKey());
        const QImage vue = b.grab().toImage();
        QCOMPARE(faites, 1);
        // The first hover paint runs the factory once and draws the same pixels as the reference.
        QCOMPARE(vue, temoin.grab().toImage());
        QEvent l(QEvent::Leave);
        QApplication::sendEvent(&b, &l);
        // After leaving, the normal picture is drawn again.
        QVERIFY(b.grab().toImage() != vue);
        QCOMPARE(differee.pixmap(QSize(16, 16)).toImage(), IconeFermer().pixmap(QSize(16, 16)).toImage());
        // Later pixmap requests reuse the picture made; the IconeFermer call above does not go
        // through the factory.
        QCOMPARE(faites, 1);
    }

    // A button asked to prepare its picture asks its icon for exactly what its paint asks for
    // next, so that the paint finds it drawn.
    void imagePrepareeCommeLaPeinture_data()
    {
        QTest::addColumn<bool>("actif");
        QTest::addColumn<bool>("enfonce");
        QTest::newRow("actif") << true << false;
        QTest::newRow("grisé") << false << false;
        QTest::newRow("enfoncé") << true << true;
    }

    void imagePrepareeCommeLaPeinture()
    {
        QFETCH(bool, actif);
        QFETCH(bool, enfonce);
        // Notes each picture asked of it.
        struct MoteurTemoin : QIconEngine
        {
            // Shared by every clone, so copies of the icon made inside QIcon still note into the
            // test's list.
            QList<QString> *demandes;
            explicit MoteurTemoin(QList<QString> *d) : demandes(d) {}
            QPixmap pixmap(const QSize &taille, QIcon::Mode mode, QIcon::State etat) override
            {
                demandes->append(QStringLiteral("%1x%2 %3 %4").arg(taille.width()).arg(taille.height()).arg(mode).arg(etat));
                QPixmap p(taille);
                p.fill(Qt::darkRed);
                return p;
            }
            void paint(QPainter *, const QRect &, QIcon::Mode, QIcon::State) override {}
            QIconEngine *clone() const override { return new MoteurTemoin(demandes); }
        };
        QList<QString> demandes;
        BoutonBascule b;
        b.setPlat(true);
        b.setIconSize(QSize(22, 22));
        b.resize(40, 40);
        b.setCheckable(true);
        b.setImageNormale(QIcon(new MoteurTemoin(&demandes)));
        b.setEnabled(actif);
        b.setValue(enfonce);
        // Cleared so that requests made while the button was set up are not counted.
        demandes.clear();
        b.preparerImage();
        QCOMPARE(demandes.size(), 1);
        b.grab();
        QCOMPARE(demandes.size(), 2);
        // The paint asks for the very size, mode and state the preparation asked for.
        QCOMPARE(demandes.at(1), demandes.at(0));
    }

    // The frame's own drawings stand in where the theme lacks a picture, and are drawn only then.
    void dessinsSiLeThemeManque()
    {
        const QIcon avecTheme = IconeFermer();
        QVERIFY(!avecTheme.isNull());
        const QStringList chemins = QIcon::themeSearchPaths();
        // Points the theme search at an empty folder so the theme has no picture to give.
        QTemporaryDir vide;
        QIcon::setThemeSearchPaths({vide.path()});
        const QIcon fermer = IconeFermer(), valider = IconeValider();
        // Restored before any check, so a failing check does not leave the global search paths
        // changed.
        QIcon::setThemeSearchPaths(chemins);
        for (const QIcon &i : {fermer, valider}) {
            QVERIFY(!i.isNull());
            // Converted so that qAlpha reads a real alpha channel from each pixel.
            const QImage image = i.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(16, 16));
            int traces = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    traces += qAlpha(image.pixel(x, y)) > 128;
            // More than 8 of the 256 pixels more than half opaque means something was drawn.
            QVERIFY2(traces > 8, "un dessin de secours");
        }
        QVERIFY(fermer.pixmap(QSize(16, 16)).toImage() != avecTheme.pixmap(QSize(16, 16)).toImage());
        // The fallback differs from the theme's picture, and the two fallbacks differ from each
        // other.
        QVERIFY(fermer.pixmap(QSize(16, 16)).toImage() != valider.pixmap(QSize(16, 16)).toImage());
    }

    void boutonDesactiveSeVoit()
    {
        BoutonBascule b;
        b.setText(QStringLiteral("OK"));
        b.setImageNormale(IconeValider());
        b.resize(73, 33);
        const QImage actif = b.grab().toImage();
        b.setEnabled(false);
        const QImage inactif = b.grab().toImage();
        QVERIFY(actif != inactif);
        // The disabled button is greyed: under half the active one's mean saturation.
        QVERIFY(saturationMoyenne(inactif) < saturationMoyenne(actif) * 0.5);
        QTest::mouseClick(&b, Qt::LeftButton);
        // A click on the disabled button does not latch it.
        QVERIFY(!b.Value());

        // Pictures are saved only when this variable names a folder: both buttons side by side on
        // one sheet.
        const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
        if (!dossier.isEmpty()) {
            QImage planche(160, 40, QImage::Format_ARGB32);
            planche.fill(QColor(180, 205, 240));
            QPainter p(&planche);
            p.drawImage(2, 3, actif);
            p.drawImage(82, 3, inactif);
            p.end();
            planche.save(dossier + QStringLiteral("/boutons.png"));
        }
    }

    void entreeCommeOk()
    {
        ServiceUiScripte ui;
        Contexte c(ui);
        FenetreHabillee w(c);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *champ = new QLineEdit(&w);
        auto *autreChamp = new QLineEdit(&w);
        auto *ok = new BoutonBascule(&w);
        int clics = 0;
        bool latcheAuClic = false;
        // Return or Enter in champ latches ok and then runs the handler; latcheAuClic records that
        // the latch came first.
        w.associerEntreeOk(champ, ok, [&] {
            ++clics;
            latcheAuClic = ok->Value();
            ok->setValue(false);
        });
        // Counts returnPressed to show the key still reaches the line edit.
        QSignalSpy retour(champ, &QLineEdit::returnPressed);

        QTest::keyClick(champ, Qt::Key_A);
        QCOMPARE(clics, 0);
        QTest::keyClick(champ, Qt::Key_Return);
        QCOMPARE(clics, 1);
        QVERIFY(latcheAuClic);
        QCOMPARE(retour.count(), 1); // the key is not removed from the input
        QTest::keyClick(champ, Qt::Key_Enter);
        QCOMPARE(clics, 2);
        QTest::keyClick(autreChamp, Qt::Key_Return); // a box without the association
        QCOMPARE(clics, 2);
    }

    // The save-as dialog adds the filter's extension to a name typed without one.
    void enregistrerAjouteLExtension_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("attendu");
        // The program's filter form: a name, a bar, then patterns split by semicolons.
        const QString base = QStringLiteral("Les bases de Cofrelis|*.cfl");
        const QString html = QStringLiteral("Les fichiers  Html|*.htm;*.html");
        QTest::newRow("sans extension") << base << "copie" << "copie.cfl";
        QTest::newRow("avec l'extension") << base << "copie.cfl" << "copie.cfl";
        QTest::newRow("autre extension") << base << "copie.bak" << "copie.bak";
        // With several patterns the first one's extension is added: .htm, not .html.
        QTest::newRow("html sans extension") << html << "page" << "page.htm";
        QTest::newRow("html en .html") << html << "page.html" << "page.html";
        QTest::newRow("texte sans extension") << QStringLiteral("Les fichiers  Texte|*.txt") << "liste" << "liste.txt";
    }

    void enregistrerAjouteLExtension()
    {
        QFETCH(QString, filtre);
        QFETCH(QString, tape);
        QFETCH(QString, attendu);
        QTemporaryDir dossier;
        QFileDialog dialogue;
        // Qt's own dialog, so its inner widgets fileNameEdit and listView can be found by name.
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        PreparerEnregistrement(dialogue, filtre);
        // PreparerEnregistrement also sets the dialog's title.
        QCOMPARE(dialogue.windowTitle(), QStringLiteral("Cofrelis"));
        dialogue.setDirectory(dossier.path());
        dialogue.show();
        auto *nom = dialogue.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nom);
        nom->setText(tape);
        QTest::keyClick(nom, Qt::Key_Return); // as the user confirms the name
        QCOMPARE(dialogue.result(), int(QDialog::Accepted));
        // The chosen file is in the dialog's folder, with the extension the row expects.
        QCOMPARE(dialogue.selectedFiles(), QStringList{QDir(dossier.path()).filePath(attendu)});
    }

    // Each pattern of a filter lists its files; the others stay hidden.
    void enregistrerListeLesFichiersDuFiltre_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("nomQt");
        QTest::addColumn<QStringList>("listes");
        QTest::newRow("base") << "Les bases de Cofrelis|*.cfl" << "Les bases de Cofrelis (*.cfl)"
                              << QStringList{QStringLiteral("b.cfl")};
        // Qt shows the name with its inner spaces simplified.
        QTest::newRow("html") << "Les fichiers  Html|*.htm;*.html" << "Les fichiers Html (*.htm *.html)"
                              << QStringList{QStringLiteral("a.htm"), QStringLiteral("c.html")};
    }

    void enregistrerListeLesFichiersDuFiltre()
    {
        QFETCH(QString, filtre);
        QFETCH(QString, nomQt);
        QFETCH(QStringList, listes);
        QTemporaryDir dossier;
        // Four files made, one per extension; d.txt matches neither filter.
        for (const char *nom : {"a.htm", "b.cfl", "c.html", "d.txt"})
            QVERIFY(QFile(QDir(dossier.path()).filePath(QLatin1String(nom))).open(QIODevice::WriteOnly));
        QFileDialog dialogue;
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        PreparerEnregistrement(dialogue, filtre);
        // The bar form becomes Qt's "name (patterns)", with the semicolons turned into spaces.
        QCOMPARE(dialogue.nameFilters(), QStringList{nomQt});
        dialogue.setDirectory(dossier.path());
        dialogue.show();
        auto *vue = dialogue.findChild<QListView *>(QStringLiteral("listView"));
        QVERIFY(vue);
        // Reads the names the list shows under its root, sorted so the order of the list does not
        // matter.
        const auto vus = [&] {
            QStringList n;
            const QModelIndex racine = vue->rootIndex();
            for (int i = 0; i < vue->model()->rowCount(racine); ++i)
                n.append(vue->model()->index(i, 0, racine).data().toString());
            n.sort();
            return n;
        };
        // QTRY because the dialog's file model fills its list after the dialog shows.
        QTRY_COMPARE(vus(), listes);
    }
};

// QTEST_MAIN builds the application and runs each private slot; the moc include is needed for a
// Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TstSkinFenetre)
#include "tst_skin_fenetre.moc"
