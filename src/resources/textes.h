#pragma once
#include <QString>

namespace cofrelis {

// The French string table, by number. A number without a text gives the empty text.
QString Res(int numero);

} // namespace cofrelis
