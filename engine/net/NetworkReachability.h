#pragma once

#include <atomic>

namespace engine
{

enum class NetworkReachability
{
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Whether the device has a network at all (not whether the internet answers). Callable from any thread.
class INetworkReachability
{
public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability Reachability() const = 0;
};

// The desktop: a local area network when any interface other than loopback is up and running.
class SystemNetworkReachability final : public INetworkReachability
{
public:
    NetworkReachability Reachability() const override;
};

// Settable, for tests.
class ManualNetworkReachability final : public INetworkReachability
{
public:
    explicit ManualNetworkReachability(NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork)
        : value_(value)
    {
    }
    NetworkReachability Reachability() const override { return value_.load(); }
    void Set(NetworkReachability value) { value_.store(value); }

private:
    std::atomic<NetworkReachability> value_;
};

} // namespace engine
