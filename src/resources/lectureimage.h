#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace cofrelis {

// Pictures read from bytes nothing vouches for (a database's icons, an icon file chosen by the
// user): the size is read from the header first, and the picture is decoded no larger than it
// will be shown, so that a small file declaring a huge picture costs no memory.

// Beyond this many pixels on a side a picture is refused: no icon comes near it.
inline constexpr int CoteMaxImage = 4096;

// The picture held in `octets`, decoded straight to fit `boite` (in proportion, or to exactly
// its size with Qt::IgnoreAspectRatio) when it is larger; a smaller one is never enlarged. A null
// image when the bytes hold no readable picture, when its size cannot be read first, or when a
// side exceeds CoteMaxImage.
QImage LireImageBornee(const QByteArray &octets, const QSize &boite,
                       Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

// A stored icon's picture as the grid, the icon picker and the icon library show it: no
// larger than an icon, in proportion (an 18 by 18 picture is read as it is).
QImage LireImageIconeStockee(const QByteArray &octets);

} // namespace cofrelis
