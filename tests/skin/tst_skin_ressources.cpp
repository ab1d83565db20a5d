/*
 * Tests the skin's built-in pictures: the named BMP bitmaps, the program icon and the default icon
 * library. For a bitmap, the raw bytes, the decoded image and the pixmap returned by name are
 * checked against each other, and so are their sizes and sample row colours. For the program icon,
 * its PNG sizes, its drawn colours and its QIcon behaviour are checked against an icon built by
 * hand from every size. When COFRELIS_APERCUS names a folder, several tests also paint a contact
 * sheet and save it there.
 */
#include "iconeprogramme.h"
#include "iconesdefaut.h"
#include "imagesskin.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QtEndian>

using namespace cofrelis;

namespace {

// Rows of the skin bitmaps are plain colours: one pixel tells the row.
QColor rang(const QImage &image, int y)
{
    // Samples the middle column; this only stands for the whole row because each row of these
    // bitmaps is one colour.
    return image.pixelColor(image.width() / 2, y);
}

int bitsParPixel(const QByteArray &bmp)
{
    // Reads the 16-bit little-endian bits-per-pixel field of a BMP, which sits at byte 28: the
    // 14-byte file header plus 14 bytes into the info header.
    return qFromLittleEndian<quint16>(bmp.constData() + 28);
}

// Set COFRELIS_APERCUS to a folder to get the pictures as PNG files, to look at them.
void apercu(const QImage &image, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("COFRELIS_APERCUS");
    // Unset or empty means no file is written, so a normal run leaves nothing behind.
    if (!dossier.isEmpty())
        image.save(dossier + QLatin1Char('/') + nom, "PNG");
}

} // namespace

class TstSkinRessources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a bitmap name and the pixel size its pixmap must have.
    void bitmaps_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QSize>("taille");
        QTest::newRow("enteteh") << "enteteh" << QSize(200, 28);
        QTest::newRow("gauche") << "gauche" << QSize(200, 22);
        QTest::newRow("droit") << "droit" << QSize(200, 22);
        QTest::newRow("enteteb") << "enteteb" << QSize(200, 22);
        QTest::newRow("Fond") << "Fond" << QSize(800, 523);
    }

    void bitmaps()
    {
        QFETCH(QString, nom);
        QFETCH(QSize, taille);
        // The stored bytes themselves must be an uncompressed-looking 24-bit BMP, checked before
        // any decoding.
        const QByteArray bmp = OctetsImageSkin(nom);
        QVERIFY(bmp.startsWith("BM"));
        QCOMPARE(bitsParPixel(bmp), 24);
        const QPixmap p = ImageSkin(nom);
        QCOMPARE(p.size(), taille);
        // Decoded as Qt's own reader decodes the file, pixel for pixel.
        const QImage lue = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
        // Both sides are in RGB32, so the comparison is between pixels in one format rather than
        // between two decoders' output formats.
        QCOMPARE(LireImageSkin(nom), lue);
        QCOMPARE(p.toImage().convertToFormat(QImage::Format_RGB32), lue);
        // Names are matched without regard to case.
        QCOMPARE(ImageSkin(nom.toUpper()).toImage(), p.toImage());
        QCOMPARE(OctetsImageSkin(nom.toLower()), bmp);
    }

    void nomInconnu()
    {
        // An unknown name yields a null pixmap and an empty name yields no bytes, rather than an
        // error.
        QVERIFY(ImageSkin(QStringLiteral("fenetre")).isNull());
        QVERIFY(OctetsImageSkin(QString()).isEmpty());
    }

    void couleursDesBitmaps()
    {
        const QImage h = ImageSkin(QStringLiteral("enteteh")).toImage();
        QCOMPARE(rang(h, 0), QColor(55, 103, 143));
        QCOMPARE(rang(h, 1), QColor(202, 245, 255));
        QCOMPARE(rang(h, 21), QColor(107, 187, 255));
        // Rows 22 to 27 are the last six of the 28-pixel header strip.
        for (int y = 22; y < 28; ++y) { // the near-white band
            QVERIFY(rang(h, y).red() > 230 && rang(h, y).green() > 240 && rang(h, y).blue() > 250);
        }
        // The gradient runs one way: blue stays, red falls.
        for (int y = 2; y < 22; ++y)
            QVERIFY(rang(h, y).red() <= rang(h, y - 1).red());

        const QImage g = ImageSkin(QStringLiteral("gauche")).toImage();
        QCOMPARE(rang(g, 0), QColor(28, 109, 184));
        QCOMPARE(rang(g, 1), QColor(222, 239, 255));
        QCOMPARE(rang(g, 21), QColor(111, 186, 255));
        // The three 22-pixel strips are the same picture pixel for pixel.
        QCOMPARE(ImageSkin(QStringLiteral("droit")).toImage(), g);
        QCOMPARE(ImageSkin(QStringLiteral("enteteb")).toImage(), g);

        const QImage f = ImageSkin(QStringLiteral("Fond")).toImage();
        QCOMPARE(rang(f, 0), QColor(114, 149, 203));
        QCOMPARE(rang(f, 522), QColor(205, 231, 254));
        // Equal colours at both ends of row 200 show the background varies only from top to
        // bottom.
        QCOMPARE(f.pixelColor(0, 200), f.pixelColor(799, 200));

        // 1000 by 620 fits three 200-wide strips at x = 0, 210 and 420, then the 800 by 523
        // background from y = 40.
        QImage planche(1000, 620, QImage::Format_RGB32);
        planche.fill(Qt::white);
        QPainter p(&planche);
        int x = 0;
        for (const QString &n : {QStringLiteral("enteteh"), QStringLiteral("gauche"), QStringLiteral("enteteb")}) {
            p.drawImage(x, 0, ImageSkin(n).toImage());
            x += 210;
        }
        p.drawImage(0, 40, f);
        p.end();
        apercu(planche, QStringLiteral("skin-bitmaps.png"));
    }

    void iconeProgramme()
    {
        const QMap<int, QByteArray> png = IconeProgrammePng();
        // QMap keys come back in ascending order, so this also fixes the order of the sizes.
        QCOMPARE(png.keys(), (QList<int>{20, 48, 64, 128, 256}));
        for (auto it = png.cbegin(); it != png.cend(); ++it) {
            QImage i;
            QVERIFY(i.loadFromData(it.value(), "PNG"));
            QCOMPARE(i.size(), QSize(it.key(), it.key()));
        }
        // Both metals are there: a gold key and a silver one.
        const QImage grande = DessinerIconeProgramme(256);
        bool or_ = false, argent = false;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const QColor c = grande.pixelColor(x, y);
                // Pixels that are not fully opaque are skipped, so edge pixels blended with
                // transparency do not count as either metal.
                if (c.alpha() < 255)
                    continue;
                // Gold means strong red and green with little blue; silver means bright with red,
                // green and blue within 12 of each other.
                or_ = or_ || (c.red() > 200 && c.green() > 150 && c.blue() < 90);
                argent = argent || (c.red() > 190 && qAbs(c.red() - c.blue()) < 12 && qAbs(c.green() - c.blue()) < 12);
            }
        QVERIFY(or_);
        QVERIFY(argent);
        QCOMPARE(IconeProgramme().availableSizes().size(), 5);

        // Width is the five sizes side by side, 516 pixels, plus room for the 10-pixel gap that
        // follows each one.
        QImage planche(20 + 48 + 64 + 128 + 256 + 60, 256, QImage::Format_ARGB32);
        planche.fill(QColor(230, 236, 245));
        QPainter p(&planche);
        int x = 0;
        for (int t : TaillesIconeProgramme()) {
            p.drawImage(x, 0, DessinerIconeProgramme(t));
            x += t + 10;
        }
        p.end();
        apercu(planche, QStringLiteral("icone-programme.png"));
    }

    // The icon draws its sizes when asked, and gives what an icon holding every size gives.
    void iconeProgrammeCommeToutesSesTailles_data()
    {
        QTest::addColumn<int>("cote");
        QTest::addColumn<int>("mode");
        // Modes are stored as int and cast back to QIcon::Mode in the test.
        QTest::newRow("16, titre d'un dialogue") << 16 << int(QIcon::Normal);
        QTest::newRow("20, sa taille") << 20 << int(QIcon::Normal);
        QTest::newRow("21, juste au-dessus") << 21 << int(QIcon::Normal);
        QTest::newRow("32") << 32 << int(QIcon::Normal);
        QTest::newRow("100") << 100 << int(QIcon::Normal);
        QTest::newRow("300, plus grand que tout") << 300 << int(QIcon::Normal);
        QTest::newRow("16 grisée") << 16 << int(QIcon::Disabled);
        QTest::newRow("64 active") << 64 << int(QIcon::Active);
    }

    void iconeProgrammeCommeToutesSesTailles()
    {
        QFETCH(int, cote);
        QFETCH(int, mode);
        QIcon complete;
        // The reference icon holds one pixmap per drawn size, so the icon under test must select
        // and scale exactly as QIcon does with that set.
        for (int t : TaillesIconeProgramme())
            complete.addPixmap(QPixmap::fromImage(DessinerIconeProgramme(t)));
        const QIcon icone = IconeProgramme();
        const QSize taille(cote, cote);
        const auto m = QIcon::Mode(mode);
        QCOMPARE(icone.availableSizes(), complete.availableSizes());
        QCOMPARE(icone.availableSizes(m), complete.availableSizes(m));
        QCOMPARE(icone.actualSize(taille, m), complete.actualSize(taille, m));
        QCOMPARE(icone.pixmap(taille, m).toImage(), complete.pixmap(taille, m).toImage());
        // Painted into a rectangle that is not square, as a button does.
        auto peint = [&](const QIcon &i) {
            // Seven pixels wider than tall, so the centred paint must choose a size and an offset
            // the way the reference does.
            QImage image(cote + 7, cote, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            i.paint(&p, image.rect(), Qt::AlignCenter, m);
            return image;
        };
        QCOMPARE(peint(icone), peint(complete));
    }

    void bibliothequeDIcones()
    {
        const QList<IconeParDefaut> icones = IconesParDefaut();
        // At least 12 icons, with their numbers running 1, 2, 3 and on in list order.
        QVERIFY(icones.size() >= 12);
        QSet<QString> libelles;
        for (int i = 0; i < icones.size(); ++i) {
            const IconeParDefaut &ic = icones.at(i);
            QCOMPARE(ic.numero, i + 1);
            QVERIFY(!ic.libelle.isEmpty());
            QVERIFY2(!libelles.contains(ic.libelle), qPrintable(ic.libelle));
            libelles.insert(ic.libelle);
            QVERIFY(ic.bmp.startsWith("BM"));
            QImage image;
            QVERIFY(image.loadFromData(ic.bmp, "BMP"));
            QCOMPARE(image.size(), QSize(18, 18));
            // Something is drawn on the white ground, and not over the whole square.
            int encre = 0;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    encre += image.pixelColor(x, y) != QColor(Qt::white);
            // More than 20 non-white pixels means something is drawn; fewer than 324 means the
            // white ground still shows.
            QVERIFY2(encre > 20 && encre < 18 * 18, qPrintable(ic.libelle));
        }
        QVERIFY(libelles.contains(QStringLiteral("Clé")));
        QVERIFY(libelles.contains(QStringLiteral("Téléphone")));

        // Icon 2 is a plain sheet: a light page, much taller than it is wide.
        QCOMPARE(icones.at(1).libelle, QStringLiteral("Document"));
        QImage feuille;
        QVERIFY(feuille.loadFromData(icones.at(1).bmp, "BMP"));
        QCOMPARE(feuille.pixelColor(8, 10), QColor(Qt::white));  // blank page, no writing
        QCOMPARE(feuille.pixelColor(1, 9), QColor(Qt::white));   // ground beside it
        QVERIFY(feuille.pixelColor(3, 9).lightness() < 200);      // its left edge
        QVERIFY(feuille.pixelColor(14, 9).lightness() < 200);     // its right edge

        // A contact sheet, four times larger, to look at.
        const int c = 18 * 4 + 16;
        // Seven icons per row; (n + 6) / 7 rounds the row count up, so for example 12 icons give 2
        // rows.
        QImage planche(c * 7, c * ((icones.size() + 6) / 7), QImage::Format_ARGB32);
        planche.fill(QColor(236, 242, 250));
        QPainter p(&planche);
        for (int i = 0; i < icones.size(); ++i) {
            QImage image;
            image.loadFromData(icones.at(i).bmp, "BMP");
            // Each 18-pixel icon is scaled to 72 by 72 inside its 88-pixel cell, 8 pixels in from
            // the cell's corner.
            p.drawImage(QRect((i % 7) * c + 8, (i / 7) * c + 8, 72, 72), image);
        }
        p.end();
        apercu(planche, QStringLiteral("icones-par-defaut.png"));
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before any QPixmap is made or painted.
    QGuiApplication app(argc, argv);
    TstSkinRessources t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_skin_ressources.moc"
