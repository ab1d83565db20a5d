/*
 * Tests Reglages, the settings store written to an INI file: sections and keys are matched without
 * regard to case, and entries typed as ReglageNombre, ReglageTexte or ReglagePlace carry their
 * section, key and default. init gives each test a fresh DossierTemporaire, and the store's file
 * lies under it, so every test starts with no settings file. Other tests check the file's 0600
 * mode, writes that keep a hand-written spelling, rereading after outside changes, and what
 * happens when the path cannot be written or is no regular file: settings then stay in memory and
 * one trace is written. modeFichier, TracesCapturees and PoserFichierSpecial come from the
 * included test helpers.
 */
#include "fixture.h"
#include "fichiersnonordinaires.h"

#include "reglages.h"
#include "traces.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace cofrelis;
using namespace cofrelis::test;

// These declarations let the setting structs serve as QTest data columns, through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(cofrelis::ReglageNombre)
Q_DECLARE_METATYPE(cofrelis::ReglageTexte)
Q_DECLARE_METATYPE(cofrelis::ReglagePlace)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty instead
// of stopping the test.
QByteArray contenuFichier(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrireFichier(const QString &chemin, const QByteArray &contenu)
{
    // The parent folder is made first, since in a fresh temporary folder the settings folder does
    // not exist yet.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // A QVERIFY failure here records the failure and returns from this helper only, not from the
    // calling test.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

} // namespace

class TstReglages : public QObject
{
    Q_OBJECT

    std::unique_ptr<DossierTemporaire> m_tmp;

private Q_SLOTS:
    // A new temporary folder is made before every test function and dropped after it by cleanup.
    void init() { m_tmp = std::make_unique<DossierTemporaire>(); }
    void cleanup() { m_tmp.reset(); }

    void clesSansCasse()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), QStringLiteral("255"));
        // Written as "Couleurs"/"Backcolor" and read back as "couleurs"/"BackColor".
        QCOMPARE(r.lire(QStringLiteral("couleurs"), QStringLiteral("BackColor"), QStringLiteral("0")), QStringLiteral("255"));
        // A fresh store reads the file with both names in capitals and gets the value back as a
        // number.
        QCOMPARE(Reglages().lireNombre(QStringLiteral("COULEURS"), QStringLiteral("BACKCOLOR"), 0), 255);
        // The file lies under the test's temporary folder, so these tests never touch a real
        // user's settings.
        QVERIFY(r.fichier().startsWith(m_tmp->dir.path()));
    }

    // A file written by hand, with the capitals the README shows, is read; writing a key keeps
    // its spelling rather than adding a second one.
    void fichierEcritALaMain()
    {
        Reglages r;
        QDir().mkpath(QFileInfo(r.fichier()).absolutePath());
        {
            // The block closes the QFile, flushing the text to disk before the store reads it.
            QFile f(r.fichier());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Settings]\nMotDePasseBase=Autre\nMainLeft=300\n[COULEURS]\nBackColor=255\n");
        }
        QCOMPARE(r.motDePasseBase(), QStringLiteral("Autre"));
        QCOMPARE(r.lireNombre(QStringLiteral("settings"), QStringLiteral("mainleft"), 0), 300);
        QCOMPARE(r.lireNombre(QStringLiteral("Couleurs"), QStringLiteral("Backcolor"), 0), 255);
        QVERIFY(r.contient(QStringLiteral("SETTINGS"), QStringLiteral("MOTDEPASSEBASE")));
        // Writing "mainleft" must update the existing "MainLeft" line in place.
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("mainleft"), 450);
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("MainLeft"), 0), 450);
        QFile f(r.fichier());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        // The count ignores case, so 1 proves that no second spelling of the key was added.
        QCOMPARE(contenu.toLower().count("mainleft"), 1);
        r.supprimer(QStringLiteral("settings"), QStringLiteral("MAINLEFT"));
        QVERIFY(!r.contient(QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    }

    // The settings may hold the database password: the file is the user's only, whatever the umask.
    void fichierPrive()
    {
        // umask(0) would let a file be created readable by everyone, so a 0600 result shows the
        // store sets the mode itself.
        const mode_t ancien = ::umask(0);
        Reglages r;
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        // The file may hold the database password, so it must be readable by the user alone.
        QCOMPARE(modeFichier(r.fichier()), 0600);
        ::chmod(QFile::encodeName(r.fichier()).constData(), 0644);
        // After the mode is widened to 0644 by hand, the next write must bring it back to 0600.
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("marie"));
        ::umask(ancien);
        QCOMPARE(modeFichier(r.fichier()), 0600);
    }

    // A value the file already holds is not written again (the file keeps what another hand
    // put there); a new one is, and the file stays the user's only either way.
    void valeurInchangeeNonReecrite()
    {
        Reglages r;
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("jean"));
        {
            QFile f(r.fichier());
            QVERIFY(f.open(QIODevice::Append));
            // The appended comment shows whether the file was rewritten, since a rewrite drops it.
            f.write("; ajouté à la main\n");
        }
        ::chmod(QFile::encodeName(r.fichier()).constData(), 0644);
        // The same value under other capitals is not written again, but the mode is still brought
        // back to 0600.
        r.ecrire(QStringLiteral("LOGIN"), QStringLiteral("username"), QStringLiteral("jean"));
        QCOMPARE(modeFichier(r.fichier()), 0600);
        const auto contenu = [&r] {
            QFile f(r.fichier());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(contenu().contains("; ajouté à la main"));
        r.ecrire(QStringLiteral("Login"), QStringLiteral("Username"), QStringLiteral("marie"));
        // A new value rewrites the file, so the hand-added comment is gone.
        QVERIFY(!contenu().contains("; ajouté à la main"));
        QCOMPARE(r.lire(QStringLiteral("Login"), QStringLiteral("Username")), QStringLiteral("marie"));
    }

    void defauts()
    {
        Reglages r;
        QCOMPARE(r.lire(QStringLiteral("Login"), QStringLiteral("Username"), QString()), QString());
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("Demarrage"), 0), 0);
        r.ecrire(QStringLiteral("Settings"), QStringLiteral("Colonne 1"), QStringLiteral("abc"));
        // "abc" is not a number, so lireNombre returns the default given, here -1.
        QCOMPARE(r.lireNombre(QStringLiteral("Settings"), QStringLiteral("Colonne 1"), -1), -1);
        // With no file, the database password setting reads "Tegrin".
        QCOMPARE(r.motDePasseBase(), QStringLiteral("Tegrin"));
    }

    // Every entry of the table: its section, its key, and what an empty file gives, as the
    // program's documents state them.
    void defautsNombres_data()
    {
        QTest::addColumn<ReglageNombre>("reglage");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<long long>("defaut");
        QTest::newRow("Demarrage") << Reglages::Demarrage << "Settings" << "Demarrage" << 0LL;
        QTest::newRow("Windowstate") << Reglages::Windowstate << "Settings" << "Windowstate" << 0LL;
        QTest::newRow("Options") << Reglages::Options << "Settings" << "Options" << 0LL;
        QTest::newRow("Edition") << Reglages::Edition << "Settings" << "Edition" << 0LL;
        // Columns 0 to 7 all live in Settings under "Colonne N", and each defaults to -1.
        for (int i = 0; i < 8; ++i)
            QTest::addRow("Colonne %d", i) << Reglages::Colonne[size_t(i)] << "Settings"
                                           << QStringLiteral("Colonne %1").arg(i) << -1LL;
        QTest::newRow("Backcolor") << Reglages::Backcolor << "Couleurs" << "Backcolor" << 16777215LL;
        QTest::newRow("CouleurTitre") << Reglages::CouleurTitre << "Couleurs" << "CouleurTitre" << 0LL;
        QTest::newRow("CouleurSection") << Reglages::CouleurSection << "Couleurs" << "CouleurSection" << 16777215LL;
        QTest::newRow("CouleurParent") << Reglages::CouleurParent << "Couleurs" << "CouleurParent" << 0LL;
        // This entry uses the same section and key as CouleurParent but has a different default,
        // 16777215 instead of 0.
        QTest::newRow("CouleurParent du nouveau document")
            << Reglages::CouleurParentAjoutDocument << "Couleurs" << "CouleurParent" << 16777215LL;
        QTest::newRow("CouleurFils") << Reglages::CouleurFils << "Couleurs" << "CouleurFils" << 0LL;
        QTest::newRow("CouleurSelection")
            << Reglages::CouleurSelection << "Couleurs" << "CouleurSelection" << 14737632LL;
        QTest::newRow("FontColor") << Reglages::FontColor << "Font" << "FontColor" << 0LL;
    }

    void defautsNombres()
    {
        QFETCH(ReglageNombre, reglage);
        QFETCH(QString, section);
        QFETCH(QString, cle);
        QFETCH(long long, defaut);
        QCOMPARE(QString::fromLatin1(reglage.section), section);
        QCOMPARE(QString::fromLatin1(reglage.cle), cle);
        Reglages r;
        // An empty store gives the entry's own default.
        QCOMPARE(r.lire(reglage), defaut);
        // A value that is not a number reads as the default too.
        r.ecrire(section, cle, QStringLiteral("abc"));
        // A fresh store reads the non-numeric text from the file and still gives the default.
        QCOMPARE(Reglages().lire(reglage), defaut);
    }

    void defautsTextes_data()
    {
        QTest::addColumn<ReglageTexte>("reglage");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("defaut");
        QTest::newRow("MotDePasseBase") << Reglages::MotDePasseBase << "Settings" << "MotDePasseBase" << "Tegrin";
        QTest::newRow("Username") << Reglages::Username << "Login" << "Username" << "";
        QTest::newRow("FontName") << Reglages::FontName << "Font" << "FontName" << "";
    }

    void defautsTextes()
    {
        QFETCH(ReglageTexte, reglage);
        QFETCH(QString, section);
        QFETCH(QString, cle);
        QFETCH(QString, defaut);
        QCOMPARE(QString::fromLatin1(reglage.section), section);
        QCOMPARE(QString::fromLatin1(reglage.cle), cle);
        QCOMPARE(Reglages().lire(reglage), defaut);
    }

    // The window's place has no fixed default: the window is centred on the screen it finds.
    void defautsPlaces_data()
    {
        QTest::addColumn<ReglagePlace>("reglage");
        QTest::addColumn<QString>("cle");
        QTest::newRow("MainLeft") << Reglages::MainLeft << "MainLeft";
        QTest::newRow("MainTop") << Reglages::MainTop << "MainTop";
    }

    void defautsPlaces()
    {
        QFETCH(ReglagePlace, reglage);
        QFETCH(QString, cle);
        QCOMPARE(QString::fromLatin1(reglage.section), QStringLiteral("Settings"));
        QCOMPARE(QString::fromLatin1(reglage.cle), cle);
        Reglages r;
        // A place has no default: an empty store gives std::nullopt, so the caller must choose the
        // position.
        QCOMPARE(r.lire(reglage), std::nullopt);
        r.ecrire(QStringLiteral("Settings"), cle, QStringLiteral("à gauche"));
        // Text that is not a number also gives nullopt, not zero.
        QCOMPARE(Reglages().lire(reglage), std::nullopt);
    }

    // What is written reads back the same, from the store that wrote it and from the file.
    void allerRetourNombres_data()
    {
        QTest::addColumn<long long>("valeur");
        QTest::addColumn<QByteArray>("ligne");
        QTest::newRow("zéro") << 0LL << QByteArray("backcolor=0");
        QTest::newRow("blanc") << 16777215LL << QByteArray("backcolor=16777215");
        QTest::newRow("moins un") << -1LL << QByteArray("backcolor=-1");
        // 1099511627776 is 2^40, so a value past 32 bits is stored and read back whole.
        QTest::newRow("au-delà de 32 bits") << 1099511627776LL << QByteArray("backcolor=1099511627776");
    }

    void allerRetourNombres()
    {
        QFETCH(long long, valeur);
        QFETCH(QByteArray, ligne);
        Reglages r;
        r.ecrire(Reglages::Backcolor, valeur);
        QCOMPARE(r.lire(Reglages::Backcolor), valeur);
        QCOMPARE(Reglages().lire(Reglages::Backcolor), valeur);
        // A key the file did not hold is written in lower case.
        const QByteArray contenu = contenuFichier(r.fichier());
        // Backcolor was not in the file, so both the section and the key appear in lower case, as
        // "[couleurs]" and "backcolor=".
        QVERIFY2(contenu.contains("[couleurs]\n" + ligne + "\n"), contenu.constData());
    }

    void allerRetourTextes_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::newRow("vide") << QString();
        QTest::newRow("simple") << QStringLiteral("jean");
        QTest::newRow("espaces autour") << QStringLiteral("  Marie ");
        QTest::newRow("accents et autres écritures") << QStringLiteral("Émile Zoë 漢字 😀");
        // INI signs such as '=', ';', quotes, "%20", a backslash and '#' must come back unchanged.
        QTest::newRow("signes de l'ini") << QStringLiteral("a=b; c, d [e] \"f\" %20 \\ #g");
        // A CRLF inside a value must survive the file without splitting the entry.
        QTest::newRow("fin de ligne") << QStringLiteral("un\r\ndeux");
    }

    void allerRetourTextes()
    {
        QFETCH(QString, valeur);
        Reglages r;
        r.ecrire(Reglages::Username, valeur);
        QCOMPARE(r.lire(Reglages::Username), valeur);
        QCOMPARE(Reglages().lire(Reglages::Username), valeur);
    }

    void allerRetourPlacesEtNombresEnTexte()
    {
        Reglages r;
        // Negative and zero positions are kept, and they read back as values rather than nullopt.
        r.ecrire(Reglages::MainLeft, -2000);
        r.ecrire(Reglages::MainTop, 0);
        // The menu layer's choice is kept as the text it holds.
        r.ecrire(Reglages::FontColor, QStringLiteral("255"));
        Reglages autre;
        QCOMPARE(autre.lire(Reglages::MainLeft), std::optional<long long>(-2000));
        QCOMPARE(autre.lire(Reglages::MainTop), std::optional<long long>(0));
        // FontColor, written as the text "255", reads as the number 255 through the typed entry.
        QCOMPARE(autre.lire(Reglages::FontColor), 255);
        // Read as raw text, the same key gives back the exact text written.
        QCOMPARE(autre.lire(QStringLiteral("Font"), QStringLiteral("FontColor")), QStringLiteral("255"));
    }

    // A file written by hand, every section and key in a case of its own: each setting reads
    // the value it holds, and a write keeps the spelling it found.
    void fichierALaMainSansCasse()
    {
        Reglages r;
        // A space in a key is written as %20 in the file, so "colonne%203" is the key "Colonne 3".
        ecrireFichier(r.fichier(), "[SETTINGS]\n"
                                   "DEMARRAGE=1\n"
                                   "windowstate=2\n"
                                   "MainLeft=300\n"
                                   "maintop=-45\n"
                                   "OPTIONS=3\n"
                                   "edition=2\n"
                                   "colonne%203=0\n"
                                   "COLONNE%206=0\n"
                                   "MOTDEPASSEBASE=Autre\n"
                                   "[couleurs]\n"
                                   "backcolor=255\n"
                                   "COULEURTITRE=65280\n"
                                   "couleursection=128\n"
                                   "CouleurParent=16711680\n"
                                   "COULEURfils=8421504\n"
                                   "couleurSELECTION=12632256\n"
                                   "[login]\n"
                                   "USERNAME=Jean Dupont\n"
                                   "[FoNt]\n"
                                   "fontcolor=32768\n"
                                   "FONTNAME=Verdana\n");
        QCOMPARE(r.lire(Reglages::Demarrage), 1);
        QCOMPARE(r.lire(Reglages::Windowstate), 2);
        QCOMPARE(r.lire(Reglages::MainLeft), std::optional<long long>(300));
        QCOMPARE(r.lire(Reglages::MainTop), std::optional<long long>(-45));
        QCOMPARE(r.lire(Reglages::Options), 3);
        QCOMPARE(r.lire(Reglages::Edition), 2);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(r.lire(Reglages::Colonne[size_t(i)]), (i == 3 || i == 6) ? 0 : -1);
        QCOMPARE(r.lire(Reglages::MotDePasseBase), QStringLiteral("Autre"));
        QCOMPARE(r.lire(Reglages::Backcolor), 255);
        QCOMPARE(r.lire(Reglages::CouleurTitre), 65280);
        QCOMPARE(r.lire(Reglages::CouleurSection), 128);
        QCOMPARE(r.lire(Reglages::CouleurParent), 16711680);
        // CouleurParentAjoutDocument reads the same key as CouleurParent, so the value in the file
        // wins over its different default.
        QCOMPARE(r.lire(Reglages::CouleurParentAjoutDocument), 16711680);
        QCOMPARE(r.lire(Reglages::CouleurFils), 8421504);
        QCOMPARE(r.lire(Reglages::CouleurSelection), 12632256);
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("Jean Dupont"));
        QCOMPARE(r.lire(Reglages::FontColor), 32768);
        QCOMPARE(r.lire(Reglages::FontName), QStringLiteral("Verdana"));

        r.ecrire(Reglages::Colonne[3], -1);
        r.ecrire(Reglages::Username, QStringLiteral("marie"));
        const QByteArray contenu = contenuFichier(r.fichier());
        // Rewriting the file keeps the "[SETTINGS]" section header as it was written by hand.
        QVERIFY2(contenu.contains("[SETTINGS]\n"), contenu.constData());
        // The key keeps its lower-case, %20-encoded spelling from the file.
        QVERIFY2(contenu.contains("colonne%203=-1\n"), contenu.constData());
        QVERIFY2(contenu.contains("[login]\nUSERNAME=marie\n"), contenu.constData());
        // A count of 1 means the write to Username did not add a second, differently spelled key.
        QCOMPARE(contenu.toLower().count("username"), 1);
        QCOMPARE(Reglages().lire(Reglages::Colonne[3]), -1);
    }

    // The file is read once; what changes it afterwards, another store of this program or
    // another program, is read at the next use.
    void fichierChangeAilleurs()
    {
        Reglages r;
        QCOMPARE(r.lire(Reglages::Username), QString());
        Reglages().ecrire(Reglages::Username, QStringLiteral("jean"));
        // r read the file before, yet it sees a change made by another store, so the file is
        // reread when it changes.
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("jean"));
        // A change made outside the program is picked up too.
        ecrireFichier(r.fichier(), "[Login]\nUsername=paul\n[Settings]\nEdition=3\n");
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("paul"));
        QCOMPARE(r.lire(Reglages::Edition), 3);
        r.ecrire(Reglages::Edition, 1);
        // r's own write keeps the line the outside writer put there.
        QVERIFY(contenuFichier(r.fichier()).contains("[Login]\nUsername=paul\n"));
        QVERIFY(contenuFichier(r.fichier()).contains("Edition=1\n"));
        Reglages().supprimer(QStringLiteral("login"), QStringLiteral("USERNAME"));
        // A key deleted by another store reads as absent, giving an empty string.
        QCOMPARE(r.lire(Reglages::Username), QString());
    }

    // A settings file that cannot be written: the program goes on with what it holds, and the
    // failure is traced once, naming the file and no value.
    void fichierNonEcritLaisseUneTrace()
    {
        Reglages r;
        const QString chemin = r.fichier();
        // A folder stands where the file should be, so every write to that path fails.
        QVERIFY(QDir().mkpath(chemin)); // a folder where the file should be
        TracesCapturees traces;
        r.ecrire(Reglages::Username, QStringLiteral("jean-secret"));
        r.ecrire(Reglages::Edition, 2);
        // Two failed writes leave a single trace, which names the path and not the value
        // "jean-secret".
        QCOMPARE(traces.messages,
                 QStringList{QStringLiteral("cofrelis.store: settings file cannot be read or written, changed "
                                            "settings last until the end of the run: ") + chemin});
        // The value written last is still served from memory.
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("jean-secret"));
    }

    // In place of the settings file, something that is no regular file (a FIFO would block any
    // read or write for ever, a device would be changed): it is neither read, written nor made
    // the user's; the settings last in memory until the end of the run, which is traced once.
    void fichierQuiNEnEstPasUn_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<bool>("lien");
        QTest::newRow("tube nommé") << QStringLiteral("tube") << false;
        QTest::newRow("lien vers un tube nommé") << QStringLiteral("tube") << true;
        QTest::newRow("lien vers un périphérique") << QStringLiteral("périphérique") << true;
    }

    void fichierQuiNEnEstPasUn()
    {
        QFETCH(QString, sorte);
        QFETCH(bool, lien);
        const QString chemin = Reglages().fichier();
        QVERIFY(!QFileInfo::exists(chemin));
        QVERIFY(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        // When lien is true, the special file goes in the temporary folder and the settings path
        // becomes a symbolic link to it.
        const QString cible = lien ? m_tmp->dir.filePath(QStringLiteral("cible")) : chemin;
        const QByteArray nom = QFile::encodeName(cible);
        // If no FIFO can be made, the test fails; if no device can be made, the test is skipped.
        if (!PoserFichierSpecial(nom, sorte)) {
            QVERIFY2(sorte != QStringLiteral("tube"), "no FIFO can be made here");
            QSKIP("no device node can be made here");
        }
        if (lien)
            QVERIFY(QFile::link(cible, chemin));

        TracesCapturees traces;
        Reglages r;
        QCOMPARE(r.lire(Reglages::Username), QString());
        QCOMPARE(r.lire(Reglages::MotDePasseBase), QStringLiteral("Tegrin"));
        r.ecrire(Reglages::Username, QStringLiteral("jean"));
        // A write with other capitals replaces the in-memory value under the same key.
        r.ecrire(QStringLiteral("LOGIN"), QStringLiteral("USERNAME"), QStringLiteral("paul"));
        r.ecrire(Reglages::Edition, 2);
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("paul"));
        QCOMPARE(r.lire(Reglages::Edition), 2);
        r.supprimer(QStringLiteral("settings"), QStringLiteral("edition"));
        // After deletion in memory, Edition reads its default, 0.
        QCOMPARE(r.lire(Reglages::Edition), 0);
        QCOMPARE(traces.messages,
                 QStringList{QStringLiteral("cofrelis.store: settings file cannot be read or written, changed "
                                            "settings last until the end of the run: ") + chemin});
        struct stat st;
        // stat follows the link, so these checks apply to the special file itself.
        QCOMPARE(::stat(nom.constData(), &st), 0);
        // The special file keeps its kind, so the store did not replace it with a regular file.
        QVERIFY(sorte == QStringLiteral("tube") ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
        // The mode is still 0644, so the store did not make the special file the user's only.
        QCOMPARE(int(st.st_mode & 07777), 0644);
        // The link, or its absence, is left as it was.
        QCOMPARE(QFileInfo(chemin).isSymLink(), lien);
    }

    // The file replaced by a FIFO while the program runs: what was read stays, the next change
    // is kept in memory and nothing waits on the FIFO.
    void fichierRemplaceParUnTube()
    {
        Reglages r;
        const QString chemin = r.fichier();
        // The file is read once before being replaced, so Edition=3 is already in memory.
        ecrireFichier(chemin, "[Login]\nUsername=jean\n[Settings]\nEdition=3\n");
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("jean"));
        // Put in its place at once, as a rename would.
        const QString tube = m_tmp->dir.filePath(QStringLiteral("tube"));
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0644), 0);
        // mkfifo applies the umask, so chmod sets 0644 exactly.
        QCOMPARE(::chmod(QFile::encodeName(tube).constData(), 0644), 0);
        // rename puts the FIFO over the file in one step, as another program replacing the file
        // would.
        QCOMPARE(::rename(QFile::encodeName(tube).constData(), QFile::encodeName(chemin).constData()), 0);
        TracesCapturees traces;
        r.ecrire(Reglages::Username, QStringLiteral("paul"));
        QCOMPARE(r.lire(Reglages::Username), QStringLiteral("paul"));
        // Edition still reads 3, the value read before the swap.
        QCOMPARE(r.lire(Reglages::Edition), 3);
        QCOMPARE(traces.messages,
                 QStringList{QStringLiteral("cofrelis.store: settings file cannot be read or written, changed "
                                            "settings last until the end of the run: ") + chemin});
        // The FIFO keeps the mode it was given, and the program did not replace it with a file.
        QCOMPARE(modeFichier(chemin), 0644);
        QVERIFY(QFileInfo(chemin).exists() && !QFileInfo(chemin).isFile());
    }

    void dossierProgrammeDepuisLEnvironnement()
    {
        // The program folder comes from the environment set up by the fixture, so it lies inside
        // the temporary folder.
        QVERIFY(dossierProgramme().startsWith(m_tmp->dir.path()));
        // The database path is cofrelis.cfl inside a folder named programme.
        QVERIFY(cheminBase().endsWith(QStringLiteral("/programme/cofrelis.cfl")));
    }
};

QTEST_GUILESS_MAIN(TstReglages)
#include "tst_reglages.moc"
