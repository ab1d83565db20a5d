/*
 * Parses the caption language. SplitCaption cuts a caption into its visible text, its first brace
 * block as a parameter text, and the shortcut after a tab. GetKeyValue looks keys up in such a
 * parameter text, with each value ending at the next "|" or, failing that, "}". ShownText strips
 * the "&" markers for display.
 */
#include "caption.h"

#include "espaces.h"

namespace cofrelis::menus {

namespace {

// These keys read as "True" when present without a value; the match ignores case, so "bold" counts
// too.
const char *const FlagWords[] = {"Raised", "Bold", "Italic", "Underline", "NoScroll", "Transparent", "ImgBkg", "Default", "Sidebar"};

bool IsFlagWord(const QString &key)
{
    for (const char *w : FlagWords)
        if (key.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// End of a value starting at `from`: the first "|" after it, else the first "}"; -1 when neither.
int ValueEnd(const QString &text, int from)
{
    int end = text.indexOf(QLatin1Char('|'), from, Qt::CaseInsensitive);
    if (end < 0)
        end = text.indexOf(QLatin1Char('}'), from, Qt::CaseInsensitive);
    return end;
}

} // namespace

QString GetKeyValue(const QString &text, const QString &key)
{
    if (text.size() < 3)
        return {};
    const QLatin1String tipKey("Tip:");
    const bool askingTip = key.compare(tipKey, Qt::CaseInsensitive) == 0;

    QString tipSpan;
    // "Tip:" is looked for after "|" first, then after "{". Its whole span is cut out before other
    // keys are searched, so words inside a tip never match them.
    int tip = text.indexOf(QLatin1String("|Tip:"), 0, Qt::CaseInsensitive);
    if (tip < 0)
        tip = text.indexOf(QLatin1String("{Tip:"), 0, Qt::CaseInsensitive);
    if (tip >= 0) {
        const int start = tip + 1;
        // The end is searched from past the "T", so "{Bold|Tip:hi}" gives tipSpan "Tip:hi" (start
        // 6, "}" at 12).
        const int end = ValueEnd(text, start + 1);
        if (end >= 0)
            tipSpan = text.mid(start, end - start);
    }

    QString span;
    if (askingTip) {
        if (tipSpan.isEmpty())
            return {};
        span = tipSpan;
    } else {
        QString working = text;
        if (!tipSpan.isEmpty())
            working.remove(tipSpan, Qt::CaseInsensitive);
        int start = -1;
        // The first delimiter kind that matches decides, not the earliest position: a "|Key" later
        // in the text wins over a "{Key" at its start.
        for (QChar delimiter : {QLatin1Char('|'), QLatin1Char('{'), QLatin1Char(':')}) {
            const int at = working.indexOf(delimiter + key, 0, Qt::CaseInsensitive);
            if (at >= 0) {
                start = at + 1;
                break;
            }
        }
        if (start < 0)
            return {};
        const int end = ValueEnd(working, start + 1);
        if (end < 0)
            return {};
        span = working.mid(start, end - start);
    }

    // The value is whatever follows the key in its span. With "{Bold|}" and key "Bold" the span is
    // "Bold" and nothing follows, so IsFlagWord makes it "True".
    QString value = span.mid(key.size());
    if (value.isEmpty())
        value = IsFlagWord(key) ? QStringLiteral("True") : QStringLiteral("0");
    return value;
}

SplitText SplitCaption(const QString &source)
{
    SplitText out;
    QString working = source;
    // Only the first tab splits; everything after it, further tabs included, becomes the shortcut.
    const int tab = source.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        out.Shortcut = source.mid(tab + 1);
        working = source.left(tab);
    }
    out.Caption = TrimSpaces(working);
    // The block is the first "{" and the first "}" after it; a "}" before any "{" is ignored.
    const int open = working.indexOf(QLatin1Char('{'));
    const int close = open >= 0 ? working.indexOf(QLatin1Char('}'), open) : -1;
    if (close >= 0) {
        const QString block = working.mid(open, close - open + 1);
        out.Caption = TrimSpaces(QString(working).remove(block, Qt::CaseInsensitive));
        // For example, "Open{Bold}\tCtrl+O" gives Caption "Open", Params "{Bold|" and Shortcut
        // "Ctrl+O". The trailing "|" lets ValueEnd close the last declaration.
        out.Params = block.left(block.size() - 1) + QLatin1Char('|');
    }
    return out;
}

QString ShownText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    // For example, "a&&b&" gives "a&b": an "&" followed by any character is dropped and that
    // character kept, and a final lone "&" is dropped.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace cofrelis::menus
