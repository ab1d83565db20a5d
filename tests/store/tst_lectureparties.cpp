// A read in parts sees one state of the file, whatever its journal mode.
#include "fixture.h"

#include <QTest>

#include <vector>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// Documents numbered 1 to n of account 1, in folders 1 to 7 by their number.
void remplir(int n)
{
    Base b = OuvrirBase();
    Transaction t(b);
    Requete r = b.preparer(QStringLiteral("INSERT INTO Documents (NumCompte, Num, NumDossier, Titre) VALUES (1, ?1, ?2, ?3)"));
    for (int i = 1; i <= n; ++i) {
        r.lier(1, i).lier(2, 1 + i % 7).lier(3, QStringLiteral("titre %1").arg(i));
        r.executer();
        r.reinitialiser();
    }
    t.valider();
}

} // namespace

class TstLectureParties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_tmp = std::make_unique<DossierTemporaire>();
        creerBaseDeTest();
    }
    void cleanup() { m_tmp.reset(); }

    // Another program moves documents to another folder, each under a new row, after the first
    // part took its read lock and before the others take theirs. With a write-ahead log its
    // commit does not wait for that lock; the read still gives every document once, each as it
    // stood when the first lock was taken.
    void documentsDeplacesEntreLesVerrousEnWal()
    {
        const int documents = 4000;
        remplir(documents);
        Base ecrivain = OuvrirBase();
        {
            Requete r = ecrivain.preparer(QStringLiteral("PRAGMA journal_mode = WAL"));
            QVERIFY(r.suivante());
            QCOMPARE(r.texte(0), QStringLiteral("wal"));
        }
        Base b = Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"), Base::Acces::Lecture);
        std::vector<Base> autres;
        for (int k = 0; k < 3; ++k)
            autres.push_back(Base::ouvrir(cheminBase(), QStringLiteral("Tegrin"), Base::Acces::Lecture));
        std::vector<std::vector<std::pair<int, int>>> parties(autres.size() + 1);
        {
            const LectureFigee figee(b);
            ecrivain.executer(QStringLiteral("UPDATE Documents SET rowid = rowid + 1000000, NumDossier = 8 "
                                             "WHERE NumDossier <> 1"));
            ParcourirDocumentsEnParties(b, 1, autres, [&](int partie, const LigneDocument &l) {
                parties.at(size_t(partie)).emplace_back(l.Num, l.NumDossier);
            });
        }
        std::vector<int> lus(documents + 1);
        int total = 0;
        for (const auto &p : parties) {
            for (const auto &[num, dossier] : p) {
                QVERIFY(num >= 1 && num <= documents);
                ++lus[size_t(num)];
                QCOMPARE(dossier, 1 + num % 7);
                ++total;
            }
        }
        QCOMPARE(total, documents);
        for (int num = 1; num <= documents; ++num)
            QVERIFY2(lus[size_t(num)] == 1, qPrintable(QStringLiteral("document %1 lu %2 fois").arg(num).arg(lus[size_t(num)])));
        // The move itself was written.
        long long deplaces = 0;
        QVERIFY(ecrivain.valeurEntiere(QStringLiteral("SELECT count(*) FROM Documents WHERE NumDossier = 8"), deplaces));
        QCOMPARE(deplaces, documents - documents / 7);
    }

private:
    std::unique_ptr<DossierTemporaire> m_tmp;
};

QTEST_GUILESS_MAIN(TstLectureParties)
#include "tst_lectureparties.moc"
