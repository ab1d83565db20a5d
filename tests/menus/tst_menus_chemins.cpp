/*
 * Tests the path helpers, most of them through a table: pathPart_data supplies rows of a path, a
 * one-letter part code and the expected text, and QtTest then runs pathPart once per row. PathPart
 * takes a whole path and a code and returns one piece of it. The table covers drive, UNC,
 * drive-relative and slash-separated paths, plus empty and unknown input. The last two tests check
 * StripNulls and the short-name and file-description lookups.
 */
#include "paths.h"

#include <QTest>

using namespace cofrelis::menus;

class TstChemins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathPart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("result");
        const QString full = QStringLiteral("C:\\Programmes\\Cofrelis\\aide.htm");
        // The part codes used here are D drive, P folder with its trailing separator, N name, E
        // extension without the dot and m name without the extension. Lower-case "d" gives the
        // same result as "D".
        QTest::newRow("drive") << full << "D" << "C:\\";
        QTest::newRow("folder") << full << "P" << "C:\\Programmes\\Cofrelis\\";
        QTest::newRow("name") << full << "N" << "aide.htm";
        QTest::newRow("extension") << full << "E" << "htm";
        QTest::newRow("name without extension") << full << "m" << "aide";
        QTest::newRow("part any case") << full << "d" << "C:\\";
        QTest::newRow("unknown part") << full << "X" << "";
        QTest::newRow("empty path") << "" << "N" << "";
        // The only dot lies in a folder name, so the last component has no extension and E gives
        // an empty string.
        QTest::newRow("dot in folder") << "C:\\v1.2\\lisezmoi" << "E" << "";
        // For a bare name with no separator, N is expected to be empty, while m and E still split
        // "aide.htm" at its dot.
        QTest::newRow("bare name N") << "aide.htm" << "N" << "";
        QTest::newRow("bare name m") << "aide.htm" << "m" << "aide";
        QTest::newRow("bare name E") << "aide.htm" << "E" << "htm";
        QTest::newRow("no dot m") << "C:\\x\\lisezmoi" << "m" << "";
        QTest::newRow("no dot E") << "C:\\x\\lisezmoi" << "E" << "";
        QTest::newRow("leading dot m") << "C:\\x\\.profil" << "m" << "";
        // For a UNC path the drive is the server with a trailing backslash. The same result is
        // expected when the server name stands alone.
        QTest::newRow("network drive") << "\\\\serveur\\partage\\a.txt" << "D" << "\\\\serveur\\";
        QTest::newRow("network server only") << "\\\\serveur" << "D" << "\\\\serveur\\";
        // "C:a.txt" has a drive but no separator, yet its folder is expected as "C:\\" and its
        // name as everything after the colon.
        QTest::newRow("drive only folder") << "C:a.txt" << "P" << "C:\\";
        QTest::newRow("drive only name") << "C:a.txt" << "N" << "a.txt";
        // This platform's paths.
        QTest::newRow("slash folder") << "/home/u/notes.txt" << "P" << "/home/u/";
        QTest::newRow("slash name") << "/home/u/notes.txt" << "N" << "notes.txt";
        QTest::newRow("slash m") << "/home/u/notes.txt" << "m" << "notes";
        // A slash path has no drive, so D is empty.
        QTest::newRow("slash no drive") << "/home/u/notes.txt" << "D" << "";
        QTest::newRow("slash dot in folder") << "/home/u.v/notes" << "E" << "";
    }
    void pathPart()
    {
        QFETCH(QString, path);
        QFETCH(QString, part);
        // QTEST compares the returned value with the current row's "result" column.
        QTEST(PathPart(path, part), "result");
    }

    void stripNulls()
    {
        // StripNulls keeps everything before the first NUL character, so a string with none comes
        // back whole. A lone NUL gives an empty QString.
        QCOMPARE(StripNulls(QStringLiteral("sans")), QStringLiteral("sans"));
        QCOMPARE(StripNulls(QStringLiteral("VOLUME") + QChar(0) + QStringLiteral("reste")), QStringLiteral("VOLUME"));
        QCOMPARE(StripNulls(QString(QChar(0))), QString());
    }

    void shortNamesAndDescriptions()
    {
        // A path that does not exist is returned unchanged as its own short name, and /bin/sh is
        // expected to have no file description.
        QCOMPARE(GetShortFileName(QStringLiteral("/n/existe/pas.txt")), QStringLiteral("/n/existe/pas.txt"));
        QCOMPARE(GetFileDescription(QStringLiteral("/bin/sh")), QString());
    }
};

QTEST_GUILESS_MAIN(TstChemins)
#include "tst_menus_chemins.moc"
