// The new-document and about dialogs over a real main window.
#include "bancdialogues.h"

using namespace cofrelis;
using namespace cofrelis::test;

// The bench is inherited privately to get its setup and teardown, its dialog openers and its
// helpers for the database and the grid.
class TstSaisieDocument : public QObject, private BancDialogues
{
    Q_OBJECT

private Q_SLOTS:
    // Every test function starts from a freshly mounted bench and is torn down after it, so no
    // dialog or database state carries over.
    void init() { monter(); }
    void cleanup() { demonter(); }

    // --- Add-document dialog ---------------------------------------------------------------

    void titreVideGardeLesChamps()
    {
        // The fixture holds three documents, the baseline for the Documents counts below.
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        d->Saisie(0)->setText(QStringLiteral("   "));
        d->Saisie(1)->setText(QStringLiteral("moi"));
        d->Saisie(7)->setText(QStringLiteral("note"));
        // OK is pressed through valider with the OK control.
        valider(d->OK(), [&] { d->OK_Click(); });
        // A title of spaces only is refused with message 970, and nothing else is shown.
        QCOMPARE(banc->ui.textes(), QStringList{Res(970)});
        // The dialog stays open and keeps the other fields. The OK control is left unset, so the
        // user can press it again.
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->Saisie(1)->text(), QStringLiteral("moi"));
        QCOMPARE(d->Saisie(7)->text(), QStringLiteral("note"));
        QVERIFY(!d->OK()->Value());
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        // The dialog is closed by its close command so that it does not outlive the test.
        d->Im_Commande_Click();
    }

    // Only spaces are trimmed from the title: a title of other blanks is a title.
    void titreDAutresBlancs()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        d->Saisie(0)->setText(QStringLiteral(" \u00A0\t "));
        valider(d->OK(), [&] { d->OK_Click(); });
        // QPointer turns null once the dialog is destroyed, so this waits until it has closed
        // after a successful OK.
        QTRY_VERIFY(!d);
        QVERIFY(banc->ui.messages.isEmpty());
        // No-break space and tab are kept, so the document is added: 3 becomes 4.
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
        // The folder name, the heading text and the captions are filled in when the dialog opens.
        // Captions start with two spaces.
        QCOMPARE(d->L(2)->text(), QStringLiteral("Vide"));
        QCOMPARE(d->L(1)->text(), Res(964));
        QCOMPARE(d->Libelle(0)->text(), QStringLiteral("  ") + Res(110));
        QCOMPARE(d->Libelle(8)->text(), QStringLiteral("  ") + Res(965));
        // The values mix accents, an emoji, quotes and markup characters, a link and a path.
        // Entries 5 and 6 stay empty because those date fields are read-only and are skipped when
        // typing.
        const QStringList saisis = {QStringLiteral("Été à Noël €"), QStringLiteral("jean😀"), QStringLiteral("p@ss;\"<&>"),
                                    QStringLiteral("https://exemple.fr"), QStringLiteral("/home/fichier.txt"), QString(),
                                    QString(), QStringLiteral("Remarque ° ✓")};
        for (int k : {0, 1, 2, 3, 4, 7}) {
            d->Saisie(k)->setFocus();
            // The text is typed as keys, not set, so it goes through the same input path as a
            // user.
            Frapper(d->Saisie(k), saisis.at(k));
            QCOMPARE(d->Saisie(k)->text(), saisis.at(k));
        }
        // Enter in the remarks acts as OK.
        QTest::keyClick(d->Saisie(7), Qt::Key_Return);
        QTRY_VERIFY(!d);
        const auto doc = docStocke(58);
        QVERIFY(doc);
        QCOMPARE(doc->champs, saisis);
        // 13 is the number of the folder "Vide", the row the dialog was opened from.
        QCOMPARE(doc->dossier, 13);
        // No icon chosen: the number field holds 0.
        QCOMPARE(doc->icone, QVariant(0LL));
        // Stored enciphered.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 58 AND Url LIKE '%exemple%'")), 0);
        const int r = ligneDocument(saisis.at(0));
        // After the reload, the new document sits right under its folder's row.
        QCOMPARE(r, vide + 1);
        // Grid columns 3 to 10 show the eight fields in their input order.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(banc->texte(r, 3 + k), saisis.at(k));
        // Only command 10 is active, as after any reload where nothing is selected.
        QCOMPARE(banc->actifs(), QList<int>{10});
    }

    // A failure while the new document is stored leaves none of it, never a document with
    // some of its fields empty.
    void nouveauDocumentEnUneFois()
    {
        ouvrir();
        {
            Base b = OuvrirBase();
            // One trigger aborts an insert that carries remarks, the other any later update of the
            // remarks. The store fails whether it writes the remarks in the insert or after it.
            b.executer(QStringLiteral("CREATE TRIGGER panne_ajout BEFORE INSERT ON Documents WHEN NEW.Remarques IS NOT NULL "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
            // The block closes this connection before the dialog stores anything.
            b.executer(QStringLiteral("CREATE TRIGGER panne_maj BEFORE UPDATE OF Remarques ON Documents "
                                      "BEGIN SELECT RAISE(ABORT, 'panne'); END"));
        }
        QPointer<FrmAjoutDoc> d = dialogueDocument(ligneDossier(QStringLiteral("Vide")));
        d->Saisie(0)->setText(QStringLiteral("Nouveau"));
        d->Saisie(2)->setText(QStringLiteral("secret"));
        d->Saisie(7)->setText(QStringLiteral("note"));
        // The failure stops the program with one fatal error. The count staying at 3 shows that no
        // partial row was left.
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
            // A second connection opens a transaction, which keeps the file busy while OK runs.
            autre.debuter();
            // The queued answer declines the offer to try again.
            banc->ui.reponses = {ServiceUi::Reponse::Non};
            valider(d->OK(), [&] { d->OK_Click(); });
        }
        // Exactly one message is shown, and it names the other program.
        QCOMPARE(banc->ui.messages.size(), 1);
        QVERIFY2(banc->ui.textes().at(0).contains(QStringLiteral("utilisée par un autre programme")),
                 qPrintable(banc->ui.textes().at(0)));
        QVERIFY(d && d->isVisible());
        QVERIFY(!d->OK()->Value());
        QCOMPARE(d->Saisie(0)->text(), QStringLiteral("Nouveau"));
        QCOMPARE(d->Saisie(2)->text(), QStringLiteral("secret"));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        // The other connection was closed at the end of the block, so this OK succeeds. It adds no
        // further message and stores number 4, the next after the three documents.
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
        // On an empty table, numbering starts at 1.
        QCOMPARE(FrmAjoutDoc::ChercherNouveauNumDocument(), 1);
        QPointer<FrmAjoutDoc> d = dialogueDocument(2);
        d->Saisie(0)->setText(QStringLiteral("Premier"));
        // The tag holds the chosen icon, and it is stored as the number 4.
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
        // Selecting a folder row folds it, and its state then reads "A".
        banc->grille()->SelectLine(banque); // folds it
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("A"));
        // Even from inside a folded folder, the document goes to that folder: it now has three.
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
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The date fields are read-only, so a date can only come from the calendar panel.
        QVERIFY(!d->PanCal()->isVisible());
        QVERIFY(d->Saisie(5)->isReadOnly() && d->Saisie(6)->isReadOnly());
        for (int k : {5, 6}) {
            QTest::mouseClick(d->Saisie(k), Qt::LeftButton);
            QTRY_VERIFY(d->PanCal()->isVisible());
            // The panel's tag records which date field it fills, 5 or 6.
            QCOMPARE(d->PanCalTag(), k);
            // Just above the field, from the left edge of its caption.
            QCOMPARE(d->PanCal()->x(), d->Libelle(k)->x());
            // QRect::bottom is top + height - 1, so adding 1 gives the row where the field begins:
            // the panel touches the field from above.
            QCOMPARE(d->PanCal()->geometry().bottom() + 1, d->Saisie(k)->y());
            QCOMPARE(d->PanCal()->texte(), Res(963));
            d->Calendrier()->setSelectedDate(QDate(2031, 3, k));
            d->Calendrier_Click();
            // k is 5 or 6, a single digit, so "0%1" makes day "05" or "06".
            QCOMPARE(d->Saisie(k)->text(), QStringLiteral("0%1/03/2031").arg(k));
            QVERIFY(!d->PanCal()->isVisible());
            // The focus is back in the date field, and the panel stays shut.
            QTRY_VERIFY(d->Saisie(k)->hasFocus());
            QVERIFY(!d->PanCal()->isVisible());
        }
        // Focus moving from a date field to the title hides the panel.
        QTest::mouseClick(d->Saisie(6), Qt::LeftButton);
        QTRY_VERIFY(d->PanCal()->isVisible());
        // A Tab focus reason gives the move of focus that hides the panel.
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
        // The click lands at (5, 5) on the blue background, away from any field.
        QTest::mouseClick(d->FondBleu(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!d->PanCal()->isVisible());

        d->Saisie(0)->setText(QStringLiteral("Avec dates"));
        valider(d->OK(), [&] { d->OK_Click(); });
        QTRY_VERIFY(!d);
        const int r = ligneDocument(QStringLiteral("Avec dates"));
        // Fields 5 and 6 land in grid columns 8 and 9, that is 3 + k.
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
        // 100 characters are typed one by one into field 3, and only the first 85 are kept.
        Frapper(d->Saisie(3), QString(100, QLatin1Char('u')));
        // What fits once enciphered, and no more; the bottom strip says so.
        QCOMPARE(d->Saisie(3)->text(), QString(85, QLatin1Char('u')));
        QCOMPARE(d->EnteteB()->texte(), QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus)."));
        // Gone once the user moves to another field.
        d->Saisie(4)->setFocus();
        QTRY_VERIFY(d->Saisie(4)->hasFocus());
        // The warning strip is emptied as soon as focus leaves the field.
        QCOMPARE(d->EnteteB()->texte(), QString());
        d->Im_Commande_Click();
    }

    // The message says what is true for what was entered: the limit in characters when each
    // takes one place, otherwise how many the field kept.
    void champTropLongDitCeQuiEstGarde_data()
    {
        // Each row gives the text already in the field, the pasted text, what the field must keep
        // and the strip's message.
        QTest::addColumn<QString>("avant"); // already in the field
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("message");
        const QString emoji = QStringLiteral("\U0001F600");
        const QString auPlus = QStringLiteral("Texte trop long : la fin a été coupée (85 caractères au plus).");
        // Letters and "é" each keep 85, and the message gives the limit.
        QTest::newRow("lettres") << QString() << QString(100, QLatin1Char('u')) << QString(85, QLatin1Char('u')) << auPlus;
        QTest::newRow("accents") << QString() << QString(90, QChar(0x00E9)) << QString(85, QChar(0x00E9)) << auPlus;
        // Emojis and ideograms both keep 42, and the message says how many were kept rather than
        // giving a limit.
        QTest::newRow("émojis") << QString() << emoji.repeated(50) << emoji.repeated(42)
                                << QStringLiteral("Texte trop long : la fin a été coupée (42 caractères gardés).");
        QTest::newRow("idéogrammes") << QString() << QStringLiteral("\u6F22").repeated(50) << QStringLiteral("\u6F22").repeated(42)
                                     << QStringLiteral("Texte trop long : la fin a été coupée (42 caractères gardés).");
        // With 84 letters, the pasted emoji is dropped whole, never split. The message reports 84
        // kept.
        QTest::newRow("un émoji de trop") << QString(84, QLatin1Char('a')) << emoji << QString(84, QLatin1Char('a'))
                                          << QStringLiteral("Texte trop long : la fin a été coupée (84 caractères gardés).");
        // One letter past 85 still gives the limit message.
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
        champ->setText(avant);
        // The cursor goes to the end without selecting anything, so the paste is added after the
        // text already in the field.
        champ->end(false);
        QGuiApplication::clipboard()->setText(colle);
        // Pasting through the key sequence goes through the same path as a user's paste, unlike
        // setText.
        QTest::keySequence(champ, QKeySequence::Paste);
        QCOMPARE(champ->text(), attendu);
        QCOMPARE(d->EnteteB()->texte(), message);
        apercu(d, QStringLiteral("frmajoutdoc-trop-long-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        d->Im_Commande_Click();
    }
    void apercus()
    {
        ouvrir();
        QPointer<FrmAjoutDoc> doc = dialogueDocument(ligneDossier(QStringLiteral("Banque")));
        doc->Saisie(0)->setText(QStringLiteral("Nouveau compte"));
        apercu(doc, QStringLiteral("frmajoutdoc.png"));
        doc->Im_Commande_Click();
        // The folder dialog is preset with "Banque" and 11.
        QPointer<FrmAjoutDossier> dos = dialogueDossier(QStringLiteral("Banque"), 11);
        apercu(dos, QStringLiteral("frmajoutdossier.png"));
        dos->Im_Commande_Click();
        // The about dialog is built over the main window and shown without a modal loop.
        QPointer<FrmAP> ap = new FrmAP(banc->contexte, *w, w);
        ap->show();
        QCOMPARE(ap->L(1)->text(), QStringLiteral("Cofrelis"));
        apercu(ap, QStringLiteral("frmap.png"));
        ap->Im_Commande_Click();
        // Wait for the about dialog to be destroyed after its close command.
        QTRY_VERIFY(!ap);
    }
};

// A full application is needed here, because real widgets, focus and the clipboard are used.
QTEST_MAIN(TstSaisieDocument)
#include "tst_saisie_document.moc"
