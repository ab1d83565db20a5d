// Figures of the search dialog on a large account: from the click on "Valider" to the result
// list filled and painted.
#include "boutonbascule.h"
#include "contexte.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "frmrecherche.h"
#include "grillebanc.h"
#include "hotegrille.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

using namespace cofrelis;

namespace {

// Hands the search dialog the grid built in main and nothing more: storing, loading and refreshing
// are empty, so each search runs only on the rows RemplirGrille put there.
class Hote : public HoteGrille
{
public:
    MyCoolGrid *MG() const override { return grille; }
    void MemoriserMG() override {}
    void ChargerMG() override {}
    void RaffraichirMG() override {}
    MyCoolGrid *grille = nullptr;
};

// A fixed sixteen-character title for row n: the seed n * 2654435761 + 7 drives a linear
// congruential sequence, and each step's bits from 16 upward, taken modulo the alphabet's length,
// pick one letter. The same n always gives the same title, so every run searches the same texts.
QString titre(int n)
{
    static const QString lettres = QStringLiteral("abcdefghijklmnopqrstuvwxyzéèàABCDEFGHIJ");
    QString t;
    unsigned x = unsigned(n) * 2654435761u + 7u;
    for (int i = 0; i < 16; ++i) {
        x = x * 1103515245u + 12345u;
        t += lettres.at(int((x >> 16) % unsigned(lettres.size())));
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The program folder and the user-scope settings both point into the temporary folder before
    // CreerBase runs, so the search works on a fresh database.
    qputenv("COFRELIS_HOME", tmp.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.path());
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), {});

    constexpr int Dossiers = 1000, ParDossier = 100;
    Hote hote;
    MyCoolGrid grille;
    hote.grille = &grille;
    // Only field 0 varies, from the grid row number. Folder rows also take a row number, so
    // document titles skip those values.
    banc::RemplirGrille(grille, Dossiers, ParDossier, [](int ligne, int k) -> QString {
        static const QString autres[] = {QString(), QStringLiteral("login"), QStringLiteral("secret"),
                                         QStringLiteral("https://exemple.fr"), QString(), QStringLiteral("01/02/2023"),
                                         QString(), QStringLiteral("remarque")};
        return k == 0 ? titre(ligne) : autres[k];
    });

    ServiceUiScripte ui;
    Contexte contexte(ui);
    auto *dialogue = new FrmRecherche(contexte, hote);
    dialogue->show();
    app.processEvents();

    std::printf("Recherche sur %d documents / %d dossiers (du clic à la liste remplie et peinte)\n",
                Dossiers * ParDossier, Dossiers);
    struct Cas
    {
        const char *nom;
        QString requete;
        bool dossiers;
    };
    const Cas cas[] = {{"document, peu de réponses", QStringLiteral("abc"), false},
                       {"document, presque tout", QStringLiteral("a"), false},
                       {"dossier", QStringLiteral("dossier 9"), true}};
    for (const Cas &c : cas) {
        // Option 0 searches folders, option 1 documents.
        dialogue->OptRec(c.dossiers ? 0 : 1)->setChecked(true);
        dialogue->Saisie()->setText(c.requete);
        // Best of five rounds, in ms.
        double meilleur = 1e30;
        for (int essai = 0; essai < 5; ++essai) {
            QElapsedTimer t;
            t.start();
            // The toggle is put into its pressed state before its click handler is called
            // directly, standing in for the user's click on "Valider".
            dialogue->OInterface(0)->setValue(true);
            dialogue->OInterface_Click(0);
            // Grabbing the viewport forces the result list to paint, so the time covers the
            // painting and not only the filling.
            dialogue->Liste()->viewport()->grab();
            meilleur = std::min(meilleur, double(t.nsecsElapsed()) / 1e6);
        }
        // The entry count is the one left by the last round.
        std::printf("  %-28s : %7.1f ms, %lld entrées\n", c.nom, meilleur, static_cast<long long>(dialogue->entrees().size()));
    }
    // The dialog was created without a parent, so it is unloaded here before the grid it refers to
    // is destroyed.
    dialogue->decharger();
    return 0;
}
