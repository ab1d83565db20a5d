#pragma once
#include "vuegrille.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace cofrelis {

// The four export formats, numbered as the setting "Edition" and the format buttons are.
enum class FormatExport { Html = 0, Texte = 1, Csv = 2, Xml = 3 };

// Each writer turns the grid's rows 2 to RowCount - 1 into the whole file's bytes: Windows-1252
// without byte-order mark, every line ended by CR LF. They only read the grid.
QByteArray CreerFicTxt(const VueGrille &grille);
QByteArray CreerFicCsv(const VueGrille &grille);
QByteArray CreerFicHtm(const VueGrille &grille);
QByteArray CreerFicXml(const VueGrille &grille);
QByteArray CreerFichierExport(const VueGrille &grille, FormatExport format);

// Several files from one walk of the grid, each cell read once for all of them: each output
// receives its format's bytes in pieces of about a megabyte while they are built, so that files
// of hundreds of megabytes go to the disk without being held whole.
// Returns, by format number, how many characters were written "?": in the text and semicolon
// files those Windows-1252 lacks (the page and the XML file write them as references), in the
// XML file the control characters that XML cannot hold.
using SortieExport = std::function<void(QByteArrayView piece)>;
using CaracteresRemplaces = std::array<qsizetype, 4>;
CaracteresRemplaces EcrireFichiersExport(const VueGrille &grille,
                                         const std::vector<std::pair<FormatExport, SortieExport>> &fichiers);

// The message of a saved copy in which characters became "?", in place of "Opération réussie !".
QString TexteSauvegardeAvecRemplacements(qsizetype remplaces);

// Spaces removed, "é" to "e", then "°" to a space: the XML file's element names, made from the
// field labels. Values are written as the grid holds them.
QString NettoyerTexte(const QString &v);

} // namespace cofrelis
