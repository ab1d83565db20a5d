// The folder dialog over a real main window.
#include "bancdialogues.h"

using namespace cofrelis;
using namespace cofrelis::test;

// The bench is inherited privately for its setup, its folder dialog opener and its database
// helpers.
class TstSaisieDossier : public QObject, private BancDialogues
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a freshly mounted bench, torn down after it.
    void init() { monter(); }
    void cleanup() { demonter(); }

    // --- Folder dialog ---------------------------------------------------------------------

    void nomDeDossierVide_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("vide") << QString();
        QTest::newRow("espaces") << QStringLiteral("   ");
    }

    void nomDeDossierVide()
    {
        QFETCH(QString, nom);
        ouvrir();
        const int avant = CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers"));
        QPointer<FrmAjoutDossier> d = dialogueDossier(nom, 40);
        // OK is pressed through valider with the OK control.
        valider(d->OK(), [&] { d->OK_Click(); });
        // An empty name, or one of spaces only, is refused with message 971.
        QCOMPARE(banc->ui.textes(), QStringList{Res(971)});
        QVERIFY(d && d->isVisible());
        // The dialog stays open with the name as entered and the OK control unset. No folder row
        // is added.
        QVERIFY(!d->OK()->Value());
        QCOMPARE(d->Saisie()->text(), nom);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers")), avant);
        d->Im_Commande_Click();
    }

    // Only spaces are trimmed: a name of other blanks is a name.
    void nomFaitDAutresBlancs_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("espaces insécables") << QStringLiteral("\u00A0\u00A0");
        QTest::newRow("tabulation") << QStringLiteral(" \t ");
    }

    void nomFaitDAutresBlancs()
    {
        QFETCH(QString, nom);
        ouvrir();
        const int avant = CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers"));
        QPointer<FrmAjoutDossier> d = dialogueDossier(nom, 40);
        // In creation mode OK adds a folder, so the count grows by one.
        d->definirCreation(true);
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers")), avant + 1);
    }

    void nouveauDossierTelQueTape()
    {
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QString(), 40);
        QCOMPARE(d->L(1)->text(), Res(969));
        d->Saisie()->setFocus();
        // The leading space, trailing space and accent are typed as keys and stored exactly as
        // typed.
        Frapper(d->Saisie(), QStringLiteral(" Courrier é "));
        // Enter acts as OK.
        QTest::keyClick(d->Saisie(), Qt::Key_Return);
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        // The folder is stored for account 1 with number 40, the number the dialog was opened
        // with.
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
        // The number is taken before another folder is added, so it is the number the dialog would
        // use.
        const int numero = ChercherNouveauNumDossier();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QString(), numero);
        d->definirCreation(true);
        // Account 2 takes that number before OK, so numbering is checked across every account.
        EnregistrerDossier(2, QStringLiteral("Ailleurs"), numero);
        d->Saisie()->setText(QStringLiteral("Le mien"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 2 AND Nom = 'Ailleurs'")), 1);
        // CompterLignes returns the single value of its query, here the folder's number, which
        // must be one past the number taken.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT Num FROM Dossiers WHERE NumCompte = 1 AND Nom = 'Le mien'")), numero + 1);
    }

    void renommerGardeNumeroEtDocuments()
    {
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QStringLiteral("Banque"), 11);
        d->Saisie()->setText(QStringLiteral("Finances"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        // The rename keeps number 11 and adds no folder: account 1 still has three.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 11 AND Nom = 'Finances'")), 1);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1")), 3);
        // The documents stay attached to folder 11, and the row under the folder still shows one
        // of them.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 11")), 2);
        const int r = ligneDossier(QStringLiteral("Finances"));
        QVERIFY(r > 0);
        QCOMPARE(banc->texte(r + 1, 3), QStringLiteral("Ma banque"));
    }

    void fermerNEnregistreRien()
    {
        ouvrir();
        QPointer<FrmAjoutDossier> d = dialogueDossier(QStringLiteral("Banque"), 11);
        d->Saisie()->setText(QStringLiteral("Autre"));
        // Closing without OK leaves the name and the number as they were.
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
        // The lambda runs while the dialog is modal, records its name and tag, then closes it.
        auto lire = [&](FrmAjoutDossier *d) {
            nom = d->Saisie()->text();
            tag = d->SaisieTag();
            d->Im_Commande_Click();
        };
        {
            // The wait object lives for the whole block, so the dialog opened by the press is
            // caught. vue() tells that it was seen.
            const AttenteModal a = PendantModal<FrmAjoutDossier>(lire);
            // Command 10 opens the dialog for a new folder: the name is empty and the tag is the
            // next number, 14.
            banc->presser(10);
            QVERIFY(a.vue());
        }
        QCOMPARE(nom, QString());
        QCOMPARE(tag, QStringLiteral("14")); // the templates and the account's folders go to 13
        banc->grille()->SelectLine(ligneDossier(QStringLiteral("Courrier")));
        {
            const AttenteModal a = PendantModal<FrmAjoutDossier>(lire);
            // With "Courrier" selected, command 14 presets its name and its number 12, written as
            // " 12".
            banc->presser(14);
            QVERIFY(a.vue());
        }
        QCOMPARE(nom, QStringLiteral("Courrier"));
        QCOMPARE(tag, QStringLiteral(" 12"));
        QVERIFY(banc->grille()->Redraw());
    }

    // The toolbar presets the folder's name with its spaces trimmed, and only spaces: OK on a
    // name left as it was renames nothing, whatever other blanks it begins or ends with.
    void commandesDuDossierGardentLesAutresBlancs()
    {
        const QString nom = QStringLiteral("\u00A0Impôts\t");
        // This test builds its own database instead of using ouvrir, so that a folder named with
        // other blanks exists before the window opens.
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
                // OK on the unchanged preset must store the same name. The count of that exact
                // name stays at 1.
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(14);
            QVERIFY(a.vue());
        }
        QCOMPARE(preset, nom);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 14 AND Nom = '%1'").arg(nom)), 1);
        // The add-document dialog names the folder the same way.
        banc->grille()->SelectLine(ligneDossier(nom));
        QString dossier;
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([&dossier](FrmAjoutDoc *d) {
                dossier = d->L(2)->text();
                d->Im_Commande_Click();
            });
            // Command 11 opens the add-document dialog for the selected folder, and its heading
            // shows the name unchanged.
            banc->presser(11);
            QVERIFY(a.vue());
        }
        QCOMPARE(dossier, nom);
    }


    // A name that does not fit the store is cut where it is typed or pasted, and the dialog says so.
    void nomDeDossierTropLong_data()
    {
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("message");
        const QString emoji = QStringLiteral("\U0001F600");
        // 300 letters keep 255, and the message gives the limit.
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
        // In creation mode, OK stores the cut name as a new folder.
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
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        // Exactly one folder of account 1 bears the kept name.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Nom = '%1'").arg(attendu)), 1);
    }
};

// A full application is needed for widgets, focus and the clipboard.
QTEST_MAIN(TstSaisieDossier)
#include "tst_saisie_dossier.moc"
