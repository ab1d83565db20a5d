/*
 * Plans a menu side bar without painting it: its size, colours, font and where each line or the
 * picture goes. PlanTextSidebar reads a declaration's keys, then alternates shrinking the font and
 * asking WrapSidebarText for one more break until the longest line plus 6 pixels fits the bar's
 * height. PlanImageSidebar places a fitted picture, and falls back to the text plan of
 * FallbackSidebar when the picture gives no reference.
 */
#include "sidebar.h"

#include "caption.h"
#include "espaces.h"
#include "images.h"
#include "lists.h"
#include "primitives.h"

#include <cmath>

namespace cofrelis::menus {

const char *const FallbackSidebar =
    "{Sidebar|Text: |FColor:8388608|BColor:12615680|GColor:16776960|Font:Times New Roman|FSize:14|MinFSize:9|Width:32|Align:Bot}";

namespace {

QString Value(const QString &params, const char *key)
{
    return GetKeyValue(params, QLatin1String(key));
}

// Rounds the leading number of Width:. The upper bound is raised to MinSidebarWidth when maxWidth
// is smaller, so the lower bound never exceeds it.
int BarWidth(const QString &params, int maxWidth)
{
    return BoundedNumber(std::round(LeadingNumber(Value(params, "Width:"))), MinSidebarWidth, std::max(MinSidebarWidth, maxWidth));
}

bool ReadsAs(const QString &value, long long expected)
{
    long long n = 0;
    // A value that does not parse never matches, whatever expected is.
    return ReadNumber(value, n) && n == expected;
}

// The block of lines as the platform measures it: the longest line, and one line height each.
QSize BlockSize(const QString &text, const TextMeasurer &measurer, const QFont &font)
{
    // An empty text still splits into one empty line, which is measured like any other.
    QSize block(0, 0);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QSize s = measurer.size(font, line);
        block.setWidth(std::max(block.width(), s.width()));
        block.setHeight(block.height() + s.height());
    }
    return block;
}

QFont SidebarFont(const QString &face, double points, bool bold, bool italic, bool underline)
{
    QFont font(face);
    font.setPixelSize(FontPixelHeight(points));
    font.setWeight(bold ? QFont::ExtraBold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Breaks element i at 0-based position p, dropping a mark of length k.
void BreakAt(QStringList &lines, int i, int p, int k)
{
    // The tail is inserted before element i is cut, while it still holds the whole line; e.g.
    // "ab<br>cd" with p 2 and k 4 gives "ab" then "cd".
    lines.insert(i + 1, lines[i].mid(p + k));
    lines[i] = lines[i].left(p);
}

QString Shown(const QString &text)
{
    return QString(text)
        .replace(QStringLiteral("<br>"), QStringLiteral(" "), Qt::CaseInsensitive)
        .replace(QStringLiteral("<br0>"), QStringLiteral(" "), Qt::CaseInsensitive);
}

} // namespace

QString WrapSidebarText(QStringList &lines, bool first, const TextMeasurer &measurer, const QFont &font, int maxLength)
{
    const QLatin1String forced("<br!>");
    // Only the last element is searched: each break appends the tail as the new last element, so,
    // starting from one element, every forced break is found in turn.
    while (!lines.isEmpty() && lines.last().contains(forced, Qt::CaseInsensitive)) {
        const int at = lines.last().indexOf(forced, 0, Qt::CaseInsensitive);
        BreakAt(lines, int(lines.size()) - 1, at, 5);
    }

    // Later calls add exactly one break: the first line holding a <br> mark wins over any split at
    // a space.
    if (!first) {
        bool broken = false;
        const int n = int(lines.size());
        for (int i = 0; i < n && !broken; ++i) {
            const int at = lines[i].indexOf(QLatin1String("<br>"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                BreakAt(lines, i, at, 4);
                broken = true;
            }
        }
        for (int i = 0; i < n && !broken; ++i) {
            const QString &line = lines[i];
            // Lines without a space cannot be split, and lines whose width plus the 6-pixel margin
            // fits are left alone.
            if (!line.contains(QLatin1Char(' ')) || measurer.size(font, line).width() + 6 <= maxLength)
                continue;
            // Positions from 1, as counted along the line; the space nearest the middle wins,
            // the earlier one on a tie. A side without any space is never chosen.
            const int m = int(line.size()) / 2;
            // E.g. "aa bb cc" (8 chars) gives m 4, after 6 and before 3; 4−3 is less than 6−4, so
            // p is 3 and the line becomes "aa" and "bb cc".
            const int after = int(line.indexOf(QLatin1Char(' '), std::max(0, m - 1))) + 1;
            const int before = m >= 1 ? int(line.lastIndexOf(QLatin1Char(' '), m - 1)) + 1 : 0;
            int p = before;
            if (before == 0 || (after > 0 && m - before > after - m))
                p = after;
            // p is 1-based, so p − 1 is the space's index, and the space itself is dropped.
            BreakAt(lines, i, p - 1, 1);
            broken = true;
        }
        if (!broken)
            return {};
    }
    return Shown(lines.join(QStringLiteral("\r\n")));
}

SidebarPlan PlanTextSidebar(const QString &declaration, int height, const SystemColors &colors, const TextMeasurer &measurer,
                            int maxWidth)
{
    SidebarPlan plan;
    plan.kind = SidebarPlan::Text;
    plan.height = height;
    QString params = declaration;
    const QString text = Value(params, "Text:");
    // Only the declaration goes: the text's own words must not be taken out of other keys.
    const int declared = params.indexOf(QStringLiteral("Text:") + text, 0, Qt::CaseInsensitive);
    // Only when found: the 5 skips "Text:" itself, so the key stays and only its value goes.
    if (declared >= 0)
        params.remove(declared + 5, text.size());

    QString face = Value(params, "FONT:");
    if (face.isEmpty())
        face = QStringLiteral("Arial");
    const bool bold = HasKey(params, QStringLiteral("BOLD"));
    const bool italic = HasKey(params, QStringLiteral("ITALIC"));
    const bool underline = HasKey(params, QStringLiteral("UNDERLINE"));

    const QString fsize = Value(params, "FSize:");
    // With no FSize the size is 11 points; any other value is held to 7–24, so FSize:30 gives 24.
    double size = fsize.isEmpty() ? 11 : std::clamp(LeadingNumber(fsize), 7.0, 24.0);
    const double configured = size;
    double smallest = LeadingNumber(Value(params, "MINFSIZE:"));
    // Kept between 5 and the starting size: FSize:14 with MinFSize:9 gives 9.
    smallest = std::min(std::max(smallest, 5.0), size);

    int width = BarWidth(params, maxWidth);
    plan.textColor = ColorFromString(Value(params, "FColor:"), 0, colors);
    const QString bcolor = Value(params, "BColor:");
    plan.background = ReadsAs(bcolor, 1) ? colors(4) : ColorFromString(bcolor, colors(4), colors);
    plan.gradient = ColorFromString(Value(params, "GColor:"), 1, colors);

    QStringList lines{text};
    QFont font = SidebarFont(face, size, bold, italic, underline);
    QString shown = WrapSidebarText(lines, true, measurer, font, height);
    QSize r;
    for (;;) {
        r = BlockSize(shown, measurer, font);
        // Shrinks while the block is too long for the height or too wide for the bar; with size 14
        // and smallest 9 it stops at 10.
        while ((r.width() + 6 > height || r.height() > width) && smallest + 1 < size) {
            size -= 1;
            font = SidebarFont(face, size, bold, italic, underline);
            r = BlockSize(shown, measurer, font);
        }
        if (r.width() + 6 <= height)
            break;
        // A block still narrower than the bar goes back to the configured size, so the text after
        // the new break is measured from full size and shrinks again.
        if (r.height() < width) {
            size = configured;
            font = SidebarFont(face, size, bold, italic, underline);
        }
        shown = WrapSidebarText(lines, false, measurer, font, height);
        if (shown.isEmpty())
            break;
    }

    if (r.height() + 6 > width)
        width = r.height() + 6;
    plan.width = width;
    plan.useGradient = plan.gradient != 1 && plan.gradient != plan.background;
    plan.font = font;
    plan.points = size;
    plan.block = r;

    // One and a half widths of "X": an X 8 pixels wide gives a step of 12.
    const int w = measurer.size(font, QStringLiteral("X")).width();
    plan.lineStep = w + w / 2;
    const QString align = Value(params, "ALIGN:");
    // Lines run upward, so the block's height spans the bar's width; this centres the block across
    // the bar.
    int left = (width - r.height()) / 2;
    for (const QString &element : lines) {
        const QString line = TrimSpaces(QString(element).replace(QStringLiteral("<br>"), QStringLiteral(" "), Qt::CaseInsensitive))
                                 .replace(QStringLiteral("<br0>"), QStringLiteral(" "), Qt::CaseInsensitive);
        const int length = measurer.size(font, ShownText(line)).width();
        // y is where the upward line starts. By default it is centred, e.g. height 200 and length
        // 80 give 140; Bot starts 3 above the bottom, and Top ends 3 below the top.
        int top = (height - length) / 2 + length;
        if (align.compare(QLatin1String("Bot"), Qt::CaseInsensitive) == 0)
            top = height - 3;
        else if (align.compare(QLatin1String("Top"), Qt::CaseInsensitive) == 0)
            top = length + 3;
        plan.lines.append(line);
        plan.lineLengths.append(length);
        plan.lineStarts.append(QPoint(left, top));
        left += plan.lineStep;
    }
    return plan;
}

SidebarPlan PlanImageSidebar(const QString &params, int height, const ImageList *images, const HostControls *controls,
                             const SystemColors &colors, const TextMeasurer &measurer, int maxWidth)
{
    const ItemImage image = GetItemImage(params, images, controls);
    if (image.ref.isEmpty())
        return PlanTextSidebar(QString::fromLatin1(FallbackSidebar), height, colors, measurer, maxWidth);

    SidebarPlan plan;
    plan.kind = SidebarPlan::Image;
    plan.imageRef = image.ref;
    plan.picture = image.info;
    plan.width = BarWidth(params, maxWidth);
    plan.height = height;
    plan.transparent = image.info.isBitmap && HasKey(params, QStringLiteral("Transparent"));

    const QSize drawn = FitWithin(QSize(image.info.width, image.info.height), QSize(plan.width, height));
    const QString align = Value(params, "ALIGN:");
    int y = (height - drawn.height()) / 2;
    if (align.compare(QLatin1String("TOP"), Qt::CaseInsensitive) == 0)
        y = 0;
    else if (align.compare(QLatin1String("BOT"), Qt::CaseInsensitive) == 0)
        y = height - drawn.height();
    plan.pictureRect = QRect(QPoint((plan.width - drawn.width()) / 2, y), drawn);

    const QString bcolor = Value(params, "BColor:");
    // BColor 1 takes colors(4), and -1 leaves background at -1, the picture's top-left pixel;
    // anything else is read with -1 passed in.
    if (ReadsAs(bcolor, 1))
        plan.background = colors(4);
    else if (!ReadsAs(bcolor, -1))
        plan.background = ColorFromString(bcolor, -1, colors);
    plan.gradient = ColorFromString(Value(params, "GColor:"), 1, colors);
    // No gradient is used against a background taken from the picture.
    plan.useGradient = plan.gradient != 1 && plan.gradient != plan.background && plan.background >= 0;
    return plan;
}

} // namespace cofrelis::menus
