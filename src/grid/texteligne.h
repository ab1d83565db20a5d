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
    explicit TexteLigne(QString &&texte) : m_texte(std::move(texte)) {}
    // `longueur` characters cut from `bloc`, which this holds until it goes.
    TexteLigne(char16_t *caracteres, qsizetype longueur, BlocDecoupe *bloc) noexcept
        : m_caracteres(caracteres), m_longueur(longueur), m_bloc(bloc)
    {
    }
    ~TexteLigne();
    TexteLigne(const TexteLigne &) = delete;
    TexteLigne &operator=(const TexteLigne &) = delete;

    QStringView vue() const { return m_bloc ? QStringView(m_caracteres, m_longueur) : QStringView(m_texte); }

private:
    QString m_texte;
    char16_t *m_caracteres = nullptr;
    qsizetype m_longueur = 0;
    BlocDecoupe *m_bloc = nullptr;
};

// One allocation for the text's holder and its count.
inline std::shared_ptr<const TexteLigne> PartagerTexte(QString &&texte)
{
    return std::make_shared<const TexteLigne>(std::move(texte));
}

} // namespace cofrelis
