// The export preview shown again while it is on screen: the new file from its beginning, each
// piece once and in order.
#include "apercuexport.h"
#include "dossiertemporaire.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace cofrelis;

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
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();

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
};

QTEST_MAIN(TestApercuExport)
#include "tst_apercuexport.moc"
