// The options dialog and the search over the account leave none of its deciphered texts in the
// process's memory once the account is left: not the export files' bytes, not the previews of
// the four formats, not a saved copy, not the search results.
#include "bancprincipale.h"
#include "frmoptions.h"
#include "frmrecherche.h"
#include "memoireprocessus.h"
#include "modal.h"
#include "effacement.h"

#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>

#include <malloc.h>

using namespace cofrelis;
using namespace cofrelis::test;

class TestOptionsMemoire : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> banc;

    void presser(BoutonBascule *b)
    {
        b->setValue(true);
        Q_EMIT b->clicked(true);
    }
    // Opens the options dialog from the toolbar, runs `pendant` on it, closes it.
    void options(const std::function<void(FrmOptions *)> &pendant)
    {
        auto attente = PendantModal<FrmOptions>([&](FrmOptions *o) {
            pendant(o);
            o->Im_Commande_Click();
        });
        banc->presser(6);
        QVERIFY(attente.vue());
    }

private slots:
    void initTestCase()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("the scan would read the sanitizer's shadow memory");
#endif
        // Freed blocks stay in the heap, as they do in a program that has run a while: none is
        // handed back to the system, where the scan would no longer see what it held.
        QVERIFY(mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1);
        QVERIFY(mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1);
    }
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    // The preview keeps the file's words in a buffer that grows as pieces are read: an account
    // whose words pass its first block of 4096 characters makes it grow, several times.
    void changementDeCompteApresOptionsEtRecherche_data()
    {
        QTest::addColumn<int>("documents");
        QTest::newRow("dix documents") << 10;
        QTest::newRow("deux cent cinquante documents") << 250;
    }

    void changementDeCompteApresOptionsEtRecherche()
    {
        QFETCH(int, documents);
        // ASCII, as most secrets are: the mark goes through the cipher's alphabet and into every
        // export file as it is.
        MemoireProcessus memoire(u'K');
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        {
            // In one write: a write per document would wait for the disk hundreds of times.
            Base b = OuvrirBase();
            Transaction t(b);
            Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                                  "MotDePasse, Url, Remarques, NumIcone) VALUES (1, ?1, 11, ?2, ?3, ?4, ?5, ?6, 0)"));
            for (int n = 0; n < documents; ++n) {
                // Every title ends with a 0, which the search below looks for.
                const int numeros[] = {10 * n, 100001 + n, 200001 + n, 300001 + n, 400001 + n};
                r.lier(1, n + 1);
                for (int k = 0; k < 5; ++k) {
                    QString clair = memoire.secret(numeros[k]);
                    r.lier(2 + k, Crypter(clair));
                    EcraserTexte(clair);
                }
                r.executer();
                r.reinitialiser();
            }
            t.valider();
        }
        EnregistrerDossier(2, QStringLiteral("Autre"), 21);
        AjouterDocument(2, 900, 21, {QStringLiteral("Document du second")});
        QCOMPARE(memoire.compter(), 0);

        banc->ouvrir()->show();
        QVERIFY(QTest::qWaitForWindowExposed(banc->fenetre));
        const int grille = memoire.compter();
        QVERIFY(grille >= 5 * documents);

        // Every format's preview, and a copy saved.
        const QString copie = banc->env.dossier->filePath(QStringLiteral("copie"));
        options([&](FrmOptions *o) {
            for (int i : {1, 2, 3, 0}) {
                o->OExport(i)->click();
                QApplication::processEvents();
                QVERIFY(memoire.compter() > grille); // the preview shows the account
            }
            banc->ui.fichiersEnregistres = {copie};
            presser(o->Exp());
        });
        QVERIFY(QFileInfo(copie).size() > 0);
        QCOMPARE(banc->ui.messages.size(), 1);
        // Closed, the dialog holds none of them: only the grid does.
        QCOMPARE(memoire.compter(), grille);

        // A search whose results list every title.
        qsizetype trouvees = -1;
        auto attente = PendantModal<FrmRecherche>([&](FrmRecherche *r) {
            r->Saisie()->setText(QStringLiteral("0"));
            presser(r->OInterface(0));
            trouvees = r->entrees().size();
            r->Liste()->grab();
            r->Im_Commande_Click();
        });
        banc->presser(5);
        QVERIFY(attente.vue());
        QCOMPARE(trouvees, documents);
        QTRY_COMPARE(memoire.compter(), grille); // the dialog is freed after its loop ends

        banc->presser(9);
        QTRY_VERIFY(banc->fenetre.isNull());
        // Another account logs in: none of the first one's texts are left.
        banc->contexte.session.NumCompteCourant = 2;
        banc->ouvrir()->show();
        QVERIFY(QTest::qWaitForWindowExposed(banc->fenetre));
        QCOMPARE(memoire.compter(), 0);

        // Nor after that account shows its own export.
        options([](FrmOptions *) {});
        QCOMPARE(memoire.compter(), 0);
    }
};

QTEST_MAIN(TestOptionsMemoire)
#include "tst_options_memoire.moc"
