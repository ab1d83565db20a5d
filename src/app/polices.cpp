#include "polices.h"

#include <fontconfig/fontconfig.h>

namespace cofrelis {

std::jthread LirePolicesSysteme()
{
    // Fontconfig keeps one configuration per process and builds it once; Qt's font database
    // takes the same one when it is first used. Should Qt come first, fontconfig lets both
    // build it and keeps one: nothing is lost but the time.
    return std::jthread([] { FcInit(); });
}

} // namespace cofrelis
