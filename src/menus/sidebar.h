#pragma once
#include "colors.h"
#include "host.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <limits>

namespace cofrelis::menus {

// Everything the drawing side needs to paint a side bar, decided without painting.
struct SidebarPlan
{
    enum Kind { None, Image, Text } kind = None;
    int width = 0;
    int height = 0;
    bool useGradient = false; // vertical: `gradient` at the top, `background` at the bottom
    int background = -1;      // -1: the colour of the picture's top-left pixel
    int gradient = 1;         // 1: none

    // Image bars
    QString imageRef;
    PictureInfo picture;
    bool transparent = false;
    QRect pictureRect; // where the picture goes, in its drawn size

    // Text bars: lines run from bottom to top and follow each other from left to right.
    QFont font;         // unturned; its pixel size is final
    double points = 0;
    int textColor = 0;
    QStringList lines;  // as drawn
    QList<QPoint> lineStarts; // x across the bar, y where the line starts (it runs upward)
    QList<int> lineLengths;
    int lineStep = 0;
    QSize block;        // longest line, height of the block of lines
};

// The fallback declaration used when a side bar's picture gives nothing.
extern const char *const FallbackSidebar;

// No bar is narrower; `maxWidth` (the screen's width) bounds the width a declaration may ask.
inline constexpr int MinSidebarWidth = 35;

// An image side bar of the given height from its declaration; the fallback text bar when the
// picture cannot be found.
SidebarPlan PlanImageSidebar(const QString &params, int height, const ImageList *images, const HostControls *controls,
                             const SystemColors &colors, const TextMeasurer &measurer,
                             int maxWidth = std::numeric_limits<int>::max());

// A text side bar: the text shrinks, then breaks into lines, until it fits the bar's height.
SidebarPlan PlanTextSidebar(const QString &params, int height, const SystemColors &colors, const TextMeasurer &measurer,
                            int maxWidth = std::numeric_limits<int>::max());

// Breaks side-bar text. `lines` is changed in place. First: only the forced breaks "<br!>".
// Otherwise one more break (a "<br>" mark first, else the space nearest the middle of a line too
// long for `maxLength`). The lines joined by CR LF as shown, or empty when nothing was broken.
QString WrapSidebarText(QStringList &lines, bool first, const TextMeasurer &measurer, const QFont &font, int maxLength);

} // namespace cofrelis::menus
