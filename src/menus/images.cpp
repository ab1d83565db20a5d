/*
 * Reads and writes the layer's image references, strings that stand in for picture handles.
 * GetItemImage takes the "IMG:" value of a parameter text and asks the image list or the host's
 * controls for the picture. It returns a reference of the form "i" plus a position or "@" plus a
 * name, or nothing if the picture is not found. ParseImageRef splits such a reference back into
 * its kind and position or name. NormalizeControlName gives control names the one spelling used in
 * lookups.
 */
#include "images.h"

#include "caption.h"
#include "colors.h"

namespace cofrelis::menus {

ImageRefParts ParseImageRef(const QString &ref)
{
    ImageRefParts parts;
    if (ref.isEmpty())
        return parts;
    // Only a lowercase 'i' is recognised here, matching what GetItemImage writes. An 'i' followed
    // by anything other than a number gives None.
    if (ref.startsWith(QLatin1Char('i'))) {
        bool ok = false;
        const int n = ref.mid(1).toInt(&ok);
        if (ok) {
            parts.kind = ImageRefParts::ListPicture;
            parts.position = n;
        }
        return parts;
    }
    if (ref.startsWith(QLatin1Char('@'))) {
        parts.kind = ImageRefParts::HostPicture;
        parts.name = ref.mid(1);
        return parts;
    }
    // Any other form gives None.
    if (ref.startsWith(QLatin1Char('/')) || ref.startsWith(QLatin1Char('\\'))) {
        parts.kind = ImageRefParts::Path;
        parts.name = ref;
    }
    return parts;
}

QString NormalizeControlName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.endsWith(QLatin1Char(')')))
        return trimmed;
    const int open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return trimmed;
    long long index = 0;
    // The text between the parentheses is read as a number. Example: "ImTool ( 3 )" becomes
    // "ImTool(3)"; a non-numeric index leaves the name as trimmed.
    if (!ReadNumber(trimmed.mid(open + 1, trimmed.size() - open - 2), index))
        return trimmed;
    return trimmed.left(open).trimmed() + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

ItemImage GetItemImage(const QString &params, const ImageList *images, const HostControls *controls)
{
    ItemImage image;
    const QString value = GetKeyValue(params, QStringLiteral("IMG:"));
    if (value.isEmpty())
        return image;

    long long n = 0;
    // Accepts either case of 'i'. A position below 1 or above the list's count, or no list at all,
    // leaves the info invalid.
    if ((value.startsWith(QLatin1Char('i')) || value.startsWith(QLatin1Char('I'))) && ReadNumber(value.mid(1), n)) {
        if (images && n >= 1 && n <= images->count()) {
            image.info = images->picture(int(n));
            image.ref = QLatin1Char('i') + QString::number(n);
        }
    } else if (controls) {
        // A name that reads as a whole number is looked up in its plain digit form.
        const QString name = ReadNumber(value, n) ? QString::number(n) : NormalizeControlName(value);
        image.info = controls->picture(name);
        image.ref = QLatin1Char('@') + name;
    }
    // Reset so that ref is empty whenever no valid picture was found.
    if (!image.info.valid)
        image = ItemImage{};
    return image;
}

} // namespace cofrelis::menus
