#pragma once

#include "economy/game-credits/CreditsService.h"

#include <memory>

namespace Cretavale::Widgets
{

// A listener on the credits service's currency changes that stops listening when it goes (or on Reset), so a
// widget that is disabled or destroyed never hears a change again. Move-only.
class CreditChangeSubscription
{
public:
    CreditChangeSubscription() = default;
    CreditChangeSubscription(const std::shared_ptr<CreditsService>& credits, CreditsService::ListenerKey key,
                             CreditsService::CurrencyListener listener);
    ~CreditChangeSubscription();
    CreditChangeSubscription(CreditChangeSubscription&& other) noexcept;
    CreditChangeSubscription& operator=(CreditChangeSubscription&& other) noexcept;
    CreditChangeSubscription(const CreditChangeSubscription&) = delete;
    CreditChangeSubscription& operator=(const CreditChangeSubscription&) = delete;

    void Reset();
    bool IsActive() const { return !credits_.expired(); }

private:
    std::weak_ptr<CreditsService> credits_;
    CreditsService::ListenerKey key_ = nullptr;
};

} // namespace Cretavale::Widgets
