#include "donnees.h"

#include "chiffre.h"
#include "espaces.h"
#include "fichiers.h"
#include "motdepasse.h"
#include "traces.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace cofrelis {

namespace {

const char *const NomsChampsDocument[12] = {"NumCompte", "Num", "NumDossier", "Titre", "LoginDocument", "MotDePasse",
                                            "Url", "Fichier", "DateDebut", "DateFin", "Remarques", "NumIcone"};

const QString Tri = QStringLiteral(" COLLATE FRANCAIS");

QString colonne(int numChamp)
{
    return QString::fromLatin1(NomsChampsDocument[numChamp]);
}

// A text field as stored: never Null once written, cut to what the field holds.
QString formeStockee(const QString &valeur)
{
    return CouperFormeStockee(valeur.isNull() ? QString(QLatin1String("")) : valeur);
}

// Sets one field of a document row by position: fields 3 to 10 hold a stored form, 11 a number.
void ecrireChamp(Base &b, long long rowid, int numChamp, const QString &valeur)
{
    Requete r = b.preparer(QStringLiteral("UPDATE Documents SET %1 = ?1 WHERE rowid = ?2").arg(colonne(numChamp)));
    if (numChamp == ChampNumIcone) {
        bool ok = false;
        const long long n = valeur.trimmed().toLongLong(&ok);
        if (!ok)
            throw ErreurBase(QStringLiteral("Numéro d'icône invalide : « %1 ».").arg(valeur));
        r.lier(1, n);
    } else {
        r.lier(1, formeStockee(valeur));
    }
    r.lier(2, rowid);
    r.executer();
}

QString couperNom(const QString &nom)
{
    QString coupe = nom.left(LongueurNomDossier);
    // Never half of a character outside the basic plane.
    if (coupe.size() == LongueurNomDossier && coupe.back().isHighSurrogate())
        coupe.chop(1);
    return coupe;
}

// The columns of a LigneDocument, in the order lireLigne reads them.
const QString ColonnesLigne = QStringLiteral("SELECT rowid, Num, NumDossier, Titre, LoginDocument, MotDePasse, Url, "
                                             "Fichier, DateDebut, DateFin, Remarques, NumIcone");

void lireLigne(const Requete &r, LigneDocument &l)
{
    l.rowid = r.entier(0);
    l.Num = int(r.entier(1));
    l.NumDossier = int(r.entier(2));
    for (int i = 0; i < 8; ++i) {
        l.Null[i] = r.estNull(3 + i);
        l.Champs[i] = r.utf8(3 + i);
    }
    l.NumIcone = int(r.entier(11));
}

// The row of (account, number, folder) that still holds what the caller saw of it; when two
// rows share the keys (a file put together by hand), the one seen.
std::optional<long long> rowidVu(Base &b, int numCompte, int numDocument, int numDossier, quint64 vue)
{
    Requete r = b.preparer(ColonnesLigne + QStringLiteral(" FROM Documents WHERE NumCompte = ?1 AND Num = ?2 "
                                                          "AND NumDossier = ?3 ORDER BY Titre%1").arg(Tri));
    r.lier(1, numCompte).lier(2, numDocument).lier(3, numDossier);
    LigneDocument l;
    while (r.suivante()) {
        lireLigne(r, l);
        if (EmpreinteDocument(l) == vue)
            return l.rowid;
    }
    return std::nullopt;
}

quint64 empreinteRowid(Base &b, long long rowid)
{
    Requete r = b.preparer(ColonnesLigne + QStringLiteral(" FROM Documents WHERE rowid = ?1"));
    r.lier(1, rowid);
    LigneDocument l;
    if (!r.suivante())
        return 0;
    lireLigne(r, l);
    return EmpreinteDocument(l);
}

std::optional<long long> rowidDocument(Base &b, int numCompte, int numDocument, int numDossier)
{
    Requete r = b.preparer(QStringLiteral("SELECT rowid FROM Documents WHERE NumCompte = ?1 AND Num = ?2 "
                                          "AND NumDossier = ?3 ORDER BY Titre%1 LIMIT 1").arg(Tri));
    r.lier(1, numCompte).lier(2, numDocument).lier(3, numDossier);
    if (!r.suivante())
        return std::nullopt;
    return r.entier(0);
}

} // namespace

QStringList DossiersModeles()
{
    return {QStringLiteral("Banque"), QStringLiteral("Courrier"), QStringLiteral("Internet"),
            QStringLiteral("Travail"), QStringLiteral("Personnel")};
}

void CreerBase(const QString &chemin, const QString &motDePasse, const QList<Icone> &icones)
{
    if (const QString refus = RefusMotDePasseBase(motDePasse); !refus.isEmpty())
        throw ErreurBase(refus);
    // A database path that is a link to a file not made yet is created where the link points,
    // with the database's own mode: renamed onto the link, the file would have been copied
    // through it with the umask's mode.
    const QString cible = CibleDesLiens(chemin);
    // Built under another name and renamed, so a failure never leaves a half-made database.
    const QString provisoire = cible + QStringLiteral(".creation");
    QFile::remove(provisoire);
    try {
        Base b = Base::creer(provisoire, motDePasse);
        b.debuter();
        b.executer(QStringLiteral("CREATE TABLE Compte (NumCompte INTEGER, Login TEXT, Pass TEXT)"));
        b.executer(QStringLiteral("CREATE TABLE Dossiers (NumCompte INTEGER, Num INTEGER, Nom TEXT)"));
        b.executer(QStringLiteral("CREATE TABLE Documents (NumCompte INTEGER, Num INTEGER, NumDossier INTEGER, "
                                  "Titre TEXT, LoginDocument TEXT, MotDePasse TEXT, Url TEXT, Fichier TEXT, "
                                  "DateDebut TEXT, DateFin TEXT, Remarques TEXT, NumIcone INTEGER)"));
        b.executer(QStringLiteral("CREATE TABLE Icones (Num INTEGER, ico BLOB, Libelle TEXT)"));
        b.executer(QStringLiteral("CREATE INDEX DossiersCompte ON Dossiers (NumCompte, Num)"));
        b.executer(QStringLiteral("CREATE INDEX DocumentsDossier ON Documents (NumCompte, NumDossier, Num)"));
        {
            Requete r = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (0, ?1, ?2)"));
            const QStringList modeles = DossiersModeles();
            for (int i = 0; i < modeles.size(); ++i) {
                r.lier(1, i + 1).lier(2, modeles.at(i));
                r.executer();
                r.reinitialiser();
            }
        }
        {
            Requete r = b.preparer(QStringLiteral("INSERT INTO Icones (Num, ico, Libelle) VALUES (?1, ?2, ?3)"));
            for (const Icone &i : icones) {
                r.lier(1, i.Num).lier(2, i.ico).lier(3, i.Libelle);
                r.executer();
                r.reinitialiser();
            }
        }
        b.valider();
    } catch (...) {
        QFile::remove(provisoire);
        throw;
    }
    if (!QFile::rename(provisoire, cible)) {
        QFile::remove(provisoire);
        throw ErreurBase(QStringLiteral("Impossible de créer la base « %1 » : le fichier ne peut pas être écrit.")
                             .arg(chemin));
    }
}

namespace {

// Why the open file lacks a table or a column the program reads or writes; empty when none.
QString problemeColonnes(Base &b)
{
    // Every column the program reads or writes, by table.
    static const QList<std::pair<const char *, QStringList>> tables = {
        {"Compte", {QStringLiteral("NumCompte"), QStringLiteral("Login"), QStringLiteral("Pass")}},
        {"Dossiers", {QStringLiteral("NumCompte"), QStringLiteral("Num"), QStringLiteral("Nom")}},
        {"Documents", [] {
             QStringList noms;
             for (const char *n : NomsChampsDocument)
                 noms.append(QString::fromLatin1(n));
             return noms;
         }()},
        {"Icones", {QStringLiteral("Num"), QStringLiteral("ico"), QStringLiteral("Libelle")}},
    };
    for (const auto &[table, colonnes] : tables) {
        const QString nom = QString::fromLatin1(table);
        if (!b.tableExiste(nom))
            return QStringLiteral("le fichier « %1 » n'est pas une base Cofrelis : la table %2 manque.").arg(b.chemin(), nom);
        QStringList presentes;
        // The table name is one of the four above, never outside input.
        Requete r = b.preparer(QStringLiteral("PRAGMA table_info(%1)").arg(nom));
        while (r.suivante())
            presentes.append(r.texte(1));
        for (const QString &c : colonnes)
            if (!presentes.contains(c, Qt::CaseInsensitive))
                return QStringLiteral("le fichier « %1 » n'est pas une base Cofrelis : la colonne %2 de la table %3 manque.")
                    .arg(b.chemin(), c, nom);
    }
    return {};
}

// An account whose stored hash would cost too much to check: such a file was made to hurt.
QString problemeHachages(Base &b)
{
    Requete r = b.preparer(QStringLiteral("SELECT Login, Pass FROM Compte ORDER BY NumCompte"));
    while (r.suivante())
        if (HachageHorsLimites(r.texte(1)))
            return QStringLiteral("le fichier « %1 » n'est pas accepté : le mot de passe maître du compte « %2 » "
                                  "y est enregistré sous une forme qui demande un calcul démesuré.")
                .arg(b.chemin(), r.texte(0));
    return {};
}

// Opens the file read-only (it is never changed) and runs the checks in turn; the first
// problem found, or the reason it does not open.
QString examiner(const QString &chemin, const QString &motDePasse, TrousseauCles *cles,
                 std::initializer_list<std::function<QString(Base &)>> controles)
{
    Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture, cles);
    for (const auto &controle : controles)
        if (QString probleme = controle(b); !probleme.isEmpty())
            return probleme;
    return {};
}

QString integrite(Base &b, Base::Verification v)
{
    QString probleme = b.problemeIntegrite(v);
    if (!probleme.isEmpty())
        probleme += QLatin1Char('.');
    return probleme;
}

} // namespace

QString ProblemeBase(const QString &chemin, const QString &motDePasse, const std::function<void(Base &)> &sousLeVerrou)
{
    try {
        Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture);
        const LectureFigee gel(b);
        for (const auto &controle : {problemeColonnes, problemeHachages})
            if (QString probleme = controle(b); !probleme.isEmpty())
                return probleme;
        QString probleme = integrite(b, Base::Verification::Complete);
        if (probleme.isEmpty() && sousLeVerrou)
            sousLeVerrou(b);
        return probleme;
    } catch (const ErreurBase &e) {
        return e.message();
    }
}

QString ProblemeIntegrite(const QString &chemin, const QString &motDePasse, const std::function<void(Base &)> &sousLeVerrou)
{
    try {
        Base b = Base::ouvrir(chemin, motDePasse, Base::Acces::Lecture);
        const LectureFigee gel(b);
        QString probleme = integrite(b, Base::Verification::Complete);
        if (probleme.isEmpty() && sousLeVerrou)
            sousLeVerrou(b);
        return probleme;
    } catch (const ErreurBase &e) {
        return e.message();
    }
}

namespace {

// A file found unusable: the file, the problem found, and that a saved copy can take its place.
QString messageInutilisable(const QString &chemin, QString probleme)
{
    if (probleme.isEmpty())
        return {};
    probleme[0] = probleme.at(0).toUpper();
    return QStringLiteral("La base « %1 » ne peut pas être utilisée ; elle n'a pas été modifiée.\n\n%2\n\n%3")
        .arg(chemin, probleme, ConseilBaseEndommagee(chemin));
}

QString avecPoint(QString probleme)
{
    if (!probleme.isEmpty())
        probleme += QLatin1Char('.');
    return probleme;
}

} // namespace

QString ProblemeBaseDemarrage(const QString &chemin, const QString &motDePasse, TrousseauCles *cles)
{
    // SQLite's quick check reads the whole file, too slow for every launch on a large one. The
    // small tables are read whole here, with their indexes, which no read goes through and the
    // first write would find damaged; the documents, the bulk of the file, are read whole at
    // login, and their indexes checked beside (ProblemeIndexDocuments).
    const auto petitesTables = [](Base &b) {
        QString probleme = b.problemeTaille();
        for (const char *table : {"Compte", "Dossiers", "Icones"})
            if (probleme.isEmpty())
                probleme = b.problemeLecture(QString::fromLatin1(table));
        for (const char *table : {"Compte", "Dossiers", "Icones"})
            if (probleme.isEmpty())
                probleme = b.problemeIndex(QString::fromLatin1(table));
        return avecPoint(probleme);
    };
    return messageInutilisable(chemin, examiner(chemin, motDePasse, cles, {problemeColonnes, petitesTables}));
}

QString ProblemeIndexDocuments(const QString &chemin, const QString &motDePasse, TrousseauCles *cles)
{
    return messageInutilisable(chemin, examiner(chemin, motDePasse, cles, {[](Base &b) {
        return avecPoint(b.problemeIndex(QStringLiteral("Documents")));
    }}));
}

QList<Compte> ListeComptes(Base &b)
{
    QList<Compte> comptes;
    Requete r = b.preparer(QStringLiteral("SELECT NumCompte, Login, Pass FROM Compte ORDER BY NumCompte ASC, Login%1 ASC").arg(Tri));
    while (r.suivante())
        comptes.append({int(r.entier(0)), r.texte(1), r.texte(2)});
    return comptes;
}

int ProchainNumCompte(Base &b)
{
    long long n = 0;
    return b.valeurEntiere(QStringLiteral("SELECT max(NumCompte) FROM Compte"), n) ? int(n + 1) : 1;
}

QString PlierLogin(const QString &login)
{
    return TrimSpaces(login).toLower();
}

std::optional<Compte> CompteParLogin(Base &b, const QString &loginPlie)
{
    Requete r = b.preparer(QStringLiteral("SELECT NumCompte, Login, Pass FROM Compte WHERE Login = ?1 ORDER BY NumCompte ASC LIMIT 1"));
    r.lier(1, loginPlie);
    if (!r.suivante())
        return std::nullopt;
    return Compte{int(r.entier(0)), r.texte(1), r.texte(2)};
}

int AjouterCompte(Base &b, int numCompte, const QString &loginPlie, const QString &hachage)
{
    // The number was read in an earlier operation: another program may have taken it since.
    Transaction t(b);
    Requete pris = b.preparer(QStringLiteral("SELECT 1 FROM Compte WHERE NumCompte = ?1"));
    pris.lier(1, numCompte);
    const int num = pris.suivante() ? ProchainNumCompte(b) : numCompte;
    Requete r = b.preparer(QStringLiteral("INSERT INTO Compte (NumCompte, Login, Pass) VALUES (?1, ?2, ?3)"));
    r.lier(1, num).lier(2, loginPlie).lier(3, hachage);
    r.executer();
    t.valider();
    return num;
}

void ModifierPass(Base &b, int numCompte, const QString &hachage)
{
    Requete r = b.preparer(QStringLiteral("UPDATE Compte SET Pass = ?1 WHERE NumCompte = ?2"));
    r.lier(1, hachage).lier(2, numCompte);
    r.executer();
}

QList<Dossier> DossiersDuCompte(Base &b, int numCompte)
{
    QList<Dossier> dossiers;
    Requete r = b.preparer(QStringLiteral("SELECT NumCompte, Num, Nom FROM Dossiers WHERE NumCompte = ?1 ORDER BY Nom%1 ASC").arg(Tri));
    r.lier(1, numCompte);
    while (r.suivante())
        dossiers.append({int(r.entier(0)), int(r.entier(1)), r.texte(2)});
    return dossiers;
}

void GenererDossiersDefaut(Base &b, int numCompte)
{
    Requete r = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) SELECT ?1, Num, Nom FROM Dossiers "
                                          "WHERE NumCompte = 0 ORDER BY Nom%1 ASC").arg(Tri));
    r.lier(1, numCompte);
    r.executer();
}

int NouveauNumDossier(Base &b)
{
    long long n = 0;
    return b.valeurEntiere(QStringLiteral("SELECT max(Num) FROM Dossiers"), n) ? int(n + 1) : 1;
}

int NouveauNumDocument(Base &b)
{
    long long n = 0;
    return b.valeurEntiere(QStringLiteral("SELECT max(Num) FROM Documents"), n) ? int(n + 1) : 1;
}

LecteurDocuments::LecteurDocuments(Base &b)
    : m_requete(b.preparer(QStringLiteral("SELECT NumCompte, Num, NumDossier, Titre, LoginDocument, MotDePasse, Url, "
                                          "Fichier, DateDebut, DateFin, Remarques, NumIcone FROM Documents "
                                          "WHERE NumCompte = ?1 AND NumDossier = ?2 ORDER BY NumDossier ASC, Titre%1 ASC")
                               .arg(Tri)))
{
}

QList<Document> LecteurDocuments::duDossier(int numCompte, int numDossier)
{
    QList<Document> docs;
    m_requete.reinitialiser();
    m_requete.lier(1, numCompte).lier(2, numDossier);
    while (m_requete.suivante()) {
        Document d;
        d.NumCompte = int(m_requete.entier(0));
        d.Num = int(m_requete.entier(1));
        d.NumDossier = int(m_requete.entier(2));
        LigneDocument l;
        l.Num = d.Num;
        l.NumDossier = d.NumDossier;
        for (int i = 0; i < 8; ++i) {
            d.Null[i] = l.Null[i] = m_requete.estNull(3 + i);
            d.Champs[i] = m_requete.texte(3 + i);
            l.Champs[i] = m_requete.utf8(3 + i);
        }
        d.NumIcone = l.NumIcone = int(m_requete.entier(11));
        d.Empreinte = EmpreinteDocument(l);
        docs.append(d);
    }
    return docs;
}

namespace {

// Through the index, the rows of one account would be fetched from pages all over the file,
// each page decrypted again and again: the table is read in its own order.
const QString SelectionDocuments = ColonnesLigne + QStringLiteral(" FROM Documents NOT INDEXED WHERE NumCompte = ?1");

void parcourirLignes(Requete &r, const std::function<void(const LigneDocument &)> &visiter)
{
    LigneDocument l;
    while (r.suivante()) {
        lireLigne(r, l);
        visiter(l);
    }
}

// The file keeps a write-ahead log: read once the connection's read has begun.
bool journalEnWal(Base &b)
{
    Requete r = b.preparer(QStringLiteral("PRAGMA journal_mode"));
    return r.suivante() && r.texte(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

// Rows a part is worth starting a thread for.
constexpr long long LignesParPartie = 1024;
constexpr int PartiesMax = 6;
constexpr long long PlagesParPartie = 8;
constexpr int PagesCachePassage = 64;

} // namespace

quint64 EmpreinteDocument(const LigneDocument &ligne)
{
    // Keyed with the run's own seed: a fingerprint says nothing outside this process.
    size_t h = QHashSeed::globalSeed();
    const int nombres[3] = {ligne.Num, ligne.NumDossier, ligne.NumIcone};
    h = qHashBits(nombres, sizeof nombres, h);
    for (int i = 0; i < 8; ++i) {
        // The length first, so that no two cuttings of the same bytes give the same sequence.
        const qint64 longueur = ligne.Null[i] ? -1 : ligne.Champs[i].size();
        h = qHashBits(&longueur, sizeof longueur, h);
        if (longueur > 0)
            h = qHashBits(ligne.Champs[i].data(), size_t(longueur), h);
    }
    return quint64(h);
}

void ParcourirDocuments(Base &b, int numCompte, const std::function<void(const LigneDocument &)> &visiter)
{
    Requete r = b.preparer(SelectionDocuments);
    r.lier(1, numCompte);
    parcourirLignes(r, visiter);
}

std::optional<long long> NombreDocuments(Base &b, int numCompte)
{
    {
        Requete i = b.preparer(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'DocumentsDossier'"));
        if (!i.suivante())
            return std::nullopt;
    }
    Requete r = b.preparer(QStringLiteral("SELECT count(*) FROM Documents INDEXED BY DocumentsDossier WHERE NumCompte = ?1"));
    r.lier(1, numCompte);
    if (!r.suivante())
        return std::nullopt;
    return r.entier(0);
}

int PartiesLecture(Base &b)
{
    long long etendue = 0;
    // Each bound in a query of its own: together in one, they would scan a whole index.
    if (!b.valeurEntiere(QStringLiteral("SELECT (SELECT max(rowid) FROM Documents) - (SELECT min(rowid) FROM Documents) + 1"),
                         etendue))
        return 1;
    const long long coeurs = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp(etendue / LignesParPartie, 1LL, std::min<long long>(coeurs, PartiesMax)));
}

void ParcourirDocumentsEnParties(Base &b, int numCompte, std::vector<Base> &autres,
                                 const std::function<void(int, const LigneDocument &)> &visiter)
{
    // A pass reads each page once: a large page cache per connection would only hold memory.
    b.executer(QStringLiteral("PRAGMA cache_size = %1").arg(PagesCachePassage));
    // With a write-ahead log (any SQLite tool may leave a file in that mode) a read lock keeps no
    // writer out: a connection that began its read after another program's commit would see the
    // file after it, and a document moved meanwhile from one part's rows to another's would be
    // read twice or not at all. Then `b` reads everything, as the caller's lock froze it. In the
    // other modes that lock holds every writer off until the read ends, and no connection can
    // change the mode under it.
    if (journalEnWal(b)) {
        ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) { visiter(0, l); });
        return;
    }
    for (Base &a : autres)
        a.executer(QStringLiteral("PRAGMA cache_size = %1").arg(PagesCachePassage));
    std::vector<Base *> connexions{&b};
    std::vector<std::unique_ptr<LectureFigee>> lectures;
    for (Base &a : autres) {
        if (auto l = LectureFigee::essayer(a)) {
            lectures.push_back(std::move(l));
            connexions.push_back(&a);
        }
    }
    long long premier = 0, dernier = -1;
    {
        Requete r = b.preparer(QStringLiteral("SELECT (SELECT min(rowid) FROM Documents), (SELECT max(rowid) FROM Documents)"));
        if (r.suivante() && !r.estNull(0)) {
            premier = r.entier(0);
            dernier = r.entier(1);
        }
    }
    const long long parties = std::min<long long>(qsizetype(connexions.size()), dernier - premier + 1);
    if (parties <= 1) {
        ParcourirDocuments(b, numCompte, [&](const LigneDocument &l) { visiter(0, l); });
        return;
    }
    // Ranges of row ids, a few per part: each part reads its own first, then takes the next one
    // left, so that a part whose thread runs slower (the system's cores are shared) holds the
    // others back by one short range at most.
    const long long plages = std::min(parties * PlagesParPartie, dernier - premier + 1);
    const long long pas = (dernier - premier + 1 + plages - 1) / plages;
    std::atomic<long long> suivante{parties};
    std::vector<std::exception_ptr> echecs(static_cast<size_t>(parties));
    const auto lire = [&](int k) {
        try {
            Requete r = connexions[size_t(k)]->preparer(SelectionDocuments + QStringLiteral(" AND rowid BETWEEN ?2 AND ?3"));
            for (long long plage = k; plage < plages; plage = suivante.fetch_add(1)) {
                r.reinitialiser();
                r.lier(1, numCompte).lier(2, premier + plage * pas).lier(3, std::min(dernier, premier + (plage + 1) * pas - 1));
                parcourirLignes(r, [&](const LigneDocument &l) { visiter(k, l); });
            }
        } catch (...) {
            echecs[size_t(k)] = std::current_exception();
            suivante = plages; // the others take no further range
        }
    };
    {
        std::vector<std::jthread> fils;
        for (int k = 1; k < parties; ++k)
            fils.emplace_back(lire, k);
        lire(0);
    }
    for (const std::exception_ptr &e : echecs)
        if (e)
            std::rethrow_exception(e);
}

// Row ids and document numbers are reused once a row is deleted: the row found must be written
// before any other program can delete it, so every find-then-write runs in one transaction.
std::optional<quint64> MajDocument(int numCompte, int numDocument, int numDossier, quint64 vue, int numChamp,
                                   const QString &valeur, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    const auto rowid = rowidVu(b, numCompte, numDocument, numDossier, vue);
    if (!rowid)
        return std::nullopt;
    if (numChamp < ChampTitre || numChamp > ChampNumIcone)
        return vue;
    ecrireChamp(b, *rowid, numChamp, valeur);
    const quint64 nouvelle = empreinteRowid(b, *rowid);
    t.valider();
    return nouvelle;
}

bool SupprimerDocument(int numCompte, int numDocument, int numDossier, quint64 vue, TrousseauCles *cles,
                       QByteArray *temoin)
{
    Base b = OuvrirBase(cles);
    // Under the write lock nobody else changes the file: its first page as the window read it
    // says that the window still shows it.
    bool suivi = false;
    long long version = 0;
    {
        Transaction t(b);
        suivi = temoin && !temoin->isEmpty() && TemoinFichier(b) == *temoin
                && b.valeurEntiere(QStringLiteral("PRAGMA data_version"), version);
        if (temoin)
            temoin->clear();
        const auto rowid = rowidVu(b, numCompte, numDocument, numDossier, vue);
        if (!rowid)
            return false;
        Requete r = b.preparer(QStringLiteral("DELETE FROM Documents WHERE rowid = ?1"));
        r.lier(1, *rowid);
        r.executer();
        t.valider();
    }
    if (!suivi)
        return true;
    // The page after the delete, read under a lock again: the connection's data version moves
    // when another connection wrote since this one's own write. Nothing here waits or fails:
    // the delete is done, and without the page the window reads the file again.
    try {
        if (const auto lecture = LectureFigee::essayer(b)) {
            long long apres = 0;
            if (b.valeurEntiere(QStringLiteral("PRAGMA data_version"), apres) && apres == version)
                *temoin = TemoinFichier(b);
        }
    } catch (const ErreurBase &e) {
        qCWarning(lcStore).noquote() << "first page not read after a delete, the account will be read again:"
                                     << e.message();
    }
    return true;
}

namespace {

// The account's folder row as the window saw it, when the file still has it. A file put together
// by hand may give two folders one number: the one of the name seen.
std::optional<long long> rowidDossierVu(Base &b, int numCompte, const DossierVu &vu)
{
    Requete r = b.preparer(QStringLiteral("SELECT rowid FROM Dossiers WHERE NumCompte = ?1 AND Num = ?2 "
                                          "AND coalesce(Nom, '') = ?3 ORDER BY rowid LIMIT 1"));
    r.lier(1, numCompte).lier(2, vu.num).lier(3, vu.nom.isNull() ? QString(QLatin1String("")) : vu.nom);
    if (!r.suivante())
        return std::nullopt;
    return r.entier(0);
}

// Runs `ecrire` in one transaction while the account still has the folder as seen, and keeps
// what it wrote when it says so.
template <typename Ecrire>
bool dansDossierVu(int numCompte, const DossierVu &vu, TrousseauCles *cles, Ecrire ecrire)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    const auto rowid = rowidDossierVu(b, numCompte, vu);
    if (!rowid || !ecrire(b, *rowid))
        return false;
    t.valider();
    return true;
}

void enregistrerDocument(Base &b, int numCompte, int numChamp, const QString &valeur, int numDocument, int numDossier)
{
    auto rowid = rowidDocument(b, numCompte, numDocument, numDossier);
    if (!rowid) {
        Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier) VALUES (?1, ?2, ?3)"));
        r.lier(1, numCompte).lier(2, numDocument).lier(3, numDossier);
        r.executer();
        rowid = b.dernierRowid();
    }
    if (numChamp >= ChampTitre && numChamp <= ChampNumIcone) {
        // A value the field cannot take is passed over: the record keeps what it had.
        try {
            ecrireChamp(b, *rowid, numChamp, valeur);
        } catch (const BaseOccupee &) {
            throw; // not the value: the file itself, and the whole step is undone
        } catch (const BaseIllisible &) {
            throw;
        } catch (const BaseNonEcrite &) {
            throw;
        } catch (const ErreurBase &e) {
            // Never the value: the message about an icon number quotes it.
            qCWarning(lcStore).noquote() << "field" << colonne(numChamp) << "of a document passed over:"
                                         << (numChamp == ChampNumIcone ? QStringLiteral("no icon number stored")
                                                                       : e.message());
        }
    }
}

} // namespace

bool SupprimerDossier(int numCompte, const DossierVu &vu, TrousseauCles *cles)
{
    return dansDossierVu(numCompte, vu, cles, [&](Base &b, long long rowid) {
        // A document put in it meanwhile would be left without a folder: nothing in the program
        // could show, export or delete it again.
        Requete documents = b.preparer(QStringLiteral("SELECT 1 FROM Documents WHERE NumCompte = ?1 AND NumDossier = ?2 LIMIT 1"));
        documents.lier(1, numCompte).lier(2, vu.num);
        if (documents.suivante())
            return false;
        Requete r = b.preparer(QStringLiteral("DELETE FROM Dossiers WHERE rowid = ?1"));
        r.lier(1, rowid);
        r.executer();
        return true;
    });
}

bool RenommerDossier(int numCompte, const DossierVu &vu, const QString &nom, TrousseauCles *cles)
{
    return dansDossierVu(numCompte, vu, cles, [&](Base &b, long long rowid) {
        Requete r = b.preparer(QStringLiteral("UPDATE Dossiers SET Nom = ?1 WHERE rowid = ?2"));
        r.lier(1, couperNom(nom)).lier(2, rowid);
        r.executer();
        return true;
    });
}

void EnregistrerDocument(int numCompte, int numChamp, const QString &valeur, int numDocument, int numDossier,
                         TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    enregistrerDocument(b, numCompte, numChamp, valeur, numDocument, numDossier);
    t.valider();
}

bool EnregistrerDocument(int numCompte, int numChamp, const QString &valeur, int numDocument, const DossierVu &vu,
                         TrousseauCles *cles)
{
    return dansDossierVu(numCompte, vu, cles, [&](Base &b, long long) {
        enregistrerDocument(b, numCompte, numChamp, valeur, numDocument, vu.num);
        return true;
    });
}

void EnregistrerDossier(int numCompte, const QString &nom, int numDossier, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    Requete cherche = b.preparer(QStringLiteral("SELECT rowid FROM Dossiers WHERE NumCompte = ?1 AND Num = ?2 ORDER BY Nom%1 ASC LIMIT 1").arg(Tri));
    cherche.lier(1, numCompte).lier(2, numDossier);
    const QString coupe = couperNom(nom);
    if (cherche.suivante()) {
        Requete r = b.preparer(QStringLiteral("UPDATE Dossiers SET Nom = ?1 WHERE rowid = ?2"));
        r.lier(1, coupe).lier(2, cherche.entier(0));
        r.executer();
    } else {
        Requete r = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (?1, ?2, ?3)"));
        r.lier(1, numCompte).lier(2, numDossier).lier(3, coupe);
        r.executer();
    }
    t.valider();
}

int CreerDocument(int numCompte, int numDossier, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    const int num = NouveauNumDocument(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier) VALUES (?1, ?2, ?3)"));
    r.lier(1, numCompte).lier(2, num).lier(3, numDossier);
    r.executer();
    t.valider();
    return num;
}

namespace {

int creerDocument(Base &b, int numCompte, int numDossier, const QStringList &champs, const QString &numIcone)
{
    const int num = NouveauNumDocument(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre, LoginDocument, "
                                          "MotDePasse, Url, Fichier, DateDebut, DateFin, Remarques, NumIcone) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
    r.lier(1, numCompte).lier(2, num).lier(3, numDossier);
    for (int k = 0; k < 8; ++k)
        r.lier(4 + k, formeStockee(champs.value(k)));
    bool ok = false;
    const long long icone = numIcone.trimmed().toLongLong(&ok);
    if (ok) {
        r.lier(12, icone);
    } else {
        qCWarning(lcStore) << "field NumIcone of a new document passed over: not a number";
        r.lierNull(12);
    }
    r.executer();
    return num;
}

} // namespace

int CreerDocument(int numCompte, int numDossier, const QStringList &champs, const QString &numIcone,
                  TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    const int num = creerDocument(b, numCompte, numDossier, champs, numIcone);
    t.valider();
    return num;
}

std::optional<int> CreerDocumentDansDossier(int numCompte, int numDossier, const QStringList &champs,
                                            const QString &numIcone, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    {
        Requete dossier = b.preparer(QStringLiteral("SELECT 1 FROM Dossiers WHERE NumCompte = ?1 AND Num = ?2 LIMIT 1"));
        dossier.lier(1, numCompte).lier(2, numDossier);
        if (!dossier.suivante())
            return std::nullopt;
    }
    const int num = creerDocument(b, numCompte, numDossier, champs, numIcone);
    t.valider();
    return num;
}

int CreerDossier(int numCompte, const QString &nom, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    Transaction t(b);
    const int num = NouveauNumDossier(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Dossiers (NumCompte, Num, Nom) VALUES (?1, ?2, ?3)"));
    r.lier(1, numCompte).lier(2, num).lier(3, couperNom(nom));
    r.executer();
    t.valider();
    return num;
}

QList<Icone> ListeIcones(Base &b)
{
    QList<Icone> icones;
    Requete r = b.preparer(QStringLiteral("SELECT Num, ico, Libelle FROM Icones ORDER BY Num ASC, Libelle%1 ASC").arg(Tri));
    while (r.suivante())
        icones.append({int(r.entier(0)), r.octets(1), r.texte(2)});
    return icones;
}

QList<Icone> ListeIcones(TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    return ListeIcones(b);
}

void EnregistrerIcones(const QList<Icone> &icones, TrousseauCles *cles)
{
    Base b = OuvrirBase(cles);
    b.debuter();
    Requete cherche = b.preparer(QStringLiteral("SELECT rowid FROM Icones WHERE Num = ?1 ORDER BY rowid LIMIT 1"));
    Requete maj = b.preparer(QStringLiteral("UPDATE Icones SET ico = ?2, Libelle = ?3 WHERE rowid = ?1"));
    Requete ajout = b.preparer(QStringLiteral("INSERT INTO Icones (Num, ico, Libelle) VALUES (?1, ?2, ?3)"));
    for (const Icone &i : icones) {
        cherche.lier(1, i.Num);
        const bool existe = cherche.suivante();
        const long long rowid = existe ? cherche.entier(0) : 0;
        cherche.reinitialiser();
        Requete &ecriture = existe ? maj.lier(1, rowid) : ajout.lier(1, i.Num);
        ecriture.lier(2, i.ico).lier(3, i.Libelle);
        ecriture.executer();
        ecriture.reinitialiser();
    }
    // A failure before this point closes the file without committing: nothing is written.
    b.valider();
}

} // namespace cofrelis
