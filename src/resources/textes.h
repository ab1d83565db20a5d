#pragma once
#include <QString>

namespace cofrelis {

// The French string table, by number. A number without a text gives the empty text.
QString Res(int numero);

// The login dialog's answer to a new account whose login is empty or only spaces.
QString TexteLoginVide();

} // namespace cofrelis
