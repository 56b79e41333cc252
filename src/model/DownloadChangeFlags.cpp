/*
 * Reports whether anything is marked since the last download: any section flag, or any address
 * with a nonzero mark.
 */
#include "model/DownloadChangeFlags.h"

#include <algorithm>

namespace model {

bool DownloadChangeFlags::AnyChanged() const
{
    return sources || destinations || controlLevels || physicalInputs ||
           std::any_of(addresses.begin(), addresses.end(), [](uint32_t a) { return a != 0; });
}

} // namespace model
