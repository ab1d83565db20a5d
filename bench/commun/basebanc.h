#pragma once
// A database as a heavy user fills it: many documents with every field filled.
#include "base.h"
#include "chiffre.h"

namespace cofrelis {

// Adds to account 1 `dossiers` folders (numbered from 100) and `documents` documents spread
// over them, in one transaction.
inline void RemplirBaseBanc(Base &b, int dossiers, int documents)
{
    b.debuter();
    Requete d = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (1, ?1, ?2)"));
    for (int i = 0; i < dossiers; ++i) {
        d.lier(1, 100 + i).lier(2, QStringLiteral("Dossier %1").arg(i, 4, 10, QLatin1Char('0')));
        d.executer();
        d.reinitialiser();
    }
    Requete r = b.preparer(QStringLiteral(
        "INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, MotDePasse, Url, Fichier, "
        "DateDebut, DateFin, Remarques, NumIcone) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
    for (int n = 0; n < documents; ++n) {
        r.lier(1, n + 1).lier(2, 100 + n % dossiers);
        r.lier(3, Crypter(QStringLiteral("Site numéro %1").arg(n)));
        r.lier(4, Crypter(QStringLiteral("utilisateur%1@exemple.fr").arg(n)));
        r.lier(5, Crypter(QStringLiteral("Mdp-%1-x!Q").arg(n * 7919)));
        r.lier(6, Crypter(QStringLiteral("https://www.exemple%1.fr/connexion").arg(n)));
        r.lier(7, Crypter(QString()));
        r.lier(8, Crypter(QStringLiteral("01/02/2020")));
        r.lier(9, Crypter(QStringLiteral("31/12/2030")));
        r.lier(10, Crypter(QStringLiteral("Remarque sur le document %1").arg(n)));
        r.lier(11, n % 9);
        r.executer();
        r.reinitialiser();
    }
    b.valider();
}

} // namespace cofrelis
