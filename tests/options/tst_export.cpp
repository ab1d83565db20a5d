// The four export files: exact bytes, empty grid, XML well-formed, private files and folder.
#include "base.h"
#include "dossieredition.h"
#include "dossiertemporaire.h"
#include "fichiers.h"
#include "fichiersexport.h"
#include "grilletableau.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <sys/stat.h>

using namespace cofrelis;
using cofrelis::test::GrilleTableau;

namespace {

// Two folders, the second empty and last; a document with accents, "°", ";", "<", "&", a
// double quote, a character beyond Windows-1252 and empty fields.
GrilleTableau fixture()
{
    GrilleTableau g;
    g.dossier(QStringLiteral(" Banque "))
        .document({QStringLiteral("Compte n° 2 été"), QStringLiteral("jean;dupont"), QStringLiteral("a<b&c\"d"), QString(),
                   QStringLiteral("reçu.pdf"), QStringLiteral("01/02/2024"), QStringLiteral("31/12/2025"),
                   QStringLiteral("<script>alert(1)</script> 5€")})
        .document({QStringLiteral("Mail"), QStringLiteral("moi"), QStringLiteral("secret"), QStringLiteral("http://x.fr"),
                   QString(), QString(), QString(), QStringLiteral("ok ✓")})
        .dossier(QStringLiteral("Vide"));
    return g;
}

QByteArray attendu(const QString &nom)
{
    QFile f(QStringLiteral(ATTENDUS) + QLatin1Char('/') + nom);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fichier attendu absent : %s", qPrintable(nom));
    return f.readAll();
}

int mode(const QString &chemin)
{
    struct stat s {};
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return -1;
    return int(s.st_mode & 07777);
}

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

Q_DECLARE_METATYPE(cofrelis::FormatExport)

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void octetsExacts_data()
    {
        QTest::addColumn<FormatExport>("format");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("texte") << FormatExport::Texte << "edition.txt";
        QTest::newRow("csv") << FormatExport::Csv << "csv.txt";
        QTest::newRow("html") << FormatExport::Html << "edition.htm";
        QTest::newRow("xml") << FormatExport::Xml << "edition.xml";
    }
    void octetsExacts()
    {
        QFETCH(FormatExport, format);
        QFETCH(QString, fichier);
        const GrilleTableau g = fixture();
        const QByteArray octets = CreerFichierExport(g, format);
        if (octets != attendu(fichier)) {
            // Show the first differing line, the bytes are hard to read whole.
            const QList<QByteArray> a = octets.split('\n'), b = attendu(fichier).split('\n');
            for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(a.at(i), b.at(i));
            QCOMPARE(a.size(), b.size());
        }
        QVERIFY(!octets.startsWith("\xEF\xBB\xBF"));
        QVERIFY(octets.endsWith("\r\n"));
        QCOMPARE(octets.count('\n'), octets.count("\r\n"));
    }

    void grilleVide_data()
    {
        QTest::addColumn<FormatExport>("format");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("texte") << FormatExport::Texte << QByteArray();
        QTest::newRow("csv") << FormatExport::Csv << QByteArray();
        QTest::newRow("html") << FormatExport::Html << attendu(QStringLiteral("vide.htm"));
        QTest::newRow("xml") << FormatExport::Xml << QByteArray("<EditionXml>\r\n</EditionXml>\r\n");
    }
    void grilleVide()
    {
        QFETCH(FormatExport, format);
        QFETCH(QByteArray, octets);
        const GrilleTableau g;
        QCOMPARE(CreerFichierExport(g, format), octets);
    }

    void xmlBienForme_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("lu"); // the cleaned value the parser gives back
        for (const QString &v : {QStringLiteral("</Titre><x a='1'>&amp;"), QStringLiteral("çà€ ° œ ✓ 😀"),
                                 QStringLiteral("\"'")})
            QTest::newRow(qPrintable(v)) << v << NettoyerTexte(v);
        // XML 1.0 cannot carry these, not even as references: they are left out.
        QTest::newRow("caractères de contrôle")
            << QStringLiteral("a\001b\010c\013\014\037d\177") + QChar(0xFFFE) + QStringLiteral("e\tf")
            << QStringLiteral("abcd\177e\tf");
    }
    void xmlBienForme()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, lu);
        GrilleTableau g = fixture();
        g.dossier(valeur).document(QStringList(8, valeur));
        QXmlStreamReader lecteur(CreerFicXml(g));
        // The text between two tags, entity references joined back.
        QStringList textes;
        QString courant;
        while (!lecteur.atEnd()) {
            if (lecteur.readNext() == QXmlStreamReader::Characters) {
                courant += lecteur.text();
            } else {
                textes.append(courant.trimmed());
                courant.clear();
            }
        }
        QVERIFY2(!lecteur.hasError(), qPrintable(lecteur.errorString()));
        // The parser gives back the cleaned value, characters beyond Windows-1252 included.
        QVERIFY(textes.contains(QLatin1Char('[') + lu + QLatin1Char(']')));
        QVERIFY(textes.contains(lu));
    }

    // Characters that Windows-1252 lacks: references in the page, which reads them back whole;
    // one "?" each in the text and semicolon files, counted.
    void caracteresHorsPageDeCode()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(prog));
        PreparerDossierEdition(prog);
        GrilleTableau g;
        g.dossier(QStringLiteral("Banque ✓"))
            .document({QStringLiteral("Titre"), QString(), QStringLiteral("a😀b€"), QString(), QString(), QString(),
                       QString(), QString()});
        const CaracteresRemplaces remplaces = EcrireExports(g, prog);
        QCOMPARE(remplaces[size_t(FormatExport::Texte)], 2);
        QCOMPARE(remplaces[size_t(FormatExport::Csv)], 2);
        QCOMPARE(remplaces[size_t(FormatExport::Html)], 0);
        QCOMPARE(remplaces[size_t(FormatExport::Xml)], 0);
        QVERIFY(lire(CheminExport(prog, FormatExport::Texte)).contains("Mot de passe : a?b\x80\r\n"));
        QVERIFY(lire(CheminExport(prog, FormatExport::Csv)).startsWith("[Banque ?]\r\nTitre;;a?b\x80;"));

        const QByteArray page = lire(CheminExport(prog, FormatExport::Html));
        QVERIFY(page.contains("a&#128512;b\x80</font>"));
        QVERIFY(page.contains("[Banque &#10003;]"));
        // Read back as a browser does: the code page, then the references.
        QString texte = DepuisWindows1252(page);
        static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
        for (QRegularExpressionMatch m = reference.match(texte); m.hasMatch(); m = reference.match(texte)) {
            const char32_t point = m.captured(1).toUInt();
            texte.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&point, 1));
        }
        QVERIFY(texte.contains(QStringLiteral("a😀b€")));
        QVERIFY(texte.contains(QStringLiteral("[Banque ✓]")));
        SupprimerExports(prog);
    }

    void nettoyerTexte_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        QTest::newRow("exemple") << "Compte n° 2 été" << "Compten 2ete";
        QTest::newRow("majuscule gardée") << "ÉTÉ" << "ÉTÉ";
        QTest::newRow("libellé") << "Date de début" << "Datededebut";
        QTest::newRow("vide") << "" << "";
    }
    void nettoyerTexte()
    {
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        QCOMPARE(NettoyerTexte(avant), apres);
    }

    void fichiersPrives()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(prog));
        // An older folder readable by all, with a file left behind by a crash in it.
        QVERIFY(QDir(prog).mkdir(QStringLiteral("edition")));
        ::chmod(QFile::encodeName(prog + QStringLiteral("/edition")).constData(), 0755);
        QFile reste(CheminExport(prog, FormatExport::Csv));
        QVERIFY(reste.open(QIODevice::WriteOnly));
        reste.write("ancien secret");
        reste.close();
        ::chmod(QFile::encodeName(reste.fileName()).constData(), 0644);

        PreparerDossierEdition(prog);
        QCOMPARE(mode(prog + QStringLiteral("/edition")), 0700);
        QVERIFY(!QFile::exists(reste.fileName()));

        // A file already there with a wider mode is narrowed when it is written again.
        QVERIFY(reste.open(QIODevice::WriteOnly));
        reste.close();
        ::chmod(QFile::encodeName(reste.fileName()).constData(), 0644);

        const GrilleTableau g = fixture();
        EcrireExports(g, prog);
        for (FormatExport f : {FormatExport::Html, FormatExport::Texte, FormatExport::Csv, FormatExport::Xml}) {
            QCOMPARE(mode(CheminExport(prog, f)), 0600);
            QCOMPARE(lire(CheminExport(prog, f)), CreerFichierExport(g, f));
        }
        QCOMPARE(QFileInfo(CheminExport(prog, FormatExport::Html)).fileName(), QStringLiteral("edition.htm"));
        QCOMPARE(QFileInfo(CheminExport(prog, FormatExport::Csv)).fileName(), QStringLiteral("csv.txt"));

        QFile::remove(CheminExport(prog, FormatExport::Xml)); // already gone: passed over
        SupprimerExports(prog);
        QCOMPARE(QDir(prog + QStringLiteral("/edition")).entryList(QDir::Files), QStringList());
    }

    // Files of several megabytes go to the disk in pieces: the pieces join into the same bytes.
    void grosFichiersEnPieces()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(prog));
        PreparerDossierEdition(prog);
        const QStringList accents = {QStringLiteral("Compte n° 2 été"), QStringLiteral("jean;dupont"),
                                     QStringLiteral("a<b&c\"d"), QString(), QStringLiteral("reçu.pdf"),
                                     QStringLiteral("01/02/2024"), QStringLiteral("31/12/2025"),
                                     QStringLiteral("<script>alert(1)</script> 5€ 😀")};
        GrilleTableau g;
        for (int d = 0; d < 3; ++d) {
            g.dossier(QStringLiteral(" Dossier n° %1 ").arg(d));
            for (int i = 0; i < 8000; ++i)
                g.document(accents);
        }
        g.dossier(QStringLiteral("Vide"));
        EcrireExports(g, prog);
        for (FormatExport f : {FormatExport::Html, FormatExport::Texte, FormatExport::Csv, FormatExport::Xml}) {
            const QByteArray octets = lire(CheminExport(prog, f));
            QVERIFY(octets.size() > 2 * 1024 * 1024);
            QVERIFY(octets == CreerFichierExport(g, f));
        }
        SupprimerExports(prog);
    }

    // "edition" given as a link to a folder of the user's: that folder keeps its mode, and the
    // files are still written there for their owner only.
    void dossierDonneParUnLien()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("prog"));
        const QString ailleurs = tmp.dir.filePath(QStringLiteral("partage"));
        QVERIFY(QDir().mkpath(prog));
        QVERIFY(QDir().mkpath(ailleurs));
        ::chmod(QFile::encodeName(ailleurs).constData(), 0755);
        QVERIFY(QFile::link(ailleurs, prog + QStringLiteral("/edition")));
        PreparerDossierEdition(prog);
        QCOMPARE(mode(ailleurs), 0755);
        QVERIFY(QFileInfo(prog + QStringLiteral("/edition")).isSymLink());
        EcrireExports(fixture(), prog);
        QCOMPARE(mode(ailleurs + QStringLiteral("/edition.txt")), 0600);
        SupprimerExports(prog);
    }

    void premiereOuvertureCreeLeDossier()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("neuf"));
        QVERIFY(QDir().mkpath(prog));
        PreparerDossierEdition(prog);
        QCOMPARE(mode(prog + QStringLiteral("/edition")), 0700);
    }

    void dossierAbsent()
    {
        test::DossierTemporaire tmp;
        const QString prog = tmp.dir.filePath(QStringLiteral("sans-edition"));
        try {
            EcrireExports(fixture(), prog);
            QFAIL("l'écriture aurait dû échouer");
        } catch (const ErreurBase &e) {
            QVERIFY(e.message().contains(QStringLiteral("edition.txt")));
            QVERIFY(e.message().startsWith(QStringLiteral("Le fichier")));
        }
    }

    void copie()
    {
        test::DossierTemporaire tmp;
        const QString source = tmp.dir.filePath(QStringLiteral("source.htm"));
        const QString cible = tmp.dir.filePath(QStringLiteral("cible.htm"));
        EcrireFichierPrive(source, "contenu");
        EcrireFichierPrive(cible, "ancien contenu plus long");

        QCOMPARE(CopierFichierRemplacer(source, cible), QString());
        QCOMPARE(lire(cible), QByteArray("contenu"));

        // Onto itself: the file keeps its bytes.
        QCOMPARE(CopierFichierRemplacer(source, source), QString());
        QCOMPARE(lire(source), QByteArray("contenu"));

        const QString impossible = tmp.dir.filePath(QStringLiteral("absent/cible.htm"));
        const QString raison = CopierFichierRemplacer(source, impossible);
        QVERIFY(raison.startsWith(QStringLiteral("La copie n'a pas pu être enregistrée")));
        QVERIFY(raison.contains(impossible));
        QVERIFY(!QFile::exists(impossible));

        QVERIFY(!CopierFichierRemplacer(tmp.dir.filePath(QStringLiteral("rien")), cible).isEmpty());
        QCOMPARE(lire(cible), QByteArray("contenu"));
    }

    // A saved copy holds every password in clear: its user's only, whatever the umask, also when
    // it replaces a file that others could read.
    void copiePrivee_data()
    {
        QTest::addColumn<bool>("existante");
        QTest::newRow("nouvelle copie") << false;
        QTest::newRow("remplace un fichier 0644") << true;
    }

    void copiePrivee()
    {
        QFETCH(bool, existante);
        test::DossierTemporaire tmp;
        const QString source = tmp.dir.filePath(QStringLiteral("source.htm"));
        const QString cible = tmp.dir.filePath(QStringLiteral("cible.htm"));
        EcrireFichierPrive(source, "mots de passe");
        const mode_t ancien = ::umask(0);
        if (existante) {
            QFile f(cible);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(::chmod(QFile::encodeName(cible).constData(), 0644) == 0);
        }
        const QString raison = CopierFichierRemplacer(source, cible);
        ::umask(ancien);
        QCOMPARE(raison, QString());
        QCOMPARE(lire(cible), QByteArray("mots de passe"));
        QCOMPARE(test::modeFichier(cible), 0600);
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
