#pragma once
// A main window on a small account, with a scripted dialog service and a screen the test sets.
#include "boutonbascule.h"
#include "contexte.h"
#include "frmmain.h"
#include "mycoolgrid.h"
#include "outilstest.h"
#include "serviceui.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

namespace cofrelis::test {

class NavigationTest : public Navigation
{
public:
    explicit NavigationTest(Contexte &c) : contexte(c) {}
    void afficherPrincipale() override { ++principales; }
    void afficherLogin() override
    {
        ++logins;
        modesLogin.append(contexte.session.ModeLogin);
    }
    Contexte &contexte;
    int principales = 0;
    int logins = 0;
    QList<int> modesLogin;
};

// The small account: " Banque" with two documents, " Courrier" with one, " Vide" with none.
inline void RemplirPetitCompte()
{
    EnregistrerDossier(1, QStringLiteral("Courrier"), 12);
    EnregistrerDossier(1, QStringLiteral("Banque"), 11);
    EnregistrerDossier(1, QStringLiteral("Vide"), 13);
    AjouterDocument(1, 1, 11, {QStringLiteral("Ma banque"), QStringLiteral("jean.dupont"), QStringLiteral("s3cr3t!"),
                               QStringLiteral("https://banque.example"), QString(), QStringLiteral("01/02/2020"),
                               QString(), QStringLiteral("Compte courant")}, 3);
    AjouterDocument(1, 2, 11, {QStringLiteral("Épargne"), QStringLiteral("jdupont"), QStringLiteral("motdepasse"),
                               QString(), QString(), QString(), QString(), QString()});
    AjouterDocument(1, 3, 12, {QStringLiteral("Messagerie"), QStringLiteral("jean@example.org"),
                               QStringLiteral("azerty"), QStringLiteral("https://mail.example"), QString(),
                               QString(), QStringLiteral("31/12/2030"), QStringLiteral("Personnel")}, 5);
}

struct Banc
{
    Environnement env;
    QTemporaryDir xdg;
    ServiceUiScripte ui;
    Contexte contexte{ui};
    NavigationTest navigation{contexte};
    QPointer<frmMain> fenetre;

    Banc()
    {
        qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
        contexte.navigation = &navigation;
        contexte.session.NumCompteCourant = 1;
        contexte.session.LoginCourant = QStringLiteral("jean");
    }
    ~Banc() { delete fenetre.data(); }

    // A 1920 × 1080 screen unless told otherwise.
    frmMain *ouvrir(const QRect &ecran = QRect(0, 0, 1920, 1080))
    {
        delete fenetre.data();
        fenetre = new frmMain(contexte, nullptr, [ecran] { return ecran; });
        return fenetre;
    }

    // The small account in a new database, its main window made on this screen and shown unless
    // told otherwise.
    frmMain *ouvrirPetitCompte(const QRect &ecran = QRect(0, 0, 1920, 1080), bool montrer = true)
    {
        env.creerBase();
        RemplirPetitCompte();
        ouvrir(ecran);
        if (montrer)
            fenetre->show();
        return fenetre;
    }

    MyCoolGrid *grille() const { return fenetre->MG(); }

    // The grid row whose column holds this text; -1 when none does.
    int ligne(int colonne, const QString &texte) const
    {
        for (int r = 0; r < grille()->RowCount; ++r) {
            int l = 0, h = 0, ht = 0;
            if (grille()->GetColumnInfos(r, colonne, l, h, ht) == texte)
                return r;
        }
        return -1;
    }
    QString texte(int ligne, int colonne) const
    {
        int l = 0, h = 0, ht = 0;
        return grille()->GetColumnInfos(ligne, colonne, l, h, ht);
    }
    QList<int> actifs() const
    {
        QList<int> l;
        for (int i = 10; i <= 16; ++i)
            if (fenetre->Boutons(i)->isEnabled())
                l.append(i);
        return l;
    }
    // Presses a latching button the way a click does.
    void presser(int bouton)
    {
        fenetre->Boutons(bouton)->setValue(true);
        fenetre->Boutons_Click(bouton);
    }
    // Selects a document row and lays the editors over it with the edit command.
    void editer(int ligneDocument)
    {
        grille()->SelectLine(ligneDocument);
        presser(15);
        QVERIFY(fenetre->SaisieVisible());
    }
    // The same on the document of this title.
    void editer(const QString &titre) { editer(ligne(3, titre)); }
    void focaliser(int index)
    {
        fenetre->Saisie(index)->setFocus();
        QTRY_VERIFY(fenetre->Saisie(index)->hasFocus());
    }
};

} // namespace cofrelis::test
