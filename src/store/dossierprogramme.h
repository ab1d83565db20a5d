#pragma once
#include <QString>

namespace cofrelis {

// The folder that holds the database and "edition": $COFRELIS_HOME when set,
// else the executable's folder when it already holds the database or is writable,
// else the per-user data folder (created when missing).
QString dossierProgramme();

// A file or folder name inside the program's folder.
QString cheminProgramme(const QString &nom);

// "cofrelis.cfl" in the program's folder.
QString cheminBase();

inline constexpr char NomBase[] = "cofrelis.cfl";

} // namespace cofrelis
