#include "tips.h"

#include <cstdint>

namespace cofrelis::menus {

void cTips::RaiseDisplayTip(const QString &TipText)
{
    try {
        emit DisplayTip(TipText);
    } catch (...) {
    }
}

void cTips::RaiseCustomSelection(const QString &UserID, const QString &Category, const QVariant &Value)
{
    try {
        emit CustomSelection(UserID, Category, Value);
    } catch (...) {
    }
}

void cTips::RaiseMDIKey(int KeyCode, int Shift, bool KeyUp)
{
    const int code = std::int16_t(KeyCode), shift = std::int16_t(Shift);
    if (KeyUp)
        emit MDIKeyUp(code, shift);
    else
        emit MDIKeyDown(code, shift);
}

} // namespace cofrelis::menus
