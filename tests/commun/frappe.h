#pragma once
// Typing into a widget as a user would. Accented characters go as text key events:
// QTest::keyClicks cannot send them in Qt 6.4.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace cofrelis::test {

inline void Frapper(QWidget *champ, const QString &texte)
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.unicode() < 128) {
            QTest::keyClick(champ, c.toLatin1());
            continue;
        }
        // A character beyond the basic plane is one key: both halves go together.
        const qsizetype n = c.isHighSurrogate() && i + 1 < texte.size() ? 2 : 1;
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, texte.mid(i, n));
        QApplication::sendEvent(champ, &appui);
        i += n - 1;
    }
}

} // namespace cofrelis::test
