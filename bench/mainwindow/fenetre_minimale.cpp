// The reference for the program's launch: a minimal Qt Widgets window, shown and painted. Prints
// the ms from the launch time given as its argument (steady clock, in ns) to its last paint.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <cstdio>

namespace {

// Notes when the last paint began, as the program's own figure does.
class DernierePeinture : public QObject
{
public:
    long long ns = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                     .count();
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    DernierePeinture peinture;
    app.installEventFilter(&peinture);
    QLabel fenetre(QStringLiteral("Fenêtre"));
    fenetre.resize(256, 196);
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return 1;
    fenetre.repaint();
    std::printf("%.1f\n", (peinture.ns - QByteArray(argv[1]).toLongLong()) / 1e6);
    return 0;
}
