#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cofrelis {

// The program's own stored form of document fields: each character of a fixed 94-character
// alphabet becomes its own three-character code. Any other character becomes one or two
// groups of three that begin with "`" or "~", which no code begins with, so that every text
// reads back whole while alphabet-only texts keep their historical stored form.
// Pure functions: they never run the event loop.
QString Crypter(const QString &texte);
// The same stored form as ASCII bytes, into sortie, which has room for six per code unit;
// returns the number written.
qsizetype CrypterVers(QStringView texte, char *sortie);
QString Decrypter(const QString &texte);
// Deciphers a stored form given as UTF-8 (as the database hands it) into sortie, which has room
// for as many code units as the form has bytes; returns the number written.
qsizetype DecrypterVers(QByteArrayView formeUtf8, char16_t *sortie);

// Longest stored form a document field keeps.
inline constexpr int LongueurChampStocke = 255;

// Cuts a stored form to at most 255 characters, never inside a group or between the two
// groups of one character.
QString CouperFormeStockee(const QString &formeStockee);

// True when the text's stored form fits in a field without being cut.
bool TientDansChamp(const QString &texte);

// Exposed for tests: the alphabet and its codes, in the same order.
QString AlphabetChiffre();
const char *CodeChiffre(int index);

} // namespace cofrelis
