#pragma once
#include "donnees.h"
#include "listeimages.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace cofrelis {

// What the icon library editor does without a widget: pictures made into icons, the main
// window's library rebuilt through its scratch list, the records written on "Valider".

// The picture of a file as an icon: of the pictures the file holds (an icon file often holds
// several sizes), the largest, normalised. Only that one is decoded, found from the file's
// directory and each picture's own header; a picture beyond CoteMaxImage on a side is passed
// over. A null image when the file holds no readable picture.
QImage LireImageIcone(const QString &chemin);

// An icon of the library: the whole picture scaled once, smoothly, to 18 by 18 pixels and laid
// on white (its stored form keeps no transparency). An 18 by 18 opaque picture stays as it is.
QImage NormaliserIcone(const QImage &source);

// The stored form of an icon: the bytes of a 24-bit BMP file.
QByteArray OctetsIcone(const QImage &image);

// The icon number of a key ("A 5" gives 5).
int NumeroCle(const QString &cle);

// Empties the library and fills it again from the scratch list: keys and pictures in order,
// each entry's label taken from the list item at its position (textes); an entry with no item
// there keeps the scratch list's label.
void ReconstruireBibliotheque(ListeImages &contenu, const ListeImages &temp, const QStringList &textes);

// "Ajouter": a new icon at the end of the library, with an empty label. Its number is the number
// of icons + 1, or the highest number + 1 when a number above the count is in use, so that no two
// icons ever share a key. Returns the new key.
QString AjouterIcone(ListeImages &contenu, ListeImages &temp, const QImage &image, const QStringList &textes);

// "Modifier": the icon with this key takes the new picture and keeps its key and number.
void ModifierIcone(ListeImages &contenu, ListeImages &temp, const QString &cle, const QImage &image,
                   const QStringList &textes);

// The records "Valider" writes, one per list item (its key and text): the picture of the library
// entry with that key. A picture equal to the one stored under its number keeps the stored bytes,
// so that a library saved again is the same to the byte.
QList<Icone> IconesAEnregistrer(const ListeImages &contenu, const QStringList &cles, const QStringList &textes,
                                const QList<Icone> &stockees);

} // namespace cofrelis
