#pragma once
#include <QString>
#include <QStringView>
#include <memory>

namespace cofrelis {

// A grid row's packed texts, shared by the read that deciphered them and the rows that show
// them. Its string is never handed out as a QString, only shown through views (a copy is a
// copy of the characters), so that no one else holds it: the last holder to let it go
// overwrites it in place before it is freed.
class TexteLigne
{
public:
    explicit TexteLigne(QString &&texte) : m_texte(std::move(texte)) {}
    ~TexteLigne();
    TexteLigne(const TexteLigne &) = delete;
    TexteLigne &operator=(const TexteLigne &) = delete;

    QStringView vue() const { return m_texte; }

private:
    QString m_texte;
};

// One allocation for the text's holder and its count.
inline std::shared_ptr<const TexteLigne> PartagerTexte(QString &&texte)
{
    return std::make_shared<const TexteLigne>(std::move(texte));
}

} // namespace cofrelis
