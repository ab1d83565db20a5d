#pragma once
#include <QPixmap>
#include <QString>
#include <QVector>

namespace cofrelis {

// An ordered list of pictures addressed by 1-based position, each with a key and a tag.
// It stands for the image lists of the grid (imgTITRE, imgCONTENU) and of the main window.
class ListeImages
{
public:
    // The key of an icon in every list: "A", one space, the number ("A 5"); a negative
    // number has its sign in place of the space ("A-5").
    static QString CleIcone(int numero);

    int nombre() const { return int(m_entrees.size()); }
    bool estVide() const { return m_entrees.isEmpty(); }
    // True when 1 <= position <= nombre().
    bool contient(int position) const { return position >= 1 && position <= nombre(); }

    // Adds at the end, or before the given 1-based position (1 to nombre() + 1).
    void ajouter(const QPixmap &image, const QString &cle = {}, const QString &tag = {}, int position = 0);
    void supprimer(int position);
    void vider() { m_entrees.clear(); }

    // The accessors fail with std::out_of_range outside 1 to nombre().
    const QPixmap &image(int position) const;
    const QString &cle(int position) const;
    const QString &tag(int position) const;
    void definirImage(int position, const QPixmap &image);
    void definirTag(int position, const QString &tag);

    // 1-based position of the first entry with this key; 0 when none has it.
    int position(const QString &cle) const;

private:
    struct Entree
    {
        QPixmap image;
        QString cle;
        QString tag;
    };
    const Entree &entree(int position) const;
    Entree &entree(int position);

    QVector<Entree> m_entrees;
};

} // namespace cofrelis
