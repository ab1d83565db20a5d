// The folder, new-document, search and about dialogs over a real main window.
#include "bancprincipale.h"
#include "frappe.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmap.h"
#include "frmrecherche.h"
#include "chargement.h"
#include "modal.h"
#include "pieceskin.h"
#include "textes.h"
#include "textesprincipale.h"
#include "validateurchamp.h"
#include "vuecellules.h"
#include "cellulesgrille.h"
#include "twips.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Saves a picture of the widget into the folder named by the COFRELIS_APERCUS environment
// variable. When the variable is unset or empty, nothing is written, so a normal run leaves no
// image files behind. The return value of save is not checked.
void apercu(QWidget *w, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
    if (!dossier.isEmpty())
        w->grab().save(dossier + QLatin1Char('/') + nom);
}

// One document's stored fields 3 to 10, deciphered, and its icon number as stored.
struct DocStocke
{
    // The eight text columns from Titre to Remarques, in SELECT order and each deciphered. Index k
    // matches the dialog's Saisie(k), so a test can compare this list directly with what it typed.
    QStringList champs;
    // Holds an int when SQLite stores NumIcone as an integer and text otherwise. Tests compare it
    // with QVariant(0LL) or QVariant(4LL), so the storage type counts, not only the value.
    QVariant icone;
    int dossier = 0;
};

// Opens its own connection and reads the row whose Num equals num. It returns nullopt when no such
// row exists, so a test can tell a missing document from a stored one.
std::optional<DocStocke> docStocke(int num)
{
    Base b = OuvrirBase();
    // Column indexes: 0 to 7 are the enciphered texts, 8 is NumIcone, 9 is NumDossier, and 10 is
    // the SQLite storage class of NumIcone.
    Requete r = b.preparer(QStringLiteral("SELECT Titre, LoginDocument, MotDePasse, Url, Fichier, DateDebut, DateFin, "
                                          "Remarques, NumIcone, NumDossier, typeof(NumIcone) FROM Documents WHERE Num = ?1"));
    r.lier(1, num);
    if (!r.suivante())
        return std::nullopt;
    DocStocke d;
    for (int k = 0; k < 8; ++k)
        d.champs.append(Decrypter(r.texte(k)));
    // typeof gives SQLite class names such as "integer" or "text". Any class other than "integer",
    // null included, takes the text branch.
    d.icone = r.texte(10) == QStringLiteral("integer") ? QVariant(r.entier(8)) : QVariant(r.texte(8));
    d.dossier = int(r.entier(9));
    return d;
}

// Sets the toggle button on first, as a user's press would, and then runs the handler. Tests that
// expect a refusal check afterwards that the handler has set the button back to false.
void valider(BoutonBascule *ok, const std::function<void()> &clic)
{
    ok->setValue(true);
    clic();
}

} // namespace

// Qt Test runs these private slots as tests, and calls init before each one and cleanup after it,
// so every test and every data row gets a fresh Banc. The main window is taken from that Banc
// through ouvrir or banc->ouvrir, and w is set back to null in cleanup, so no test sees an earlier
// test's window.
class TstDialoguesSaisie : public QObject
{
    Q_OBJECT

private:
    // A new Banc is built in init and dropped in cleanup. It provides the database environment,
    // the grid helpers and the recorded user-interface messages.
    std::unique_ptr<Banc> banc;
    frmMain *w = nullptr;

    // Opens the main window on the small account. That account starts with three documents and, as
    // renommerGardeNumeroEtDocuments checks, three folders.
    void ouvrir() { w = banc->ouvrirPetitCompte(); }
    // Folder names in grid column 1 carry a leading space, so " " is put before the name. For
    // example, "Banque" is looked up as " Banque".
    int ligneDossier(const QString &nom) const { return banc->ligne(1, QLatin1Char(' ') + nom); }
    // Document titles sit in grid column 3 exactly as stored, so no space is added.
    int ligneDocument(const QString &titre) const { return banc->ligne(3, titre); }
    // Walks the grid from row 2 and keeps the parent rows only. It returns their column-1 text
    // with the leading space, in the order the grid shows them.
    QStringList dossiersDuCompte() const
    {
        QStringList noms;
        for (int r = 2; r < banc->grille()->RowCount; ++r)
            if (banc->grille()->IsLigneParent(r))
                noms.append(banc->texte(r, 1));
        return noms;
    }

    // Builds the folder dialog without modality and shows it. The number is passed as text. The
    // QPointer becomes null once the dialog is deleted, which is how tests wait for an accepted or
    // closed dialog with QTRY_VERIFY(!d).
    QPointer<FrmAjoutDossier> dialogueDossier(const QString &nom, int numero)
    {
        QPointer<FrmAjoutDossier> d = new FrmAjoutDossier(banc->contexte, *w, w);
        d->definir(nom, QString::number(numero));
        d->show();
        return d;
    }
    // The add-document dialog over the folder of this grid row.
    QPointer<FrmAjoutDoc> dialogueDocument(int ligne)
    {
        // The row is selected first so that DossierCourant names the folder of that row, even when
        // the row belongs to a document.
        banc->grille()->SelectLine(ligne);
        QPointer<FrmAjoutDoc> d = new FrmAjoutDoc(banc->contexte, *w, w);
        // trimmed() drops the grid's leading space, so the caption for " Vide" reads "Vide", as
        // nouveauDocumentChiffreEtRecharge checks.
        d->L(2)->setText(w->DossierCourant().trimmed());
        d->show();
        return d;
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        // The Banc is destroyed before w is cleared, and w is not used after that.
        banc.reset();
        w = nullptr;
    }

    // --- Folder dialog ---------------------------------------------------------------------

    void nomDeDossierVide_data()
    {
        // Both rows must be refused: the null string, and a string of three plain spaces that is
        // empty once trimmed.
        QTest::addColumn<QString>("nom");
        QTest::newRow("vide") << QString();
        QTest::newRow("espaces") << QStringLiteral("   ");
    }

    void nomDeDossierVide()
    {
        QFETCH(QString, nom);
        ouvrir();
        // The count taken before the dialog lets the test prove that a refusal adds no row.
        const int avant = CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers"));
        QPointer<FrmAjoutDossier> d = dialogueDossier(nom, 40);
        valider(d->OK(), [&] { d->OK_Click(); });
        // Exactly one message is expected, Res(971). The dialog must stay open with the button off
        // and the text untouched.
        QCOMPARE(banc->ui.textes(), QStringList{Res(971)});
        QVERIFY(d && d->isVisible());
        QVERIFY(!d->OK()->Value());
        QCOMPARE(d->Saisie()->text(), nom);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers")), avant);
        // Closes the refused dialog through its close command, so nothing is left open for
        // cleanup.
        d->Im_Commande_Click();
    }

    // Only spaces are trimmed: a name of other blanks is a name.
    void nomFaitDAutresBlancs_data()
    {
        QTest::addColumn<QString>("nom");
        // A non-breaking space and a tab are not plain spaces, so these names are stored, not
        // refused.
        QTest::newRow("espaces insécables") << QStringLiteral("\u00A0\u00A0");
        QTest::newRow("tabulation") << QStringLiteral(" \t ");
    }

    void nomFaitDAutresBlancs()
    {
        QFETCH(QString, nom);
        ouvrir();
        const int avant = CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers"));
        QPointer<FrmAjoutDossier> d = dialogueDossier(nom, 40);
        // Puts the dialog into creation mode, which is why OK adds one row to Dossiers.
        d->definirCreation(true);
        valider(d->OK(), [&] { d->OK_Click(); });
        // Waits until the accepted dialog has been deleted before the test reads the database.
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers")), avant + 1);
    }

    void nouveauDossierTelQueTape()
    {
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QString(), 40);
        // A dialog opened with no name shows the new-folder caption Res(969).
        QCOMPARE(d->L(1)->text(), Res(969));
        d->Saisie()->setFocus();
        // The name is typed key by key with its leading and trailing spaces. The database query
        // below shows it is stored exactly as typed.
        Frapper(d->Saisie(), QStringLiteral(" Courrier é "));
        // Enter acts as OK.
        QTest::keyClick(d->Saisie(), Qt::Key_Return);
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 40 "
                                              "AND Nom = ' Courrier é '")), 1);
        // Shown after the grid's leading space, at the place the loading gives it (by name).
        QCOMPARE(dossiersDuCompte(), (QStringList{QStringLiteral("  Courrier é "), QStringLiteral(" Banque"),
                                                  QStringLiteral(" Courrier"), QStringLiteral(" Vide")}));
        // Nothing is selected after the reload.
        QCOMPARE(banc->actifs(), QList<int>{10});
    }

    // A number taken by another program between the command and OK is not reused.
    void nouveauDossierPrendLeNumeroLibre()
    {
        ouvrir();
        // The free number is read before the dialog opens, as the toolbar would read it.
        const int numero = ChercherNouveauNumDossier();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QString(), numero);
        d->definirCreation(true);
        // Another account takes that number after the dialog has received it. This shows that
        // numbers are shared by every account.
        EnregistrerDossier(2, QStringLiteral("Ailleurs"), numero);
        d->Saisie()->setText(QStringLiteral("Le mien"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 2 AND Nom = 'Ailleurs'")), 1);
        // CompterLignes returns the first column of the first row, and here that column is Num.
        // For example, if the free number was 14 and "Ailleurs" took it, "Le mien" must be stored
        // with 15.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT Num FROM Dossiers WHERE NumCompte = 1 AND Nom = 'Le mien'")), numero + 1);
    }

    void renommerGardeNumeroEtDocuments()
    {
        ouvrir();
        // Folder 11 is "Banque". Renaming it must keep its number, so its documents stay attached
        // to it.
        QPointer<FrmAjoutDossier> d = dialogueDossier(QStringLiteral("Banque"), 11);
        d->Saisie()->setText(QStringLiteral("Finances"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        // The checks that follow: the same Num with the new name, still three folders in account
        // 1, and both documents of folder 11 still there.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 11 AND Nom = 'Finances'")), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 3);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 11")), 2);
        const int r = ligneDossier(QStringLiteral("Finances"));
        QVERIFY(r > 0);
        // The row just below the renamed folder is still its document "Ma banque", so the reload
        // kept the folder with its contents.
        QCOMPARE(banc->texte(r + 1, 3), QStringLiteral("Ma banque"));
    }

    void fermerNEnregistreRien()
    {
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QStringLiteral("Banque"), 11);
        d->Saisie()->setText(QStringLiteral("Autre"));
        // The close command drops what was typed: no "Autre" row appears, and folder 11 keeps its
        // name.
        d->Im_Commande_Click();
        QTRY_VERIFY(!d);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Autre'")), 0);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Num = 11 AND Nom = 'Banque'")), 1);
    }

    // The toolbar presets: a new number, or the selected folder's name and number.
    void commandesDuDossier()
    {
        ouvrir();
        QString nom, tag;
        // Copies the name and the tag the dialog was preset with, then closes it, so the modal
        // call returns to the test.
        auto lire = [&](FrmAjoutDossier *d) {
            nom = d->Saisie()->text();
            tag = d->SaisieTag();
            d->Im_Commande_Click();
        };
        {
            // PendantModal runs lire once a modal FrmAjoutDossier appears during the press.
            // a.vue() then confirms that the dialog did appear. Each AttenteModal lives only
            // inside its block, so the second press gets its own watcher.
            const AttenteModal a = PendantModal<FrmAjoutDossier>(lire);
            banc->presser(10);
            QVERIFY(a.vue());
        }
        QCOMPARE(nom, QString());
        QCOMPARE(tag, QStringLiteral("14")); // the templates and the account's folders go to 13
        banc->grille()->SelectLine(ligneDossier(QStringLiteral("Courrier")));
        {
            const AttenteModal a = PendantModal<FrmAjoutDossier>(lire);
            banc->presser(14);
            QVERIFY(a.vue());
        }
        QCOMPARE(nom, QStringLiteral("Courrier"));
        // For an existing folder the tag is the folder number with a leading space, " 12". For a
        // new number it is just "14".
        QCOMPARE(tag, QStringLiteral(" 12"));
        QVERIFY(banc->grille()->Redraw());
    }

    // The toolbar presets the folder's name with its spaces trimmed, and only spaces: OK on a
    // name left as it was renames nothing, whatever other blanks it begins or ends with.
    void commandesDuDossierGardentLesAutresBlancs()
    {
        // The name starts with a non-breaking space and ends with a tab. Neither is a plain space,
        // so the toolbar's trimming leaves both.
        const QString nom = QStringLiteral("\u00A0Impôts\t");
        // The base is built and filled before the window opens, so the folder loads together with
        // the account.
        banc->env.creerBase();
        RemplirPetitCompte();
        EnregistrerDossier(1, nom, 14);
        w = banc->ouvrir();
        w->show();
        const int ligne = ligneDossier(nom);
        QVERIFY(ligne > 1);
        banc->grille()->SelectLine(ligne);
        QString preset;
        {
            const AttenteModal a = PendantModal<FrmAjoutDossier>([&preset](FrmAjoutDossier *d) {
                preset = d->Saisie()->text();
                // Accepts the preset name unchanged. The following query proves that folder 14
                // still has the same name.
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(14);
            QVERIFY(a.vue());
        }
        QCOMPARE(preset, nom);
        // The name is written straight into the SQL literal. It holds no quote, so the query reads
        // it exactly.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 14 AND Nom = '%1'").arg(nom)), 1);
        // The add-document dialog names the folder the same way.
        banc->grille()->SelectLine(ligneDossier(nom));
        QString dossier;
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([&dossier](FrmAjoutDoc *d) {
                dossier = d->L(2)->text();
                d->Im_Commande_Click();
            });
            // Button 11 opens the add-document dialog over the selected folder. Its caption must
            // show the name with both outer blanks kept.
            banc->presser(11);
            QVERIFY(a.vue());
        }
        QCOMPARE(dossier, nom);
    }

    // --- Add-document dialog ---------------------------------------------------------------

    void titreVideGardeLesChamps()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        // The title is three spaces, which is empty once trimmed. The other fields are given
        // values so the test can check that the refusal keeps them.
        d->Saisie(0)->setText(QStringLiteral("   "));
        d->Saisie(1)->setText(QStringLiteral("moi"));
        d->Saisie(7)->setText(QStringLiteral("note"));
        valider(d->OK(), [&] { d->OK_Click(); });
        // The refusal shows only Res(970), and the table keeps its three starting documents.
        QCOMPARE(banc->ui.textes(), QStringList{Res(970)});
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->Saisie(1)->text(), QStringLiteral("moi"));
        QCOMPARE(d->Saisie(7)->text(), QStringLiteral("note"));
        QVERIFY(!d->OK()->Value());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        d->Im_Commande_Click();
    }

    // Only spaces are trimmed from the title: a title of other blanks is a title.
    void titreDAutresBlancs()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        // A title mixing spaces, a non-breaking space and a tab is stored. The count goes from 3
        // to 4, and the grid finds the row by that exact title.
        d->Saisie(0)->setText(QStringLiteral(" \u00A0\t "));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 4);
        QVERIFY(ligneDocument(QStringLiteral(" \u00A0\t ")) > 1);
    }

    void nouveauDocumentChiffreEtRecharge()
    {
        ouvrir();
        // Another account's document holds the highest number: numbering is over every account.
        AjouterDocument(2, 57, 99, {QStringLiteral("Autre compte")});
        const int vide = ligneDossier(QStringLiteral("Vide"));
        QPointer<FrmAjoutDoc> d = dialogueDocument(vide);
        QCOMPARE(d->L(2)->text(), QStringLiteral("Vide"));
        // Captions of the dialog: the command title and the field labels, which are shown with two
        // leading spaces.
        QCOMPARE(d->L(1)->text(), Res(964));
        QCOMPARE(d->Libelle(0)->text(), QStringLiteral("  ") + Res(110));
        QCOMPARE(d->Libelle(8)->text(), QStringLiteral("  ") + Res(965));
        // Entries 5 and 6 are the date fields. They are read-only and filled only from the
        // calendar, so the loop skips them and they are expected empty.
        const QStringList saisis = {QStringLiteral("Été à Noël €"), QStringLiteral("jean😀"), QStringLiteral("p@ss;\"<&>"),
                                    QStringLiteral("https://exemple.fr"), QStringLiteral("/home/fichier.txt"), QString(),
                                    QString(), QStringLiteral("Remarque ° ✓")};
        for (int k : {0, 1, 2, 3, 4, 7}) {
            d->Saisie(k)->setFocus();
            Frapper(d->Saisie(k), saisis.at(k));
            QCOMPARE(d->Saisie(k)->text(), saisis.at(k));
        }
        // Enter in the remarks acts as OK.
        QTest::keyClick(d->Saisie(7), Qt::Key_Return);
        QTRY_VERIFY(!d);
        const auto doc = docStocke(58);
        QVERIFY(doc);
        // Deciphering gives back every typed value, including the emoji, quotes, markup signs and
        // the euro sign.
        QCOMPARE(doc->champs, saisis);
        QCOMPARE(doc->dossier, 13);
        // No icon chosen: the number field holds 0.
        QCOMPARE(doc->icone, QVariant(0LL));
        // Stored enciphered.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 58 AND Url LIKE '%exemple%'")), 0);
        const int r = ligneDocument(saisis.at(0));
        // The new document appears directly under its folder's row.
        QCOMPARE(r, vide + 1);
        // Grid columns 3 to 10 show the eight fields in the order of the dialog's fields.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(banc->texte(r, 3 + k), saisis.at(k));
        QCOMPARE(banc->actifs(), QList<int>{10});
    }

    // A failure while the new document is stored leaves none of it, never a document with
    // some of its fields empty.
    void nouveauDocumentEnUneFois()
    {
        ouvrir();
        {
            Base b = OuvrirBase();
            // These two triggers make storing the remarks fail in two ways: an insert that carries
            // them, or a later update of them. Either way, a document whose remarks did not reach
            // the base cannot pass.
            b.executer(QStringLiteral("CREATE TRIGGER panne_ajout BEFORE INSERT ON Documents WHEN NEW.Remarques IS NOT NULL "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
            b.executer(QStringLiteral("CREATE TRIGGER panne_maj BEFORE UPDATE OF Remarques ON Documents "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
        }
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        d->Saisie(0)->setText(QStringLiteral("Nouveau"));
        d->Saisie(2)->setText(QStringLiteral("secret"));
        d->Saisie(7)->setText(QStringLiteral("note"));
        // The storage failure has to surface as ArretProgramme with exactly one fatal error
        // recorded, and the table must still hold its three documents.
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, valider(d->OK(), [&] { d->OK_Click(); }));
        QCOMPARE(banc->ui.erreursFatales.size(), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
    }

    // Another program keeps the file locked past the wait: the user may try again or not; the
    // dialog stays with what was typed until the document is stored.
    void nouveauDocumentBaseOccupee()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        d->Saisie(0)->setText(QStringLiteral("Nouveau"));
        d->Saisie(2)->setText(QStringLiteral("secret"));
        {
            Base autre = OuvrirBase();
            // A second connection starts a transaction, so the file is locked while the dialog
            // tries to store.
            autre.debuter();
            // The single queued answer, Non, declines to try again. This is why the dialog stays
            // open with its fields.
            banc->ui.reponses = {ServiceUi::Reponse::Non};
            // OK runs while the other connection is still alive, inside this block. The connection
            // is destroyed at the block's end, before the second OK.
            valider(d->OK(), [&] { d->OK_Click(); });
        }
        QCOMPARE(banc->ui.messages.size(), 1);
        QVERIFY2(banc->ui.textes().at(0).contains(QStringLiteral("utilisée par un autre programme")),
                 qPrintable(banc->ui.textes().at(0)));
        QVERIFY(d && d->isVisible());
        QVERIFY(!d->OK()->Value());
        QCOMPARE(d->Saisie(0)->text(), QStringLiteral("Nouveau"));
        QCOMPARE(d->Saisie(2)->text(), QStringLiteral("secret"));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        // The second OK stores without a new message, so the message count stays 1. With the three
        // starting documents, the new one is number 4.
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QCOMPARE(banc->ui.messages.size(), 1);
        const auto doc = docStocke(4);
        QVERIFY(doc);
        QCOMPARE(doc->champs.at(2), QStringLiteral("secret"));
        QVERIFY(ligneDocument(QStringLiteral("Nouveau")) > 1);
    }

    void premierDocumentDUneTableVide()
    {
        ouvrir();
        { Base b = OuvrirBase(); b.executer(QStringLiteral("DELETE FROM Documents")); }
        QCOMPARE(FrmAjoutDoc::ChercherNouveauNumDocument(), 1);
        QPointer<FrmAjoutDoc> d = dialogueDocument(2);
        d->Saisie(0)->setText(QStringLiteral("Premier"));
        // The tag carries the icon number. It is stored as the integer 4, not as the text "4".
        d->setTag(QStringLiteral("4"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        const auto doc = docStocke(1);
        QVERIFY(doc);
        QCOMPARE(doc->champs.at(0), QStringLiteral("Premier"));
        QCOMPARE(doc->icone, QVariant(4LL));
    }

    void documentDansUnDossierReplie()
    {
        ouvrir();
        const int banque = ligneDossier(QStringLiteral("Banque"));
        // Selecting a folder's row folds it, and GetParentEtat then reads "A".
        banc->grille()->SelectLine(banque); // folds it
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("A"));
        // The document row under a folded folder is hidden, yet the new document still goes to
        // folder 11. That folder's count goes from 2 to 3.
        QPointer<FrmAjoutDoc> d = dialogueDocument(banque + 1); // a document row of that folder
        d->Saisie(0)->setText(QStringLiteral("Livret"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 11")), 3);
        QVERIFY(ligneDocument(QStringLiteral("Livret")) > banque);
    }

    void panneauDeDate()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        // The dialog must be the active window, because the panel opens and closes on focus
        // changes.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QVERIFY(!d->PanCal()->isVisible());
        QVERIFY(d->Saisie(5)->isReadOnly() && d->Saisie(6)->isReadOnly());
        for (int k : {5, 6}) {
            QTest::mouseClick(d->Saisie(k), Qt::LeftButton);
            QTRY_VERIFY(d->PanCal()->isVisible());
            QCOMPARE(d->PanCalTag(), k);
            // Just above the field, from the left edge of its caption.
            QCOMPARE(d->PanCal()->x(), d->Libelle(k)->x());
            // geometry().bottom() is top plus height minus 1. Adding 1 gives the field's top, so
            // the panel touches the field.
            QCOMPARE(d->PanCal()->geometry().bottom() + 1, d->Saisie(k)->y());
            QCOMPARE(d->PanCal()->texte(), Res(963));
            // For k = 5 the chosen date is 5 March 2031. It is written as "05/03/2031", and the
            // single-digit k fits the "0%1" pattern.
            d->Calendrier()->setSelectedDate(QDate(2031, 3, k));
            d->Calendrier_Click();
            QCOMPARE(d->Saisie(k)->text(), QStringLiteral("0%1/03/2031").arg(k));
            QVERIFY(!d->PanCal()->isVisible());
            // The focus is back in the date field, and the panel stays shut.
            QTRY_VERIFY(d->Saisie(k)->hasFocus());
            QVERIFY(!d->PanCal()->isVisible());
        }
        // Focus moving from a date field to the title hides the panel.
        QTest::mouseClick(d->Saisie(6), Qt::LeftButton);
        QTRY_VERIFY(d->PanCal()->isVisible());
        d->Saisie(0)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!d->PanCal()->isVisible());
        // A click on a caption or on the background hides it too.
        QTest::mouseClick(d->Saisie(5), Qt::LeftButton);
        QTRY_VERIFY(d->PanCal()->isVisible());
        QTest::mouseClick(d->Libelle(2), Qt::LeftButton);
        QVERIFY(!d->PanCal()->isVisible());
        QTest::mouseClick(d->Saisie(5), Qt::LeftButton);
        QTRY_VERIFY(d->PanCal()->isVisible());
        apercu(d, QStringLiteral("frmajoutdoc-date.png"));
        // Clicks the blue background at (5, 5), a point away from any field.
        QTest::mouseClick(d->FondBleu(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!d->PanCal()->isVisible());

        d->Saisie(0)->setText(QStringLiteral("Avec dates"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        const int r = ligneDocument(QStringLiteral("Avec dates"));
        // Grid columns 8 and 9 are columns 3 + 5 and 3 + 6, the two date fields.
        QCOMPARE(banc->texte(r, 8), QStringLiteral("05/03/2031"));
        QCOMPARE(banc->texte(r, 9), QStringLiteral("06/03/2031"));
    }

    void champTropLongRefuse()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(2);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Saisie(3)->setFocus();
        QTRY_VERIFY(d->Saisie(3)->hasFocus());
        // 100 letters typed into field 3 are cut at 85, and the bottom strip shows the "au plus"
        // message.
        Frapper(d->Saisie(3), QString(100, QLatin1Char('u')));
        // What fits once enciphered, and no more; the bottom strip says so.
        QCOMPARE(d->Saisie(3)->text(), QString(85, QLatin1Char('u')));
        QCOMPARE(d->EnteteB()->texte(), QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus)."));
        // Gone once the user moves to another field.
        d->Saisie(4)->setFocus();
        QTRY_VERIFY(d->Saisie(4)->hasFocus());
        // Moving the focus to field 4 clears the strip.
        QCOMPARE(d->EnteteB()->texte(), QString());
        d->Im_Commande_Click();
    }

    // The message says what is true for what was entered: the limit in characters when each
    // takes one place, otherwise how many the field kept.
    void champTropLongDitCeQuiEstGarde_data()
    {
        QTest::addColumn<QString>("avant"); // already in the field
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("message");
        // U+1F600 takes two UTF-16 units. The ideograph U+6F22 takes one, like é.
        const QString emoji = QStringLiteral("\U0001F600");
        const QString auPlus = QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus).");
        QTest::newRow("lettres") << QString() << QString(100, QLatin1Char('u')) << QString(85, QLatin1Char('u')) << auPlus;
        // é keeps the same 85 as plain letters and gets the "au plus" message.
        QTest::newRow("accents") << QString() << QString(90, QChar(0x00E9)) << QString(85, QChar(0x00E9)) << auPlus;
        QTest::newRow("émojis") << QString() << emoji.repeated(50) << emoji.repeated(42)
                                << QStringLiteral("Texte trop long : la fin a été coupée (42 caractères gardés).");
        // The ideograph is one UTF-16 unit like é, yet it is cut at 42, as emoji are. The message
        // then gives the count kept, not the limit.
        QTest::newRow("idéogrammes") << QString() << QStringLiteral("\u6F22").repeated(50) << QStringLiteral("\u6F22").repeated(42)
                                     << QStringLiteral("Texte trop long : la fin a été coupée (42 caractères gardés).");
        // With 84 letters already in the field, a pasted emoji does not fit. It is dropped whole,
        // never split, so 84 remain and the "gardés" message shows 84.
        QTest::newRow("un émoji de trop") << QString(84, QLatin1Char('a')) << emoji << QString(84, QLatin1Char('a'))
                                          << QStringLiteral("Texte trop long : la fin a été coupée (84 caractères gardés).");
        // With 85 letters already in the field, a pasted letter is dropped, and the message stays
        // "au plus".
        QTest::newRow("une lettre de trop") << QString(85, QLatin1Char('a')) << QStringLiteral("b")
                                            << QString(85, QLatin1Char('a')) << auPlus;
    }

    void champTropLongDitCeQuiEstGarde()
    {
        QFETCH(QString, avant);
        QFETCH(QString, colle);
        QFETCH(QString, attendu);
        QFETCH(QString, message);
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(2);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QLineEdit *champ = d->Saisie(1);
        champ->setFocus();
        QTRY_VERIFY(champ->hasFocus());
        // end(false) moves the cursor to the end without selecting, so the paste adds to the text
        // already there rather than replacing it.
        champ->setText(avant);
        champ->end(false);
        QGuiApplication::clipboard()->setText(colle);
        // The paste goes through the platform's paste key sequence, the same path a user's paste
        // takes.
        QTest::keySequence(champ, QKeySequence::Paste);
        QCOMPARE(champ->text(), attendu);
        QCOMPARE(d->EnteteB()->texte(), message);
        // The picture is named after the data row, so each case saves its own image.
        apercu(d, QStringLiteral("frmajoutdoc-trop-long-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        d->Im_Commande_Click();
    }

    // A name that does not fit the store is cut where it is typed or pasted, and the dialog says so.
    void nomDeDossierTropLong_data()
    {
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("message");
        const QString emoji = QStringLiteral("\U0001F600");
        // A name is cut at 255 plain characters.
        QTest::newRow("lettres") << QString(300, QLatin1Char('x')) << QString(255, QLatin1Char('x'))
                                 << QStringLiteral("Nom trop long : 255 caractères au plus.");
        // An emoji takes two of the name's places, and is never cut in half.
        QTest::newRow("émojis") << emoji.repeated(200) << emoji.repeated(127)
                                << QStringLiteral("Nom trop long : 127 caractères gardés.");
    }

    void nomDeDossierTropLong()
    {
        QFETCH(QString, colle);
        QFETCH(QString, attendu);
        QFETCH(QString, message);
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QString(), 40);
        d->definirCreation(true);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Saisie()->setFocus();
        QTRY_VERIFY(d->Saisie()->hasFocus());
        QGuiApplication::clipboard()->setText(colle);
        QTest::keySequence(d->Saisie(), QKeySequence::Paste);
        QCOMPARE(d->Saisie()->text(), attendu);
        QCOMPARE(d->EnteteB()->texte(), message);
        apercu(d, QStringLiteral("frmajoutdossier-trop-long-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        // The cut name is what gets stored; the query below finds it under account 1.
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        // The expected name is written straight into the SQL. It holds only letters or emoji, no
        // quote.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Nom = '%1'").arg(attendu)), 1);
    }

    void apercus()
    {
        ouvrir();
        // Previews of the three dialogs. Each one is closed through its close command before the
        // next is built.
        QPointer<FrmAjoutDoc> doc = dialogueDocument(ligneDossier(QStringLiteral("Banque")));
        doc->Saisie(0)->setText(QStringLiteral("Nouveau compte"));
        apercu(doc, QStringLiteral("frmajoutdoc.png"));
        doc->Im_Commande_Click();
        QPointer<FrmAjoutDossier> dos = dialogueDossier(QStringLiteral("Banque"), 11);
        apercu(dos, QStringLiteral("frmajoutdossier.png"));
        dos->Im_Commande_Click();
        QPointer<FrmAP> ap = new FrmAP(banc->contexte, *w, w);
        ap->show();
        // The about dialog's caption is checked against the product name it shows.
        QCOMPARE(ap->L(1)->text(), QStringLiteral("Cofrelis"));
        apercu(ap, QStringLiteral("frmap.png"));
        ap->Im_Commande_Click();
        QTRY_VERIFY(!ap);
    }

    // --- Search dialog ---------------------------------------------------------------------

    void rechercheEtChoix()
    {
        ouvrir();
        // The document is found inside a folded folder.
        const int banque = ligneDossier(QStringLiteral("Banque"));
        // Folds Banque first, so the match has to be found inside a folded folder.
        banc->grille()->SelectLine(banque);
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("A"));
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        QCOMPARE(d->L(1)->text(), Res(966));
        QCOMPARE(d->L(0)->text(), Res(967));
        QCOMPARE(d->OptRec(0)->text(), Res(123));
        QCOMPARE(d->OptRec(1)->text(), Res(124));
        d->Saisie()->setFocus();
        // An upper-case query finds "Épargne", so the search ignores case.
        Frapper(d->Saisie(), QStringLiteral("ÉPAR"));
        // Enter runs the search.
        QTest::keyClick(d->Saisie(), Qt::Key_Return);
        QCOMPARE(d->entrees().size(), 1);
        const int epargne = ligneDocument(QStringLiteral("Épargne"));
        // The key is "A ", then a space, then the row number. For row 17 that gives "A  17", with
        // two spaces.
        QCOMPARE(d->entrees().at(0).cle, QStringLiteral("A ") + QString::number(epargne).prepend(QLatin1Char(' ')));
        QCOMPARE(d->Liste()->model()->rowCount(), 1);
        apercu(d, QStringLiteral("frmrecherche.png"));

        // A query of spaces: message, and the results stay.
        d->Saisie()->setText(QStringLiteral("   "));
        // A query of spaces shows Res(968) and leaves the previous single entry in place.
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        QCOMPARE(banc->ui.textes(), QStringList{Res(968)});
        QCOMPARE(d->entrees().size(), 1);
        QVERIFY(!d->OInterface(0)->Value());

        // No entry chosen: a double click does nothing.
        d->Liste_DblClick();
        QVERIFY(d);
        d->Liste()->setCurrentIndex(d->Liste()->model()->index(0, 0));
        d->Liste_DblClick();
        QTRY_VERIFY(!d);
        QCOMPARE(banc->grille()->CurrentRow, epargne);
        // The choice unfolds Banque ("B"), makes Épargne the current row, records it in the
        // session and sets the status line.
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("B")); // unfolded: the choice is seen
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, epargne);
        // With a document chosen, the enabled set becomes 10, 11, 13, 15 and 16.
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
        QCOMPARE(w->statut(), StatutDocument(StatutDossier(QStringLiteral(" Banque")), QStringLiteral("Épargne")));
    }

    // Only spaces are trimmed: a query of other blanks is searched, not refused.
    void requeteDAutresBlancs_data()
    {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("trouves");
        // The non-breaking space is the query itself, so it finds the title that contains one.
        QTest::newRow("espace insécable") << QStringLiteral("\u00A0") << QStringList{QStringLiteral("Prix\u00A0net")};
        // Only the plain spaces are trimmed. What remains is the non-breaking space, which finds
        // the same title.
        QTest::newRow("entourée d'espaces") << QStringLiteral("  \u00A0 ") << QStringList{QStringLiteral("Prix\u00A0net")};
        // A tab is searched and matches nothing, so the list ends empty with no message.
        QTest::newRow("tabulation") << QStringLiteral("\t") << QStringList();
    }

    void requeteDAutresBlancs()
    {
        QFETCH(QString, requete);
        QFETCH(QStringList, trouves);
        banc->env.creerBase();
        RemplirPetitCompte();
        // Document 10 goes into folder 13 of account 1. Its title holds a non-breaking space.
        AjouterDocument(1, 10, 13, {QStringLiteral("Prix\u00A0net"), QString(), QString(), QString(), QString(),
                                    QString(), QString(), QString()});
        w = banc->ouvrir();
        w->show();
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        // The first search fills the list. This lets the test check that the next search replaces
        // those results and does not keep them.
        d->Saisie()->setText(QStringLiteral("a")); // results the next search replaces
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        QVERIFY(!d->entrees().isEmpty());
        d->Saisie()->setText(requete);
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        QVERIFY(banc->ui.messages.isEmpty());
        QStringList textes;
        for (const Trouvaille &t : d->entrees())
            textes.append(t.texte);
        QCOMPARE(textes, trouves);
        d->Im_Commande_Click();
    }

    // The chosen document is seen: its folder unfolded, the row scrolled into the visible area.
    void documentChoisiEstVu_data()
    {
        QTest::addColumn<bool>("replier");
        QTest::addColumn<QString>("titre"); // empty: the grid's last row
        QTest::newRow("dossier replié") << true << "Épargne";
        QTest::newRow("bas de la grille") << false << "";
        QTest::newRow("bas d'un dossier replié") << true << "";
    }

    void documentChoisiEstVu()
    {
        QFETCH(bool, replier);
        QFETCH(QString, titre);
        banc->env.creerBase();
        RemplirPetitCompte();
        // 80 more notes in folder 13 make the grid taller than its visible area, so the last row
        // starts out of view.
        for (int i = 0; i < 80; ++i)
            AjouterDocument(1, 10 + i, 13, {QStringLiteral("Note %1").arg(i), QString(), QString(), QString(), QString(),
                                            QString(), QString(), QString()});
        w = banc->ouvrir();
        w->show();
        if (titre.isEmpty())
            titre = banc->texte(banc->grille()->RowCount - 1, 3);
        const int ligne = ligneDocument(titre);
        const VueCellules *vue = banc->grille()->vue();
        // A row counts as seen when it has a non-zero height and a visible top, and when its
        // bottom, converted to whole pixels, fits within the viewport height.
        const auto enVue = [&] {
            const int hauteur = banc->grille()->cellules().hauteur(ligne);
            // In whole pixels: the grid's heights in twips fall between two pixels.
            return hauteur > 0 && vue->hautVisible(ligne) >= 0
                   && VersPixels(double(vue->hautVisible(ligne) + hauteur)) <= vue->viewport()->height();
        };
        int dossier = ligne;
        // Walks up from the row until it reaches its folder's parent row.
        while (!banc->grille()->IsLigneParent(dossier))
            --dossier;
        if (replier)
            banc->grille()->SelectLine(dossier);
        QCOMPARE(banc->grille()->GetParentEtat(dossier), QLatin1String(replier ? "A" : "B"));
        QVERIFY(!enVue()); // before the choice, the row is not seen

        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        d->Saisie()->setText(titre);
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        // Several entries can match a title, so the entry whose row is the target row is picked.
        int entree = -1;
        for (int i = 0; i < d->entrees().size(); ++i)
            if (d->entrees().at(i).ligne == ligne)
                entree = i;
        QVERIFY(entree >= 0);
        d->Liste()->setCurrentIndex(d->Liste()->model()->index(entree, 0));
        d->Liste_DblClick();
        QTRY_VERIFY(!d);

        QCOMPARE(banc->grille()->CurrentRow, ligne);
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, ligne);
        QCOMPARE(banc->grille()->GetParentEtat(dossier), QStringLiteral("B"));
        // After the choice, the folder is unfolded and the row has been scrolled into the visible
        // area.
        QVERIFY(enVue());
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
    }

    void choisirUnDossierLePlie()
    {
        ouvrir();
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        // The first option limits the search to folders. "COUR" then finds only " Courrier".
        d->OptRec(0)->setChecked(true);
        d->Saisie()->setText(QStringLiteral("COUR"));
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        QCOMPARE(d->entrees().size(), 1);
        QCOMPARE(d->entrees().at(0).texte, QStringLiteral(" Courrier"));
        const int courrier = ligneDossier(QStringLiteral("Courrier"));
        d->Liste()->setCurrentIndex(d->Liste()->model()->index(0, 0));
        d->Liste_DblClick();
        QTRY_VERIFY(!d);
        QCOMPARE(banc->grille()->CurrentRow, courrier);
        // Choosing a folder makes it the current row and the current folder, and leaves it folded
        // ("A").
        QCOMPARE(banc->grille()->GetParentEtat(courrier), QStringLiteral("A"));
        QCOMPARE(w->DossierCourant(), QStringLiteral(" Courrier"));
        // With a folder chosen, the enabled set is 10, 11 and 14.
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 14}));
    }

    // A document chosen by a double click in the search dialog opened from the toolbar: once
    // the dialog is gone, the status line names that document and the search button, no longer
    // under the mouse, shows its normal picture. The release of the double click's second press
    // comes after the choice, as the window system sends it.
    void choixParDoubleClicDepuisLaBarre()
    {
        ouvrir();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A document of Banque is selected first, so the search starts from a document row.
        banc->grille()->SelectLine(ligneDocument(QStringLiteral("Ma banque")));
        const int epargne = ligneDocument(QStringLiteral("Épargne"));
        const QString attendu = StatutDocument(StatutDossier(QStringLiteral(" Banque")), QStringLiteral("Épargne"));
        BoutonBascule *rechercher = w->Boutons(5);
        const QPoint surLeBouton = rechercher->mapTo(w, rechercher->rect().center());
        // The mouse comes over the button from the grid.
        QTest::mouseMove(w->windowHandle(), banc->grille()->mapTo(w, banc->grille()->rect().center()));
        QTest::mouseMove(w->windowHandle(), surLeBouton);
        // cacheKey compares the pixmaps' identity. The hover picture has to be shown before the
        // click.
        QTRY_COMPARE(rechercher->imageAffichee().cacheKey(), rechercher->imageSurvol().cacheKey());

        bool relache = false;
        {
            const AttenteModal a = PendantModal<FrmRecherche>([&relache](FrmRecherche *d) {
                d->Saisie()->setText(QStringLiteral("épar"));
                valider(d->OInterface(0), [d] { d->OInterface_Click(0); });
                QCOMPARE(d->entrees().size(), 1);
                const QModelIndex entree = d->Liste()->model()->index(0, 0);
                QWindow *fenetre = d->windowHandle();
                // Once the list has laid its entries out.
                QTRY_VERIFY(d->Liste()->visualRect(entree).isValid());
                const QPoint dansLaListe = d->Liste()->visualRect(entree).center();
                // Checks that the centre point hits that entry before clicking on it.
                QTRY_COMPARE(d->Liste()->indexAt(dansLaListe), entree);
                // Converts from viewport coordinates to dialog coordinates. The dialog is a
                // top-level window, so these match the window's coordinates that QTest uses.
                const QPoint ou = d->Liste()->viewport()->mapTo(d, dansLaListe);
                // A full click, then a second press. Together they form the double click while the
                // button is still down.
                QTest::mouseClick(fenetre, Qt::LeftButton, {}, ou);
                QTest::mousePress(fenetre, Qt::LeftButton, {}, ou);
                QCOMPARE(d->Liste()->currentIndex(), entree);
                // The second press is a double click: the entry is chosen while it is down.
                d->Liste_DblClick();
                // The release comes 20 ms after the choice. The QPointer skips it when the
                // dialog's window is already gone, and relache is set either way so the test can
                // wait for it.
                QTimer::singleShot(20, [fenetre = QPointer<QWindow>(fenetre), ou, &relache] {
                    if (fenetre)
                        QTest::mouseRelease(fenetre, Qt::LeftButton, {}, ou);
                    relache = true;
                });
            });
            // Clicks the toolbar search button. The watcher's callback runs inside the modal
            // dialog this click opens.
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, surLeBouton);
            QVERIFY(a.vue());
        }
        QTRY_VERIFY(relache);
        // Waits until no search dialog remains under the main window.
        QTRY_VERIFY(!w->findChild<FrmRecherche *>());
        QCOMPARE(banc->grille()->CurrentRow, epargne);
        QVERIFY(!rechercher->Value());
        QCOMPARE(w->statut(), attendu);
        // With the mouse gone, the button must show its normal picture, not the hover one.
        QCOMPARE(rechercher->imageAffichee().cacheKey(), rechercher->imageNormale().cacheKey());
    }

    // --- The road through the toolbar ------------------------------------------------------

    void dossierPuisDocumentPuisRecherche()
    {
        ouvrir();
        {
            // Button 10 creates the folder "Impôts" through the toolbar's modal dialog.
            const AttenteModal a = PendantModal<FrmAjoutDossier>([](FrmAjoutDossier *d) {
                d->Saisie()->setText(QStringLiteral("Impôts"));
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(10);
            QVERIFY(a.vue());
        }
        const int impots = ligneDossier(QStringLiteral("Impôts"));
        QVERIFY(impots > 1);
        banc->grille()->SelectLine(impots);
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([](FrmAjoutDoc *d) {
                // The add-document dialog opened by button 11 names the folder selected just
                // before.
                QCOMPARE(d->L(2)->text(), QStringLiteral("Impôts"));
                d->Saisie(0)->setText(QStringLiteral("Déclaration"));
                d->Saisie(2)->setText(QStringLiteral("s€cret"));
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(11);
            QVERIFY(a.vue());
        }
        // Once the dialog has closed, button 11 is off again.
        QVERIFY(!w->Boutons(11)->Value());
        QVERIFY(banc->grille()->Redraw());
        const int doc = ligneDocument(QStringLiteral("Déclaration"));
        QCOMPARE(doc, ligneDossier(QStringLiteral("Impôts")) + 1);
        // Column 5 shows the deciphered password, with its euro sign intact.
        QCOMPARE(banc->texte(doc, 5), QStringLiteral("s€cret"));
        {
            // Button 5 opens the search. Choosing its first entry has to land on the new document.
            const AttenteModal a = PendantModal<FrmRecherche>([](FrmRecherche *d) {
                d->Saisie()->setText(QStringLiteral("décla"));
                valider(d->OInterface(0), [d] { d->OInterface_Click(0); });
                d->Liste()->setCurrentIndex(d->Liste()->model()->index(0, 0));
                d->Liste_DblClick();
            });
            banc->presser(5);
            QVERIFY(a.vue());
        }
        QCOMPARE(banc->grille()->CurrentRow, doc);
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, doc);
    }
};

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstDialoguesSaisie)
#include "tst_dialogues_saisie.moc"
