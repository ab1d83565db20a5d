// Writes the machine refuses (a full disk, a disk error, a read-only file or folder): the store
// says why in the user's words, writes nothing, and the same write succeeds once the cause is
// gone.
#include "fixture.h"

#include "vfspanne.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

// Registers the fault kind as a Qt metatype so that QTest::addColumn can carry it as a data
// column.
Q_DECLARE_METATYPE(cofrelis::test::VfsEnPanne::Panne)

namespace {

// SHA-256 of the whole file, so that a test can tell whether any byte changed; the open result is
// not checked, so a file that cannot be opened hashes as empty content.
QByteArray empreinteFichier(const QString &chemin)
{
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Opens a fresh connection and returns the query's integer result; n stays 0 if valeurEntiere sets
// nothing.
int compter(const QString &sql)
{
    Base b = OuvrirBase();
    long long n = 0;
    b.valeurEntiere(sql, n);
    return int(n);
}

} // namespace

class TstEcrituresRefusees : public QObject
{
    Q_OBJECT

private:
    // The home folder reached through COFRELIS_HOME; the settings folder below it holds the INI
    // settings. Both are remade for each test function.
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<QTemporaryDir> reglages;

private Q_SLOTS:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        reglages = std::make_unique<QTemporaryDir>();
        // The variable is set before creerBaseDeTest runs, so the test database and cheminBase()
        // lie in this folder.
        qputenv("COFRELIS_HOME", dossier->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages->path());
        creerBaseDeTest(3);
    }
    void cleanup()
    {
        qunsetenv("COFRELIS_HOME");
        dossier.reset();
        reglages.reset();
    }

    void ecritureRefusee_data()
    {
        QTest::addColumn<VfsEnPanne::Panne>("panne");
        QTest::addColumn<QString>("raison");
        QTest::newRow("disque plein") << VfsEnPanne::Panne::DisquePlein << QStringLiteral("le disque est plein");
        QTest::newRow("erreur du disque") << VfsEnPanne::Panne::ErreurDisque
                                          << QStringLiteral("erreur de lecture ou d'écriture");
        QTest::newRow("fichier en lecture seule") << VfsEnPanne::Panne::FichierLectureSeule
                                                  << QStringLiteral("protégé en écriture");
        QTest::newRow("dossier en lecture seule") << VfsEnPanne::Panne::DossierLectureSeule
                                                  << QStringLiteral("dossier de la base");
    }

    // One row, and a whole library in one transaction: nothing of either reaches the file, and
    // both succeed once the cause is gone.
    void ecritureRefusee()
    {
        QFETCH(VfsEnPanne::Panne, panne);
        QFETCH(QString, raison);
        VfsEnPanne vfs;
        // The hash is taken before the fault is set, so it holds the file exactly as
        // creerBaseDeTest left it.
        const QByteArray avant = empreinteFichier(cheminBase());
        vfs.definir(panne);

        QString message;
        try {
            CreerDossier(1, QStringLiteral("Impôts"));
            QFAIL("the folder was written");
        } catch (const BaseNonEcrite &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(raison), qPrintable(message));
        QVERIFY2(message.contains(cheminBase()), qPrintable(message));

        QList<Icone> icones = ListeIcones();
        // Reads still go through while the fault is set: these are the three icons made by
        // creerBaseDeTest(3).
        QCOMPARE(icones.size(), 3);
        for (Icone &i : icones)
            i.Libelle = QStringLiteral("Renommée %1").arg(i.Num);
        // The list now renames three existing icons and adds a fourth, so one refused save covers
        // both updates and an insert.
        icones.append({4, QByteArray("BM4"), QStringLiteral("Quatrième")});
        QVERIFY_THROWS_EXCEPTION(BaseNonEcrite, EnregistrerIcones(icones));
        // A count above zero shows that the refusal came from the failing VFS.
        QVERIFY(vfs.refus() > 0);

        // The fault is lifted first, so that the hash and the count queries can read the file.
        vfs.definir(VfsEnPanne::Panne::Aucune);
        // Identical bytes show that no part of either refused write reached the file.
        QCOMPARE(empreinteFichier(cheminBase()), avant);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Impôts'")), 0);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Icones WHERE Libelle LIKE 'Renommée%'")), 0);

        // The same calls with the same list now succeed, so a refused write leaves nothing behind
        // that blocks a retry.
        QVERIFY(CreerDossier(1, QStringLiteral("Impôts")) > 0);
        EnregistrerIcones(icones);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Dossiers WHERE Nom = 'Impôts'")), 1);
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Icones WHERE Libelle LIKE 'Renommée%'")), 3);
        // Four icons: the three renamed ones and the added fourth.
        QCOMPARE(compter(QStringLiteral("SELECT count(*) FROM Icones")), 4);
    }

    // A refused write is not a damaged file nor a lock: it is told apart from both.
    void ecritureRefuseeNiEndommageeNiOccupee()
    {
        VfsEnPanne vfs;
        vfs.definir(VfsEnPanne::Panne::DisquePlein);
        // The lock and damaged-file handlers come first, so the test passes only if the exception
        // is neither of those kinds and is a BaseNonEcrite.
        try {
            CreerDossier(1, QStringLiteral("Impôts"));
            QFAIL("the folder was written");
        } catch (const BaseOccupee &) {
            QFAIL("taken for a lock");
        } catch (const BaseIllisible &) {
            QFAIL("taken for a damaged file");
        } catch (const BaseNonEcrite &) {
        }
    }
};

QTEST_GUILESS_MAIN(TstEcrituresRefusees)
#include "tst_ecritures_refusees.moc"
