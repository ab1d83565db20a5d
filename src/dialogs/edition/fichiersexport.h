#pragma once
#include "vuegrille.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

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

// The same bytes handed to `sortie` in pieces of about a megabyte while they are built, so
// that a file of hundreds of megabytes goes to the disk without being held whole.
using SortieExport = std::function<void(QByteArrayView piece)>;
void EcrireFichierExport(const VueGrille &grille, FormatExport format, const SortieExport &sortie);

// Spaces removed, "é" to "e", then "°" to a space: the XML file's element names and values.
QString NettoyerTexte(const QString &v);

} // namespace cofrelis
