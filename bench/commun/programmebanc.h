#pragma once
// What the benchmarks that run the program's own path in a child process share: the login as a
// user goes through it, the figures a child prints, and the median of the rounds.
#include "application.h"
#include "frmlogin.h"
#include "frmmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace cofrelis::banc {

// A bench's own program folder, settings and data folders, temporary: the user's are never
// touched, and the child processes find them through the environment.
struct DossiersBanc
{
    QTemporaryDir dossier, reglages, xdg;
    DossiersBanc()
    {
        qputenv("XDG_CONFIG_HOME", reglages.path().toUtf8());
        qputenv("COFRELIS_HOME", dossier.path().toUtf8());
        qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    }
};

inline double Mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The login dialog that the program's start shows, once it is on screen; null, and said, when
// it does not come.
inline FrmLogin *BoiteDeConnexion(Application &application)
{
    auto *login = qobject_cast<FrmLogin *>(application.fenetreCourante());
    if (!login || !QTest::qWaitForWindowExposed(login)) {
        std::printf("boîte de connexion non affichée\n");
        return nullptr;
    }
    return login;
}

// The password typed in the login dialog and Enter pressed, `depuisEntree` started just before
// Enter: the main window once shown and painted; null, and said, when it does not come.
inline frmMain *Connecter(Application &application, FrmLogin &login, const QString &motDePasse, QElapsedTimer &depuisEntree)
{
    QCoreApplication::processEvents();
    QTest::keyClicks(login.Pass(), motDePasse);
    depuisEntree.start();
    QTest::keyClick(login.Pass(), Qt::Key_Return);
    auto *principale = qobject_cast<frmMain *>(application.fenetreCourante());
    if (!principale || !QTest::qWaitForWindowExposed(principale)) {
        std::printf("fenêtre principale non affichée\n");
        return nullptr;
    }
    principale->repaint();
    return principale;
}

// This program run again with `arguments`, for at most `delaiMs` (-1: no limit): the `nombre`
// figures it prints on one line; empty when it prints anything else.
inline QList<double> FiguresDuFils(const QStringList &arguments, qsizetype nombre, int delaiMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    p.waitForFinished(delaiMs);
    QList<double> v;
    for (const QByteArray &m : p.readAllStandardOutput().trimmed().split(' ')) {
        bool ok = false;
        v.append(m.toDouble(&ok));
        if (!ok)
            return {};
    }
    return v.size() == nombre ? v : QList<double>{};
}

} // namespace cofrelis::banc
