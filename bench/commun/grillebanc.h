#pragma once
// A large account in the grid widget, as the main window loads it, for the benchmarks.
#include "mycoolgrid.h"

#include <functional>

namespace cofrelis::banc {

// `dossiers` folders of `parDossier` documents; the text of field k (0 to 7) of the document of
// grid row `ligne` comes from `champ`.
inline void RemplirGrille(MyCoolGrid &grille, int dossiers, int parDossier,
                          const std::function<QString(int ligne, int k)> &champ)
{
    grille.setNbColonnes(7);
    grille.AddSection({QStringLiteral("Titre"), QStringLiteral("Login"), QStringLiteral("Mot de passe"), QStringLiteral("Url"),
                       QStringLiteral("Fichier"), QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Remarques")},
                      2, 2);
    grille.AddTitle(QStringLiteral("Banc d'essai"));
    grille.setRedraw(false);
    int ligne = 2;
    for (int d = 0; d < dossiers; ++d) {
        QVariant id = QString::number(d + 1);
        grille.AddParent(QStringLiteral(" Dossier %1").arg(ligne++), id);
        for (int i = 0; i < parDossier; ++i) {
            QStringList zone;
            for (int k = 0; k < 8; ++k)
                zone.append(champ(ligne, k));
            while (zone.size() < 13)
                zone.append(QString());
            grille.AddFils(zone, id.toInt(), 2, 0, 1, d * parDossier + i + 1, d + 1);
            ++ligne;
        }
    }
    grille.setRedraw(true);
}

} // namespace cofrelis::banc
