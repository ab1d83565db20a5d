// The options dialog over a real main window: tabs, columns, colours, export, close, reopen.
#include "apercuexport.h"
#include "bancprincipale.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "frmoptions.h"
#include "pastille.h"
#include "pieceskin.h"
#include "twips.h"
#include "reglages.h"
#include "textes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Records what the dialogs were asked with.
class ServiceUiEnregistre : public ServiceUiScripte
{
public:
    // Each call to enregistrerFichier appends its filter here before deferring to the scripted
    // base, so the last entry is the filter of the most recent save dialog.
    QStringList filtres;
    // Each colour request appends the colour it was given here, letting a test check whether a
    // swatch passes its background or its text colour.
    QList<QColor> couleursInitiales;
    QString enregistrerFichier(QWidget *parent, const QString &filtre) override
    {
        filtres.append(filtre);
        return ServiceUiScripte::enregistrerFichier(parent, filtre);
    }
    std::optional<QColor> choisirCouleur(QWidget *parent, const QColor &initiale) override
    {
        couleursInitiales.append(initiale);
        return ServiceUiScripte::choisirCouleur(parent, initiale);
    }
};

// Reads one stored setting and returns the marker "<absent>" when the key was never written, so a
// test can tell "not stored" apart from any stored value.
QString reglage(const QString &section, const QString &cle)
{
    return Reglages().lire(section, cle, QStringLiteral("<absent>"));
}

// Gives the whole file as bytes, or the marker "<absent>" if it cannot be opened; two unreadable
// files therefore compare equal.
QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Lists only the plain files in the program's "edition" folder, where the dialog writes its four
// exports.
QStringList fichiersEdition()
{
    return QDir(dossierProgramme() + QStringLiteral("/edition")).entryList(QDir::Files);
}

// Mimics a press on a toggle button: the value is set first, then clicked is emitted, so handlers
// see it pressed; tests then check Value() to see whether the handler released it.
void presser(BoutonBascule *b)
{
    b->setValue(true);
    Q_EMIT b->clicked(true);
}

} // namespace

// Drives one FrmOptions over a real main window built by Banc; init builds a fresh database and
// window for every test, and cleanup tears them down.
class TestFrmOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> banc;
    std::unique_ptr<ServiceUiEnregistre> ui;
    std::unique_ptr<Contexte> contexte;
    std::unique_ptr<FrmOptions> options;
    // Current main window; it is reassigned when a new window is opened and set to null once the
    // old one is destroyed.
    frmMain *w = nullptr;
    // Counts calls to the close callback handed to the dialog in hote(); reset to 0 in init.
    int fermetures = 0;

    // Builds the host description from the current window; it dereferences w at once, so it needs
    // a live window, while the close callback reads w only when called and skips the entry hiding
    // when w is null.
    FrmOptions::Hote hote()
    {
        return {w->MG(), [this] {
                    ++fermetures;
                    if (w)
                        w->RendreSaisieVisible(false, 1, 0);
                },
                w, &w->imgCONTENU(), &w->imgContenuTemp()};
    }
    // A second account with its own document, its main window, and the dialog opened on it.
    void ouvrirSurLeSecondCompte()
    {
        // Account 2 gets a document of its own so the tests can tell its export from the first
        // account's, whose exports contain "Messagerie".
        EnregistrerDossier(2, QStringLiteral("Autre"), 21);
        AjouterDocument(2, 9, 21, {QStringLiteral("Document du second"), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString()});
        // The account number is set before the window is opened so that the new window loads
        // account 2.
        banc->contexte.session.NumCompteCourant = 2;
        w = banc->ouvrir();
        w->show();
        ouvrir();
    }

    void ouvrir()
    {
        // The dialog takes the freshly built host on every showing, so it works on whatever window
        // is current now.
        options->Ouvrir(hote());
        QVERIFY(options->isVisible());
    }

private slots:
    // Every test starts from a new database holding the small account plus a document whose last
    // field is an HTML script tag, which the preview tests use to see how stored markup is shown.
    void init()
    {
        banc = std::make_unique<Banc>();
        banc->env.creerBase();
        RemplirPetitCompte();
        AjouterDocument(1, 4, 13, {QStringLiteral("Piège"), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QStringLiteral("<script>alert(1)</script>")});
        w = banc->ouvrir();
        w->show();
        ui = std::make_unique<ServiceUiEnregistre>();
        // The scripted UI is created before the context built from it, and the dialog after the
        // context built from that.
        contexte = std::make_unique<Contexte>(*ui);
        options = std::make_unique<FrmOptions>(*contexte);
        fermetures = 0;
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init, dialog first, since each object was built
        // from the one created before it.
        options.reset();
        contexte.reset();
        ui.reset();
        banc.reset();
        w = nullptr;
    }

    void premiereOuvertureReglagesVides()
    {
        ouvrir();
        QCOMPARE(options->ongletAffiche(), 0);
        QVERIFY(options->Onglets(0)->Value());
        QCOMPARE(options->Onglets(3)->text(), QStringLiteral("Gestion des icônes"));
        QCOMPARE(options->L(1)->text(), QStringLiteral("Options"));
        // The first page's geometry is given in the units RectPixels converts from, so the
        // expected layout stays the same as long as that conversion does.
        QCOMPARE(options->P(0)->geometry(), RectPixels(110, 676, 7305, 4455));
        QVERIFY(options->OExport(0)->isChecked());
        QCOMPARE(options->WB()->fichier(), CheminExport(dossierProgramme(), FormatExport::Html));
        // All eight column check boxes start checked, and box i is labelled with resource 110 + i,
        // so boxes 0 to 7 use resources 110 to 117.
        for (int i = 0; i < 8; ++i) {
            QVERIFY(options->Info(i)->isChecked());
            QCOMPARE(options->Info(i)->text(), Res(110 + i));
        }
        QCOMPARE(options->OCoul(0)->BackColor(), QColor(Qt::white));
        QCOMPARE(options->OCoul(1)->ForeColor(), QColor(Qt::black));
        QCOMPARE(options->OCoul(2)->ForeColor(), QColor(Qt::white));
        QCOMPARE(options->OCoul(3)->ForeColor(), QColor(Qt::black));
        QCOMPARE(options->OCoul(4)->ForeColor(), QColor(Qt::black));
        QCOMPARE(options->OCoul(5)->BackColor(), QColor(224, 224, 224)); // 14737632
        QCOMPARE(options->OCoul(5)->ForeColor(), QColor(Qt::black));
        QCOMPARE(options->OCoul(3)->text(), QStringLiteral("     Dossier"));
        // The four files are there, for their owner only, and hold the account.
        QCOMPARE(fichiersEdition().size(), 4);
        // The mask 0777 keeps only the permission bits, and 0600 means read and write for the
        // owner with nothing for group or others.
        struct stat s {};
        QCOMPARE(::stat(QFile::encodeName(CheminExport(dossierProgramme(), FormatExport::Texte)).constData(), &s), 0);
        QCOMPARE(int(s.st_mode & 0777), 0600);
        QVERIFY(lire(CheminExport(dossierProgramme(), FormatExport::Texte)).contains("Titre : Messagerie"));
        // Nothing written by the opening itself.
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Options")), QStringLiteral("<absent>"));
    }

    // The tab 9 and format -3 lie outside the four tabs and four formats, and the colour number
    // exceeds both the 24-bit colour range and a 32-bit int, so each must fall back to its
    // default.
    void valeursHorsLimitesPrennentLeDefaut()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("Options"), QStringLiteral("9"));
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("Edition"), QStringLiteral("-3"));
        r.ecrire(QStringLiteral("Couleurs"), QStringLiteral("CouleurTitre"), QStringLiteral("99999999999"));
        ouvrir();
        QCOMPARE(options->ongletAffiche(), 0);
        QVERIFY(options->OExport(0)->isChecked());
        QCOMPARE(options->OCoul(1)->ForeColor(), QColor(Qt::black));
    }

    // Clicking the tab already shown must write nothing, while switching to tab 2 stores "2",
    // hides page 0 and moves the checked state over.
    void ongletStockeSeulementAuChangement()
    {
        ouvrir();
        options->Onglets(0)->click();
        QCOMPARE(options->ongletAffiche(), 0);
        QVERIFY(options->Onglets(0)->Value());
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Options")), QStringLiteral("<absent>"));
        options->Onglets(2)->click();
        QCOMPARE(options->ongletAffiche(), 2);
        QVERIFY(!options->P(0)->isVisible());
        QVERIFY(options->Onglets(2)->Value());
        QVERIFY(!options->Onglets(0)->Value());
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Options")), QStringLiteral("2"));
    }

    void colonnesStockeesAussitotGrilleAuValider()
    {
        ouvrir();
        options->Onglets(1)->click();
        // Selecting the Messagerie row and pressing main button 15 opens the entry, so closing the
        // dialog can later be seen hiding it again.
        w->MG()->SelectLine(banc->ligne(3, QStringLiteral("Messagerie")));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
        int largeur = 0, haut = 0, hauteur = 0;
        const int ligne = banc->ligne(3, QStringLiteral("Messagerie"));
        // The width of grid column 4 on that row is taken before any change, and it is nonzero
        // while the column is shown.
        w->MG()->GetColumnInfos(ligne, 4, largeur, haut, hauteur);
        QVERIFY(largeur > 0);

        // Unchecking box 1 writes "Colonne 1" = "0" straight away; the test expects this to hide
        // grid column 4, but only after Valider.
        options->Info(1)->click();
        QVERIFY(!options->Info(1)->isChecked());
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Colonne 1")), QStringLiteral("0"));
        int avant = 0;
        w->MG()->GetColumnInfos(ligne, 4, avant, haut, hauteur);
        QCOMPARE(avant, largeur); // the grid waits for "Valider"
        QVERIFY(w->SaisieVisible());

        // Valider applies the columns, which brings the width to 0, calls the host's close
        // callback exactly once, hides the entry and releases the button.
        presser(options->OInfo());
        int apres = -1;
        w->MG()->GetColumnInfos(ligne, 4, apres, haut, hauteur);
        QCOMPARE(apres, 0);
        QCOMPARE(fermetures, 1);
        QVERIFY(!w->SaisieVisible());
        QVERIFY(!options->OInfo()->Value());

        // Checking the box again stores "-1", so a shown column is stored as -1 and a hidden one
        // as 0.
        options->Info(1)->click();
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Colonne 1")), QStringLiteral("-1"));
    }

    void couleursStockeesSeulementAuValider()
    {
        ouvrir();
        options->Onglets(2)->click();
        // The three presses below consume these scripted answers in order: red for swatch 3, blue
        // for swatch 0, and no colour, meaning cancelled, for swatch 5.
        ui->couleurs = {QColor(255, 0, 0), QColor(0, 0, 255), std::nullopt};
        presser(options->OCoul(3));
        // The dialog is opened with swatch 3's background colour even though the pick changes its
        // text colour.
        QCOMPARE(ui->couleursInitiales.last(), options->OCoul(3)->BackColor()); // not its text colour
        QCOMPARE(options->OCoul(3)->ForeColor(), QColor(255, 0, 0));
        presser(options->OCoul(0));
        QCOMPARE(options->OCoul(0)->BackColor(), QColor(0, 0, 255));
        // Picking the background colour on swatch 0 also repaints swatch 4's background.
        QCOMPARE(options->OCoul(4)->BackColor(), QColor(0, 0, 255));
        presser(options->OCoul(5)); // cancelled: the swatch keeps its colour
        QCOMPARE(options->OCoul(5)->BackColor(), QColor(224, 224, 224));
        QVERIFY(!options->OCoul(5)->Value());
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurParent")), QStringLiteral("<absent>"));
        // Picking colours neither stores them nor changes the grid; the grid still reports "0" for
        // the parent colour.
        QCOMPARE(w->MG()->CouleurParent(), QStringLiteral("0"));

        // Closing without "Valider" stores nothing; the next showing keeps the picked colour.
        options->Im_Commande_Click();
        ouvrir();
        QCOMPARE(options->OCoul(3)->ForeColor(), QColor(255, 0, 0));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurParent")), QStringLiteral("<absent>"));

        presser(options->OInterface());
        QVERIFY(!options->OInterface()->Value());
        // Red is 0x0000FF and blue 0xFF0000 as Windows numbers.
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurParent")), QStringLiteral("255"));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("Backcolor")), QStringLiteral("16711680"));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurTitre")), QStringLiteral("0"));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurSection")), QStringLiteral("16777215"));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurFils")), QStringLiteral("0"));
        QCOMPARE(reglage(QStringLiteral("Couleurs"), QStringLiteral("CouleurSelection")), QStringLiteral("14737632"));
        QCOMPARE(w->MG()->CouleurParent(), QStringLiteral("255"));
    }

    void formatChoisiStockeEtAffiche()
    {
        ouvrir();
        // The HTML preview shows a stored "<script>" as text.
        QVERIFY(options->WB()->toPlainText().contains(QStringLiteral("<script>alert(1)</script>")));
        QVERIFY(options->WB()->toPlainText().contains(QStringLiteral("Piège")));
        // Choosing XML at once stores format 3 and repoints the preview at the XML export file.
        options->OExport(3)->click();
        QCOMPARE(reglage(QStringLiteral("Settings"), QStringLiteral("Edition")), QStringLiteral("3"));
        QCOMPARE(options->WB()->fichier(), CheminExport(dossierProgramme(), FormatExport::Xml));
        QVERIFY(options->WB()->toPlainText().startsWith(QStringLiteral("<EditionXml>\n<Dossier>")));
        options->OExport(1)->click();
        QVERIFY(options->WB()->toPlainText().startsWith(QStringLiteral("\n[Banque]\n\n     Titre : Ma banque\n")));
    }

    // Each row pairs a format index, 0 to 3, with the filter text that the save dialog must
    // receive for it.
    void sauvegarde_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("filtre");
        QTest::newRow("html") << 0 << "Les fichiers  Html|*.htm;*.html";
        QTest::newRow("texte") << 1 << "Les fichiers  Texte|*.txt";
        QTest::newRow("csv") << 2 << "Les fichiers  Csv|*.csv";
        QTest::newRow("xml") << 3 << "Les fichiers  Xml|*.xml";
    }
    void sauvegarde()
    {
        QFETCH(int, format);
        QFETCH(QString, filtre);
        ouvrir();
        options->OExport(format)->click();
        const QString source = CheminExport(dossierProgramme(), FormatExport(format));
        // The target is first filled with "ancien", so a successful save must overwrite an
        // existing file and not append to it.
        const QString cible = banc->env.dossier->filePath(QStringLiteral("copie"));
        QFile existant(cible);
        QVERIFY(existant.open(QIODevice::WriteOnly));
        existant.write("ancien");
        existant.close();

        // One scripted file name is queued, so the next press saves there; the later press at 302
        // finds none left and counts as a cancel.
        ui->fichiersEnregistres = {cible};
        presser(options->Exp());
        QCOMPARE(ui->filtres.last(), filtre);
        QCOMPARE(lire(cible), lire(source));
        // Exactly one message has been shown, the success text from resource 142.
        QCOMPARE(ui->textes(), QStringList{Res(142)});
        QVERIFY(!options->Exp()->Value());

        // Cancelled: nothing copied, nothing said.
        presser(options->Exp());
        QCOMPARE(ui->messages.size(), 1);

        // Onto the export file itself: it keeps its bytes.
        const QByteArray octets = lire(source);
        // Saving onto the export file itself must leave its bytes unchanged and still show a
        // message, so the message count rises to 2.
        ui->fichiersEnregistres = {source};
        presser(options->Exp());
        QCOMPARE(lire(source), octets);
        QCOMPARE(ui->messages.size(), 2);

        // Into a folder that cannot be written: a French reason, no success claimed.
        ui->fichiersEnregistres = {banc->env.dossier->filePath(QStringLiteral("absent/copie"))};
        presser(options->Exp());
        QCOMPARE(ui->messages.size(), 3);
        QVERIFY(ui->messages.last().texte.startsWith(QStringLiteral("La copie n'a pas pu être enregistrée")));
        QCOMPARE(ui->messages.last().icone, ServiceUi::Icone::Erreur);
        QVERIFY(!QFile::exists(banc->env.dossier->filePath(QStringLiteral("absent/copie"))));
        QCOMPARE(lire(cible), lire(source)); // the user's copy stays
    }

    // A character that Windows-1252 lacks: the page keeps it, the text files say they lost it.
    void sauvegardeDitLesCaracteresRemplaces_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("html") << 0 << Res(142);
        QTest::newRow("texte") << 1 << TexteSauvegardeAvecRemplacements(1);
        QTest::newRow("csv") << 2 << TexteSauvegardeAvecRemplacements(1);
        QTest::newRow("xml") << 3 << Res(142);
    }
    void sauvegardeDitLesCaracteresRemplaces()
    {
        QFETCH(int, format);
        QFETCH(QString, message);
        // The third field gets U+1F600, which Windows-1252 cannot encode; text and CSV report one
        // replaced character, while HTML and XML show the plain success text.
        AjouterDocument(1, 5, 13, {QStringLiteral("Sourire"), QString(), QStringLiteral("a\U0001F600b"), QString(),
                                   QString(), QString(), QString(), QString()});
        // A new main window is opened because the window from init was built before this document
        // existed.
        w = banc->ouvrir();
        w->show();
        ouvrir();
        options->OExport(format)->click();
        ui->fichiersEnregistres = {banc->env.dossier->filePath(QStringLiteral("copie"))};
        presser(options->Exp());
        QCOMPARE(ui->textes(), QStringList{message});
        QCOMPARE(ui->messages.last().icone, ServiceUi::Icone::Information);
    }

    void fermetureSupprimeLesFichiers()
    {
        ouvrir();
        QCOMPARE(fichiersEdition().size(), 4);
        w->hide();
        // Closing the dialog removes all four export files and shows the main window again, yet
        // the dialog stays loaded.
        options->close(); // from the window manager: the close button's step
        QVERIFY(!options->isVisible());
        QVERIFY(fichiersEdition().isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(options->charge());
    }

    void reouvertureApresChangementDeCompte()
    {
        ouvrir();
        // Tab 1 is left selected before the account changes, and the next showing must start on
        // it.
        options->Onglets(1)->click();
        options->Im_Commande_Click();
        ouvrirSurLeSecondCompte();
        QCOMPARE(options->ongletAffiche(), 1);
        // The exports are rebuilt for account 2, so they contain its document and none of the
        // first account's rows.
        const QByteArray texte = lire(CheminExport(dossierProgramme(), FormatExport::Texte));
        QVERIFY(texte.contains("Document du second"));
        QVERIFY(!texte.contains("Messagerie"));
        QVERIFY(options->WB()->toPlainText().contains(QStringLiteral("Document du second")));
    }

    // "Changer de compte" after the dialog was shown once: the main window is destroyed while
    // the dialog lives on, hidden. The dialog keeps nothing of it: what it runs meanwhile
    // reaches no grid and no window (under AddressSanitizer a use of the window that is gone
    // is a fault), and shown again it works on the new window only.
    void changementDeCompteApresUneOuverture()
    {
        ouvrir();
        options->Onglets(2)->click();
        options->Im_Commande_Click();
        const QPointer<frmMain> ancienne = w;
        // Main button 9 changes the account: login mode 2 is requested once, and the old window is
        // deleted later, which is why the check on the next line retries until the guarded pointer
        // is null.
        banc->presser(9);
        QCOMPARE(banc->navigation.modesLogin, QList<int>{2});
        QTRY_VERIFY(ancienne.isNull());
        w = nullptr;

        // The single red answer is taken by the swatch 3 press below.
        ui->couleurs = {QColor(255, 0, 0)};
        presser(options->OInfo());
        presser(options->OCoul(3));
        presser(options->OInterface());
        presser(options->ValDivers(2));
        options->close();
        // With no window, none of these presses or the close reaches the close callback.
        QCOMPARE(fermetures, 0);
        QVERIFY(!options->isVisible());

        ouvrirSurLeSecondCompte();
        QVERIFY(lire(CheminExport(dossierProgramme(), FormatExport::Texte)).contains("Document du second"));
        // The icon list is refilled from the new window's image list, so both have the same count.
        QCOMPARE(options->ListeIcones()->count(), w->imgCONTENU().nombre());
        presser(options->OInterface());
        // Valider on the new window applies the red chosen while the dialog was hidden and the old
        // window was gone.
        QCOMPARE(w->MG()->CouleurParent(), QStringLiteral("255")); // the colour picked while hidden
        presser(options->OInfo());
        QCOMPARE(fermetures, 1);
        w->hide();
        options->Im_Commande_Click();
        QVERIFY(w->isVisible());
    }

    // Opening the dialog writes every export, and the grid's current row must still be the one
    // selected before.
    void exportLaisseLaLigneCourante()
    {
        const int ligne = banc->ligne(3, QStringLiteral("Messagerie"));
        w->MG()->SelectLine(ligne);
        ouvrir();
        QCOMPARE(w->MG()->CurrentRow, ligne);
    }

    void commandeDeLaFenetrePrincipale()
    {
        QPointer<QWidget> vue;
        // The lambda is queued before the press and runs inside the press's event loop while the
        // dialog is shown; a failing QVERIFY in it returns only from the lambda.
        QTimer::singleShot(0, this, [&] {
            vue = banc->contexte.fenetreOptions.get();
            QVERIFY(vue && vue->isVisible());
            static_cast<FrmOptions *>(vue.data())->Im_Commande_Click();
        });
        banc->presser(6);
        QVERIFY(vue);
        QVERIFY(!vue->isVisible());
        // The main window's button 6 is released once the dialog has been closed.
        QVERIFY(!w->Boutons(6)->Value());
        QTimer::singleShot(0, this, [&] {
            // The second press must reuse the dialog held by the context, not build a new one;
            // closing it that way deletes the export files.
            QCOMPARE(banc->contexte.fenetreOptions.get(), vue.data()); // the same dialog again
            static_cast<FrmOptions *>(vue.data())->close();
        });
        banc->presser(6);
        QVERIFY(fichiersEdition().isEmpty());
    }

    // Each tab, clicked, paints its own page where the pages lie: four different pictures. With
    // $COFRELIS_PNG set, the whole dialog is saved there at each tab, for a look at it.
    void images()
    {
        ouvrir();
        QRect zone;
        // The capture area is the union of the four page rectangles, so every tab is grabbed over
        // the same region.
        for (int i = 0; i < 4; ++i)
            zone |= options->P(i)->geometry();
        const QString dossier = qEnvironmentVariable("COFRELIS_PNG");
        QList<QImage> pages;
        for (int i = 0; i < 4; ++i) {
            options->Onglets(i)->click();
            const QImage page = options->grab(zone).toImage();
            // Each tab's picture is compared with all the earlier ones, and the failure message
            // names the two tabs that match.
            for (int j = 0; j < pages.size(); ++j)
                QVERIFY2(page != pages.at(j), qPrintable(QStringLiteral("onglets %1 et %2").arg(j).arg(i)));
            pages.append(page);
            // Saving happens only when COFRELIS_PNG names a folder; then the whole dialog is saved
            // at each tab.
            if (!dossier.isEmpty())
                QVERIFY(options->grab().save(QStringLiteral("%1/options-%2.png").arg(dossier).arg(i)));
        }
    }
};

QTEST_MAIN(TestFrmOptions)
#include "tst_frmoptions.moc"
