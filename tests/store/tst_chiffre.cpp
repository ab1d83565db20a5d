#include "chiffre.h"
#include <QTest>
using namespace cofrelis;
class TstChiffre : public QObject { Q_OBJECT
private Q_SLOTS:
    void allerRetour() { QCOMPARE(Decrypter(Crypter(QStringLiteral("abc"))), QStringLiteral("abc")); }
};
QTEST_GUILESS_MAIN(TstChiffre)
#include "tst_chiffre.moc"
