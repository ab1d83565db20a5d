#include "chargement.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"

namespace cofrelis {

QString NombreAvecEspace(long long n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

QList<DossierCharge> LireCompte(int numCompte)
{
    Base b = OuvrirBase();
    return LireCompte(b, numCompte);
}

QList<DossierCharge> LireCompte(Base &b, int numCompte)
{
    QList<Dossier> dossiers = DossiersDuCompte(b, numCompte);
    if (dossiers.isEmpty()) {
        // Looked at again under the write lock: another program may be copying them too.
        Transaction t(b);
        if (DossiersDuCompte(b, numCompte).isEmpty())
            GenererDossiersDefaut(b, numCompte);
        t.valider();
        dossiers = DossiersDuCompte(b, numCompte);
    }

    QList<DossierCharge> resultat;
    resultat.reserve(dossiers.size());
    LecteurDocuments lecteur(b);
    for (const Dossier &d : dossiers) {
        DossierCharge dc;
        dc.titre = QLatin1Char(' ') + d.Nom;
        dc.id = NombreAvecEspace(d.Num);
        dc.num = d.Num;
        const QList<Document> docs = lecteur.duDossier(d.NumCompte, d.Num);
        dc.documents.reserve(docs.size());
        for (const Document &doc : docs) {
            DocumentCharge c;
            c.zone.reserve(13);
            for (int k = 0; k < 8; ++k)
                c.zone.append(doc.Null[k] ? QString() : Decrypter(doc.Champs[k]));
            c.zone.append(QString::number(doc.NumIcone));
            c.zone.append(QString::number(numCompte));
            c.zone.append(QString::number(doc.Num));
            c.zone.append(QString::number(doc.NumDossier));
            c.zone.append(QString());
            c.icone = doc.NumIcone == 0 ? 2 : doc.NumIcone;
            c.numCompte = numCompte;
            c.num = doc.Num;
            c.numDossier = doc.NumDossier;
            dc.documents.append(std::move(c));
        }
        resultat.append(std::move(dc));
    }
    return resultat;
}

QList<IconeChargee> LireBibliotheque()
{
    QList<Icone> icones;
    try {
        icones = ListeIcones();
    } catch (const ErreurBase &) {
        return {};
    }
    QList<IconeChargee> resultat;
    resultat.reserve(icones.size());
    for (const Icone &i : icones) {
        // A picture that cannot be read keeps its place, empty: the icon number is its position.
        QImage image;
        image.loadFromData(i.ico);
        resultat.append({QLatin1Char('A') + NombreAvecEspace(i.Num), image, i.Libelle});
    }
    return resultat;
}

int ChercherNouveauNumDossier()
{
    Base b = OuvrirBase();
    return NouveauNumDossier(b);
}

} // namespace cofrelis
