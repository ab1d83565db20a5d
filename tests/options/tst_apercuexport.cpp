// The export preview shown again while it is on screen: the new file from its beginning, each
// piece once and in order.
#include "apercuexport.h"
#include "dossiertemporaire.h"

#include <QApplication>
#include <QClipboard>
#include <QTextDocument>
#include <QFile>
#include <QTest>

using namespace cofrelis;

namespace {

// The preview's file, holding these bytes; false when it cannot be written.
bool ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(octets);
    return true;
}

} // namespace

class TestApercuExport : public QObject
{
    Q_OBJECT

private slots:
    void montreDeNouveauSurEcran_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("texte") << false;
        QTest::newRow("html") << true;
    }
    void montreDeNouveauSurEcran()
    {
        QFETCH(bool, html);
        test::DossierTemporaire tmp;
        const QString chemin = tmp.dir.filePath(QStringLiteral("apercu"));
        QByteArray octets = html ? "<title>t</title>\r\n<table>\r\n" : "";
        for (int i = 0; i < 20000; ++i)
            octets += html ? "<tr>\r\n<td>ligne " + QByteArray::number(i) + "</td>\r\n</tr>\r\n"
                           : "ligne " + QByteArray::number(i) + "\r\n";
        if (html)
            octets += "</table>\r\n";
        QVERIFY(ecrireFichier(chemin, octets));

        ApercuExport apercu;
        apercu.resize(300, 200);
        apercu.show();
        for (int fois = 0; fois < 3; ++fois) {
            apercu.Navigate2(chemin, html);
            QApplication::processEvents();
        }
        const QStringList lignes = apercu.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lignes.size() > 10);
        QVERIFY(!apercu.complet()); // a piece at a time, not the whole file
        for (qsizetype i = 0; i < lignes.size(); ++i)
            QCOMPARE(lignes.at(i).trimmed(), QStringLiteral("ligne %1").arg(i));
    }

    // The preview's document holds none of the file's words: each is an object drawn from the
    // preview's own buffer (a long one, a character at a time). The reader still sees, and
    // copies, the file's text; emptied, the preview shows nothing.
    void documentSansLesMots_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("lu");
        QTest::newRow("texte") << false
                               << QByteArray("     Mot de passe : \xE9t\xE9 5\xB0\r\n     Url : "
                                             "https://exemple.example/un/chemin/bien/plus/long/que/la/ligne/du/tout\r\n")
                               << QStringLiteral("Mot de passe : été 5°\n     Url : "
                                                 "https://exemple.example/un/chemin/bien/plus/long/que/la/ligne/du/tout");
        QTest::newRow("html") << true
                              << QByteArray("<title>t</title>\r\n<table width='100%'>\r\n<tr>\r\n<td width='50%'>"
                                            "<b>Titre</b> : a&lt;b&amp;c &#10003; \xE9t\xE9</td>\r\n</tr>\r\n</table>\r\n")
                              << QStringLiteral("Titre : a<b&c ✓ été");
    }
    void documentSansLesMots()
    {
        QFETCH(bool, html);
        QFETCH(QByteArray, octets);
        QFETCH(QString, lu);
        test::DossierTemporaire tmp;
        const QString chemin = tmp.dir.filePath(QStringLiteral("apercu"));
        QVERIFY(ecrireFichier(chemin, octets));

        ApercuExport apercu;
        apercu.resize(200, 300);
        apercu.show();
        apercu.Navigate2(chemin, html);
        QVERIFY(apercu.complet());
        QCOMPARE(apercu.toPlainText().trimmed(), lu);
        const QString document = apercu.document()->toPlainText();
        for (const QString &mot : {QStringLiteral("passe"), QStringLiteral("été"), QStringLiteral("Titre"),
                                   QStringLiteral("exemple"), QStringLiteral("<b&c")})
            QVERIFY2(!document.contains(mot), qPrintable(mot));

        apercu.selectAll();
        apercu.copy();
        QCOMPARE(QApplication::clipboard()->text().trimmed(), lu);

        apercu.vider();
        QCOMPARE(apercu.toPlainText(), QString());
    }
};

QTEST_MAIN(TestApercuExport)
#include "tst_apercuexport.moc"
