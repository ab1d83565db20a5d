#pragma once
#include "host.h"

#include <QString>

namespace cofrelis::menus {

// MenuItemRecord::ImageRef in this layer's own forms (there are no picture handles):
//   "i" and a number: picture n of the image list;
//   "@" and a name: a picture the host registered under that name ("ImTool(1)", or a number);
//   an absolute path: the file's (or the mount point's) associated icon.
struct ImageRefParts
{
    enum Kind { None, ListPicture, HostPicture, Path } kind = None;
    int position = 0; // ListPicture
    QString name;     // HostPicture: the name; Path: the path
};
ImageRefParts ParseImageRef(const QString &ref);

struct ItemImage
{
    QString ref; // empty: no image
    PictureInfo info;
};

// Resolves "IMG:" of a parameter text: "i n" (spaces allowed before n) for the image list,
// anything else for a picture of the host, by name. A picture that cannot be found gives none.
ItemImage GetItemImage(const QString &params, const ImageList *images, const HostControls *controls);

// "Name", "Name(3)" or "Name ( 3 )" as the one form the host registers: "Name(3)".
QString NormalizeControlName(const QString &name);

} // namespace cofrelis::menus
