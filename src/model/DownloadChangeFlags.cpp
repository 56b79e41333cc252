#include "model/DownloadChangeFlags.h"

namespace model {

int DownloadChangeFlags::ChangeCount() const
{
    int n = 0;
    for (uint32_t a : addresses)
        n += a != 0;
    for (uint32_t s : {sources, destinations, controlLevels, physicalInputs})
        n += s != 0;
    return n;
}

} // namespace model
