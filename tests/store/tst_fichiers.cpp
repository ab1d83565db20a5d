/*
 * Tests the program's file helpers: text written and read in the Windows-1252 code page with a
 * CRLF added on writing, error messages that name the path, registration of the .cfl file type
 * under XDG_DATA_HOME, quoting of the executable for the desktop entry's Exec line, removal of
 * group and other rights from a file, and the reason a path cannot serve as an ordinary file. Each
 * test function gets a fresh DossierTemporaire from init, dropped in cleanup. Targets are built in
 * m_tmp->dir or by cheminProgramme.
 */
#include "fixture.h"

#include "fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

// What a path may lead to in place of the program's file.
enum class Sorte { Fichier, AutreUtilisateur, Peripherique, Tube, Socket };

// Another user's id, where the test runs as root and may give files away.
constexpr uid_t AutreUid = 65534;

} // namespace

// Registers Sorte as a Qt metatype so that QTest::addColumn can carry it as a data column.
Q_DECLARE_METATYPE(Sorte)

class TstFichiers : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

    // Raw bytes of a file, with no error check: a file that cannot be opened reads as an empty
    // array.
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
        // The written bytes carry the added CRLF, and LireFichier returns that CRLF as it is
        // rather than stripping it.
        QCOMPARE(octets(chemin), QByteArray("abc\r\n"));
        QCOMPARE(LireFichier(chemin), QStringLiteral("abc\r\n"));
    }

    void lireFichierVide()
    {
        const QString chemin = cheminProgramme(QStringLiteral("vide"));
        EcrireFichierOctets(chemin, {});
        // An empty file reads back as a null QString.
        QCOMPARE(LireFichier(chemin), QString());
    }

    void pageDeCodeWindows1252()
    {
        const QString chemin = cheminProgramme(QStringLiteral("texte"));
        EcrireFichier(chemin, QStringLiteral("é€"));
        // In Windows-1252, é is 0xE9 and € is 0x80, followed by the CR LF that EcrireFichier
        // appends.
        QCOMPARE(octets(chemin), QByteArray("\xE9\x80\r\n"));
        // Every byte reads back as one character.
        QByteArray tous;
        for (int i = 0; i < 256; ++i)
            tous += char(i);
        EcrireFichierOctets(chemin, tous);
        const QString lu = LireFichier(chemin);
        // A length of 256 shows that each byte decodes to exactly one character, with none dropped
        // or merged.
        QCOMPARE(lu.size(), 256);
        // Every byte, the five the code page leaves unused included, goes back as it came.
        QCOMPARE(VersWindows1252(lu), tous);
        // Writing the decoded text back gives the same 256 bytes, plus the CRLF that EcrireFichier
        // adds.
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
        // Writing into folders that do not exist must throw rather than create them.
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
        // The Exec line is the quoted registered path followed by the %f field code, which hands
        // over the opened file.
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
        // Trace of the second row: the single backslash in a\b gains one inside the quotes, and
        // both are then doubled, giving four real backslashes (eight in the C++ literal). $x
        // becomes \$x and then \\$x, and 100% becomes 100%%.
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
        // An empty bloque means the folder itself is out of reach, so no file is expected.
        QTest::newRow("dossier hors d'atteinte") << QString() << QStringList();
        // A plain file named mime stands where that folder must go, so only the desktop entry and
        // the icon can be written.
        QTest::newRow("types MIME") << QStringLiteral("mime") << QStringList{desktop, icone};
        QTest::newRow("applications") << QStringLiteral("applications") << QStringList{mime, icone};
    }

    void enregistrementSansDroitsSilencieux()
    {
        QFETCH(QString, bloque);
        QFETCH(QStringList, ecrits);
        const QByteArray avant = qgetenv("XDG_DATA_HOME");
        // The guard restores XDG_DATA_HOME on every exit, including an early return from a failed
        // QVERIFY, so later tests see the original value.
        const auto remettre = qScopeGuard([&] { qputenv("XDG_DATA_HOME", avant); });
        const QString xdg = QString::fromUtf8(avant);
        if (bloque.isEmpty()) {
            // No folder can be created under /proc, which puts the whole data folder out of reach.
            qputenv("XDG_DATA_HOME", "/proc/cofrelis-interdit");
        } else {
            QVERIFY(QDir().mkpath(xdg));
            // A plain file with the folder's name blocks the creation of that folder and of
            // everything under it.
            EcrireFichierOctets(xdg + QLatin1Char('/') + bloque, "pas un dossier");
        }
        QVERIFY_THROWS_NO_EXCEPTION(EnregistrerTypeFichier({{48, QByteArray("\x89PNG48")}}));
        // The unreachable path must not have been created.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/cofrelis-interdit")));
        // xdg keeps the original value even in the unreachable row, so there all three files are
        // checked against their ordinary places and expected absent.
        for (const QString &f : {QStringLiteral("mime/packages/cofrelis.xml"), QStringLiteral("applications/cofrelis.desktop"),
                                 QStringLiteral("icons/hicolor/48x48/apps/cofrelis.png")})
            QVERIFY2(QFileInfo(xdg + QLatin1Char('/') + f).isFile() == ecrits.contains(f), qPrintable(f));
        // The blocking file keeps its content, so registration did not replace it with a folder.
        if (!bloque.isEmpty())
            QCOMPARE(octets(xdg + QLatin1Char('/') + bloque), QByteArray("pas un dossier"));
    }

    // Only a regular file the user owns loses the group's and others' rights, the owner's staying
    // as they were; where a link leads too. A device, a FIFO, a socket or another user's file is
    // left as it is, and looking at it never waits.
    void reserverAuProprietaire_data()
    {
        QTest::addColumn<Sorte>("sorte");
        QTest::addColumn<bool>("lien");
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::addColumn<QString>("raison"); // a part of the reason given, empty when none

        // Each case runs twice: on the path itself and through a symbolic link to it.
        for (const bool lien : {false, true}) {
            const char *par = lien ? " par un lien" : "";
            for (const int mode : {0640, 0604, 0660, 0644, 0666, 0777})
                QTest::addRow("fichier 0%o%s", mode, par) << Sorte::Fichier << lien << mode << (mode & 0700) << QString();
            // The owner's bits stay as they were even when group or others had more, so 0464 gives
            // 0400.
            QTest::addRow("fichier 0464%s", par) << Sorte::Fichier << lien << 0464 << 0400 << QString();
            QTest::addRow("fichier 0600%s", par) << Sorte::Fichier << lien << 0600 << 0600 << QString();
            QTest::addRow("fichier 0400%s", par) << Sorte::Fichier << lien << 0400 << 0400 << QString();
            QTest::addRow("périphérique 0666%s", par) << Sorte::Peripherique << lien << 0666 << 0666 << QString();
            QTest::addRow("périphérique 0644%s", par) << Sorte::Peripherique << lien << 0644 << 0644 << QString();
            QTest::addRow("tube nommé 0644%s", par) << Sorte::Tube << lien << 0644 << 0644 << QString();
            QTest::addRow("socket 0666%s", par) << Sorte::Socket << lien << 0666 << 0666 << QString();
            QTest::addRow("fichier d'un autre 0644%s", par)
                << Sorte::AutreUtilisateur << lien << 0644 << 0644 << QStringLiteral("autre utilisateur");
            // With 0600 the other user's file has no group or other rights, and the expected
            // message is empty.
            QTest::addRow("fichier d'un autre 0600%s", par)
                << Sorte::AutreUtilisateur << lien << 0600 << 0600 << QString();
        }
    }

    void reserverAuProprietaire()
    {
        QFETCH(Sorte, sorte);
        QFETCH(bool, lien);
        QFETCH(int, avant);
        QFETCH(int, apres);
        QFETCH(QString, raison);

        const QString cible = m_tmp->dir.filePath(QStringLiteral("cible"));
        const QByteArray nom = QFile::encodeName(cible);
        // A value of -1 means no socket was opened; the guard closes a bound socket on every exit,
        // including QSKIP and failed checks.
        int socketOuverte = -1;
        const auto fermer = qScopeGuard([&] {
            if (socketOuverte >= 0)
                ::close(socketOuverte);
        });
        switch (sorte) {
        case Sorte::Fichier:
        case Sorte::AutreUtilisateur:
            EcrireFichierOctets(cible, "secret");
            if (sorte == Sorte::AutreUtilisateur) {
                // Only root can give a file away, so the row is skipped before chown is tried.
                if (::geteuid() != 0)
                    QSKIP("giving a file to another user needs root");
                QCOMPARE(::chown(nom.constData(), AutreUid, AutreUid), 0);
            }
            break;
        case Sorte::Peripherique:
            // The system's zero device, made here: the system's own node is never at stake.
            if (::mknod(nom.constData(), S_IFCHR | 0600, ::makedev(1, 5)) != 0)
                QSKIP(qPrintable(QStringLiteral("no device node can be made here: ") + QString::fromLocal8Bit(std::strerror(errno))));
            break;
        case Sorte::Tube:
            QCOMPARE(::mkfifo(nom.constData(), 0600), 0);
            break;
        case Sorte::Socket: {
            socketOuverte = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(socketOuverte >= 0);
            sockaddr_un adresse{};
            adresse.sun_family = AF_UNIX;
            // sun_path must hold the name and the terminating zero that the zero-initialised
            // struct leaves after it.
            QVERIFY(size_t(nom.size()) < sizeof adresse.sun_path);
            std::memcpy(adresse.sun_path, nom.constData(), size_t(nom.size()));
            // Binding creates the socket's node at the path, which is the target the function is
            // then given.
            QCOMPARE(::bind(socketOuverte, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse), 0);
            break;
        }
        }
        // The mode is set after the node is made, so neither the umask nor the 0600 used at
        // creation affects avant.
        QCOMPARE(::chmod(nom.constData(), mode_t(avant)), 0);
        QString chemin = cible;
        if (lien) {
            chemin = m_tmp->dir.filePath(QStringLiteral("lien"));
            QVERIFY(QFile::link(cible, chemin));
        }

        const QString dit = ReserverAuProprietaire(chemin);
        // The mode is read on cible, so in the link rows it is the target's rights that are
        // checked, not the link's.
        QCOMPARE(modeFichier(cible), apres);
        if (raison.isEmpty())
            QCOMPARE(dit, QString());
        else
            QVERIFY2(dit.contains(raison), qPrintable(dit));
        struct stat s;
        // stat follows links; the owner must be unchanged, so no change of owner took place.
        QCOMPARE(::stat(nom.constData(), &s), 0);
        QCOMPARE(s.st_uid, sorte == Sorte::AutreUtilisateur ? AutreUid : ::geteuid());
        // In the link rows the link must still be there as a link, so it was not replaced by a
        // file.
        QCOMPARE(QFileInfo(chemin).isSymLink(), lien);
    }

    // No such file: nothing to do, nothing said.
    void reserverSansFichier()
    {
        // A missing path and a link to a missing path both give an empty message.
        QCOMPARE(ReserverAuProprietaire(m_tmp->dir.filePath(QStringLiteral("absent"))), QString());
        const QString lien = m_tmp->dir.filePath(QStringLiteral("lien"));
        QVERIFY(QFile::link(m_tmp->dir.filePath(QStringLiteral("absent")), lien));
        QCOMPARE(ReserverAuProprietaire(lien), QString());
    }

    // What cannot serve as one of the program's files is told by its kind, through links too.
    void problemeFichierOrdinaire_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<QString>("raison");
        QTest::newRow("fichier") << QStringLiteral("fichier") << QString();
        QTest::newRow("absent") << QStringLiteral("absent") << QString();
        QTest::newRow("dossier") << QStringLiteral("dossier") << QStringLiteral("c'est un dossier, pas un fichier");
        QTest::newRow("tube") << QStringLiteral("tube") << QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
        QTest::newRow("périphérique") << QStringLiteral("périphérique")
                                      << QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    }

    void problemeFichierOrdinaire()
    {
        QFETCH(QString, sorte);
        QFETCH(QString, raison);
        const QString cible = m_tmp->dir.filePath(QStringLiteral("cible"));
        const QByteArray nom = QFile::encodeName(cible);
        // The absent row creates nothing at the path.
        if (sorte == QStringLiteral("fichier"))
            EcrireFichierOctets(cible, "x");
        else if (sorte == QStringLiteral("dossier"))
            QVERIFY(QDir().mkpath(cible));
        else if (sorte == QStringLiteral("tube"))
            QCOMPARE(::mkfifo(nom.constData(), 0600), 0);
        else if (sorte == QStringLiteral("périphérique") && ::mknod(nom.constData(), S_IFCHR | 0600, ::makedev(1, 5)) != 0)
            QSKIP("no device node can be made here");
        // The expected reason is empty for an ordinary file and for a path that does not exist.
        QCOMPARE(ProblemeFichierOrdinaire(cible), raison);
        const QString lien = m_tmp->dir.filePath(QStringLiteral("lien"));
        QVERIFY(QFile::link(cible, lien));
        // The same reason through a link shows that the kind is taken from the link's target.
        QCOMPARE(ProblemeFichierOrdinaire(lien), raison);
    }
};

QTEST_GUILESS_MAIN(TstFichiers)
#include "tst_fichiers.moc"
