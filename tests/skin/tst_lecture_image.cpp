// Pictures decoded from bytes nothing vouches for: what a PNG picture's compressed streams hold
// costs no more than the picture's size says. Each hostile picture's time is printed, never
// asserted; what is asserted is countable: refused or not, and how many bytes were inflated.
#include "lectureimage.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace cofrelis;

namespace {

// --- A small PNG writer for the fixtures, straight from the format -------------------------

QByteArray morceau(const char *type, const QByteArray &donnees)
{
    QByteArray m(4, '\0');
    qToBigEndian<quint32>(quint32(donnees.size()), m.data());
    const QByteArray corps = QByteArray(type, 4) + donnees;
    m += corps;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(corps.constData()), uInt(corps.size()))),
                          crc.data());
    return m + crc;
}

QByteArray entete(quint32 largeur, quint32 hauteur, int profondeur, int typeCouleur, bool entrelacee)
{
    QByteArray d(13, '\0');
    qToBigEndian<quint32>(largeur, d.data());
    qToBigEndian<quint32>(hauteur, d.data() + 4);
    d[8] = char(profondeur);
    d[9] = char(typeCouleur);
    d[12] = char(entrelacee ? 1 : 0);
    return morceau("IHDR", d);
}

// A zlib stream of `donnees` followed by `zeros` zero bytes, made piece by piece.
QByteArray comprimer(const QByteArray &donnees, qint64 zeros = 0)
{
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray sortie;
    const QByteArray vide(1 << 20, '\0');
    char tampon[1 << 16];
    const auto pousser = [&](const char *d, qsizetype n, int fin) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(d));
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef *>(tampon);
            z.avail_out = sizeof tampon;
            deflate(&z, fin);
            sortie.append(tampon, qsizetype(sizeof tampon - z.avail_out));
        } while (z.avail_out == 0);
    };
    pousser(donnees.constData(), donnees.size(), Z_NO_FLUSH);
    for (qint64 reste = zeros; reste > 0; reste -= vide.size())
        pousser(vide.constData(), qsizetype(std::min<qint64>(reste, vide.size())), Z_NO_FLUSH);
    pousser(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return sortie;
}

// The rows of an RGBA picture as the image data holds them (filter 0), in the seven passes of
// Adam7 when interlaced.
QByteArray lignesRgba(const QImage &image, bool entrelacee)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray lignes;
    const auto passe = [&](int x0, int y0, int dx, int dy) {
        for (int y = y0; y < rgba.height(); y += dy) {
            if (x0 >= rgba.width())
                return;
            lignes += '\0';
            for (int x = x0; x < rgba.width(); x += dx)
                lignes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)) + 4 * x, 4);
        }
    };
    if (!entrelacee) {
        passe(0, 0, 1, 1);
        return lignes;
    }
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto &p : passes)
        passe(p[0], p[1], p[2], p[3]);
    return lignes;
}

// The stream cut into image data chunks of `taille` bytes (all in one when 0), between the
// header and the end, with other chunks before them.
QByteArray png(const QByteArray &enTete, const QByteArray &flux, qsizetype taille = 0, const QByteArray &avant = {})
{
    QByteArray p = QByteArray("\x89PNG\r\n\x1a\n", 8) + enTete + avant;
    const qsizetype pas = taille > 0 ? taille : std::max<qsizetype>(flux.size(), 1);
    for (qsizetype i = 0; i < flux.size(); i += pas)
        p += morceau("IDAT", flux.mid(i, pas));
    return p + morceau("IEND", {});
}

// The same 18 by 18 picture every accepted fixture holds: red top half, blue bottom half.
QImage temoin()
{
    QImage image(18, 18, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    for (int y = 9; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

QByteArray temoinPng(const QByteArray &avant = {}, qint64 zeros = 0, qsizetype taille = 0, bool entrelacee = false)
{
    return png(entete(18, 18, 8, 6, entrelacee), comprimer(lignesRgba(temoin(), entrelacee), zeros), taille, avant);
}

// A picture of `largeur` by `hauteur` pixels, red on top and blue below, as PNG (RGBA) or as BMP
// (the form the program stores); a BMP whose rows run from the top has a negative height.
QImage rougeEtBleu(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    for (int y = hauteur / 2; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

QByteArray pngDe(const QImage &image)
{
    return png(entete(quint32(image.width()), quint32(image.height()), 8, 6, false), comprimer(lignesRgba(image, false)));
}

QByteArray bmpDe(const QImage &image, bool deHautEnBas = false)
{
    QByteArray b;
    QBuffer tampon(&b);
    tampon.open(QIODevice::WriteOnly);
    (deHautEnBas ? image.mirrored() : image).convertToFormat(QImage::Format_RGB32).save(&tampon, "BMP");
    if (deHautEnBas)
        qToLittleEndian<qint32>(-qFromLittleEndian<qint32>(b.constData() + 22), b.data() + 22);
    return b;
}

// A grey square of `cote` pixels whose image data match its header.
QByteArray grisPng(int cote)
{
    QByteArray lignes;
    for (int y = 0; y < cote; ++y)
        lignes += '\0' + QByteArray(cote, char(128));
    return png(entete(quint32(cote), quint32(cote), 8, 0, false), comprimer(lignes));
}

// An icon file holding one PNG picture.
QByteArray ico(const QByteArray &image)
{
    QByteArray f("\0\0\1\0\1\0", 6);
    QByteArray entree(16, '\0');
    entree[0] = 18;
    entree[1] = 18;
    qToLittleEndian<quint16>(1, entree.data() + 4);
    qToLittleEndian<quint16>(32, entree.data() + 6);
    qToLittleEndian<quint32>(quint32(image.size()), entree.data() + 8);
    qToLittleEndian<quint32>(22, entree.data() + 12);
    return f + entree + image;
}

enum class Attendu { Acceptee, Refusee };

constexpr qint64 Mio = 1 << 20;

} // namespace

Q_DECLARE_METATYPE(Attendu)

class TstLectureImage : public QObject
{
    Q_OBJECT

private slots:
    // The image data each header needs, counted by hand from the format: one filter byte per
    // row of each pass, then the row's bytes.
    void octetsImage_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("profondeur");
        QTest::addColumn<int>("typeCouleur");
        QTest::addColumn<bool>("entrelacee");
        QTest::addColumn<qint64>("attendus");
        QTest::newRow("18 × 18 RGBA") << 18 << 18 << 8 << 6 << false << qint64(18 * (1 + 72));
        // Passes of 3×3, 2×3, 5×2, 4×5, 9×4, 9×9 and 18×9 pixels.
        QTest::newRow("18 × 18 RGBA entrelacée") << 18 << 18 << 8 << 6 << true << qint64(39 + 27 + 42 + 85 + 148 + 333 + 657);
        QTest::newRow("10 × 3 un bit") << 10 << 3 << 1 << 0 << false << qint64(3 * (1 + 2));
        QTest::newRow("5 × 2 RGB 16 bits") << 5 << 2 << 16 << 2 << false << qint64(2 * (1 + 30));
        // Passes of 1×1, none, none, 1×1, 2×1, 1×2 and 3×1 pixels: half a byte to a byte and a half.
        QTest::newRow("3 × 3 palette 4 bits entrelacée") << 3 << 3 << 4 << 3 << true << qint64(2 + 2 + 2 + 2 * 2 + 3);
        QTest::newRow("4096 × 4096 gris") << 4096 << 4096 << 8 << 0 << false << qint64(4096) * 4097;
        QTest::newRow("profondeur 3") << 18 << 18 << 3 << 0 << false << qint64(-1);
        QTest::newRow("RGB 4 bits") << 18 << 18 << 4 << 2 << false << qint64(-1);
    }
    void octetsImage()
    {
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QFETCH(int, profondeur);
        QFETCH(int, typeCouleur);
        QFETCH(bool, entrelacee);
        QFETCH(qint64, attendus);
        QCOMPARE(OctetsImagePng(quint32(largeur), quint32(hauteur), profondeur, typeCouleur, entrelacee), attendus);
    }

    // Hostile pictures stored as icons, and the plain ones beside them. A refused picture reads
    // as none; checking one never inflates more than the rows need and one buffer besides.
    void imagesHostiles_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<Attendu>("attendu");
        QTest::addColumn<qint64>("octetsLignes");
        QTest::addColumn<QColor>("couleur"); // at the middle of the top half, when read
        QTest::addColumn<bool>("icone");   // read as a stored icon, which is never beyond 18 by 18

        const qint64 lignes = 18 * (1 + 72);
        QTest::newRow("18 × 18") << temoinPng() << Attendu::Acceptee << lignes << QColor(Qt::red) << true;
        QTest::newRow("18 × 18 entrelacée") << temoinPng({}, 0, 0, true) << Attendu::Acceptee << qint64(1331)
                                            << QColor(Qt::red) << true;
        QTest::newRow("flux en IDAT de 100 octets") << temoinPng({}, 0, 100) << Attendu::Acceptee << lignes
                                                    << QColor(Qt::red) << true;
        QTest::newRow("256 Mio de zéros après les lignes") << temoinPng({}, 256 * Mio) << Attendu::Refusee << lignes
                                                           << QColor() << false;
        QTest::newRow("256 Mio de zéros en IDAT de 8 Kio") << temoinPng({}, 256 * Mio, 8192) << Attendu::Refusee
                                                           << lignes << QColor() << false;
        QTest::newRow("texte compressé de 256 Mio")
            << temoinPng(morceau("zTXt", QByteArray("Comment\0\0", 9) + comprimer({}, 256 * Mio)))
            << Attendu::Acceptee << lignes << QColor(Qt::red) << true;
        QTest::newRow("profil de couleur de 256 Mio")
            << temoinPng(morceau("iCCP", QByteArray("icc\0\0", 5) + comprimer({}, 256 * Mio))) << Attendu::Acceptee
            << lignes << QColor(Qt::red) << true;
        // As many bytes as such a picture needs: its time goes with its size, which is bounded;
        // no stored icon is that large.
        QTest::newRow("4096 × 4096 d'un gris")
            << grisPng(4096)
            << Attendu::Acceptee << qint64(4096) * 4097 << QColor(128, 128, 128) << false;
        QTest::newRow("5000 × 5000 déclarée") << png(entete(5000, 5000, 8, 0, false), comprimer({}, 4 * Mio))
                                              << Attendu::Refusee << qint64(0) << QColor() << false;
        QTest::newRow("profondeur 3") << png(entete(18, 18, 3, 0, false), comprimer({}, 4 * Mio)) << Attendu::Refusee
                                      << qint64(0) << QColor() << false;
        QTest::newRow("données avant l'en-tête")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) + morceau("IDAT", comprimer({}, 64 * Mio)) + entete(18, 18, 8, 6, false)
            << Attendu::Refusee << qint64(0) << QColor() << false;
        QTest::newRow("morceau plus long que le fichier")
            << temoinPng().left(60) << Attendu::Refusee << lignes << QColor() << false;
    }
    void imagesHostiles()
    {
        QFETCH(QByteArray, octets);
        QFETCH(Attendu, attendu);
        QFETCH(qint64, octetsLignes);
        QFETCH(QColor, couleur);
        QFETCH(bool, icone);

        QElapsedTimer chrono;
        chrono.start();
        const QImage stockee = LireImageIconeStockee(octets);
        const double ms = double(chrono.nsecsElapsed()) / 1e6;
        qInfo("%-40s %8.1f Kio lus en %8.2f ms", QTest::currentDataTag(), double(octets.size()) / 1024, ms);
        QCOMPARE(!stockee.isNull(), icone);
        // The same picture chosen by the user as a file, which may be larger than an icon.
        const QImage image = LireImageBornee(octets, QSize(18, 18));

        const ControlePng controle = ControlerPng(octets, CoteMaxImage);
        QCOMPARE(controle.issue == ControlePng::Issue::Acceptee, attendu == Attendu::Acceptee);
        QCOMPARE(controle.attendus, octetsLignes);
        QVERIFY2(controle.inflates <= octetsLignes + 64 * 1024, qPrintable(QString::number(controle.inflates)));
        QCOMPARE(image.isNull(), attendu == Attendu::Refusee);
        if (attendu == Attendu::Refusee)
            return;
        // What a decoder would inflate besides the image data is left out.
        QVERIFY(!controle.octets.contains("zTXt") && !controle.octets.contains("iCCP"));
        QVERIFY(controle.octets.size() < 1 * Mio);
        QVERIFY(image.width() <= 18 && image.height() <= 18);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 4), couleur);
        if (icone)
            QCOMPARE(stockee, image);
    }

    // A stored icon is read only in the forms the library stores (BMP, and PNG checked as
    // above): a PNG inside an icon file would escape the check.
    void iconeStockeeDansUnAutreFormat()
    {
        QVERIFY(!LireImageIconeStockee(temoinPng()).isNull());
        const QByteArray bmp = [] {
            QByteArray b;
            QBuffer tampon(&b);
            tampon.open(QIODevice::WriteOnly);
            temoin().convertToFormat(QImage::Format_RGB32).save(&tampon, "BMP");
            return b;
        }();
        QCOMPARE(LireImageIconeStockee(bmp).pixelColor(9, 4), QColor(Qt::red));
        QVERIFY(!QImage::fromData(ico(temoinPng()), "ICO").isNull());
        const QByteArray zeros = ico(temoinPng({}, 256 * Mio));
        QElapsedTimer chrono;
        chrono.start();
        QVERIFY(LireImageIconeStockee(zeros).isNull());
        qInfo("icône ICO autour de 256 Mio de zéros : %.2f ms", double(chrono.nsecsElapsed()) / 1e6);
        QVERIFY(LireImageIconeStockee(ico(temoinPng())).isNull());
    }

    // Every icon the program stores is an 18 by 18 picture: a larger one is refused from its
    // header, before any of its data is inflated or decoded, although it is a sound picture.
    void iconeStockeePlusGrandeQueLesSiennes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("lue");
        QTest::addColumn<bool>("estPng");

        QTest::newRow("PNG 18 × 18") << pngDe(rougeEtBleu(18, 18)) << true << true;
        QTest::newRow("PNG 12 × 16") << pngDe(rougeEtBleu(12, 16)) << true << true;
        QTest::newRow("PNG 19 × 18") << pngDe(rougeEtBleu(19, 18)) << false << true;
        QTest::newRow("PNG 18 × 19") << pngDe(rougeEtBleu(18, 19)) << false << true;
        QTest::newRow("PNG 4096 × 4096 aux données justes") << grisPng(4096) << false << true;
        QTest::newRow("BMP 18 × 18") << bmpDe(rougeEtBleu(18, 18)) << true << false;
        QTest::newRow("BMP 18 × 18 de haut en bas") << bmpDe(rougeEtBleu(18, 18), true) << true << false;
        QTest::newRow("BMP 19 × 19") << bmpDe(rougeEtBleu(19, 19)) << false << false;
        QTest::newRow("BMP 19 × 19 de haut en bas") << bmpDe(rougeEtBleu(19, 19), true) << false << false;
        QTest::newRow("BMP 300 × 18") << bmpDe(rougeEtBleu(300, 18)) << false << false;
    }
    void iconeStockeePlusGrandeQueLesSiennes()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, lue);
        QFETCH(bool, estPng);

        // A sound picture, read whole when the user chooses it as a file.
        QVERIFY(!QImage::fromData(octets).isNull());
        QElapsedTimer chrono;
        chrono.start();
        const QImage image = LireImageIconeStockee(octets);
        qInfo("%-40s lue comme icône stockée en %8.3f ms", QTest::currentDataTag(), double(chrono.nsecsElapsed()) / 1e6);
        QCOMPARE(!image.isNull(), lue);
        if (lue) {
            QVERIFY(image.width() <= 18 && image.height() <= 18);
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 4), QColor(Qt::red));
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::blue));
        }
        if (!estPng)
            return;
        // Refused at the header: nothing inflated, not even the count the rows would need.
        const ControlePng controle = ControlerPng(octets, CoteMaxIconeStockee);
        QCOMPARE(controle.issue == ControlePng::Issue::Acceptee, lue);
        if (!lue) {
            QCOMPARE(controle.inflates, qint64(0));
            QCOMPARE(controle.attendus, qint64(0));
        }
    }
};

QTEST_GUILESS_MAIN(TstLectureImage)
#include "tst_lecture_image.moc"
