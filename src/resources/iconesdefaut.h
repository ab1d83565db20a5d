#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace cofrelis {

// The icon library of a new database file: 18 by 18 pictures stored as BMP bytes, French
// labels, numbered from 1. Icon 2 is a plain sheet of paper, the picture of a document whose
// icon was never chosen.
struct IconeParDefaut
{
    int numero = 0;
    QByteArray bmp;
    QString libelle;
};
QList<IconeParDefaut> IconesParDefaut();

// One icon of that library drawn as a picture (numbers 1 to IconesParDefaut().size()).
QImage DessinerIconeParDefaut(int numero);

inline constexpr int TailleIcone = 18;

} // namespace cofrelis
