#pragma once
#include <QLoggingCategory>
#include <QString>

namespace cofrelis {

// Traces of the failures the program passes over without telling the user, so that a fault in
// the field can be found; warnings on standard error, chosen with QT_LOGGING_RULES (README). A
// trace never holds a secret: no field value, no password, no hash.
Q_DECLARE_LOGGING_CATEGORY(lcStore) // "cofrelis.store": the database and settings files
Q_DECLARE_LOGGING_CATEGORY(lcGrid)  // "cofrelis.grid": the tree grid
Q_DECLARE_LOGGING_CATEGORY(lcMenus) // "cofrelis.menus": the owner-drawn menu layer

// What the exception being handled says; only inside a catch block.
QString TexteEchecCourant();

} // namespace cofrelis
