/*
 * Defines the logging categories and reads the message of the exception currently being handled.
 */
#include "traces.h"

#include <exception>

namespace cofrelis {

Q_LOGGING_CATEGORY(lcStore, "cofrelis.store")
Q_LOGGING_CATEGORY(lcGrid, "cofrelis.grid")
Q_LOGGING_CATEGORY(lcMenus, "cofrelis.menus")

QString TexteEchecCourant()
{
    try {
        // Rethrows the handled exception so its type can be matched; with none active,
        // std::terminate runs.
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace cofrelis
