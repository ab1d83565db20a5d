#pragma once
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace cofrelis {

// The five skin bitmaps, 24 bits per pixel, embedded in the program: "enteteh", "gauche",
// "droit", "enteteb" and "Fond". Names are matched without regard to case.

// The bitmap as a picture; a null picture for an unknown name. Needs a QGuiApplication; each
// bitmap is decoded once and kept in Qt's picture cache.
QPixmap ImageSkin(const QString &nom);
// The same decoded as an image, on any thread.
QImage LireImageSkin(const QString &nom);
// Keeps a bitmap decoded beforehand (LireImageSkin, on another thread) where ImageSkin finds
// it. Needs a QGuiApplication; a null image or an unknown name is ignored.
void GarderImageSkin(const QString &nom, const QImage &image);
// The bitmap file's bytes ("BM..."); empty for an unknown name.
QByteArray OctetsImageSkin(const QString &nom);
// The five names, as the program writes them.
QStringList NomsImagesSkin();

} // namespace cofrelis
