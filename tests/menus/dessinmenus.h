#pragma once
// Fixtures of the drawing tests: a fixed colour table, fixed fonts without smoothing (so that
// text pixels have exactly their colour), pictures by reference, and pixel readers.
#include "colors.h"
#include "host.h"
#include "menuitems.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <set>
#include <utility>

namespace cofrelis::menus::test {

// Colours as a desktop shows them, all different from each other.
inline SystemColors CouleursDessin()
{
    SystemColors c;
    for (int i = 0; i < int(c.table.size()); ++i)
        c.table[std::size_t(i)] = 0x102030 + i;
    c.table[ColorMenu] = 0xF0F0F0;
    c.table[ColorMenuText] = 0x000000;
    c.table[ColorHighlight] = 0xD77800;
    c.table[ColorHighlightText] = 0xFFFFFF;
    c.table[ColorButtonShadow] = 0xA0A0A0;
    c.table[ColorGrayText] = 0x6D6D6D;
    c.table[ColorButtonHighlight] = 0xFCFCFC;
    c.table[ColorLight3D] = 0xE3E3E3;
    return c;
}

inline QRgb Rgb(int colorNumber)
{
    return qRgb(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF);
}

inline MenuFonts PolicesDessin()
{
    MenuFonts f = MenuFonts::Create(QStringLiteral("DejaVu Sans"), 9);
    for (QFont *font : {&f.normal, &f.bold, &f.small, &f.italic, &f.boldItalic})
        font->setStyleStrategy(QFont::NoAntialias);
    return f;
}

class FaussesImages : public PictureSource
{
public:
    QHash<QString, MenuPicture> pictures;
    MenuPicture picture(const QString &ref) const override { return pictures.value(ref); }
};

// A 16 x 16 bitmap on magenta (its transparent corner) with a dark square from (4, 4) to (11, 11).
inline QImage BitmapCarre()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter(&image).fillRect(4, 4, 8, 8, QColor(0, 0, 128));
    return image;
}

// An icon: clear, with a red square from (2, 2) to (13, 13).
inline QImage IconeCarree()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(2, 2, 12, 12, QColor(200, 0, 0));
    return image;
}

inline QImage Toile(int width, int height, QRgb background)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

using Pixels = std::set<std::pair<int, int>>;

inline Pixels PixelsDeCouleur(const QImage &image, QRgb color, const QRect &within = QRect())
{
    Pixels out;
    const QRect r = within.isNull() ? image.rect() : within;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == color)
                out.insert({x, y});
    return out;
}

inline QRect Boite(const Pixels &pixels)
{
    QRect box;
    for (const auto &p : pixels)
        box |= QRect(p.first, p.second, 1, 1);
    return box;
}

// Pixels not of the background colour.
inline QRect BoiteHors(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Writes the picture when COFRELIS_APERCUS names a folder, to look at it.
inline void Apercu(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("COFRELIS_APERCUS");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name);
}

} // namespace cofrelis::menus::test
