// The icon library page of the options dialog over a real main window: "Ajouter", "Modifier",
// "Valider", labels typed in the list, the database written only on "Valider".
#include "bancprincipale.h"
#include "fichiersico.h"
#include "frmoptions.h"
#include "listeimages.h"
#include "textes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

namespace cofrelis {
bool operator==(const Icone &a, const Icone &b)
{
    return a.Num == b.Num && a.ico == b.ico && a.Libelle == b.Libelle;
}
} // namespace cofrelis

namespace {

// Records the filters the open dialog was asked with.
class ServiceUiEnregistre : public ServiceUiScripte
{
public:
    QStringList filtres;
    QString ouvrirFichier(QWidget *parent, const QString &filtre) override
    {
        filtres.append(filtre);
        return ServiceUiScripte::ouvrirFichier(parent, filtre);
    }
};

void presser(BoutonBascule *b)
{
    b->setValue(true);
    Q_EMIT b->clicked(true);
}

QImage image(const ListeImages &l, int p)
{
    return l.image(p).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestFrmOptionsIcones : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> banc;
    std::unique_ptr<ServiceUiEnregistre> ui;
    std::unique_ptr<Contexte> contexte;
    std::unique_ptr<FrmOptions> options;
    frmMain *w = nullptr;

    QListWidget *liste() const { return options->ListeIcones(); }
    ListeImages &bibliotheque() const { return w->imgCONTENU(); }

    void ouvrir()
    {
        options->Ouvrir({w->MG(), [] {}, w, &w->imgCONTENU(), &w->imgContenuTemp()});
        options->Onglets(3)->click();
    }
    QString fichier(const QString &nom, const QByteArray &octets)
    {
        const QString chemin = banc->env.dossier->filePath(nom);
        return EcrireFichier(chemin, octets) ? chemin : QString();
    }
    QString ico32()
    {
        const QString chemin = banc->env.dossier->filePath(QStringLiteral("trente-deux.ico"));
        return EcrireIcoClassique(chemin, ImageTemoin(32)) ? chemin : QString();
    }
    QString ico256() { return fichier(QStringLiteral("grande.ico"), IcoPng({ImageTemoin(256)})); }
    // The label editor open in the list, if any.
    QLineEdit *editeur() const { return qobject_cast<QLineEdit *>(liste()->indexWidget(liste()->currentIndex())); }
    void commande(int i)
    {
        presser(options->ValDivers(i));
        QVERIFY(!options->ValDivers(i)->Value());
    }

private slots:
    void init()
    {
        banc = std::make_unique<Banc>();
        banc->env.creerBase(14);
        RemplirPetitCompte(); // "Messagerie" shows icon 5
        w = banc->ouvrir();
        w->show();
        ui = std::make_unique<ServiceUiEnregistre>();
        contexte = std::make_unique<Contexte>(*ui);
        options = std::make_unique<FrmOptions>(*contexte);
        ouvrir();
    }
    void cleanup()
    {
        options.reset();
        contexte.reset();
        ui.reset();
        banc.reset();
        w = nullptr;
    }

    void pageDesIcones()
    {
        QVERIFY(liste()->isVisibleTo(options.get()));
        QCOMPARE(options->L(7)->text(), QStringLiteral("Gestion des icônes"));
        QCOMPARE(options->ValDivers(0)->text(), QStringLiteral("Ajouter"));
        QCOMPARE(options->ValDivers(1)->text(), QStringLiteral("Modifier"));
        QCOMPARE(options->ValDivers(2)->text(), QStringLiteral("Valider"));
        QCOMPARE(liste()->count(), 14);
        QCOMPARE(liste()->item(4)->text(), QStringLiteral("Icône 5"));
        QCOMPARE(liste()->item(4)->icon().pixmap(18, 18).toImage().convertToFormat(QImage::Format_RGB32),
                 image(bibliotheque(), 5));
    }

    void ajouterPuisValider()
    {
        const QList<Icone> avant = ListeIcones();
        ui->fichiersOuverts << ico32();
        commande(0);
        QCOMPARE(ui->filtres, QStringList{QStringLiteral("Fichiers icones|*.ico")});
        // In memory only, the new icon named at once.
        QCOMPARE(bibliotheque().nombre(), 15);
        QCOMPARE(bibliotheque().cle(15), QStringLiteral("A 15"));
        QCOMPARE(bibliotheque().tag(15), QString());
        QCOMPARE(liste()->count(), 15);
        QCOMPARE(liste()->currentRow(), 14);
        QVERIFY(liste()->item(14)->isSelected());
        QVERIFY(editeur());
        QCOMPARE(ListeIcones(), avant);
        QCOMPARE(w->MG()->imgCONTENU().nombre(), 14);

        editeur()->setText(QStringLiteral("Clé USB"));
        commande(2);
        QVERIFY(contexte->IconesModifiees);
        const QList<Icone> apres = ListeIcones();
        QCOMPARE(apres.size(), 15);
        QCOMPARE(apres.mid(0, 14), avant); // the other rows byte for byte
        QCOMPARE(apres.at(14).Num, 15);
        QCOMPARE(apres.at(14).Libelle, QStringLiteral("Clé USB"));
        const QByteArray &bmp = apres.at(14).ico;
        QVERIFY(bmp.startsWith("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));
        const QImage stockee = QImage::fromData(bmp).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(stockee.size(), QSize(18, 18));
        QCOMPARE(stockee, image(bibliotheque(), 15));
        // The grid took the new library.
        QCOMPARE(w->MG()->imgCONTENU().nombre(), 15);
        QCOMPARE(image(w->MG()->imgCONTENU(), 15), stockee);
        QCOMPARE(w->MG()->imgCONTENU().tag(15), QString());
        QVERIFY(!editeur());

        // The picker has not reloaded yet: another command leaves the flag set. And a second
        // "Valider" changes no byte.
        commande(0);
        QVERIFY(contexte->IconesModifiees);
        QCOMPARE(liste()->count(), 15);
        QCOMPARE(liste()->currentRow(), 14);
        commande(2);
        QCOMPARE(ListeIcones(), apres);
    }

    void modifierPuisValider()
    {
        const QList<Icone> avant = ListeIcones();
        const QImage cinquieme = image(bibliotheque(), 5);
        liste()->setCurrentRow(4);
        ui->fichiersOuverts << ico256();
        commande(1);
        QCOMPARE(bibliotheque().nombre(), 14);
        QCOMPARE(bibliotheque().cle(5), QStringLiteral("A 5"));
        QCOMPARE(bibliotheque().tag(5), QStringLiteral("Icône 5"));
        QVERIFY(image(bibliotheque(), 5) != cinquieme);
        QCOMPARE(image(bibliotheque(), 5).size(), QSize(18, 18));
        QCOMPARE(liste()->currentRow(), 4);
        QVERIFY(editeur());
        QCOMPARE(ListeIcones(), avant);

        commande(2);
        const QList<Icone> apres = ListeIcones();
        QCOMPARE(apres.at(4).Num, 5);
        QCOMPARE(QImage::fromData(apres.at(4).ico).convertToFormat(QImage::Format_RGB32), image(bibliotheque(), 5));
        for (int k = 0; k < 14; ++k)
            if (k != 4)
                QCOMPARE(apres.at(k), avant.at(k));
        // "Messagerie" shows icon 5: the grid draws it from its copy, which now holds the new picture.
        QCOMPARE(image(w->MG()->imgCONTENU(), 5), image(bibliotheque(), 5));
    }

    void modifierAnnuleRenomme()
    {
        const QList<Icone> avant = ListeIcones();
        liste()->setCurrentRow(2);
        commande(1);
        QCOMPARE(ui->demandesDeFichier, 1);
        QVERIFY(editeur());
        editeur()->setText(QStringLiteral("Renommée"));
        commande(2);
        QList<Icone> attendues = avant;
        attendues[2].Libelle = QStringLiteral("Renommée");
        QCOMPARE(ListeIcones(), attendues);
    }

    void modifierSansSelection()
    {
        liste()->clearSelection();
        liste()->setCurrentRow(-1);
        commande(1);
        QCOMPARE(ui->demandesDeFichier, 0);
        QCOMPARE(bibliotheque().nombre(), 14);
    }

    // "Modifier" waits until an icon is selected: greyed until then, and a click on it asks for
    // no file. Whatever leaves the list without a selection greys it again.
    void modifierAttendUneSelection()
    {
        QVERIFY(liste()->selectedItems().isEmpty());
        QVERIFY(!options->ValDivers(1)->isEnabled());
        QVERIFY(options->ValDivers(0)->isEnabled());
        QTest::mouseClick(options->ValDivers(1), Qt::LeftButton);
        QCOMPARE(ui->demandesDeFichier, 0);

        liste()->setCurrentRow(4);
        QVERIFY(options->ValDivers(1)->isEnabled());
        QTest::mouseClick(options->ValDivers(1), Qt::LeftButton); // cancelled: the label opens
        QCOMPARE(ui->demandesDeFichier, 1);
        QVERIFY(editeur());
        QVERIFY(options->ValDivers(1)->isEnabled());

        liste()->clearSelection();
        QVERIFY(!options->ValDivers(1)->isEnabled());

        // The icon just added is selected.
        ui->fichiersOuverts << ico32();
        commande(0);
        QCOMPARE(liste()->currentRow(), 14);
        QVERIFY(options->ValDivers(1)->isEnabled());

        // Another main window's library: nothing is selected in the new list.
        options->Im_Commande_Click();
        w = banc->ouvrir();
        ouvrir();
        QVERIFY(liste()->selectedItems().isEmpty());
        QVERIFY(!options->ValDivers(1)->isEnabled());
    }

    void fichierIllisibleRefuse_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::newRow("Ajouter") << 0;
        QTest::newRow("Modifier") << 1;
    }
    void fichierIllisibleRefuse()
    {
        QFETCH(int, bouton);
        const QString faux = fichier(QStringLiteral("faux.ico"), QByteArray("pas une image"));
        QList<QImage> avant;
        for (int p = 1; p <= bibliotheque().nombre(); ++p)
            avant.append(image(bibliotheque(), p));
        liste()->setCurrentRow(3);
        ui->fichiersOuverts << faux;
        commande(bouton);
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY(ui->messages.at(0).texte.contains(faux));
        QCOMPARE(ui->messages.at(0).icone, ServiceUi::Icone::Erreur);
        QCOMPARE(bibliotheque().nombre(), 14);
        for (int p = 1; p <= 14; ++p)
            QCOMPARE(image(bibliotheque(), p), avant.at(p - 1));
        QCOMPARE(liste()->count(), 14);
    }

    // Another main window (change of account, other database) brings its own library: the list
    // shows it, not the icon added but never stored in the window that is gone.
    void autreFenetrePrincipale()
    {
        ui->fichiersOuverts << ico32();
        commande(0);
        QCOMPARE(liste()->count(), 15);
        options->Im_Commande_Click();
        w = banc->ouvrir();
        ouvrir();
        QCOMPARE(liste()->count(), 14);
        commande(2);
        QCOMPARE(ListeIcones().size(), 14);
    }
};

QTEST_MAIN(TestFrmOptionsIcones)
#include "tst_frmoptions_icones.moc"
