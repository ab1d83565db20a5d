#pragma once
#include <QValidator>

namespace cofrelis {

// Accepts a document field's text only while its enciphered form fits the stored field
// (255 characters), so what the user sees is what is stored.
class ValidateurChamp : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &texte, int &position) const override;
};

} // namespace cofrelis
