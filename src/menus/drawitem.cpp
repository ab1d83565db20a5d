/*
 * Draws one popup menu item, and separately a popup's side-bar image, with the toolbox of draw.h.
 * DrawMenuItem sorts the item by its flags: side-bar items and separators go to their own helpers,
 * and every other item is painted in layers inside one painter save/restore pair. The layers are
 * background, image frame, check mark, caption and right text, image or window-command glyph, then
 * a colour swatch. ItemState.drawEntire decides whether the layers that do not depend on selection
 * are repainted. RenderSidebar builds its own RGB32 image from a SidebarPlan: a gradient or flat
 * background, then either a picture or text lines turned to run upward.
 */
#include "drawitem.h"

#include "caption.h"
#include "draw.h"

#include <QFontMetrics>

namespace cofrelis::menus {

namespace {

// Width of the image column, and where captions start.
constexpr int ImageColumn = 21;
// Captions begin two pixels to the right of the image column.
constexpr int CaptionLeft = 23;
// Colour entries keep this much at their right for the swatch.
constexpr int SwatchMargin = 38;

// TextShowMnemonic turns a single '&' into an underline under the next character and shows "&&" as
// one '&'. Every caption drawn here goes through these flags.
constexpr int LineFlags = Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;

// Leaves its font and pen set on the painter; DrawMenuItem undoes them through its save/restore
// pair.
void Text(QPainter &painter, const QRect &rect, int align, const QString &text, const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, align | LineFlags, text);
}

// A rectangle from its four edges, right and bottom excluded.
QRect Edges(int left, int top, int right, int bottom)
{
    // Example: Edges(10, 5, 110, 25) gives a 100 by 20 rectangle whose top-left is (10, 5).
    return QRect(left, top, right - left, bottom - top);
}

// The side-bar bitmap is redrawn only when the item is enabled or the whole item is being drawn.
// When selected, it is stretched into the item inset by two pixels and given an inner frame in the
// menu colour. Otherwise the bitmap's top-left part, the item's size, is copied unscaled at the
// item's origin.
void DrawSidebarItem(QPainter &painter, const MenuItemRecord &item, const PanelRecord &panel, const ItemState &state,
                     const QRect &rect, const SystemColors &colors)
{
    const bool grayed = item.has(FlagGrayed);
    const int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    if (!panel.hSidebarBitmap.isNull() && (!grayed || state.drawEntire)) {
        if (state.selected && !grayed) {
            painter.drawImage(QRect(rect.left() + 2, rect.top() + 2, rect.width() - 4, rect.height() - 4), panel.hSidebarBitmap);
            Draw3DEdge(painter, rect.left() + 1, rect.top() + 1, right - 1, bottom - 1, false, false, false,
                       ColorButtonHighlight, ColorButtonShadow, colors);
        } else {
            painter.drawImage(rect.topLeft(), panel.hSidebarBitmap, QRect(0, 0, rect.width(), rect.height()));
        }
    }
    // The outer frame is raised only while selected; unselected, it is drawn in the menu colour,
    // which wipes out a frame left by an earlier selection.
    if (!grayed)
        Draw3DEdge(painter, rect.left(), rect.top(), right, bottom - 1, state.selected, false, false, ColorButtonHighlight,
                   ColorButtonShadow, colors);
}

void DrawSeparator(QPainter &painter, const MenuItemRecord &item, const QRect &rect, const MenuEnvironment &env)
{
    const int left = rect.left(), top = rect.top(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    // Example: top 10 and bottom 19 put the line pair at 10 + 4 + 1 = 15.
    const int middle = top + (bottom - top) / 2 + 1;
    const bool raised = item.has(FlagRaised);
    // With no caption, a single line pair spans the item, two pixels in from each side.
    if (item.ItemCaption.isEmpty()) {
        Draw3DEdge(painter, left + 2, middle, right - 2, middle, true, raised, true, ColorButtonHighlight, ColorButtonShadow, env.colors);
        return;
    }
    // Measured from the item's left, one pixel down, then centred across the item.
    const QFontMetrics metrics(env.fonts.small);
    QRect box(left, top + 1, metrics.horizontalAdvance(ShownText(item.ItemCaption)), metrics.height());
    // Because box starts at left, half the space to its right centres it. Example: left 10, right
    // 210, text width 60 gives a shift of (210 - 70) / 2 = 70, so the box spans 80 to 140, centred
    // on 110.
    box.translate((right - (box.x() + box.width())) / 2, 0);
    Text(painter, box, Qt::AlignLeft | Qt::AlignVCenter, item.ItemCaption, env.fonts.small, SystemColor(ColorHighlight, env.colors));
    // The two line pairs stop three pixels short of the caption on each side.
    Draw3DEdge(painter, left, middle, box.left() - 3, middle, true, raised, true, ColorButtonHighlight, ColorButtonShadow, env.colors);
    Draw3DEdge(painter, box.x() + box.width() + 3, middle, right, middle, true, raised, true, ColorButtonHighlight,
               ColorButtonShadow, env.colors);
}

} // namespace

QSize MeasureMenuItem(const MenuItemRecord &item)
{
    return QSize(item.ItemWidth + item.ItemMargin, item.ItemHeight);
}

void DrawMenuItem(QPainter &painter, const MenuItemRecord &item, const PanelRecord &panel, const ItemState &state,
                  const QRect &rect, const MenuEnvironment &env, const DrawOptions &options)
{
    const SystemColors &colors = env.colors;
    const bool separator = item.has(FlagSeparator);
    const bool grayed = item.has(FlagGrayed);
    const bool checked = item.has(FlagChecked);
    const bool isDefault = item.has(FlagDefault);
    const bool fontEntry = item.has(FlagFontEntry);
    const bool selected = state.selected;
    // A grayed item still gets the selection background when any of these three holds.
    const bool hotDisabled = options.KeyboardSelect || panel.HasSysCommands || options.SelectDisabled;
    const bool windowCommand = WindowCommandOf(item.ItemID) != WindowCommand::None;
    const bool hasImage = !item.ImageRef.isEmpty();
    const int left = rect.left(), top = rect.top(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();

    // A separator does not change with selection, so a selection-only redraw has nothing to paint.
    if (separator && !state.drawEntire)
        return;
    if (item.has(FlagSidebar)) {
        DrawSidebarItem(painter, item, panel, state, rect, colors);
        return;
    }

    // Restored at both later returns; the side-bar branch above returns before anything is saved.
    painter.save();
    QRect back = rect;
    // The background starts after the image column whenever the column is in use, so the column
    // keeps the popup's menu colour. Example: left 0 gives a background from 21.
    if (((hasImage || checked) && panel.HasImages) || windowCommand)
        back.setLeft(left + ImageColumn);
    // Colour entries other than the custom-colour entry ("LColor:-1") keep 38 pixels free on their
    // right for the swatch drawn at the end.
    if (item.has(FlagColorEntry) && !item.SourceText.contains(QLatin1String("LColor:-1"), Qt::CaseInsensitive))
        back.setWidth(back.width() - SwatchMargin);
    // A grayed item that is not hot-disabled gets no background at all.
    if ((!separator && !grayed) || (grayed && hotDisabled)) {
        if (options.GradientSelection && selected && !separator)
            DrawGradient(painter, options.HighlightColor, colors(ColorMenu), true, back, env.screen);
        else
            DrawColorRect(painter, back.left(), back.top(), back.x() + back.width(), back.y() + back.height(),
                          selected ? options.HighlightColor : colors(ColorMenu), -1, colors);
    }

    if (separator) {
        DrawSeparator(painter, item, rect, env);
        painter.restore();
        return;
    }

    // Set when the checked image cell is filled as pressed; the image is then drawn one pixel
    // higher.
    bool pressed = false;
    // The cell fill spans left + 1 to left + 19 (excluded), and the frame spans left to left + 19
    // (included). The frame is sunken only for a checked, unselected item.
    if (hasImage || (checked && panel.HasImages)) {
        if (checked && !grayed && (options.RaisedIcons || state.drawEntire)) {
            DrawColorRect(painter, left + 1, top + 1, left + 19, bottom - 1, colors(ColorLight3D), -1, colors);
            pressed = true;
        } else if (options.RaisedIcons) {
            DrawColorRect(painter, left + 1, top + 1, left + 19, bottom - 1, colors(ColorMenu), -1, colors);
        }
        // The frame is left off a grayed, selected item unless disabled items may be selected or
        // the item was reached by keyboard.
        if (!(grayed && selected && !options.SelectDisabled && !options.KeyboardSelect))
            Draw3DEdge(painter, left, top, left + 19, bottom - 1, selected || checked, checked && !selected, false,
                       ColorButtonHighlight, ColorButtonShadow, colors);
    }

    // Items with an image or a window-command glyph show their checked state through the pressed
    // cell instead of a mark.
    if (checked && !hasImage && !windowCommand) {
        // The raised pass moves with the rectangle, and so only downward: across, the mark
        // follows the item's left edge.
        auto embossed = [&] {
            DrawCheckMark(painter, rect.translated(1, 1), colors(ColorHighlightText), left, colors);
            DrawCheckMark(painter, rect, colors(ColorGrayText), left, colors);
        };
        // In popups with an image column, an enabled mark keeps the menu text colour even when
        // selected.
        if (panel.HasImages || panel.HasSysCommands) {
            if (grayed)
                embossed();
            else
                DrawCheckMark(painter, rect, colors(ColorMenuText), left, colors);
        } else if (grayed && hotDisabled && selected) {
            DrawCheckMark(painter, rect, colors(ColorGrayText), left, colors);
        } else if (grayed) {
            embossed();
        } else {
            DrawCheckMark(painter, rect, colors(selected ? ColorHighlightText : ColorMenuText), left, colors);
        }
    }

    // Caption and right text; a grayed item is drawn twice, raised then grey, unless it is
    // highlighted as hot-disabled.
    QRect text = Edges(left + CaptionLeft, top, right, bottom);
    QFont captionFont = isDefault ? env.fonts.bold : env.fonts.normal;
    QColor color;
    // Only a grayed item highlighted as hot-disabled gets a single grey pass; other grayed items
    // get a raised pass here and a grey pass at the end of this block.
    const bool singleGrey = grayed && hotDisabled && selected;
    if (singleGrey) {
        color = SystemColor(ColorGrayText, colors);
    } else if (grayed) {
        color = SystemColor(ColorHighlightText, colors);
        // The raised pass is drawn in the highlight text colour, one pixel right and down of the
        // grey pass.
        text.translate(1, 1);
    } else if (selected) {
        color = SystemColor(ColorHighlightText, colors);
        if (options.ItalicSelection)
            captionFont = isDefault ? env.fonts.boldItalic : env.fonts.italic;
    } else {
        color = SystemColor(ColorMenuText, colors);
    }
    // For a font entry, the right text is drawn in the font that the item's "LFont:" key names.
    const QString face = fontEntry ? GetKeyValue(SplitCaption(item.SourceText).Params, QStringLiteral("LFont:")) : QString();
    const QFont rightFont = fontEntry ? env.fonts.named(face, options.ItalicSelection && selected) : captionFont;
    Text(painter, text, Qt::AlignLeft | Qt::AlignVCenter, item.ItemCaption, captionFont, color);
    if (!item.RightText.isEmpty()) {
        // setRight places the edge absolutely, discarding the raised pass's horizontal shift:
        // right text ends at right - 15 here and at right - 16 in the grey pass, so the raised
        // copy still sits one pixel to the right.
        text.setRight(right - 15 - 1);
        Text(painter, text, Qt::AlignRight | Qt::AlignVCenter, item.RightText, rightFont, color);
    }
    if (grayed && !singleGrey) {
        // Rebuilt from scratch so the grey pass sits at the unshifted position.
        text = Edges(left + CaptionLeft, top, right, bottom);
        const QColor grey = SystemColor(ColorGrayText, colors);
        Text(painter, text, Qt::AlignLeft | Qt::AlignVCenter, item.ItemCaption, captionFont, grey);
        if (!item.RightText.isEmpty()) {
            text.setRight(right - 16 - 1);
            Text(painter, text, Qt::AlignRight | Qt::AlignVCenter, item.RightText, rightFont, grey);
        }
    }

    if (hasImage) {
        MenuImageStyle style;
        style.asBackground = item.ImageAsBackground;
        style.shadowBackground = colors(ColorMenu);
        // A 16 by 16 box, two pixels in, centred vertically. Example: an item height of 20 puts it
        // at top + 2.
        const QRect box(left + 2, top + (rect.height() - 16) / 2, 16, 16);
        // A drop-shadow silhouette in the menu colour comes first, then the image itself, one
        // pixel up and left, so it stands over the shadow.
        if (!grayed && selected && options.RaisedIcons) {
            style.special = true;
            DrawMenuImage(painter, item.ImageRef, box, style, env.pictures, colors);
            style.special = false;
            style.offset = QPoint(-1, -1);
            DrawMenuImage(painter, item.ImageRef, box, style, env.pictures, colors);
        } else if (state.drawEntire || options.RaisedIcons) {
            style.special = grayed;
            style.embossed = grayed;
            style.offset = QPoint(0, pressed ? -1 : 0);
            DrawMenuImage(painter, item.ImageRef, box, style, env.pictures, colors);
        }
    } else if (windowCommand) {
        DrawSysCommandGlyph(painter, rect, item.ItemID, grayed, selected, colors);
    }

    // The swatch value is read from the first '{' onward. It is skipped for -1, the custom-colour
    // entry, and otherwise drawn in the 38-pixel margin with a one-pixel border in colour number
    // 0.
    if (item.has(FlagColorEntry) && state.drawEntire) {
        const int brace = int(item.SourceText.indexOf(QLatin1Char('{')));
        const QString value = GetKeyValue(brace >= 0 ? item.SourceText.mid(brace) : QString(), QStringLiteral("LColor:"));
        long long number = 0;
        if (!(ReadNumber(value, number) && number == -1))
            DrawColorRect(painter, right - 35, top + 2, right - 5, bottom - 2, ColorFromString(value, 0, colors), 0, colors);
    }
    painter.restore();
}

QImage RenderSidebar(const SidebarPlan &plan, const MenuEnvironment &env)
{
    // No plan, or a width or height of zero or less, gives a null image.
    if (plan.kind == SidebarPlan::None || plan.width <= 0 || plan.height <= 0)
        return {};
    const SystemColors &colors = env.colors;
    QImage bar(plan.width, plan.height, QImage::Format_RGB32);
    QPainter painter(&bar);
    const QRect whole(0, 0, plan.width, plan.height);

    // The picture is fetched before the background because a bitmap's corner pixel can become the
    // background colour.
    MenuPicture picture;
    if (plan.kind == SidebarPlan::Image && env.pictures)
        picture = env.pictures->picture(plan.imageRef);

    // The gradient runs vertically, since horizontal is false.
    if (plan.useGradient) {
        DrawGradient(painter, plan.background, plan.gradient, false, whole, env.screen);
    } else {
        int background = plan.background;
        if (background == -1) {
            // The picture's own corner; an icon has none of its own, so the menu colour.
            background = colors(ColorMenu);
            if (picture.isBitmap && !picture.image.isNull()) {
                const QRgb corner = picture.image.pixel(0, 0);
                // A QRgb is turned into a colour number with red in the low byte. Example: red
                // 0x12, green 0x34, blue 0x56 gives 0x563412.
                background = qRed(corner) | (qGreen(corner) << 8) | (qBlue(corner) << 16);
            }
        }
        DrawColorRect(painter, 0, 0, plan.width, plan.height, background, -1, colors);
    }

    if (plan.kind == SidebarPlan::Image) {
        // With no picture, the bar keeps just its background.
        if (picture.image.isNull())
            return bar;
        // A transparent bitmap drops the colour of its own top-left pixel (-1). Opaque bitmaps are
        // stretched into pictureRect, and icons are smoothly rescaled to its size, ignoring aspect
        // ratio.
        if (picture.isBitmap && plan.transparent)
            DrawTransparentBitmap(painter, plan.pictureRect, picture.image, QRect(), -1, plan.pictureRect.size(), false, false, colors);
        else if (picture.isBitmap)
            painter.drawImage(plan.pictureRect, picture.image.convertToFormat(QImage::Format_RGB32));
        else
            painter.drawImage(plan.pictureRect,
                              picture.image.scaled(plan.pictureRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return bar;
    }

    // Text runs upward from each line's start; the lines follow each other to the right.
    painter.setFont(plan.font);
    painter.setPen(MenuColor(plan.textColor, colors));
    const QFontMetrics metrics(plan.font);
    // lineStarts and lineLengths are indexed alongside lines, so they must hold at least as many
    // entries.
    for (int i = 0; i < plan.lines.size(); ++i) {
        painter.save();
        painter.translate(plan.lineStarts[i]);
        // After rotate(-90), the x axis points up and the y axis points right. Each line therefore
        // reads upward from its start, and its font height extends to the right of that point.
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, plan.lineLengths[i], metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, plan.lines[i]);
        painter.restore();
    }
    return bar;
}

} // namespace cofrelis::menus
