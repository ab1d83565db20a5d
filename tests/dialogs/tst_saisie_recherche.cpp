// The search dialog over a real main window, and the road through the toolbar.
#include "bancdialogues.h"

using namespace cofrelis;
using namespace cofrelis::test;

// Each test runs against a fresh bench from BancDialogues. A test either opens the main window
// with ouvrir() or builds its own base and calls banc->ouvrir(), and it keeps that window in w.
class TstSaisieRecherche : public QObject, private BancDialogues
{
    Q_OBJECT

    // Documents "Note 0", "Note 1"... numbered from 10 in the folder " Vide", their other fields
    // empty and no icon: the rows AjouterDocument writes, all in one transaction rather than one
    // per field.
    static void ajouterNotes(int nombre)
    {
        Base b = OuvrirBase();
        Transaction t(b);
        for (int i = 0; i < nombre; ++i) {
            // One insert per note, using the same account, folder and icon. Num runs 10, 11, 12…
            // so three notes get Num 10 to 12. Every text column is stored through Crypter, empty
            // ones included.
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                                  "MotDePasse, Url, Fichier, DateDebut, DateFin, Remarques, NumIcone) "
                                                  "VALUES (1, ?1, 13, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0)"));
            r.lier(1, 10 + i).lier(2, Crypter(QStringLiteral("Note %1").arg(i)));
            // Placeholders ?3 to ?9 are the seven fields after the title, from the login to the
            // remarks. Each gets an encrypted empty string, so no field is left NULL.
            for (int k = 3; k <= 9; ++k)
                r.lier(k, Crypter(QString()));
            r.executer();
        }
        // valider() commits all the inserts at once. The tests that call ajouterNotes open the
        // window only afterwards.
        t.valider();
    }

private Q_SLOTS:
    // QtTest calls init before each test function and cleanup after it, so no test sees another
    // test's window or base.
    void init() { monter(); }
    void cleanup() { demonter(); }

    // --- Search dialog ---------------------------------------------------------------------

    void rechercheEtChoix()
    {
        ouvrir();
        // The document is found inside a folded folder.
        const int banque = ligneDossier(QStringLiteral("Banque"));
        // Selecting the folder row folds it. State "A" is the folded state and "B" the unfolded
        // one, as the checks further down confirm.
        banc->grille()->SelectLine(banque);
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("A"));
        // The QPointer becomes null once the dialog deletes itself after a choice. The later
        // checks on d rely on this.
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        QCOMPARE(d->L(1)->text(), Res(966));
        QCOMPARE(d->L(0)->text(), Res(967));
        QCOMPARE(d->OptRec(0)->text(), Res(123));
        QCOMPARE(d->OptRec(1)->text(), Res(124));
        d->Saisie()->setFocus();
        // The uppercase query still finds "Épargne", so the match ignores case.
        Frapper(d->Saisie(), QStringLiteral("ÉPAR"));
        // Enter runs the search.
        QTest::keyClick(d->Saisie(), Qt::Key_Return);
        QCOMPARE(d->entrees().size(), 1);
        const int epargne = ligneDocument(QStringLiteral("Épargne"));
        // The key is "A " followed by the row number with a space in front. For row 12 that gives
        // "A " + " 12" = "A  12".
        QCOMPARE(d->entrees().at(0).cle, QStringLiteral("A ") + QString::number(epargne).prepend(QLatin1Char(' ')));
        QCOMPARE(d->Liste()->model()->rowCount(), 1);
        apercu(d, QStringLiteral("frmrecherche.png"));

        // A query of spaces: message, and the results stay.
        d->Saisie()->setText(QStringLiteral("   "));
        // The search command is OInterface(0). After the click it must no longer be down, which is
        // checked below.
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        // The all-spaces query produces exactly one message and no search, so the previous list of
        // results stays.
        QCOMPARE(banc->ui.textes(), QStringList{Res(968)});
        QCOMPARE(d->entrees().size(), 1);
        QVERIFY(!d->OInterface(0)->Value());

        // No entry chosen: a double click does nothing.
        d->Liste_DblClick();
        QVERIFY(d);
        d->Liste()->setCurrentIndex(d->Liste()->model()->index(0, 0));
        d->Liste_DblClick();
        // The dialog's deletion can happen after the double click returns, so this check waits for
        // the pointer to clear.
        QTRY_VERIFY(!d);
        QCOMPARE(banc->grille()->CurrentRow, epargne);
        QCOMPARE(banc->grille()->GetParentEtat(banque), QStringLiteral("B")); // unfolded: the choice is seen
        QCOMPARE(banc->contexte.session.LigneDocumentCourante, epargne);
        // The same list the folder choice in choisirUnDossierLePlie expects as {10, 11, 14} is
        // {10, 11, 13, 15, 16} after choosing a document.
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
        // Folder names carry a leading space, " Banque", here and in the status line.
        QCOMPARE(w->statut(), StatutDocument(StatutDossier(QStringLiteral(" Banque")), QStringLiteral("Épargne")));
    }

    // Only spaces are trimmed: a query of other blanks is searched, not refused.
    void requeteDAutresBlancs_data()
    {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QStringList>("trouves");
        // A non-breaking space is not trimmed away, so it is searched and matches the title that
        // contains one.
        QTest::newRow("espace insécable") << QStringLiteral("\u00A0") << QStringList{QStringLiteral("Prix\u00A0net")};
        // Trimming removes only the outer spaces, which leaves the non-breaking space as the
        // query.
        QTest::newRow("entourée d'espaces") << QStringLiteral("  \u00A0 ") << QStringList{QStringLiteral("Prix\u00A0net")};
        // A tab is searched as it is and matches no title. It still raises no message, unlike the
        // all-spaces query.
        QTest::newRow("tabulation") << QStringLiteral("\t") << QStringList();
    }

    void requeteDAutresBlancs()
    {
        QFETCH(QString, requete);
        QFETCH(QStringList, trouves);
        banc->env.creerBase();
        RemplirPetitCompte();
        // A single document under account 1, numbered 10, in folder 13, with only its title filled
        // in.
        AjouterDocument(1, 10, 13, {QStringLiteral("Prix\u00A0net"), QString(), QString(), QString(), QString(),
                                    QString(), QString(), QString()});
        w = banc->ouvrir();
        w->show();
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        // The earlier search leaves a non-empty list. The comparison at the end can then show that
        // a blank query replaced it, rather than keeping it as the spaces-only query does.
        d->Saisie()->setText(QStringLiteral("a")); // results the next search replaces
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        QVERIFY(!d->entrees().isEmpty());
        d->Saisie()->setText(requete);
        valider(d->OInterface(0), [&] { d->OInterface_Click(0); });
        // No refusal message, because the query is not made only of spaces.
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
        // When the title is empty, the test reads the grid's last row from column 3 just after the
        // window opens.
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
        // Eighty more notes make the grid taller than its viewport, so the last row starts out of
        // view.
        ajouterNotes(80);
        w = banc->ouvrir();
        w->show();
        if (titre.isEmpty())
            titre = banc->texte(banc->grille()->RowCount - 1, 3);
        const int ligne = ligneDocument(titre);
        const VueCellules *vue = banc->grille()->vue();
        // The lambda rereads the row's height and position on every call. The same check therefore
        // gives false before the choice and true after it.
        const auto enVue = [&] {
            const int hauteur = banc->grille()->cellules().hauteur(ligne);
            // In whole pixels: the grid's heights in twips fall between two pixels.
            return hauteur > 0 && vue->hautVisible(ligne) >= 0
                   && VersPixels(double(vue->hautVisible(ligne) + hauteur)) <= vue->viewport()->height();
        };
        // Walk up from the document to the first parent row above it, which is its folder.
        int dossier = ligne;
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
        // A query can match several titles, so the entry is found by its grid row rather than
        // assumed to be first.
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
        QVERIFY(enVue());
        QCOMPARE(banc->actifs(), (QList<int>{10, 11, 13, 15, 16}));
    }

    void choisirUnDossierLePlie()
    {
        ouvrir();
        QPointer<FrmRecherche> d = new FrmRecherche(banc->contexte, *w, w);
        d->show();
        // With the first option checked the search returns folders. "COUR" finds only " Courrier".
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
        // A chosen folder is made current but stays folded, unlike a chosen document, which
        // unfolds its folder.
        QCOMPARE(banc->grille()->GetParentEtat(courrier), QStringLiteral("A"));
        QCOMPARE(w->DossierCourant(), QStringLiteral(" Courrier"));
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
        // Synthetic mouse moves and clicks go to the window handle, so the window must be active
        // before they are sent.
        QVERIFY(QTest::qWaitForWindowActive(w));
        banc->grille()->SelectLine(ligneDocument(QStringLiteral("Ma banque")));
        const int epargne = ligneDocument(QStringLiteral("Épargne"));
        const QString attendu = StatutDocument(StatutDossier(QStringLiteral(" Banque")), QStringLiteral("Épargne"));
        // Toolbar button 5 is the one that opens the search dialog;
        // dossierPuisDocumentPuisRecherche presses it too.
        BoutonBascule *rechercher = w->Boutons(5);
        const QPoint surLeBouton = rechercher->mapTo(w, rechercher->rect().center());
        // The mouse comes over the button from the grid.
        QTest::mouseMove(w->windowHandle(), banc->grille()->mapTo(w, banc->grille()->rect().center()));
        QTest::mouseMove(w->windowHandle(), surLeBouton);
        QTRY_COMPARE(rechercher->imageAffichee().cacheKey(), rechercher->imageSurvol().cacheKey());

        // The timer sets this flag after sending the delayed release. Waiting on it keeps the test
        // alive until the release has gone out.
        bool relache = false;
        {
            // The lambda runs on the FrmRecherche that the click on the toolbar button opens.
            const AttenteModal a = PendantModal<FrmRecherche>([&relache](FrmRecherche *d) {
                d->Saisie()->setText(QStringLiteral("épar"));
                valider(d->OInterface(0), [d] { d->OInterface_Click(0); });
                QCOMPARE(d->entrees().size(), 1);
                const QModelIndex entree = d->Liste()->model()->index(0, 0);
                QWindow *fenetre = d->windowHandle();
                // Once the list has laid its entries out.
                QTRY_VERIFY(d->Liste()->visualRect(entree).isValid());
                const QPoint dansLaListe = d->Liste()->visualRect(entree).center();
                QTRY_COMPARE(d->Liste()->indexAt(dansLaListe), entree);
                const QPoint ou = d->Liste()->viewport()->mapTo(d, dansLaListe);
                // A click followed by a press at the same point forms a double click. The press's
                // release is held back.
                QTest::mouseClick(fenetre, Qt::LeftButton, {}, ou);
                QTest::mousePress(fenetre, Qt::LeftButton, {}, ou);
                QCOMPARE(d->Liste()->currentIndex(), entree);
                // The second press is a double click: the entry is chosen while it is down.
                d->Liste_DblClick();
                // The release is sent 20 ms later, after the choice. The window is guarded because
                // the dialog may already be gone by then, but the flag is set either way.
                QTimer::singleShot(20, [fenetre = QPointer<QWindow>(fenetre), ou, &relache] {
                    if (fenetre)
                        QTest::mouseRelease(fenetre, Qt::LeftButton, {}, ou);
                    relache = true;
                });
            });
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, surLeBouton);
            QVERIFY(a.vue());
        }
        QTRY_VERIFY(relache);
        // The dialog is gone only once no FrmRecherche child is left on the main window.
        QTRY_VERIFY(!w->findChild<FrmRecherche *>());
        QCOMPARE(banc->grille()->CurrentRow, epargne);
        QVERIFY(!rechercher->Value());
        QCOMPARE(w->statut(), attendu);
        // With the mouse no longer over the button, its normal picture is shown rather than the
        // hover one.
        QCOMPARE(rechercher->imageAffichee().cacheKey(), rechercher->imageNormale().cacheKey());
    }

    // --- The road through the toolbar ------------------------------------------------------

    void dossierPuisDocumentPuisRecherche()
    {
        ouvrir();
        {
            // Toolbar button 10 opens the add-folder dialog. The lambda names the new folder and
            // confirms it.
            const AttenteModal a = PendantModal<FrmAjoutDossier>([](FrmAjoutDossier *d) {
                d->Saisie()->setText(QStringLiteral("Impôts"));
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(10);
            QVERIFY(a.vue());
        }
        const int impots = ligneDossier(QStringLiteral("Impôts"));
        // The new folder is a real folder row, beyond the grid's first rows.
        QVERIFY(impots > 1);
        banc->grille()->SelectLine(impots);
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([](FrmAjoutDoc *d) {
                // The add-document dialog shows the selected folder's name, without the leading
                // space.
                QCOMPARE(d->L(2)->text(), QStringLiteral("Impôts"));
                d->Saisie(0)->setText(QStringLiteral("Déclaration"));
                // A password with a non-ASCII character checks that it comes back unchanged in
                // column 5.
                d->Saisie(2)->setText(QStringLiteral("s€cret"));
                valider(d->OK(), [d] { d->OK_Click(); });
            });
            banc->presser(11);
            QVERIFY(a.vue());
        }
        // The add-document toggle button is no longer down once its dialog has closed.
        QVERIFY(!w->Boutons(11)->Value());
        QVERIFY(banc->grille()->Redraw());
        const int doc = ligneDocument(QStringLiteral("Déclaration"));
        // The new document is placed directly under its folder.
        QCOMPARE(doc, ligneDossier(QStringLiteral("Impôts")) + 1);
        QCOMPARE(banc->texte(doc, 5), QStringLiteral("s€cret"));
        {
            const AttenteModal a = PendantModal<FrmRecherche>([](FrmRecherche *d) {
                d->Saisie()->setText(QStringLiteral("décla"));
                valider(d->OInterface(0), [d] { d->OInterface_Click(0); });
                // "décla" is expected to match only "Déclaration", so the first entry is taken
                // without looking.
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

QTEST_MAIN(TstSaisieRecherche)
#include "tst_saisie_recherche.moc"
