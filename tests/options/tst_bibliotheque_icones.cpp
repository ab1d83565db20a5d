// The icon library editor without a widget: pictures made into icons, the library rebuilt,
// the records written on "Valider".
#include "bibliothequeicones.h"
#include "dossiertemporaire.h"
#include "fichiersico.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace cofrelis;
using namespace cofrelis::test;

namespace {

QImage unie(const QColor &couleur)
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(couleur);
    return image;
}

// A library of n plain icons "A 1" to "A n", labelled "Icône p".
ListeImages bibliotheque(int n)
{
    ListeImages l;
    for (int p = 1; p <= n; ++p)
        l.ajouter(QPixmap::fromImage(unie(QColor::fromHsv(p * 20, 200, 200))), ListeImages::CleIcone(p),
                  QStringLiteral("Icône %1").arg(p));
    return l;
}

QStringList textes(const ListeImages &l)
{
    QStringList t;
    for (int p = 1; p <= l.nombre(); ++p)
        t.append(l.tag(p));
    return t;
}

QStringList cles(const ListeImages &l)
{
    QStringList t;
    for (int p = 1; p <= l.nombre(); ++p)
        t.append(l.cle(p));
    return t;
}

bool proche(QRgb a, const QColor &b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

} // namespace

class TestBibliothequeIcones : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier;

    QString chemin(const QString &nom) const { return dossier.filePath(nom); }

private slots:
    void formatIcoDisponible()
    {
        QVERIFY(QImageReader::supportedImageFormats().contains("ico"));
    }

    // Every kind of icon file becomes an 18 by 18 opaque picture that still looks like itself:
    // the transparent top on white, red at the bottom left, blue at the bottom right.
    void fichierIco_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("32 × 32 classique") << QStringLiteral("classique.ico");
        QTest::newRow("256 × 256 PNG") << QStringLiteral("grande.ico");
        QTest::newRow("16 et 48, la plus grande") << QStringLiteral("deux.ico");
        QTest::newRow("18 × 18") << QStringLiteral("exacte.ico");
    }
    void fichierIco()
    {
        QFETCH(QString, nom);
        QVERIFY(EcrireIcoClassique(chemin(QStringLiteral("classique.ico")), ImageTemoin(32)));
        QVERIFY(EcrireFichier(chemin(QStringLiteral("grande.ico")), IcoPng({ImageTemoin(256)})));
        // The small entry is all green: a result taken from it would show no red.
        QImage verte(16, 16, QImage::Format_ARGB32);
        verte.fill(Qt::green);
        QVERIFY(EcrireFichier(chemin(QStringLiteral("deux.ico")), IcoPng({verte, ImageTemoin(48)})));
        QVERIFY(EcrireFichier(chemin(QStringLiteral("exacte.ico")), IcoPng({ImageTemoin(18)})));

        const QImage icone = LireImageIcone(chemin(nom));
        QCOMPARE(icone.size(), QSize(18, 18));
        QVERIFY(!icone.hasAlphaChannel());
        QVERIFY(proche(icone.pixel(4, 3), Qt::white));
        QVERIFY(proche(icone.pixel(13, 3), Qt::white));
        QVERIFY(proche(icone.pixel(3, 14), Qt::red));
        QVERIFY(proche(icone.pixel(14, 14), Qt::blue));
    }

    // Only the picture that will be used is decoded, chosen by the size each picture's own
    // header gives (the directory's one byte per side cannot tell 300 from 44); one beyond any
    // icon's size is passed over, and a file holding only such pictures gives none.
    void fichierIcoGrandesEntrees_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("temoin");
        QImage grise(5000, 5000, QImage::Format_Mono);
        grise.setColorTable({qRgb(128, 128, 128), qRgb(128, 128, 128)});
        grise.fill(0);
        QImage verte(48, 48, QImage::Format_ARGB32);
        verte.fill(Qt::green);
        QTest::newRow("5000 passée, 32 prise") << IcoPng({ImageTemoin(32), grise, grise}) << true;
        QTest::newRow("300 après 48") << IcoPng({verte, ImageTemoin(300)}) << true;
        QTest::newRow("seulement 5000") << IcoPng({grise}) << false;
    }
    void fichierIcoGrandesEntrees()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, temoin);
        QVERIFY(EcrireFichier(chemin(QStringLiteral("grandes.ico")), contenu));
        const QImage icone = LireImageIcone(chemin(QStringLiteral("grandes.ico")));
        if (!temoin) {
            QVERIFY(icone.isNull());
            return;
        }
        QCOMPARE(icone.size(), QSize(18, 18));
        QVERIFY(proche(icone.pixel(4, 3), Qt::white));
        QVERIFY(proche(icone.pixel(3, 14), Qt::red));
        QVERIFY(proche(icone.pixel(14, 14), Qt::blue));
    }

    void fichierIllisible_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::newRow("texte") << QByteArray("ceci n'est pas une image");
        QTest::newRow("vide") << QByteArray();
        QTest::newRow("ico tronqué") << IcoPng({ImageTemoin(32)}).left(30);
    }
    void fichierIllisible()
    {
        QFETCH(QByteArray, contenu);
        QVERIFY(EcrireFichier(chemin(QStringLiteral("faux.ico")), contenu));
        QVERIFY(LireImageIcone(chemin(QStringLiteral("faux.ico"))).isNull());
        QVERIFY(LireImageIcone(chemin(QStringLiteral("absent.ico"))).isNull());
    }

    // The stored form: an 18 by 18, 24-bit BMP that reads back to the same pixels.
    void octetsBmp24Bits()
    {
        QVERIFY(EcrireFichier(chemin(QStringLiteral("g.ico")), IcoPng({ImageTemoin(256)})));
        const QImage icone = LireImageIcone(chemin(QStringLiteral("g.ico")));
        const QByteArray octets = OctetsIcone(icone);
        QVERIFY(octets.startsWith("BM"));
        QCOMPARE(qFromLittleEndian<qint32>(octets.constData() + 18), 18);
        QCOMPARE(qFromLittleEndian<qint32>(octets.constData() + 22), 18);
        QCOMPARE(qFromLittleEndian<quint16>(octets.constData() + 28), quint16(24));
        QCOMPARE(QImage::fromData(octets).convertToFormat(QImage::Format_RGB32), icone);
        // An 18 by 18 picture is kept as it is, so saving it again changes no byte.
        QCOMPARE(OctetsIcone(NormaliserIcone(QImage::fromData(octets))), octets);
    }

    void ajouter_data()
    {
        QTest::addColumn<QStringList>("clesAvant");
        QTest::addColumn<QString>("cleAttendue");
        QTest::newRow("quatorze icônes") << QStringList{} << QStringLiteral("A 15");
        QTest::newRow("bibliothèque vide") << QStringList{QStringLiteral("vide")} << QStringLiteral("A 1");
        // A number above the count is in use: the new icon never shares its key.
        QTest::newRow("numéros avec un trou") << QStringList{QStringLiteral("A 1"), QStringLiteral("A 2"), QStringLiteral("A 5")}
                                              << QStringLiteral("A 6");
    }
    void ajouter()
    {
        QFETCH(QStringList, clesAvant);
        QFETCH(QString, cleAttendue);
        ListeImages contenu;
        if (clesAvant.isEmpty()) {
            contenu = bibliotheque(14);
        } else if (clesAvant.first() != QStringLiteral("vide")) {
            for (const QString &c : clesAvant)
                contenu.ajouter(QPixmap::fromImage(unie(Qt::gray)), c, c);
        }
        const int avant = contenu.nombre();
        QStringList t = textes(contenu);
        if (!t.isEmpty())
            t.first() = QStringLiteral("renommée");
        ListeImages temp;
        const QImage nouvelle = unie(Qt::red);

        QCOMPARE(AjouterIcone(contenu, temp, nouvelle, t), cleAttendue);
        QCOMPARE(contenu.nombre(), avant + 1);
        QCOMPARE(contenu.cle(avant + 1), cleAttendue);
        QCOMPARE(contenu.tag(avant + 1), QString());
        QCOMPARE(contenu.image(avant + 1).toImage().convertToFormat(QImage::Format_RGB32), nouvelle);
        if (avant > 0)
            QCOMPARE(contenu.tag(1), QStringLiteral("renommée"));
        QCOMPARE(cles(temp), cles(contenu));
    }

    void modifier()
    {
        ListeImages contenu = bibliotheque(6);
        const ListeImages avant = contenu;
        ListeImages temp;
        QStringList t = textes(contenu);
        t[2] = QStringLiteral("troisième");
        ModifierIcone(contenu, temp, QStringLiteral("A 5"), unie(Qt::red), t);
        QCOMPARE(cles(contenu), cles(avant));
        QCOMPARE(textes(contenu), t);
        for (int p = 1; p <= 6; ++p) {
            const QImage image = contenu.image(p).toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(image == unie(Qt::red), p == 5);
        }
    }

    void enregistrer()
    {
        ListeImages contenu = bibliotheque(3);
        // What the database holds: icon 1 as a PNG of the same picture, icon 2 with another
        // picture, icon 3 twice (the first row counts).
        QByteArray png;
        {
            QBuffer tampon(&png);
            tampon.open(QIODevice::WriteOnly);
            contenu.image(1).toImage().save(&tampon, "PNG");
        }
        const QList<Icone> stockees{{1, png, QStringLiteral("x")},
                                    {2, IconeBmp(Qt::black), QStringLiteral("y")},
                                    {3, OctetsIcone(contenu.image(3).toImage()), QStringLiteral("z")},
                                    {3, IconeBmp(Qt::black), QStringLiteral("zz")}};
        const QStringList t{QStringLiteral("Un"), QString(), QStringLiteral("Trois")};
        const QList<Icone> icones = IconesAEnregistrer(contenu, cles(contenu) << QStringLiteral("A 9"),
                                                       t, stockees);
        QCOMPARE(icones.size(), 3); // "A 9" has no picture in the library
        QCOMPARE(icones.at(0).Num, 1);
        QCOMPARE(icones.at(0).ico, png); // the same picture: the stored bytes stay
        QCOMPARE(icones.at(0).Libelle, QStringLiteral("Un"));
        QCOMPARE(icones.at(1).ico, OctetsIcone(contenu.image(2).toImage()));
        QVERIFY(!icones.at(1).Libelle.isNull());
        QVERIFY(icones.at(1).Libelle.isEmpty());
        QCOMPARE(icones.at(2).ico, stockees.at(2).ico);
    }
};

QTEST_MAIN(TestBibliothequeIcones)
#include "tst_bibliotheque_icones.moc"
