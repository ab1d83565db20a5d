#pragma once
#include <QString>
#include <QValidator>

namespace cofrelis {

// Keeps a document field's text within what the stored field holds (255 enciphered
// characters), so what the user sees is what is stored. Input that does not fit, typed or
// pasted, is cut: the end of what was just inserted (the characters before the cursor) goes,
// the rest stays. Each time it refuses or cuts input it says so through saisieCoupee(), for
// the user to be told.
//
// Any line edit gets it with setValidator(new ValidateurChamp(champ)); LimiterChamp (the
// dialogs' champs.h) does that and rings the bell and shows TexteSaisieCoupee().
class ValidateurChamp : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &texte, int &position) const override;

signals:
    void saisieCoupee() const;
};

// Cuts `texte` until it fits the stored field: first the characters just before `position`,
// then, when that is not enough, the end. Never splits a surrogate pair. Returns false when
// the text already fit (nothing cut).
bool CouperPourChamp(QString &texte, int &position);

// What the user is told when input was refused or cut, with the field's limit in characters.
QString TexteSaisieCoupee();

} // namespace cofrelis
