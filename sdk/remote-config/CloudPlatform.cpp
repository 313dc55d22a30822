/*
 * Turns the two status enums into their enumerator names for messages, and gives the desktop's
 * answers to the dependency check as tasks that are already complete, so awaiting them involves no
 * real work.
 */
#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"

namespace sdk
{

const char* ToString(DependencyStatus status)
{
    switch (status)
    {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default, so a compiler can warn when a new enumerator is left out.
    return "UnavailableOther";
}

const char* ToString(LastFetchStatus status)
{
    switch (status)
    {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    // As above, for values outside the enumerators: reported as neither success nor failure.
    return "Pending";
}

engine::Task<DependencyStatus> LocalCloudPlatform::CheckDependenciesAsync()
{
    return engine::Task<DependencyStatus>::FromResult(DependencyStatus::Available);
}

engine::Task<void> LocalCloudPlatform::FixDependenciesAsync() { return engine::CompletedTask(); }

} // namespace sdk
