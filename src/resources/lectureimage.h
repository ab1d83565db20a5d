#pragma once
#include "iconesdefaut.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace cofrelis {

// Pictures read from bytes nothing vouches for (a database's icons, an icon file chosen by the
// user): the size is read from the header first, and the picture is decoded no larger than it
// will be shown, so that a small file declaring a huge picture costs no memory. A PNG picture's
// compressed streams are checked first (ControlerPng), so that decoding one costs no more than
// its size says.

// Beyond this many pixels on a side a picture is refused: no icon comes near it.
inline constexpr int CoteMaxImage = 4096;

// The picture held in `octets`, decoded straight to fit `boite` (in proportion, or to exactly
// its size with Qt::IgnoreAspectRatio) when it is larger; a smaller one is never enlarged. A null
// image when the bytes hold no readable picture, when its size cannot be read first, when a
// side exceeds CoteMaxImage, or when ControlerPng refuses it.
QImage LireImageBornee(const QByteArray &octets, const QSize &boite,
                       Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

// Beyond this many pixels on a side a stored icon is refused from its header, before anything is
// decoded: the program stores every icon at the icon's size (the default library and the icon
// library editor both write 18 by 18 bitmaps), so a larger one was put there by another hand.
inline constexpr int CoteMaxIconeStockee = TailleIcone;

// A stored icon's picture as the grid, the icon picker and the icon library show it: a null
// image when its header gives a side beyond CoteMaxIconeStockee; smaller ones are read as they
// are. Only the forms a stored icon takes are read, BMP and PNG: a picture inside another
// container (an icon file's PNG, a progressive JPEG's scans) would escape the bounds
// ControlerPng sets.
QImage LireImageIconeStockee(const QByteArray &octets);

// The size a BMP picture's header gives (rows listed from the top or from the bottom alike);
// an empty size when the bytes hold no such header or give a side beyond CoteMaxImage.
QSize TailleBmp(const QByteArray &octets);

// What a look at a PNG picture's bytes found before any decoder sees them.
struct ControlePng
{
    enum class Issue { PasPng, Acceptee, Refusee };
    Issue issue = Issue::Refusee;
    // Accepted: the bytes to decode, without the chunks that hold compressed texts or a colour
    // profile (nothing shown here uses them, and a decoder would inflate them); otherwise empty.
    QByteArray octets;
    qint64 attendus = 0; // the bytes the picture's rows need once inflated
    qint64 inflates = 0; // the bytes inflated to check the image data
};

// How many bytes the image data of a PNG picture inflates to need: each row of each pass with its
// filter byte. -1 for a bit depth and colour type that do not go together.
qint64 OctetsImagePng(quint32 largeur, quint32 hauteur, int profondeur, int typeCouleur, bool entrelacee);

// Looks at PNG bytes: the header must come first, give sides of at most `coteMax`, and the image
// data must inflate to no more than the rows need. Inflating stops as soon as it goes past that
// (one buffer of output at most), so that checking costs no more than the size says either.
// Bytes that are not a PNG picture give PasPng.
ControlePng ControlerPng(const QByteArray &octets, int coteMax);

} // namespace cofrelis
