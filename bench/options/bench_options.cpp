// The export at 100,000 documents: the four files written, from a plain view and from the grid
// widget itself, next to what the disk takes to write the same bytes; then the options dialog's
// opening (files written, preview shown and painted) and a tab change. Figures printed, never
// asserted.
#include "apercuexport.h"
#include "contexte.h"
#include "donnees.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "fichiersexport.h"
#include "frmoptions.h"
#include "grillebanc.h"
#include "mycoolgrid.h"
#include "vuemycoolgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace cofrelis;

namespace {

constexpr int ParDossier = 100;
int Dossiers = 1000; // the first argument may change it, for a quick run under a checker
constexpr int Essais = 3;

// Each field a plausible length, with accents, "°" and markup as real accounts have.
QString champ(int ligne, int k)
{
    static const QString champs[8] = {QStringLiteral("Compte bancaire n° "), QStringLiteral("jean.dupont"),
                                      QStringLiteral("s3cr3t-été!"), QStringLiteral("https://exemple.fr/connexion"),
                                      QString(), QStringLiteral("01/02/2020"), QString(),
                                      QStringLiteral("Remarque & notes <b>")};
    return k == 0 ? champs[0] + QString::number(ligne) : champs[k];
}

// 1,000 folders of 100 documents, without any widget behind.
class GrilleSynthese : public VueGrille
{
public:
    int RowCount() const override { return 2 + Dossiers * (ParDossier + 1); }
    bool IsLigneParent(int ligne) const override { return ligne >= 2 && (ligne - 2) % (ParDossier + 1) == 0; }
    QString texte(int ligne, int colonne) const override
    {
        if (IsLigneParent(ligne))
            return QStringLiteral(" Dossier %1").arg(ligne);
        return champ(ligne, colonne - ColonneTitre);
    }
};

// The same account in the grid widget, as the main window loads it.
void remplir(MyCoolGrid &grille)
{
    banc::RemplirGrille(grille, Dossiers, ParDossier, champ);
}

constexpr FormatExport Ordre[] = {FormatExport::Texte, FormatExport::Csv, FormatExport::Html, FormatExport::Xml};

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Best and worst of a few runs, so that the machine's other work shows.
template<typename F>
void mesurer(const char *quoi, F &&f)
{
    double meilleur = 1e30, pire = 0;
    for (int essai = 0; essai < Essais; ++essai) {
        QElapsedTimer t;
        t.start();
        f();
        meilleur = std::min(meilleur, ms(t));
        pire = std::max(pire, ms(t));
    }
    std::printf("  %-58s %7.0f ms (worst %.0f)\n", quoi, meilleur, pire);
}

// The disk alone: the four files' bytes, already built, written in pieces of a megabyte.
void ecrireTelQuel(const QList<QByteArray> &fichiers, const QString &dossier)
{
    int n = 0;
    for (const QByteArray &octets : fichiers) {
        const QByteArray nom = QFile::encodeName(dossier + QStringLiteral("/disque%1").arg(n++));
        const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        for (qsizetype i = 0; fd >= 0 && i < octets.size(); i += 1 << 20)
            if (::write(fd, octets.constData() + i, size_t(std::min<qsizetype>(1 << 20, octets.size() - i))) < 0)
                break;
        if (fd >= 0)
            ::close(fd);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        Dossiers = std::max(1, QByteArray(argv[1]).toInt());
    QTemporaryDir dossier;
    qputenv("COFRELIS_HOME", dossier.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dossier.path());
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), {});
    PreparerDossierEdition(dossierProgramme());
    const QString edition = dossierProgramme() + QStringLiteral("/edition");

    const GrilleSynthese synthese;
    MyCoolGrid grille;
    remplir(grille);
    const VueMyCoolGrid vue(grille);

    std::printf("Export of %d documents in %d folders (goal: four files <= 1000 ms)\n", Dossiers * ParDossier, Dossiers);
    qsizetype total = 0;
    QList<QByteArray> fichiers;
    for (FormatExport f : Ordre) {
        fichiers.append(CreerFichierExport(synthese, f));
        total += fichiers.last().size();
        std::printf("  %-12s %6.1f MB\n", qPrintable(QFileInfo(CheminExport(dossierProgramme(), f)).fileName()),
                    fichiers.last().size() / 1e6);
    }
    mesurer("four files built, not written (plain view)", [&] {
        std::vector<std::pair<FormatExport, SortieExport>> nulle;
        for (FormatExport f : Ordre)
            nulle.emplace_back(f, [](QByteArrayView) {});
        EcrireFichiersExport(synthese, nulle);
    });
    mesurer("four files written (plain view)", [&] { EcrireExports(synthese, dossierProgramme()); });
    mesurer("four files written (grid widget behind the view)", [&] { EcrireExports(vue, dossierProgramme()); });
    mesurer("the disk alone: the same bytes written as they are", [&] { ecrireTelQuel(fichiers, edition); });
    std::printf("  (%.0f MB in all)\n", total / 1e6);
    fichiers.clear();
    for (int n = 0; n < 4; ++n)
        QFile::remove(edition + QStringLiteral("/disque%1").arg(n));

    // The main window's grid is on screen when its toolbar opens the dialog: the process has
    // already loaded its fonts and painted once.
    grille.resize(900, 600);
    grille.show();
    QApplication::processEvents();
    grille.grab();

    std::printf("Options dialog over the grid widget (goal: usable <= 1000 ms after the click)\n");
    ServiceUiScripte ui;
    Contexte contexte(ui);
    FrmOptions options(contexte);
    const FrmOptions::Hote hote{&grille, {}, nullptr};
    for (int essai = 0; essai < Essais; ++essai) {
        QElapsedTimer t;
        t.start();
        options.Ouvrir(hote); // the first time runs the load step
        QApplication::processEvents();
        options.grab(); // painted, preview included
        const double ouverture = ms(t);
        // Away from the export tab and back to it: both pages respond.
        double onglets = 0;
        for (int onglet : {1, 0}) {
            t.start();
            options.Onglets_Click(onglet);
            QApplication::processEvents();
            options.grab();
            onglets = std::max(onglets, ms(t));
        }
        std::printf("  %-58s %7.0f ms, then a tab change %.0f ms\n",
                    essai == 0 ? "first opening: files written, preview shown and painted"
                               : "reopening: files written again, preview shown and painted",
                    ouverture, onglets);
        options.Im_Commande_Click();
    }

    std::printf("Preview alone, file already written\n");
    EcrireExports(synthese, dossierProgramme());
    for (FormatExport f : {FormatExport::Html, FormatExport::Texte}) {
        ApercuExport apercu;
        apercu.resize(360, 280);
        apercu.show();
        mesurer(f == FormatExport::Html ? "edition.htm shown and painted" : "edition.txt shown and painted", [&] {
            apercu.Navigate2(CheminExport(dossierProgramme(), f), f == FormatExport::Html);
            QApplication::processEvents();
            apercu.grab();
        });
    }
    SupprimerExports(dossierProgramme());
    return 0;
}
