// The export at 100,000 documents: the four files written, and the options dialog shown with
// its preview and a tab change. Figures printed, never asserted.
#include "apercuexport.h"
#include "dossieredition.h"
#include "dossierprogramme.h"
#include "fichiersexport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace cofrelis;

namespace {

// 1,000 folders of 100 documents, each field a plausible length.
class GrilleSynthese : public VueGrille
{
public:
    static constexpr int ParDossier = 100;
    int RowCount() const override { return 2 + 1000 * (ParDossier + 1); }
    bool IsLigneParent(int ligne) const override { return ligne >= 2 && (ligne - 2) % (ParDossier + 1) == 0; }
    QString texte(int ligne, int colonne) const override
    {
        if (IsLigneParent(ligne))
            return QStringLiteral(" Dossier %1").arg(ligne);
        static const QString champs[8] = {QStringLiteral("Compte bancaire n° "), QStringLiteral("jean.dupont"),
                                          QStringLiteral("s3cr3t-été!"), QStringLiteral("https://exemple.fr/connexion"),
                                          QString(), QStringLiteral("01/02/2020"), QString(),
                                          QStringLiteral("Remarque & notes <b>")};
        const QString &c = champs[colonne - ColonneTitre];
        return colonne == ColonneTitre ? c + QString::number(ligne) : c;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    qputenv("COFRELIS_HOME", dossier.path().toUtf8());
    PreparerDossierEdition(dossierProgramme());
    const GrilleSynthese grille;

    QElapsedTimer t;
    for (int essai = 0; essai < 3; ++essai) {
        t.start();
        qsizetype octets = 0;
        for (FormatExport f : {FormatExport::Texte, FormatExport::Csv, FormatExport::Html, FormatExport::Xml})
            octets += CreerFichierExport(grille, f).size();
        std::printf("four files built in memory (%.0f MB): %lld ms\n", octets / 1e6, t.elapsed());

        t.start();
        EcrireExports(grille, dossierProgramme());
        std::printf("four export files, 100,000 documents: %lld ms (goal <= 1000)\n", t.elapsed());
    }
    for (FormatExport f : {FormatExport::Html, FormatExport::Texte, FormatExport::Csv, FormatExport::Xml})
        std::printf("  %s: %.1f MB\n", qPrintable(QFileInfo(CheminExport(dossierProgramme(), f)).fileName()),
                    QFileInfo(CheminExport(dossierProgramme(), f)).size() / 1e6);

    for (FormatExport f : {FormatExport::Html, FormatExport::Texte}) {
        ApercuExport apercu;
        apercu.resize(360, 280);
        apercu.show();
        t.start();
        apercu.Navigate2(CheminExport(dossierProgramme(), f), f == FormatExport::Html);
        QApplication::processEvents();
        apercu.grab(); // painted
        std::printf("preview of %s shown and painted: %lld ms (goal <= 1000)\n",
                    f == FormatExport::Html ? "edition.htm" : "edition.txt", t.elapsed());
    }
    SupprimerExports(dossierProgramme());
    return 0;
}
