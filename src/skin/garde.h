#pragma once
#include "base.h"
#include "serviceui.h"

#include <cstdlib>
#include <utility>

namespace cofrelis {

// Runs a step that touches the database: a failure ends the program with a clear French
// message rather than escaping into the event loop.
template<class F>
decltype(auto) Garder(ServiceUi &ui, QWidget *parent, F &&etape)
{
    try {
        return std::forward<F>(etape)();
    } catch (const ErreurBase &e) {
        ui.erreurFatale(parent, e.message());
        std::abort(); // not reached: erreurFatale never returns (the compiler cannot see it through the virtual call)
    }
}

} // namespace cofrelis
