#include "fixture.h"

#include "fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

class TstFichiers : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

    QByteArray octets(const QString &chemin)
    {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void init() { m_tmp = std::make_unique<DossierTemporaire>(); }
    void cleanup() { m_tmp.reset(); }

    void ecrireAjouteCrLf()
    {
        const QString chemin = cheminProgramme(QStringLiteral("ico.tmp"));
        EcrireFichier(chemin, QStringLiteral("abc"));
        QCOMPARE(octets(chemin), QByteArray("abc\r\n"));
        QCOMPARE(LireFichier(chemin), QStringLiteral("abc\r\n"));
    }

    void lireFichierVide()
    {
        const QString chemin = cheminProgramme(QStringLiteral("vide"));
        EcrireFichierOctets(chemin, {});
        QCOMPARE(LireFichier(chemin), QString());
    }

    void pageDeCodeWindows1252()
    {
        const QString chemin = cheminProgramme(QStringLiteral("texte"));
        EcrireFichier(chemin, QStringLiteral("é€"));
        QCOMPARE(octets(chemin), QByteArray("\xE9\x80\r\n"));
        // Every byte reads back as one character.
        QByteArray tous;
        for (int i = 0; i < 256; ++i)
            tous += char(i);
        EcrireFichierOctets(chemin, tous);
        const QString lu = LireFichier(chemin);
        QCOMPARE(lu.size(), 256);
        // Every byte, the five the code page leaves unused included, goes back as it came.
        QCOMPARE(VersWindows1252(lu), tous);
        EcrireFichier(chemin, lu);
        QCOMPARE(octets(chemin), tous + "\r\n");
    }

    void erreursNommentLeFichier()
    {
        const QString absent = cheminProgramme(QStringLiteral("absent"));
        try {
            LireFichier(absent);
            QFAIL("lecture d'un fichier absent");
        } catch (const ErreurBase &e) {
            QVERIFY(e.message().contains(absent));
        }
        QVERIFY_THROWS_EXCEPTION(ErreurBase, EcrireFichier(cheminProgramme(QStringLiteral("nul/part/x")), QStringLiteral("a")));
    }

    void enregistrementDuTypeDeFichier()
    {
        EnregistrerTypeFichier({{48, QByteArray("\x89PNG48")}, {20, QByteArray("\x89PNG20")}});
        const QString xdg = QString::fromUtf8(qgetenv("XDG_DATA_HOME"));
        const QString mime = QString::fromUtf8(octets(xdg + QStringLiteral("/mime/packages/cofrelis.xml")));
        QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.cfl\"/>")));
        QVERIFY(mime.contains(QStringLiteral("<comment>Cofrelis</comment>")));
        const QString desktop = QString::fromUtf8(octets(xdg + QStringLiteral("/applications/cofrelis.desktop")));
        QVERIFY(desktop.contains(QStringLiteral("Exec=\"%1\" %f").arg(CheminExecutableEnregistre())));
        QVERIFY(CheminExecutableEnregistre().endsWith(QStringLiteral("/cofrelis")));
        QVERIFY(desktop.contains(QStringLiteral("MimeType=application/x-cofrelis;")));
        QVERIFY(desktop.contains(QStringLiteral("Icon=cofrelis")));
        QCOMPARE(octets(xdg + QStringLiteral("/icons/hicolor/48x48/apps/cofrelis.png")), QByteArray("\x89PNG48"));
        QCOMPARE(octets(xdg + QStringLiteral("/icons/hicolor/20x20/apps/cofrelis.png")), QByteArray("\x89PNG20"));
    }

    void commandeOuverture_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("simple") << "/opt/Cofrelis/cofrelis" << "\"/opt/Cofrelis/cofrelis\" %f";
        // Inside the quotes, $ ` " and \ take a backslash; each backslash of the value is then
        // doubled, and a percent sign doubled so that it is no field code.
        QTest::newRow("caractères réservés") << "/m/100% sûr/$x `y` \"q\" a\\b/cofrelis"
                                            << "\"/m/100%% sûr/\\\\$x \\\\`y\\\\` \\\\\"q\\\\\" a\\\\\\\\b/cofrelis\" %f";
    }

    void commandeOuverture()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QCOMPARE(CommandeOuverture(executable), exec);
    }

    // Where the desktop data folder, or a part of it, cannot be written, registering reports
    // nothing; what can be written still is.
    void enregistrementSansDroitsSilencieux_data()
    {
        QTest::addColumn<QString>("bloque"); // a plain file in its place; empty: the whole folder is out of reach
        QTest::addColumn<QStringList>("ecrits");
        const QString mime = QStringLiteral("mime/packages/cofrelis.xml");
        const QString desktop = QStringLiteral("applications/cofrelis.desktop");
        const QString icone = QStringLiteral("icons/hicolor/48x48/apps/cofrelis.png");
        QTest::newRow("dossier hors d'atteinte") << QString() << QStringList();
        QTest::newRow("types MIME") << QStringLiteral("mime") << QStringList{desktop, icone};
        QTest::newRow("applications") << QStringLiteral("applications") << QStringList{mime, icone};
    }

    void enregistrementSansDroitsSilencieux()
    {
        QFETCH(QString, bloque);
        QFETCH(QStringList, ecrits);
        const QByteArray avant = qgetenv("XDG_DATA_HOME");
        const auto remettre = qScopeGuard([&] { qputenv("XDG_DATA_HOME", avant); });
        const QString xdg = QString::fromUtf8(avant);
        if (bloque.isEmpty()) {
            qputenv("XDG_DATA_HOME", "/proc/cofrelis-interdit");
        } else {
            QVERIFY(QDir().mkpath(xdg));
            EcrireFichierOctets(xdg + QLatin1Char('/') + bloque, "pas un dossier");
        }
        QVERIFY_THROWS_NO_EXCEPTION(EnregistrerTypeFichier({{48, QByteArray("\x89PNG48")}}));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/cofrelis-interdit")));
        for (const QString &f : {QStringLiteral("mime/packages/cofrelis.xml"), QStringLiteral("applications/cofrelis.desktop"),
                                 QStringLiteral("icons/hicolor/48x48/apps/cofrelis.png")})
            QVERIFY2(QFileInfo(xdg + QLatin1Char('/') + f).isFile() == ecrits.contains(f), qPrintable(f));
        if (!bloque.isEmpty())
            QCOMPARE(octets(xdg + QLatin1Char('/') + bloque), QByteArray("pas un dossier"));
    }
};

QTEST_GUILESS_MAIN(TstFichiers)
#include "tst_fichiers.moc"
