#include "chargement.h"

#include "base.h"
#include "chiffre.h"
#include "donnees.h"

#include <algorithm>

namespace cofrelis {

QString NombreAvecEspace(long long n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

namespace {

constexpr qsizetype TailleBloc = 1 << 20; // code units per block of deciphered texts

// A stored title kept only for sorting, as the database gave it.
struct Cle
{
    long long rowid;
    qsizetype debut; // in the titles' buffer
    qint32 longueur;
    bool nul;
};

} // namespace

char16_t *CompteLu::place(qsizetype n)
{
    if (n > m_libre) {
        const qsizetype taille = std::max(TailleBloc, n);
        m_blocs.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(taille)));
        m_suivant = m_blocs.back().get();
        m_libre = taille;
    }
    return m_suivant;
}

void CompteLu::prendre(qsizetype n)
{
    m_suivant += n;
    m_libre -= n;
}

void CompteLu::zone(const Document &d, QStringList &zone) const
{
    zone.resize(13);
    qint32 debut = 0;
    for (int k = 0; k < 8; ++k) {
        const qint32 fin = d.fins[size_t(k)];
        zone[k] = (d.nuls >> k) & 1 ? QString()
                                     : QString::fromRawData(reinterpret_cast<const QChar *>(d.textes + debut), fin - debut);
        debut = fin;
    }
    zone[8] = QString::number(d.numIcone);
    zone[9] = QString::number(m_numCompte);
    zone[10] = QString::number(d.num);
    zone[11] = QString::number(d.numDossier);
    zone[12] = QString();
}

CompteLu LireCompteLu(int numCompte, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return LireCompteLu(b, numCompte);
}

CompteLu LireCompteLu(Base &b, int numCompte)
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
    std::vector<int> numsDossiers;
    numsDossiers.reserve(size_t(dossiers.size()));
    for (const Dossier &d : dossiers)
        numsDossiers.push_back(d.Num);
    std::sort(numsDossiers.begin(), numsDossiers.end());

    CompteLu compte;
    compte.m_numCompte = numCompte;
    std::vector<Cle> cles;
    QByteArray titres; // stored titles, for the sort only
    ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) {
        // A document of a folder the account does not have is never shown.
        if (!std::binary_search(numsDossiers.begin(), numsDossiers.end(), l.NumDossier))
            return;
        qsizetype taille = 0;
        for (const QByteArrayView &champ : l.Champs)
            taille += champ.size();
        char16_t *textes = compte.place(taille);
        CompteLu::Document d;
        d.num = l.Num;
        d.numDossier = l.NumDossier;
        d.numIcone = l.NumIcone;
        d.textes = textes;
        qint32 fin = 0;
        for (int k = 0; k < 8; ++k) {
            if (l.Null[k])
                d.nuls |= quint8(1 << k);
            else
                fin += qint32(DecrypterVers(l.Champs[k], textes + fin));
            d.fins[size_t(k)] = fin;
        }
        compte.prendre(fin);
        cles.push_back({l.rowid, titres.size(), qint32(l.Champs[0].size()), l.Null[0]});
        titres.append(l.Champs[0]);
        compte.m_documents.push_back(d);
    });

    // By folder, then as the database orders the stored titles (Null first); equal titles keep
    // the order of their numbers, as when each folder was read through its index.
    std::vector<qsizetype> ordre(compte.m_documents.size());
    for (size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = qsizetype(i);
    const auto &docs = compte.m_documents;
    std::sort(ordre.begin(), ordre.end(), [&](qsizetype x, qsizetype y) {
        const CompteLu::Document &a = docs[size_t(x)], &b2 = docs[size_t(y)];
        if (a.numDossier != b2.numDossier)
            return a.numDossier < b2.numDossier;
        const Cle &ca = cles[size_t(x)], &cb = cles[size_t(y)];
        if (ca.nul != cb.nul)
            return ca.nul;
        if (!ca.nul) {
            const int c = ComparerFrancais(QByteArrayView(titres.constData() + ca.debut, ca.longueur),
                                           QByteArrayView(titres.constData() + cb.debut, cb.longueur));
            if (c != 0)
                return c < 0;
        }
        if (a.num != b2.num)
            return a.num < b2.num;
        return ca.rowid < cb.rowid;
    });
    titres.clear();
    titres.squeeze();
    std::vector<CompteLu::Document> tries;
    tries.reserve(ordre.size());
    for (qsizetype i : ordre)
        tries.push_back(docs[size_t(i)]);
    compte.m_documents = std::move(tries);

    compte.m_dossiers.reserve(dossiers.size());
    for (const Dossier &d : dossiers) {
        CompteLu::Dossier dl;
        dl.titre = QLatin1Char(' ') + d.Nom;
        dl.id = NombreAvecEspace(d.Num);
        dl.num = d.Num;
        const auto [premier, fin] = std::equal_range(
            compte.m_documents.begin(), compte.m_documents.end(), d.Num,
            [](const auto &g, const auto &h) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, int>)
                    return g < h.numDossier;
                else
                    return g.numDossier < h;
            });
        dl.premier = premier - compte.m_documents.begin();
        dl.fin = fin - compte.m_documents.begin();
        compte.m_dossiers.append(std::move(dl));
    }
    return compte;
}

QList<DossierCharge> LireCompte(int numCompte, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return LireCompte(b, numCompte);
}

QList<DossierCharge> LireCompte(Base &b, int numCompte)
{
    const CompteLu compte = LireCompteLu(b, numCompte);
    QList<DossierCharge> resultat;
    resultat.reserve(compte.dossiers().size());
    QStringList zone;
    for (const CompteLu::Dossier &d : compte.dossiers()) {
        DossierCharge dc;
        dc.titre = d.titre;
        dc.id = d.id;
        dc.num = d.num;
        for (qsizetype i = d.premier; i < d.fin; ++i) {
            const CompteLu::Document &doc = compte.documents()[size_t(i)];
            compte.zone(doc, zone);
            DocumentCharge c;
            for (const QString &texte : zone)
                c.zone.append(texte.isNull() ? QString() : QString(texte.constData(), texte.size()));
            c.icone = CompteLu::icone(doc);
            c.numCompte = numCompte;
            c.num = doc.num;
            c.numDossier = doc.numDossier;
            dc.documents.append(std::move(c));
        }
        resultat.append(std::move(dc));
    }
    return resultat;
}

QList<IconeChargee> LireBibliotheque(TrousseauCles *cles)
{
    QList<Icone> icones;
    try {
        icones = ListeIcones(cles);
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

int ChercherNouveauNumDossier(TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return NouveauNumDossier(b);
}

} // namespace cofrelis
