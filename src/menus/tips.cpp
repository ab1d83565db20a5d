/*
 * Turns menu-layer events into the host's Qt signals. The tip and custom-selection raisers log,
 * through TexteEchecCourant, any exception a receiver throws; the key raiser lets it pass.
 */
#include "tips.h"

#include "traces.h"

#include <cstdint>

namespace cofrelis::menus {

void cTips::RaiseDisplayTip(const QString &TipText)
{
    try {
        emit DisplayTip(TipText);
    } catch (...) {
        qCWarning(lcMenus).noquote() << "a receiver of DisplayTip failed:" << TexteEchecCourant();
    }
}

void cTips::RaiseCustomSelection(const QString &UserID, const QString &Category, const QVariant &Value)
{
    try {
        emit CustomSelection(UserID, Category, Value);
    } catch (...) {
        qCWarning(lcMenus).noquote() << "a receiver of CustomSelection failed:" << TexteEchecCourant();
    }
}

void cTips::RaiseMDIKey(int KeyCode, int Shift, bool KeyUp)
{
    // Only the low 16 bits count, sign-extended: 65535 becomes −1.
    const int code = std::int16_t(KeyCode), shift = std::int16_t(Shift);
    if (KeyUp)
        emit MDIKeyUp(code, shift);
    else
        emit MDIKeyDown(code, shift);
}

} // namespace cofrelis::menus
