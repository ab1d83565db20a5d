// The add-document dialog when another program changes its folder between the dialog's opening
// and its OK: a renamed folder takes the document, a deleted one leaves the dialog as typed.
#include "bancprincipale.h"
#include "frmajoutdoc.h"
#include "modal.h"
#include "textesprincipale.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// What the user types, all eight fields (the two dates as the calendar writes them).
const QStringList Saisis = {
    QStringLiteral("Impôts en ligne"), QStringLiteral("jean.dupont"), QStringLiteral("m0t de passe!"),
    QStringLiteral("https://impots.example"), QStringLiteral("avis.pdf"), QStringLiteral("01/04/2025"),
    QStringLiteral("31/05/2025"), QStringLiteral("Déclaration annuelle"),
};
const char *const Colonnes[] = {"Titre", "LoginDocument", "MotDePasse", "Url", "Fichier", "DateDebut", "DateFin", "Remarques"};

void apercu(QWidget *w, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
    if (!dossier.isEmpty())
        w->grab().save(dossier + QLatin1Char('/') + nom);
}

// The other program's connection: its own, committed before the dialog's OK.
void autreProgramme(const QStringList &requetes)
{
    Base b = OuvrirBase();
    for (const QString &r : requetes)
        b.executer(r);
}

} // namespace

class TstAjoutDocDossier : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Banc> banc;

    int ligneDossier(const QString &nom) const { return banc->ligne(2, QLatin1Char(' ') + nom); }
    int ligneDocument(const QString &titre) const { return banc->ligne(3, titre); }

private Q_SLOTS:
    void init() { banc = std::make_unique<Banc>(); }
    void cleanup() { banc.reset(); }

    // A folder renamed elsewhere is still the folder the user chose: the document goes in, with
    // its eight fields and its icon, and the grid shows the folder's new name with it.
    void dossierRenommeAilleurs()
    {
        banc->ouvrirPetitCompte();
        banc->grille()->SelectLine(ligneDossier(QStringLiteral("Vide")));
        bool ouvertApres = true;
        QStringList messages;
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([&](FrmAjoutDoc *d) {
                QPointer<FrmAjoutDoc> dialogue = d;
                autreProgramme({QStringLiteral("UPDATE Dossiers SET Nom = 'Lettres' WHERE Num = 13")});
                for (int k = 0; k < 8; ++k)
                    d->Saisie(k)->setText(Saisis.at(k));
                d->setTag(QStringLiteral("4"));
                d->OK()->setValue(true);
                d->OK_Click();
                messages = banc->ui.textes();
                ouvertApres = dialogue && dialogue->isVisible();
                if (dialogue)
                    dialogue->Im_Commande_Click();
            });
            banc->presser(11);
            QVERIFY(a.vue());
        }
        QCOMPARE(messages, QStringList());
        QVERIFY(!ouvertApres);
        QVERIFY(!QApplication::activeModalWidget());
        // Document 4 (one more than the highest) in folder 13, as typed.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents WHERE Num = 4 AND NumCompte = 1 AND NumDossier = 13")), 1);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(champStocke(4, Colonnes[k]), Saisis.at(k));
        QCOMPARE(CompterLignes(QStringLiteral("SELECT NumIcone FROM Documents WHERE Num = 4")), 4);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Dossiers WHERE NumCompte = 1 AND Num = 13")), 1);
        // The grid was read again: the folder under its new name, the document under it.
        QCOMPARE(ligneDossier(QStringLiteral("Vide")), -1);
        const int dossier = ligneDossier(QStringLiteral("Lettres"));
        QVERIFY(dossier > 1);
        QCOMPARE(ligneDocument(Saisis.at(0)), dossier + 1);
    }

    // A folder deleted elsewhere: nothing is written, the user reads that the folder no longer
    // exists, and the dialog stays with every field as typed until the user closes it; OK again
    // gives the same. Closing it reads the grid again, without the folder.
    void dossierSupprimeAilleurs()
    {
        banc->ouvrirPetitCompte();
        banc->grille()->SelectLine(ligneDossier(QStringLiteral("Vide")));
        bool ouvertApres = false;
        bool ouvertApresSecond = false;
        QStringList champs;
        QString icone;
        QStringList messages;
        QList<ServiceUi::Icone> icones;
        bool grilleInchangee = false;
        {
            const AttenteModal a = PendantModal<FrmAjoutDoc>([&](FrmAjoutDoc *d) {
                QPointer<FrmAjoutDoc> dialogue = d;
                autreProgramme({QStringLiteral("DELETE FROM Dossiers WHERE Num = 13")});
                for (int k = 0; k < 8; ++k)
                    d->Saisie(k)->setText(Saisis.at(k));
                d->setTag(QStringLiteral("4"));
                d->OK()->setValue(true);
                d->OK_Click();
                ouvertApres = dialogue && dialogue->isVisible() && !dialogue->OK()->Value();
                if (dialogue) {
                    apercu(dialogue, QStringLiteral("frmajoutdoc-dossier-supprime.png"));
                    dialogue->OK()->setValue(true);
                    dialogue->OK_Click();
                }
                ouvertApresSecond = dialogue && dialogue->isVisible();
                if (dialogue) {
                    for (int k = 0; k < 8; ++k)
                        champs.append(dialogue->Saisie(k)->text());
                    icone = dialogue->Tag();
                }
                messages = banc->ui.textes();
                for (const auto &m : std::as_const(banc->ui.messages))
                    icones.append(m.icone);
                // Not read again while the dialog is up: its folder is the current row's.
                grilleInchangee = ligneDossier(QStringLiteral("Vide")) > 1;
                if (dialogue)
                    dialogue->Im_Commande_Click();
            });
            banc->presser(11);
            QVERIFY(a.vue());
        }
        QVERIFY(ouvertApres);
        QVERIFY(ouvertApresSecond);
        QCOMPARE(champs, Saisis);
        QCOMPARE(icone, QStringLiteral("4"));
        QCOMPARE(messages, QStringList(2, TexteDossierSupprimeAilleurs()));
        QVERIFY(messages.at(0).startsWith(QStringLiteral("Ce dossier n'existe plus")));
        QCOMPARE(icones, QList<ServiceUi::Icone>(2, ServiceUi::Icone::Erreur));
        QVERIFY(grilleInchangee);
        QVERIFY(!QApplication::activeModalWidget());
        // Nothing written: the three documents of the small account, none without its folder.
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents")), 3);
        QCOMPARE(CompterLignes(QStringLiteral("SELECT count(*) FROM Documents d WHERE NOT EXISTS (SELECT 1 FROM "
                                              "Dossiers f WHERE f.NumCompte = d.NumCompte AND f.Num = d.NumDossier)")), 0);
        // Closed: the grid shows the file as it is now.
        QCOMPARE(ligneDossier(QStringLiteral("Vide")), -1);
        QVERIFY(ligneDossier(QStringLiteral("Banque")) > 1);
        QCOMPARE(ligneDocument(Saisis.at(0)), -1);
        QVERIFY(banc->grille()->Redraw());
    }
};

QTEST_MAIN(TstAjoutDocDossier)
#include "tst_ajoutdoc_dossier.moc"
