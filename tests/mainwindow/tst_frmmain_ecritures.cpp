// Every writer of the program when the file cannot be written (a full disk, a disk error, a
// read-only file or folder) or stays locked by another program: the user is told why, nothing is
// stored, what was typed stays, the program goes on, and the same write succeeds once the cause
// is gone.
#include "bancprincipale.h"
#include "boutonbascule.h"
#include "frappe.h"
#include "frmajoutdoc.h"
#include "frmajoutdossier.h"
#include "frmlogin.h"
#include "frmmodiflogin.h"
#include "frmoptions.h"
#include "motdepasse.h"
#include "textes.h"
#include "twips.h"
#include "vfspanne.h"
#include "vuecellules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

// Runs the main window's write paths and its dialogs with a VfsEnPanne that makes writes fail in a
// chosen way, then clears the fault and repeats the same action. The paths covered are the
// in-place editor, deleting a document or folder, the folder and document dialogs, the password
// change, account creation and the icon library. Each test builds a fresh Banc in init and calls
// ouvrir, so w points at its window. banc->ui answers questions from its reponses list in order
// and records every message shown. The macro lets Panne values travel through the QTest data
// columns read by QFETCH.
Q_DECLARE_METATYPE(cofrelis::test::VfsEnPanne::Panne)

namespace {

using Panne = VfsEnPanne::Panne;

// The causes, with the words the message must hold.
void tableDesPannes()
{
    // Filled for editeurGardeLaSaisie_data. raison is only a substring, checked with contains in
    // verifierMessage, so the full message may say more around it.
    QTest::addColumn<Panne>("panne");
    QTest::addColumn<QString>("raison");
    QTest::newRow("disque plein") << Panne::DisquePlein << QStringLiteral("le disque est plein");
    QTest::newRow("erreur du disque") << Panne::ErreurDisque << QStringLiteral("erreur de lecture ou d'écriture");
    QTest::newRow("fichier en lecture seule") << Panne::FichierLectureSeule << QStringLiteral("protégé en écriture");
    QTest::newRow("dossier en lecture seule") << Panne::DossierLectureSeule << QStringLiteral("dossier de la base");
}

// Reads account numCompte's stored hash through a new connection of its own, bypassing the window,
// so the value is what the file holds. Returns an empty string when no row matches.
QString hachageDe(int numCompte)
{
    Base b = OuvrirBase();
    Requete r = b.preparer(QStringLiteral("SELECT Pass FROM Compte WHERE NumCompte = ?1"));
    r.lier(1, numCompte);
    return r.suivante() ? r.texte(0) : QString();
}

// Reads an icon's label from the file in the same direct way, empty when Num has no row.
QString libelleIcone(int num)
{
    Base b = OuvrirBase();
    Requete r = b.preparer(QStringLiteral("SELECT Libelle FROM Icones WHERE Num = ?1"));
    r.lier(1, num);
    return r.suivante() ? r.texte(0) : QString();
}

// Leaves the OK toggle down by setting its value to true, then runs the click handler
// synchronously. The message and the stored state can therefore be checked as soon as this
// returns.
void valider(BoutonBascule *ok, const std::function<void()> &clic)
{
    ok->setValue(true);
    clic();
}

} // namespace

class TstFrmMainEcritures : public QObject
{
    Q_OBJECT

private:
    // Recreated by init for each test function and each data row, and released in cleanup, so no
    // window or message record carries over.
    std::unique_ptr<Banc> banc;
    // Only borrowed: ouvrir sets it from banc, and cleanup clears it once banc is gone.
    frmMain *w = nullptr;

    void ouvrir()
    {
        // Set before the window opens; motDePasseGardeLesSaisies hashes its account's password
        // with these same minimal limits.
        banc->contexte.limites = LimitesHachage::minimales();
        w = banc->ouvrirPetitCompte();
        w->activateWindow();
        // Key clicks and focus checks further on need the window active; this waits for it, or
        // fails the test.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Row whose column 3 holds titre. suppressionGardee relies on it being -1 once the entry is
    // gone.
    int ligneDe(const QString &titre) const { return banc->ligne(3, titre); }
    void editer(const QString &titre)
    {
        // Selects the document's row, then presses button 15 to open the in-place editors; the
        // test fails if they don't show.
        banc->grille()->SelectLine(ligneDe(titre));
        banc->presser(15);
        QVERIFY(w->SaisieVisible());
    }
    void taper(int index, const QString &texte)
    {
        // Waits for focus, then empties the field with select all and Delete. Frapper then types
        // into a blank field as keystrokes, through the same input handling a user's typing goes
        // through.
        w->Saisie(index)->setFocus();
        QTRY_VERIFY(w->Saisie(index)->hasFocus());
        w->Saisie(index)->selectAll();
        QTest::keyClick(w->Saisie(index), Qt::Key_Delete);
        Frapper(w->Saisie(index), texte);
    }
    // A real click on a row of the grid.
    void cliquerLigne(int ligne)
    {
        int l = 0, haut = 0, h = 0;
        // GetColumnInfos fills haut and h in twips for column 3 of that row, and h / 2 aims at the
        // row's middle. The x is a fixed twip offset. Both are converted with VersPixels, and the
        // click goes to the view's viewport.
        banc->grille()->GetColumnInfos(ligne, 3, l, haut, h);
        QWidget *zone = banc->grille()->vue()->viewport();
        QTest::mouseClick(zone, Qt::LeftButton, {}, QPoint(VersPixels(600 + 270 + 270 + 50), VersPixels(haut + h / 2)));
    }
    // The one message shown, which says why and that nothing was stored; the user may try again.
    void verifierMessage(const QString &raison, qsizetype index = 0)
    {
        // The failure must come as an ordinary question, never as a fatal error.
        QVERIFY(banc->ui.erreursFatales.isEmpty());
        // index is the message's position. When a question comes before the write, as for deletion
        // and account creation, the failure is message 1.
        QVERIFY(banc->ui.messages.size() > index);
        const QString texte = banc->ui.textes().at(index);
        QVERIFY2(texte.contains(raison), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Rien n'a été enregistré")), qPrintable(texte));
        // Oui asks for the write again, as editeurReessaye shows; Non gives it up and leaves the
        // typing in place.
        QCOMPARE(banc->ui.messages.at(index).boutons, ServiceUi::Boutons::OuiNon);
    }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup()
    {
        banc.reset();
        w = nullptr;
    }

    void editeurGardeLaSaisie_data() { tableDesPannes(); }
    void editeurGardeLaSaisie()
    {
        QFETCH(Panne, panne);
        QFETCH(QString, raison);
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        // The fault is set only once the editor is open, so opening it reads normally. It then
        // lasts until definir changes it.
        VfsEnPanne vfs;
        vfs.definir(panne);
        // A single Non answers the single failure question.
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        taper(10, QStringLiteral("note tapée"));
        QTest::keyClick(w->Saisie(10), Qt::Key_Return);
        verifierMessage(raison);
        QCOMPARE(banc->ui.messages.size(), 1);
        // The stored field and the grid cell both keep the old value "Personnel"; only the editor
        // holds the typed text.
        QCOMPARE(champStocke(3, "Remarques"), QStringLiteral("Personnel"));
        QCOMPARE(banc->texte(ligne, 10), QStringLiteral("Personnel"));
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(10)->text(), QStringLiteral("note tapée"));

        // With the fault cleared, the same Enter stores the text, shows no new message and closes
        // the editor.
        vfs.definir(Panne::Aucune);
        QTest::keyClick(w->Saisie(10), Qt::Key_Return);
        QCOMPARE(banc->ui.messages.size(), 1);
        QCOMPARE(champStocke(3, "Remarques"), QStringLiteral("note tapée"));
        QCOMPARE(banc->texte(ligne, 10), QStringLiteral("note tapée"));
        QVERIFY(!w->SaisieVisible());
    }

    // The user frees the disk while the question is up and answers Oui: it is stored.
    void editeurReessaye()
    {
        ouvrir();
        editer(QStringLiteral("Messagerie"));
        VfsEnPanne vfs;
        vfs.definir(Panne::DisquePlein);
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        // Runs while the question is up, so the fault is gone by the time Oui asks for the retry.
        banc->ui.pendantQuestion = [&] { vfs.definir(Panne::Aucune); };
        taper(4, QStringLiteral("moi"));
        QTest::keyClick(w->Saisie(4), Qt::Key_Return);
        verifierMessage(QStringLiteral("le disque est plein"));
        QCOMPARE(champStocke(3, "LoginDocument"), QStringLiteral("moi"));
        QVERIFY(!w->SaisieVisible());
    }

    void suppressionGardee_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<Panne>("panne");
        QTest::addColumn<QString>("raison");
        // Button 13 deletes the selected document and button 12 the selected folder. compte
        // counts, directly in the file, the one row the deletion targets.
        QTest::newRow("document, disque plein") << 13 << Panne::DisquePlein << QStringLiteral("le disque est plein");
        QTest::newRow("document, fichier en lecture seule") << 13 << Panne::FichierLectureSeule << QStringLiteral("protégé en écriture");
        QTest::newRow("dossier, erreur du disque") << 12 << Panne::ErreurDisque
                                                   << QStringLiteral("erreur de lecture ou d'écriture");
        QTest::newRow("dossier, dossier en lecture seule") << 12 << Panne::DossierLectureSeule
                                                           << QStringLiteral("dossier de la base");
    }
    void suppressionGardee()
    {
        QFETCH(int, bouton);
        QFETCH(Panne, panne);
        QFETCH(QString, raison);
        ouvrir();
        const bool dossier = bouton == 12;
        // A lambda, so the row is looked up again after each step; it ends at -1 once the entry is
        // gone.
        const auto ligne = [&] { return dossier ? banc->ligne(1, QStringLiteral(" Vide")) : ligneDe(QStringLiteral("Messagerie")); };
        const QString compte = dossier ? QStringLiteral("SELECT count(*) FROM Dossiers WHERE Num = 13")
                                       : QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 3");
        QVERIFY(ligne() > 1);
        banc->grille()->SelectLine(ligne());
        VfsEnPanne vfs;
        vfs.definir(panne);
        // Oui confirms the deletion, and Non answers the failure message that follows. That is why
        // verifierMessage looks at index 1.
        banc->ui.reponses = {ServiceUi::Reponse::Oui, ServiceUi::Reponse::Non};
        banc->presser(bouton);
        verifierMessage(raison, 1);
        QCOMPARE(banc->ui.messages.size(), 2);
        QCOMPARE(CompterLignes(compte), 1);
        QVERIFY(ligne() > 1);
        // The delete toggle is released even though the write failed.
        QVERIFY(!w->Boutons(bouton)->Value());

        vfs.definir(Panne::Aucune);
        banc->grille()->SelectLine(ligne());
        // On the second try Oui confirms and no failure follows: three messages in all, and the
        // entry is gone from both the file and the grid.
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        banc->presser(bouton);
        QCOMPARE(banc->ui.messages.size(), 3);
        QCOMPARE(CompterLignes(compte), 0);
        QCOMPARE(ligne(), -1);
    }

    void dossierGardeLeNom_data()
    {
        QTest::addColumn<bool>("creation");
        QTest::addColumn<Panne>("panne");
        QTest::addColumn<QString>("raison");
        QTest::newRow("nouveau, disque plein") << true << Panne::DisquePlein << QStringLiteral("le disque est plein");
        QTest::newRow("renommé, fichier en lecture seule") << false << Panne::FichierLectureSeule
                                                           << QStringLiteral("protégé en écriture");
    }
    void dossierGardeLeNom()
    {
        QFETCH(bool, creation);
        QFETCH(Panne, panne);
        QFETCH(QString, raison);
        ouvrir();
        // QPointer becomes null if the dialog deletes itself on closing, so the later check
        // accepts either a closed or a deleted dialog.
        QPointer<FrmAjoutDossier> d = new FrmAjoutDossier(banc->contexte, *w, w);
        d->definir(creation ? QString() : QStringLiteral("Banque"), creation ? QStringLiteral("40") : QStringLiteral("11"));
        d->definirCreation(creation);
        d->show();
        d->Saisie()->setText(QStringLiteral("Impôts"));
        VfsEnPanne vfs;
        vfs.definir(panne);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        valider(d->OK(), [&] { d->OK_Click(); });
        verifierMessage(raison);
        // After the failure the dialog stays open with the typed name, and the file has no folder
        // of that name.
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->Saisie()->text(), QStringLiteral("Impôts"));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Impôts'")), 0);

        vfs.definir(Panne::Aucune);
        valider(d->OK(), [&] { d->OK_Click(); });
        // QTRY_VERIFY keeps checking until the dialog is hidden or gone.
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(banc->ui.messages.size(), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Impôts'")), 1);
        // Folder names show in column 1 with a leading space.
        QVERIFY(banc->ligne(1, QStringLiteral(" Impôts")) > 1);
    }

    void nouveauDocumentGardeLesChamps()
    {
        ouvrir();
        // The dialog is opened while the folder " Vide" is the grid's selection.
        banc->grille()->SelectLine(banc->ligne(1, QStringLiteral(" Vide")));
        QPointer<FrmAjoutDoc> d = new FrmAjoutDoc(banc->contexte, *w, w);
        d->show();
        d->Saisie(0)->setText(QStringLiteral("Nouveau"));
        d->Saisie(2)->setText(QStringLiteral("secret"));
        VfsEnPanne vfs;
        vfs.definir(Panne::ErreurDisque);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        valider(d->OK(), [&] { d->OK_Click(); });
        verifierMessage(QStringLiteral("erreur de lecture ou d'écriture"));
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->Saisie(0)->text(), QStringLiteral("Nouveau"));
        QCOMPARE(d->Saisie(2)->text(), QStringLiteral("secret"));
        // The small account holds three documents: the count stays at three after the failure and
        // becomes four after the retry.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);

        vfs.definir(Panne::Aucune);
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 4);
        QVERIFY(ligneDe(QStringLiteral("Nouveau")) > 1);
    }

    void motDePasseGardeLesSaisies()
    {
        ouvrir();
        {
            // The scope ends this Base before the dialog works on the file.
            Base b = OuvrirBase();
            AjouterCompte(b, 1, QStringLiteral("jean"), HacherMotDePasse(QStringLiteral("abcd"), LimitesHachage::minimales()));
        }
        const QString avant = hachageDe(1);
        // The session's current password is set to "abcd", the one just hashed; after the failure
        // it must still be "abcd".
        banc->contexte.session.definirPassCourant(QStringLiteral("abcd"));
        QPointer<FrmModifLogin> f = new FrmModifLogin(banc->contexte, w);
        f->show();
        f->Pass()->setText(QStringLiteral("nouveau"));
        f->Pass2()->setText(QStringLiteral("nouveau"));
        VfsEnPanne vfs;
        vfs.definir(Panne::DossierLectureSeule);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        valider(f->OK(), [&] { f->OK_Click(); });
        verifierMessage(QStringLiteral("dossier de la base"));
        QCOMPARE(banc->ui.messages.size(), 1);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Pass()->text(), QStringLiteral("nouveau"));
        QCOMPARE(f->Pass2()->text(), QStringLiteral("nouveau"));
        // hachageDe reads the file directly, so an unchanged hash shows that nothing reached the
        // disk.
        QCOMPARE(hachageDe(1), avant);
        QCOMPARE(banc->contexte.session.PassCourant(), QStringLiteral("abcd"));

        vfs.definir(Panne::Aucune);
        valider(f->OK(), [&] { f->OK_Click(); });
        // On success the last message is resource text 107, and the stored hash verifies against
        // "nouveau".
        QCOMPARE(banc->ui.textes().last(), Res(107));
        QVERIFY(VerifierMotDePasse(hachageDe(1), QStringLiteral("nouveau")));
        QCOMPARE(banc->contexte.session.PassCourant(), QStringLiteral("nouveau"));
    }

    void creationDeCompteGardeLesSaisies()
    {
        ouvrir();
        // w is not used after this delete; cleanup clears it.
        delete w;
        banc->contexte.session.ModeLogin = 1;
        QPointer<FrmLogin> f = new FrmLogin(banc->contexte);
        f->show();
        f->Login()->setEditText(QStringLiteral("paul"));
        f->Pass()->setText(QStringLiteral("secret"));
        VfsEnPanne vfs;
        vfs.definir(Panne::DisquePlein);
        // Oui answers the first question, resource text 104, and Non answers the failure that
        // follows it.
        banc->ui.reponses = {ServiceUi::Reponse::Oui, ServiceUi::Reponse::Non};
        valider(f->OK(), [&] { f->OK_Click(); });
        QCOMPARE(banc->ui.textes().at(0), Res(104));
        verifierMessage(QStringLiteral("le disque est plein"), 1);
        QCOMPARE(banc->ui.messages.size(), 2);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Login()->currentText(), QStringLiteral("paul"));
        QCOMPARE(f->Pass()->text(), QStringLiteral("secret"));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Compte WHERE Login = 'paul'")), 0);

        vfs.definir(Panne::Aucune);
        banc->ui.reponses = {ServiceUi::Reponse::Oui};
        valider(f->OK(), [&] { f->OK_Click(); });
        QCOMPARE(banc->ui.messages.size(), 3);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Compte WHERE Login = 'paul'")), 1);
        QVERIFY(f->Login()->findText(QStringLiteral("paul")) >= 0);
        // The form was built with no parent argument, so the test deletes it through the
        // QPointer's raw pointer.
        delete f.data();
    }

    void bibliothequeGardeLesLibelles()
    {
        ouvrir();
        FrmOptions options(banc->contexte);
        // Ouvrir is handed parts of the main window; the empty lambda is a callback that does
        // nothing in this test.
        options.Ouvrir({w->MG(), [] {}, w, &w->imgCONTENU(), &w->imgContenuTemp()});
        QListWidget *liste = options.ListeIcones();
        QVERIFY(liste->count() > 1);
        // Item 0 is what libelleIcone(1) reads back after the save, so the list's first item is
        // icon number 1.
        liste->item(0)->setText(QStringLiteral("Renommée"));
        VfsEnPanne vfs;
        vfs.definir(Panne::ErreurDisque);
        banc->ui.reponses = {ServiceUi::Reponse::Non};
        // ValDivers(2) is the toggle whose click stores the library's labels.
        valider(options.ValDivers(2), [&] { options.ValDivers_Click(2); });
        verifierMessage(QStringLiteral("erreur de lecture ou d'écriture"));
        QVERIFY(options.isVisible());
        QCOMPARE(liste->item(0)->text(), QStringLiteral("Renommée"));
        QVERIFY(libelleIcone(1) != QStringLiteral("Renommée"));

        vfs.definir(Panne::Aucune);
        valider(options.ValDivers(2), [&] { options.ValDivers_Click(2); });
        QCOMPARE(banc->ui.messages.size(), 1);
        QCOMPARE(libelleIcone(1), QStringLiteral("Renommée"));
        options.Im_Commande_Click();
    }

    // Another program keeps the file past the wait; the user answers Non at Enter, then Non
    // again when clicking another row; once the file is free, the next click on a row stores
    // what was typed.
    void verrouRefuseDeuxFoisPuisLibere()
    {
        ouvrir();
        const int ligne = ligneDe(QStringLiteral("Messagerie"));
        editer(QStringLiteral("Messagerie"));
        // A second connection starts a transaction with debuter and keeps the file locked until
        // autre is reset.
        auto autre = std::make_unique<Base>(OuvrirBase());
        autre->debuter();
        // The first Non answers the failure on Enter, the second the failure when another row is
        // clicked.
        banc->ui.reponses = {ServiceUi::Reponse::Non, ServiceUi::Reponse::Non};
        taper(10, QStringLiteral("gardée"));
        QTest::keyClick(w->Saisie(10), Qt::Key_Return);
        QCOMPARE(banc->ui.messages.size(), 1);
        QVERIFY(w->SaisieVisible());
        QCOMPARE(w->Saisie(10)->text(), QStringLiteral("gardée"));

        // Leaving the row tries to store the pending text first. That fails again with the lock
        // message, so the old value stays stored.
        cliquerLigne(ligneDe(QStringLiteral("Ma banque")));
        QCOMPARE(banc->ui.messages.size(), 2);
        QVERIFY(banc->ui.textes().at(1).contains(QStringLiteral("utilisée par un autre programme")));
        QCOMPARE(champStocke(3, "Remarques"), QStringLiteral("Personnel"));

        autre.reset();
        cliquerLigne(ligneDe(QStringLiteral("Épargne")));
        // Retries until the current row really is "Épargne", after the pending text has been
        // stored on the way out.
        QTRY_COMPARE(banc->grille()->CurrentRow, ligneDe(QStringLiteral("Épargne")));
        QVERIFY(banc->ui.erreursFatales.isEmpty());
        QCOMPARE(champStocke(3, "Remarques"), QStringLiteral("gardée"));
        QCOMPARE(banc->texte(ligne, 10), QStringLiteral("gardée"));
        QVERIFY(!w->SaisieVisible());
    }
};

// Builds main() with an application object, which these widget tests need.
QTEST_MAIN(TstFrmMainEcritures)
#include "tst_frmmain_ecritures.moc"
