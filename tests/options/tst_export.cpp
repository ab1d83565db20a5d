// The four export files: exact bytes, empty grid, XML well-formed, private files and folder.
#include "base.h"
#include "dossieredition.h"
#include "dossiertemporaire.h"
#include "effacement.h"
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

// --- Readers of the files, written for the tests from the formats' public rules -------------

// A record of a file: a folder's name alone, or a document's eight fields.
using Enregistrements = QList<QStringList>;

// The semicolon file as RFC 4180 reads it, with ";" between fields: a field in double quotes
// may hold the separator, line breaks and doubled quotes; records end with CR LF.
Enregistrements lireCsv(const QByteArray &octets)
{
    const QString t = DepuisWindows1252(octets);
    Enregistrements lus;
    QStringList champs;
    QString champ;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t.at(i) == u'"') {
            for (++i;; ++i) {
                if (i >= t.size())
                    return {{QStringLiteral("<guillemet non fermé>")}};
                if (t.at(i) == u'"') {
                    if (i + 1 < t.size() && t.at(i + 1) == u'"') {
                        champ += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                champ += t.at(i);
            }
        }
        while (i < t.size() && t.at(i) != u';' && t.at(i) != u'\r') {
            if (t.at(i) == u'"' || t.at(i) == u'\n')
                return {{QStringLiteral("<caractère nu : %1>").arg(i)}};
            champ += t.at(i++);
        }
        if (i >= t.size())
            return {{QStringLiteral("<fin sans CR LF>")}};
        champs.append(std::exchange(champ, QString()));
        if (t.at(i) == u';') {
            ++i;
            continue;
        }
        if (t.mid(i, 2) != QLatin1String("\r\n"))
            return {{QStringLiteral("<CR seul : %1>").arg(i)}};
        i += 2;
        lus.append(std::exchange(champs, QStringList()));
    }
    return lus;
}

// The XML file through Qt's XML reader: a folder is the text of its Dossier element without
// the line breaks and brackets around it; a document is the text of its Titre element before
// the first child (the line break ending its line left out) and the text of the seven children,
// whose names are checked.
Enregistrements lireXml(const QByteArray &octets, QString *erreur)
{
    static const QStringList enfants = {QStringLiteral("Login"),     QStringLiteral("Motdepasse"),
                                        QStringLiteral("Url"),       QStringLiteral("Fichier"),
                                        QStringLiteral("Datededebut"), QStringLiteral("Datedefin"),
                                        QStringLiteral("Remarques")};
    QXmlStreamReader x(octets);
    Enregistrements lus;
    auto echec = [&](const QString &raison) {
        *erreur = raison + QStringLiteral(" (ligne %1)").arg(x.lineNumber());
        return Enregistrements();
    };
    if (!x.readNextStartElement() || x.name() != QLatin1String("EditionXml"))
        return echec(QStringLiteral("racine"));
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("Dossier")) {
            const QString t = x.readElementText();
            if (!t.startsWith(QLatin1String("\n[")) || !t.endsWith(QLatin1String("]\n")))
                return echec(QStringLiteral("dossier ") + t);
            lus.append({t.mid(2, t.size() - 4)});
            continue;
        }
        if (x.name() != QLatin1String("Titre"))
            return echec(QStringLiteral("élément ") + x.name().toString());
        QString titre;
        while (x.readNext() == QXmlStreamReader::Characters || x.tokenType() == QXmlStreamReader::EntityReference)
            titre += x.text();
        if (!titre.endsWith(u'\n'))
            return echec(QStringLiteral("titre ") + titre);
        titre.chop(1);
        QStringList champs = {titre};
        for (const QString &nom : enfants) {
            if (!x.isStartElement() || x.name() != nom)
                return echec(QStringLiteral("enfant attendu ") + nom);
            champs.append(x.readElementText());
            while (x.readNext() == QXmlStreamReader::Characters && x.isWhitespace()) {
            }
        }
        if (!x.isEndElement() || x.name() != QLatin1String("Titre"))
            return echec(QStringLiteral("fin du titre"));
        lus.append(champs);
    }
    if (x.hasError())
        return echec(x.errorString());
    return lus;
}

// The page as an HTML tokenizer reads it: Windows-1252 bytes, line ends made LF, text between
// tags with its character references resolved. A cell whose text holds a label in bold is a
// field: its value follows " : " after the bold part; the red cell is a folder "[name]"; the
// cell spanning seven columns holds the remarks after four non-breaking spaces.
Enregistrements lireHtml(const QByteArray &octets, QString *erreur)
{
    QString t = DepuisWindows1252(octets);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    auto resoudre = [](const QString &brut) {
        static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[a-z]+);"));
        QString r;
        qsizetype debut = 0;
        for (auto it = reference.globalMatch(brut); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            r += brut.mid(debut, m.capturedStart() - debut);
            const QString nom = m.captured(1);
            char32_t c = 0;
            if (nom.startsWith(QLatin1String("#x")) || nom.startsWith(QLatin1String("#X")))
                c = nom.mid(2).toUInt(nullptr, 16);
            else if (nom.startsWith(u'#'))
                c = nom.mid(1).toUInt();
            else
                c = QHash<QString, char32_t>{{QStringLiteral("lt"), U'<'},    {QStringLiteral("gt"), U'>'},
                                             {QStringLiteral("amp"), U'&'},   {QStringLiteral("quot"), U'"'},
                                             {QStringLiteral("apos"), U'\''}, {QStringLiteral("nbsp"), U'\u00A0'}}
                        .value(nom, U'\uFFFD');
            r += QString::fromUcs4(&c, 1);
            debut = m.capturedEnd();
        }
        return r + brut.mid(debut);
    };

    Enregistrements lus;
    QStringList champs;
    bool dansCellule = false, apresGras = false;
    QString balise, avantGras, texte;
    auto finCellule = [&]() -> bool {
        const QString nbsp4(4, QChar(0xA0));
        if (balise.contains(QLatin1String("color='red'"))) {
            // "[name]", then the line break ending the line.
            if (!texte.startsWith(u'[') || !texte.endsWith(QLatin1String("]\n")))
                return false;
            lus.append({texte.mid(1, texte.size() - 3)});
        } else if (balise.contains(QLatin1String("colspan='7'"))) {
            if (!texte.startsWith(nbsp4) || champs.size() != 7)
                return false;
            champs.append(texte.mid(4));
            lus.append(std::exchange(champs, QStringList()));
        } else if (apresGras) {
            if (!avantGras.startsWith(nbsp4) || !texte.startsWith(QLatin1String(" : ")))
                return false;
            champs.append(texte.mid(3));
        } else if (!texte.isEmpty()) {
            return false;
        }
        return true;
    };
    qsizetype i = 0;
    while (i < t.size()) {
        if (t.at(i) != u'<') {
            const qsizetype fin = t.indexOf(u'<', i);
            const QString brut = t.mid(i, fin < 0 ? -1 : fin - i);
            if (dansCellule)
                texte += resoudre(brut);
            i = fin < 0 ? t.size() : fin;
            continue;
        }
        const qsizetype fin = t.indexOf(u'>', i);
        if (fin < 0) {
            *erreur = QStringLiteral("balise non fermée");
            return {};
        }
        const QString b = t.mid(i, fin + 1 - i);
        i = fin + 1;
        if (b.startsWith(QLatin1String("<td"))) {
            dansCellule = true;
            apresGras = false;
            balise = b;
            texte.clear();
        } else if (b.startsWith(QLatin1String("<font")) && dansCellule) {
            balise += b;
        } else if (b == QLatin1String("</b>") && dansCellule) {
            apresGras = true;
            avantGras = std::exchange(texte, QString());
        } else if (b == QLatin1String("</td>")) {
            if (!finCellule()) {
                *erreur = QStringLiteral("cellule ") + balise + texte;
                return {};
            }
            dansCellule = false;
        }
    }
    return lus;
}

QByteArray fichierDe(const GrilleTableau &g, FormatExport f)
{
    return CreerFichierExport(g, f);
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

    // Values read back by a reader of each format equal the grid's texts: the semicolon file
    // quotes what needs it, the page and the XML file escape markup and keep line breaks and
    // spaces. The folder's label loses its leading and trailing spaces only. A character that
    // Windows-1252 lacks is a "?" in the semicolon file.
    void valeursRelues_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("csv");     // the value as the semicolon file gives it back
        QTest::addColumn<QString>("dossier"); // the value as a folder's label, read back
        QTest::newRow("point-virgule") << "jean;dupont" << "jean;dupont" << "jean;dupont";
        QTest::newRow("guillemets") << "dit \"oui\"" << "dit \"oui\"" << "dit \"oui\"";
        QTest::newRow("guillemet au début") << "\"x" << "\"x" << "\"x";
        QTest::newRow("CR LF") << "ligne 1\r\nligne 2" << "ligne 1\r\nligne 2" << "ligne 1\r\nligne 2";
        QTest::newRow("CR seul") << "a\rb" << "a\rb" << "a\rb";
        QTest::newRow("LF seul") << "a\nb\n" << "a\nb\n" << "a\nb\n";
        QTest::newRow("balises") << "<b>&amp;</b> & <" << "<b>&amp;</b> & <" << "<b>&amp;</b> & <";
        QTest::newRow("fin de section") << "x]]>y" << "x]]>y" << "x]]>y";
        QTest::newRow("exemple") << "mon mot de passe été 5°" << "mon mot de passe été 5°" << "mon mot de passe été 5°";
        QTest::newRow("espaces") << "  deux  espaces  " << "  deux  espaces  " << "deux  espaces";
        QTest::newRow("apostrophes") << "l'été « 5 € »" << "l'été « 5 € »" << "l'été « 5 € »";
        QTest::newRow("tabulation") << "a\tb" << "a\tb" << "a\tb";
        QTest::newRow("vide") << "" << "" << "";
        QTest::newRow("hors Windows-1252") << "ok ✓ 😀" << "ok ? ?" << "ok ✓ 😀";
    }
    void valeursRelues()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, csv);
        QFETCH(QString, dossier);
        GrilleTableau g;
        g.dossier(valeur)
            .document(QStringList(8, valeur))
            .document({QString(), valeur, QString(), QString(), QString(), QString(), QString(), valeur})
            .dossier(QStringLiteral(" Fin "));
        // A folder is "[name]" in the semicolon file, its name alone in the other readers.
        auto attendus = [&](const QString &v, const QString &d, const QString &fin) {
            return Enregistrements{{d},
                                   QStringList(8, v),
                                   {QString(), v, QString(), QString(), QString(), QString(), QString(), v},
                                   {fin}};
        };
        const QString csvDossier = QLatin1Char('[') + (csv == valeur ? dossier : csv) + QLatin1Char(']');
        QCOMPARE(lireCsv(fichierDe(g, FormatExport::Csv)), attendus(csv, csvDossier, QStringLiteral("[Fin]")));

        QString erreur;
        const Enregistrements xml = lireXml(fichierDe(g, FormatExport::Xml), &erreur);
        QCOMPARE(erreur, QString());
        QCOMPARE(xml, attendus(valeur, dossier, QStringLiteral("Fin")));

        const Enregistrements page = lireHtml(fichierDe(g, FormatExport::Html), &erreur);
        QCOMPARE(erreur, QString());
        QCOMPARE(page, attendus(valeur, dossier, QStringLiteral("Fin")));
        // One line per cell, as the page's layout wants it, whatever the value holds.
        QList<QByteArray> lignes = fichierDe(g, FormatExport::Html).split('\n');
        QCOMPARE(lignes.takeLast(), QByteArray());
        for (const QByteArray &ligne : lignes)
            QVERIFY2(ligne.endsWith('\r') && ligne.count('\r') == 1, ligne.constData());
    }

    void xmlBienForme_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("lu"); // the value the parser gives back
        for (const QString &v : {QStringLiteral("</Titre><x a='1'>&amp;"), QStringLiteral("çà€ ° œ ✓ 😀"),
                                 QStringLiteral("\"'")})
            QTest::newRow(qPrintable(v)) << v << v;
        // XML 1.0 cannot carry these, not even as references: each is a "?".
        QTest::newRow("caractères de contrôle")
            << QStringLiteral("a\001b\010c\013\014\037d\177") + QChar(0xFFFE) + QStringLiteral("e\tf")
            << QStringLiteral("a?b?c???d\177?e\tf");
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
        // The parser gives back the value, characters beyond Windows-1252 included.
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

    // A control character the XML file cannot hold is a "?" there, counted for the saved copy's
    // message; the page carries it as it is.
    void xmlCompteLesCaracteresDeControle()
    {
        GrilleTableau g;
        g.document({QStringLiteral("a\001b"), QString(), QStringLiteral("\033"), QString(), QString(), QString(),
                    QString(), QString()});
        QByteArray xml;
        QByteArray page;
        const CaracteresRemplaces remplaces = EcrireFichiersExport(
            g, {{FormatExport::Xml, [&](QByteArrayView p) { xml += p; }},
                {FormatExport::Html, [&](QByteArrayView p) { page += p; }}});
        QCOMPARE(remplaces[size_t(FormatExport::Xml)], 2);
        QCOMPARE(remplaces[size_t(FormatExport::Html)], 0);
        QVERIFY(xml.contains("<Titre>a?b\r\n"));
        QVERIFY(xml.contains("<Motdepasse>?</Motdepasse>"));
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

    // Overwriting bytes or a text that another holder shares (a preview, a line edit) leaves
    // the other's whole: only the caller's copy is overwritten. A literal is not written to.
    void ecraserEpargneUnAutreDetenteur()
    {
        const QByteArray octets("mot de passe");
        QByteArray copieOctets = octets;
        EcraserOctets(copieOctets);
        QCOMPARE(octets, QByteArray("mot de passe"));
        QCOMPARE(copieOctets, QByteArray(12, '\0'));

        const QString texte = QString::fromLatin1("mot de passe");
        QString copieTexte = texte;
        EcraserTexte(copieTexte);
        QCOMPARE(texte, QStringLiteral("mot de passe"));
        QCOMPARE(copieTexte, QString(12, QChar(0)));

        QString litteral = QStringLiteral("public");
        EcraserTexte(litteral);
        QCOMPARE(litteral, QString(6, QChar(0)));
        QCOMPARE(QStringLiteral("public"), QString::fromLatin1("public"));
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
