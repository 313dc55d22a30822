#pragma once

#include "engine/async/Task.h"

namespace sdk
{

enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

const char* ToString(DependencyStatus status);

// The cloud services' shared start: are their native pieces present, and can they be repaired.
class ICloudPlatform
{
public:
    virtual ~ICloudPlatform() = default;
    virtual engine::Task<DependencyStatus> CheckDependenciesAsync() = 0;
    virtual engine::Task<void> FixDependenciesAsync() = 0;
};

// On the desktop everything is always there.
class LocalCloudPlatform final : public ICloudPlatform
{
public:
    engine::Task<DependencyStatus> CheckDependenciesAsync() override;
    engine::Task<void> FixDependenciesAsync() override;
};

} // namespace sdk
