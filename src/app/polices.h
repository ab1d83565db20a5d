#pragma once
#include <thread>

namespace cofrelis {

// Starts loading the system's font configuration on a thread of its own. Reading it is the
// longest step before the login dialog can measure its first text, and it needs neither Qt nor
// the window system: begun before the QApplication, it is done by the time Qt asks for it.
// The thread touches no Qt object, so it cannot become Qt's main thread. The returned thread
// is joined when it goes.
std::jthread LirePolicesSysteme();

} // namespace cofrelis
