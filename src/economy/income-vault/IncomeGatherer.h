/*
 * Base for income sources: a subclass raises amounts and the subscribed vault receives them.
 */
#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>

namespace QuillGames::IncomeVault
{

// Pushes amounts into a vault.
class IncomeGatherer
{
public:
    virtual ~IncomeGatherer() = default;

    // Keep the returned id; RemoveGatherListener needs it.
    engine::SubscriptionId AddGatherListener(std::function<void(int32_t amount)> listener)
    {
        return OnGather.Subscribe(std::move(listener)).Release();
    }
    void RemoveGatherListener(engine::SubscriptionId listener) { OnGather.Unsubscribe(listener); }

    // The vault calls this after subscribing, so an implementation may raise an amount from inside
    // it.
    virtual void Start() = 0;
    void RaiseOnGather(int32_t amount) { OnGather.Invoke(amount); }

private:
    engine::Event<int32_t> OnGather;
};

} // namespace QuillGames::IncomeVault
