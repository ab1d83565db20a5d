// The floor of Enter -> main window painted: one Argon2id check of the stored hash, then a window
// holding a table of as many rows as the account's documents, shown and painted. Arguments: the
// hash, the password, the rows; prints the ms from just before the check to the last paint.
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <argon2.h>
#include <cstdio>

namespace {

class Modele : public QAbstractTableModel
{
public:
    explicit Modele(int lignes) : m_lignes(lignes) {}
    int rowCount(const QModelIndex &) const override { return m_lignes; }
    int columnCount(const QModelIndex &) const override { return 8; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Document %1").arg(i.row())) : QVariant();
    }

private:
    int m_lignes;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    QApplication app(argc, argv);
    const QByteArray motDePasse(argv[2]);
    QElapsedTimer chrono;
    chrono.start();
    if (argon2id_verify(argv[1], motDePasse.constData(), size_t(motDePasse.size())) != ARGON2_OK)
        return 1;
    Modele modele(QByteArray(argv[3]).toInt());
    QTableView table;
    table.setModel(&modele);
    table.resize(1024, 768);
    table.show();
    if (!QTest::qWaitForWindowExposed(&table))
        return 1;
    table.repaint();
    std::printf("%.1f\n", chrono.nsecsElapsed() / 1e6);
    return 0;
}
