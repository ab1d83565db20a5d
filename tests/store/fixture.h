#pragma once
// A temporary program folder and settings store for one test, and a small database in it.
#include "base.h"
#include "donnees.h"
#include "dossierprogramme.h"
#include "dossiertemporaire.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace cofrelis::test {

inline QList<Icone> iconesDeTest(int nombre)
{
    QList<Icone> icones;
    for (int i = 1; i <= nombre; ++i)
        icones.append({i, QByteArray("BM") + QByteArray(1, char(i)) + QByteArray("\x00\x80\xFF\r\n", 5),
                       QStringLiteral("Icône %1").arg(i)});
    return icones;
}

inline void creerBaseDeTest(int icones = 5)
{
    CreerBase(cheminBase(), QStringLiteral("Tegrin"), iconesDeTest(icones));
}

} // namespace cofrelis::test
