#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringView>

namespace cofrelis {

// Whole-file text read and write through Windows-1252, the code page of the files the
// program has always written. EcrireFichier appends CR LF. Both fail with ErreurBase.
QString LireFichier(const QString &chemin);
void EcrireFichier(const QString &chemin, const QString &contenu);

// Byte-exact variants, for pictures.
QByteArray LireFichierOctets(const QString &chemin);
void EcrireFichierOctets(const QString &chemin, const QByteArray &contenu);

// How a character that the code page lacks is written: one "?", or, in a page, the numeric
// character reference that brings it back ("&#128512;").
enum class HorsWindows1252 { Interrogation, Reference };

// One byte per character; a character the code page lacks becomes "?".
QByteArray VersWindows1252(QStringView texte);
// The same bytes appended to `sortie`, for writers that build a large file piece by piece.
// Returns how many characters the code page lacked (a surrogate pair is one character).
qsizetype AjouterWindows1252(QByteArray &sortie, QStringView texte, HorsWindows1252 hors = HorsWindows1252::Interrogation);
QString DepuisWindows1252(const QByteArray &octets);

// The file a path names once its links are followed, even when the last one leads nowhere yet.
QString CibleDesLiens(const QString &chemin);

// Takes the group's and others' rights off a file that holds secrets (the owner's stay as they
// are), following links to the file itself. Only a regular file the user owns is changed, as the
// file actually opened shows it: a device, a FIFO or a socket is left as it is, and nothing is
// opened that could wait. Empty when done, when there was nothing to take off, when the file is
// no regular file or there is no such file; otherwise the French reason it could not be done
// (another user's file among them).
QString ReserverAuProprietaire(const QString &chemin);

// Why the file a path leads to cannot serve as one of the program's files (a folder, a device,
// a FIFO or a socket), in French; empty for a regular file and for no file at all.
QString ProblemeFichierOrdinaire(const QString &chemin);

// Registers "*.cfl" with the desktop in the user's XDG data folder: a MIME type named after
// the application title, a .desktop entry that opens files with the program, and its icon
// (PNG bytes by size in pixels). Failures are not reported.
void EnregistrerTypeFichier(const QMap<int, QByteArray> &iconesPng);

// The executable the registration points to: its folder and the fixed name "cofrelis".
QString CheminExecutableEnregistre();

// The desktop entry's Exec value that opens a file with this executable: the path quoted and
// escaped as that format asks, then the file argument.
QString CommandeOuverture(const QString &executable);

} // namespace cofrelis
