/*
 * Tells whether the machine has a network by walking the system's interface list once, stopping at
 * the first usable interface.
 */
#include "engine/net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine
{

NetworkReachability SystemNetworkReachability::Reachability() const
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::ReachableViaLocalAreaNetwork; // unknown: let the probe decide
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
    {
        unsigned flags = entry->ifa_flags;
        // ifa_addr is null for an interface without an address, so such an entry is passed over.
        found = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
