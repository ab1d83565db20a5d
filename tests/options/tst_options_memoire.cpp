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
    }
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    void changementDeCompteApresOptionsEtRecherche()
    {
        constexpr int Documents = 10;
        // ASCII, as most secrets are: the mark goes through the cipher's alphabet and into every
        // export file as it is.
        MemoireProcessus memoire(u'K');
        banc->env.creerBase();
        EnregistrerDossier(1, QStringLiteral("Banque"), 11);
        for (int n = 0; n < Documents; ++n) {
            QStringList champs = {memoire.secret(100 + n), memoire.secret(200 + n), memoire.secret(300 + n),
                                  memoire.secret(400 + n), QString(), QString(), QString(), memoire.secret(500 + n)};
            AjouterDocument(1, n + 1, 11, champs);
            for (QString &c : champs)
                EcraserTexte(c);
        }
        EnregistrerDossier(2, QStringLiteral("Autre"), 21);
        AjouterDocument(2, 900, 21, {QStringLiteral("Document du second")});
        QCOMPARE(memoire.compter(), 0);

        banc->ouvrir()->show();
        QVERIFY(QTest::qWaitForWindowExposed(banc->fenetre));
        const int grille = memoire.compter();
        QVERIFY(grille >= 5 * Documents);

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
        auto attente = PendantModal<FrmRecherche>([&](FrmRecherche *r) {
            r->Saisie()->setText(QStringLiteral("0"));
            presser(r->OInterface(0));
            QCOMPARE(r->entrees().size(), Documents);
            r->Liste()->grab();
            r->Im_Commande_Click();
        });
        banc->presser(5);
        QVERIFY(attente.vue());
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
