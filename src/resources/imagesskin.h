#pragma once
#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace cofrelis {

// The five skin bitmaps, 24 bits per pixel, embedded in the program: "enteteh", "gauche",
// "droit", "enteteb" and "Fond". Names are matched without regard to case.

// The bitmap as a picture; a null picture for an unknown name. Needs a QGuiApplication.
QPixmap ImageSkin(const QString &nom);
// The bitmap file's bytes ("BM..."); empty for an unknown name.
QByteArray OctetsImageSkin(const QString &nom);
// The five names, as the program writes them.
QStringList NomsImagesSkin();

} // namespace cofrelis
