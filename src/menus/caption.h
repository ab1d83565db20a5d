#pragma once
#include <QString>

namespace cofrelis::menus {

// The caption language: "caption{declarations}<tab>right text", declarations separated by "|".

// Looks a key up in a parameter text. The value text; "True" for a flag word present without
// value; "0" for any other key present without value; empty when absent. "Tip:" and its value
// are taken out before any other key is looked for. Texts under 3 characters give empty.
QString GetKeyValue(const QString &text, const QString &key);

struct SplitText
{
    QString Caption;  // the caption proper, without its block, spaces trimmed
    QString Params;   // the first block, its "}" turned into "|"; empty when none
    QString Shortcut; // the text after the first tab
};
SplitText SplitCaption(const QString &source);

// The text as a menu shows it: "&&" gives "&", a single "&" marks the next letter and vanishes.
QString ShownText(const QString &text);

// True when the flag is present: any non-empty lookup.
inline bool HasKey(const QString &params, const QString &key) { return !GetKeyValue(params, key).isEmpty(); }

} // namespace cofrelis::menus
