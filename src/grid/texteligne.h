#pragma once
#include "memoiregrande.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace cofrelis {

// A grid row's packed texts, shared by the read that deciphered them and the rows that show
// them. Its characters are never handed out as a QString, only shown through views (a copy is
// a copy of the characters), so that no one else holds them: the last holder to let them go
// overwrites them in place before they are freed. They live in a string of their own, or in a
// block a reading thread cut them from.
class TexteLigne
{
public:
    explicit TexteLigne(QString &&texte) : m_texte(std::move(texte)), m_decoupe(false) {}
    // `longueur` characters cut from a slab (ReserveDecoupe), which this holds until it goes.
    TexteLigne(char16_t *caracteres, qsizetype longueur) noexcept : m_caracteres{caracteres, longueur}, m_decoupe(true) {}
    ~TexteLigne();
    TexteLigne(const TexteLigne &) = delete;
    TexteLigne &operator=(const TexteLigne &) = delete;

    QStringView vue() const
    {
        return m_decoupe ? QStringView(m_caracteres.debut, m_caracteres.longueur) : QStringView(m_texte);
    }

private:
    struct Caracteres
    {
        char16_t *debut;
        qsizetype longueur;
    };
    // One or the other: a large account holds one of these per row.
    union {
        QString m_texte;
        Caracteres m_caracteres;
    };
    bool m_decoupe;
};

// One allocation for the text's holder and its count.
inline std::shared_ptr<const TexteLigne> PartagerTexte(QString &&texte)
{
    return std::make_shared<const TexteLigne>(std::move(texte));
}

} // namespace cofrelis
