#pragma once
#include <QString>
#include <QValidator>

namespace cofrelis {

// What a field's stored form holds. A document field: 255 characters of its enciphered form, so
// 85 characters of most texts but fewer of those whose characters take two groups (emoji, many
// symbols and scripts). A folder name: 255 UTF-16 code units, as the store cuts it, so a
// character outside the basic plane (an emoji) takes two of them.
enum class LimiteChamp { Document, NomDossier };

// Keeps a field's text within what the stored field holds, so what the user sees is what is
// stored. Input that does not fit, typed or pasted, is cut: the end of what was just inserted
// (the characters before the cursor) goes, the rest stays. Each time it refuses or cuts input
// it says so through saisieCoupee(), with the French message for the user.
//
// Any line edit gets it with setValidator(new ValidateurChamp(champ)); LimiterChamp (the
// dialogs' champs.h) does that and rings the bell and shows the message.
class ValidateurChamp : public QValidator
{
    Q_OBJECT

public:
    explicit ValidateurChamp(QObject *parent = nullptr, LimiteChamp limite = LimiteChamp::Document)
        : QValidator(parent), m_limite(limite)
    {
    }
    State validate(QString &texte, int &position) const override;
    LimiteChamp limite() const { return m_limite; }

signals:
    void saisieCoupee(const QString &message) const;

private:
    LimiteChamp m_limite;
};

// True when the text fits the field whole.
bool TientDansLimite(const QString &texte, LimiteChamp limite);

// Cuts `texte` until it fits the stored field: first the characters just before `position`,
// then, when that is not enough, the end. Never splits a surrogate pair. Returns false when
// the text already fit (nothing cut).
bool CouperPourChamp(QString &texte, int &position, LimiteChamp limite = LimiteChamp::Document);

// What the user is told when input was refused or cut: `saisie` the text as the input would
// have made it, `garde` what the field kept. When every character of the input takes one place,
// the field's limit in characters; otherwise how many characters were kept, which is fewer.
// A folder name's message is short, for the folder dialog's narrow strip.
QString TexteSaisieCoupee(const QString &saisie, const QString &garde, LimiteChamp limite);
// The message for a document field when every character takes one place (letters, digits,
// accented letters, the usual signs): it names the limit, 85 characters.
QString TexteSaisieCoupee();

} // namespace cofrelis
