#pragma once
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace cofrelis::menus {

// What the layer needs to know about a picture.
struct PictureInfo
{
    bool valid = false;
    bool isBitmap = false; // false: an icon
    int width = 0;
    int height = 0;
};

// The image list handed to the layer ("IMG:i n" names its picture n, from 1).
class ImageList
{
public:
    virtual ~ImageList() = default;
    virtual int count() const = 0;
    virtual PictureInfo picture(int position) const = 0;
};

// A list box or combo box of the host, as seen by the control lists.
class ListControl
{
public:
    virtual ~ListControl() = default;
    virtual bool multiColumn() const { return false; }
    virtual bool multiSelect() const { return false; }
    virtual bool ownerDrawn() const { return false; }
    virtual int count() const = 0;
    virtual QString text(int index) const = 0;
    virtual int currentIndex() const = 0;
    virtual bool isSelected(int index) const = 0;
};

// The host's own controls, by the names under which they were registered with the layer
// ("Liste", or an element of an array: "ImTool(1)"). It knows no other window.
class HostControls
{
public:
    virtual ~HostControls() = default;
    virtual ListControl *listControl(const QString &name) const = 0;
    virtual PictureInfo picture(const QString &name) const = 0;
};

// Single-line text extents in pixels; the text is already as shown (no mnemonic marks).
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual QSize size(const QFont &font, const QString &text) const = 0;
};

// The pixels behind an image reference (MenuItemRecord::ImageRef, see images.h). Icons carry
// their own transparency; bitmaps are opaque and may name a transparent colour when drawn.
struct MenuPicture
{
    QImage image; // null: nothing to draw
    bool isBitmap = true;
};

class PictureSource
{
public:
    virtual ~PictureSource() = default;
    virtual MenuPicture picture(const QString &ref) const = 0;
};

} // namespace cofrelis::menus
