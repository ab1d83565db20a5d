/*
 * Resolves the folder the program keeps its files in and builds paths inside it, resolving the
 * folder anew on every call.
 */
#include "dossierprogramme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cofrelis {

QString dossierProgramme()
{
    const QString home = qEnvironmentVariable("COFRELIS_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir(home).absolutePath();
    }
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty()) {
        // A folder that already holds the database is kept even when it is read-only, so an
        // existing base is still found where it lies.
        if (QFileInfo::exists(QDir(exe).filePath(QString::fromLatin1(NomBase)))
            || QFileInfo(exe).isWritable())
            return exe;
    }
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(donnees);
    return donnees;
}

QString cheminProgramme(const QString &nom)
{
    return QDir(dossierProgramme()).filePath(nom);
}

QString cheminBase()
{
    return cheminProgramme(QString::fromLatin1(NomBase));
}

} // namespace cofrelis
