// Registration of the compiled-in artwork.
#include "cutter/shell/artwork.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void initTrimoraResources()
{
    Q_INIT_RESOURCE(trimora);
}

namespace cutter {

void registerArtwork()
{
    static const bool done = (initTrimoraResources(), true);
    (void)done;
}

} // namespace cutter
