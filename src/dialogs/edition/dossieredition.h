#pragma once
#include "fichiersexport.h"

#include <QString>

namespace cofrelis {

// The export files hold every secret in clear: they live in the folder "edition" of the
// program's folder, readable by their owner only, and only while the options dialog is open.

// "edition.htm", "edition.txt", "csv.txt" or "edition.xml" in the folder "edition".
QString CheminExport(const QString &dossierProgramme, FormatExport format);

// Creates the folder "edition" for its owner only (or makes an existing one so, unless "edition"
// is a link: the folder it leads to keeps its mode) and removes export files a crash left behind. Failures are passed over: the writers report them.
void PreparerDossierEdition(const QString &dossierProgramme);

// Writes the four files from the grid, in the order text, semicolon, HTML, XML, each created
// for its owner only. Fails with ErreurBase (a French message naming the file). Returns the
// characters each file had to write "?".
CaracteresRemplaces EcrireExports(const VueGrille &grille, const QString &dossierProgramme);

// Removes the four files; a file already gone is passed over.
void SupprimerExports(const QString &dossierProgramme);

// Writes a whole file readable and writable by its owner only, also when it existed before
// with a wider mode. Fails with ErreurBase.
void EcrireFichierPrive(const QString &chemin, const QByteArray &octets);

// Copies a file to `destination` through a temporary file beside it, renamed over it, so that
// an existing file is replaced whole or not at all (the source itself included). Returns the
// French reason of a failure, empty on success.
QString CopierFichierRemplacer(const QString &source, const QString &destination);

} // namespace cofrelis
