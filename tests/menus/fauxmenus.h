#pragma once
// Stand-ins for what the menu layer asks of the program: text measuring, the host's controls,
// the image list and the system colours.
#include "host.h"
#include "colors.h"
#include "menuitems.h"

#include <QHash>
#include <QStringList>

namespace cofrelis::menus::test {

// Every character is half the font's pixel height wide (one more in bold); a line is the pixel
// height plus 3 high, an empty one included.
class FauxMesureur : public TextMeasurer
{
public:
    QSize size(const QFont &font, const QString &text) const override
    {
        const int px = font.pixelSize();
        const int perChar = px / 2 + (font.weight() > QFont::Normal ? 1 : 0);
        return QSize(int(text.size()) * perChar, px + 3);
    }
};

class FausseListe : public ListControl
{
public:
    QStringList entries;
    int current = -1;
    QList<int> selected;
    bool multi = false;
    bool columns = false;
    bool drawn = false;

    bool multiColumn() const override { return columns; }
    bool multiSelect() const override { return multi; }
    bool ownerDrawn() const override { return drawn; }
    int count() const override { return int(entries.size()); }
    QString text(int index) const override { return entries.value(index); }
    int currentIndex() const override { return current; }
    bool isSelected(int index) const override { return selected.contains(index); }
};

class FauxControles : public HostControls
{
public:
    QHash<QString, ListControl *> lists;
    QHash<QString, PictureInfo> pictures;

    ListControl *listControl(const QString &name) const override { return lists.value(name); }
    PictureInfo picture(const QString &name) const override { return pictures.value(name); }
};

class FausseListeImages : public ImageList
{
public:
    int n = 0;
    int count() const override { return n; }
    PictureInfo picture(int position) const override { return {true, true, 16 + position, 16}; }
};

// Distinct values so that a wrong index shows.
inline SystemColors CouleursTest()
{
    SystemColors colors;
    for (int i = 0; i < int(colors.table.size()); ++i)
        colors.table[std::size_t(i)] = 0x010101 * (i + 1);
    return colors;
}

inline MenuEntry Entree(const void *key, int id, const QString &text)
{
    MenuEntry entry;
    entry.key = key;
    entry.id = id;
    entry.text = text;
    return entry;
}

} // namespace cofrelis::menus::test
