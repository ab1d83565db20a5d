// Figures of the store: cipher throughput next to a plain copy of the same text, the master
// password check as the program runs it next to the same check on each library's own memory, the
// cost of one operation (open + one single-row update) with the raw key of the ring and with the
// passphrase, and the checks of a large file at start and before it is taken in or copied.
#include "base.h"
#include "basebanc.h"
#include "chiffre.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "motdepasse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <argon2.h>
#include <sodium.h>
#include <sqlite3.h>

using namespace cofrelis;

namespace {

template<class F>
double secondes(F &&f, int repetitions)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repetitions; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e9;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The check of a master password as the program writes it (Argon2id, interactive cost): the
// program's way (libargon2 on memory it maps for huge pages) against libargon2 on its own memory
// and libsodium, which maps its own; the three in turn, so that the host's drift spares none.
void verificationMotDePasse()
{
    if (sodium_init() < 0)
        return;
    const QString hachage = HacherMotDePasse(QStringLiteral("secret"), LimitesHachage::interactives());
    const QByteArray h = hachage.toLatin1();
    std::vector<double> programme, argon2, sodium;
    bool justes = true;
    for (int t = 0; t < 9; ++t) {
        justes = justes && VerifierMotDePasse(hachage, QStringLiteral("secret"));
        programme.push_back(secondes([&] { VerifierMotDePasse(hachage, QStringLiteral("secret")); }, 1) * 1000);
        argon2.push_back(secondes([&] { justes = justes && argon2_verify(h.constData(), "secret", 6, Argon2_id) == ARGON2_OK; }, 1) * 1000);
        sodium.push_back(secondes([&] { justes = justes && crypto_pwhash_str_verify(h.constData(), "secret", 6) == 0; }, 1) * 1000);
    }
    if (!justes)
        std::printf("ERREUR : une vérification a échoué\n");
    const double p = mediane(programme), a = mediane(argon2), s = mediane(sodium);
    std::printf("Vérification du mot de passe maître (Argon2id, m=64 Mio, t=2, p=1), médianes de 9\n");
    std::printf("  programme (libargon2, mémoire projetée en grandes pages) : %8.1f ms\n", p);
    std::printf("  libargon2 sur sa propre mémoire                         : %8.1f ms   gain de la mémoire projetée %.1f ms\n", a, a - p);
    std::printf("  libsodium sur sa propre mémoire                         : %8.1f ms   gain %.1f ms\n", s, s - p);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    qputenv("COFRELIS_HOME", tmp.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("reglages")));

    // A document-like text: mostly alphabet, a few accents.
    QString texte;
    while (texte.size() < 1'000'000)
        texte += QStringLiteral("Compte bancaire n° 12345 - Société Générale, accès client ; ");
    const double mo = double(texte.size()) / 1e6;
    const int n = 5;

    QString forme;
    const double tCrypter = secondes([&] { forme = Crypter(texte); }, n);
    QString clair;
    const double tDecrypter = secondes([&] { clair = Decrypter(forme); }, n);
    QString copie;
    const double tCopie = secondes([&] {
        copie.clear();
        copie.reserve(texte.size());
        for (QChar c : texte)
            copie += c;
    }, n);
    if (clair != texte)
        std::printf("ERREUR : aller-retour du chiffre incorrect\n");

    std::printf("Chiffre (%.1f Mo de texte, %d passes)\n", mo, n);
    // Per megabyte of clear text, and of stored form (what the goals count).
    const double moStocke = double(forme.size()) / 1e6;
    std::printf("  Crypter          : %8.1f Mo/s de texte, %8.1f Mo/s de forme stockée (objectif >= 100)\n",
                mo * n / tCrypter, moStocke * n / tCrypter);
    std::printf("  Decrypter        : %8.1f Mo/s de texte, %8.1f Mo/s de forme stockée (objectif >= 300)\n",
                mo * n / tDecrypter, moStocke * n / tDecrypter);
    std::printf("  copie simple     : %8.1f Mo/s\n", mo * n / tCopie);

    verificationMotDePasse();

    CreerBase(cheminBase(), QStringLiteral("Tegrin"), {});
    EnregistrerDocument(1, 3, Crypter(QStringLiteral("titre")), 1, 1);
    const int ops = 50;
    TrousseauCles cles;
    // The check that the engine derives as the ring does, then the key: once for the run.
    const double tDerivation = secondes([&] { OuvrirBase(&cles); }, 1);
    std::vector<double> verifications;
    for (int t = 0; t < 5; ++t)
        verifications.push_back(secondes([] { MoteurDeriveSelonRegle(RegleCle{}); }, 1) * 1000);
    // Each write checks the row against what was seen, as the grid's writes do.
    quint64 vue = 0;
    {
        Base b = OuvrirBase(&cles);
        vue = LecteurDocuments(b).duDossier(1, 1).value(0).Empreinte;
    }
    const double tOp = secondes([&] { vue = MajDocument(1, 1, 1, vue, 3, Crypter(QStringLiteral("nouveau")), &cles).value_or(0); }, ops);
    const double tPhrase = secondes([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(cheminBase()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA key = 'Tegrin'", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE Documents SET Titre = Titre WHERE Num = 1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }, 10);
    std::printf("Base (ouverture + mise à jour d'une ligne)\n");
    std::printf("  première ouverture (règle du moteur vérifiée, clé dérivée par OpenSSL) : %8.2f ms\n", tDerivation * 1000);
    std::printf("  vérification de la règle du moteur seule : %8.2f ms (médiane de 5)\n", mediane(verifications));
    std::printf("  clé du trousseau (programme) : %8.2f ms\n", tOp * 1000 / ops);
    std::printf("  phrase de passe (pour voir) : %8.2f ms\n", tPhrase * 1000 / 10);
    // The ring of raw keys: every operation opens the file, and without it the engine derives
    // the key (PBKDF2, 64,000 rounds) at each open.
    const auto ouvrir = [](TrousseauCles *trousseau) {
        Base b = Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"), Base::Acces::Lecture, trousseau);
    };
    std::vector<double> avecTrousseau, sansTrousseau;
    for (int t = 0; t < 9; ++t) {
        avecTrousseau.push_back(secondes([&] { ouvrir(&cles); }, 1) * 1000);
        sansTrousseau.push_back(secondes([&] { ouvrir(nullptr); }, 1) * 1000);
    }
    std::printf("  ouverture, clé du trousseau : %8.2f ms   le moteur dérivant la clé : %8.2f ms   gain du trousseau %.2f ms par ouverture\n",
                mediane(avecTrousseau), mediane(sansTrousseau), mediane(sansTrousseau) - mediane(avecTrousseau));

    // The checks of a large file, its key already in the ring as at start.
    const int documents = 100000;
    QFile::remove(cheminBase());
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), {});
    {
        Base b = OuvrirBase(&cles);
        RemplirBaseBanc(b, 200, documents);
    }
    const double mio = double(QFileInfo(cheminBase()).size()) / (1024.0 * 1024.0);
    const int tours = 5;
    const double tOuverture = secondes([&] { OuvrirBase(&cles); }, tours);
    QString probleme;
    const double tDemarrage = secondes([&] { probleme += ProblemeBaseDemarrage(cheminBase(), QStringLiteral("Tegrin"), &cles); }, tours);
    const double tIndex = secondes([&] { probleme += ProblemeIndexDocuments(cheminBase(), QStringLiteral("Tegrin"), &cles); }, tours);
    const double tRapide = secondes([&] {
        Base b = OuvrirBase(&cles);
        probleme += b.problemeIntegrite(Base::Verification::Rapide);
    }, tours);
    const double tComplete = secondes([&] {
        Base b = OuvrirBase(&cles);
        probleme += b.problemeIntegrite(Base::Verification::Complete);
    }, tours);
    if (!probleme.isEmpty())
        std::printf("ERREUR : %s\n", qPrintable(probleme));
    std::printf("Vérification d'une base de %d documents (%.1f Mio)\n", documents, mio);
    std::printf("  ouverture seule                          : %8.1f ms\n", tOuverture * 1000 / tours);
    std::printf("  au démarrage (colonnes, longueur, petites tables et leurs index) : %8.1f ms\n", tDemarrage * 1000 / tours);
    std::printf("  index des documents (connexion, à côté du mot de passe) : %8.1f ms\n", tIndex * 1000 / tours);
    std::printf("  quick_check (écarté du démarrage)        : %8.1f ms\n", tRapide * 1000 / tours);
    std::printf("  integrity_check (ouvrir, enregistrer sous) : %8.1f ms\n", tComplete * 1000 / tours);
    return 0;
}
