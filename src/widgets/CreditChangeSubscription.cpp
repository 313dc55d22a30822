/*
 * Ties a currency listener to an object's lifetime through a weak reference and a key. The
 * constructor registers, Reset unregisters, and moving hands the registration over so that only
 * one object ends it.
 */
#include "widgets/CreditChangeSubscription.h"

#include <utility>

namespace Cretavale::Widgets
{

CreditChangeSubscription::CreditChangeSubscription(const std::shared_ptr<CreditsService>& credits,
                                                   CreditsService::ListenerKey key,
                                                   CreditsService::CurrencyListener listener)
    : credits_(credits), key_(key)
{
    if (credits)
        credits->ListenToCurrencyChange(key, std::move(listener));
}

CreditChangeSubscription::~CreditChangeSubscription()
{
    Reset();
}

CreditChangeSubscription::CreditChangeSubscription(CreditChangeSubscription&& other) noexcept
    : credits_(std::move(other.credits_)), key_(other.key_)
{
    other.credits_.reset();
}

CreditChangeSubscription& CreditChangeSubscription::operator=(CreditChangeSubscription&& other) noexcept
{
    if (this != &other)
    {
        // Ends this object's own registration first; once the key is overwritten it could no
        // longer be removed.
        Reset();
        credits_ = std::move(other.credits_);
        key_ = other.key_;
        other.credits_.reset();
    }
    return *this;
}

void CreditChangeSubscription::Reset()
{
    // If the service is already gone, there is nothing to unregister. Clearing the reference makes
    // a second Reset harmless.
    if (auto credits = credits_.lock())
        credits->StopListeningToCurrencyChange(key_);
    credits_.reset();
}

} // namespace Cretavale::Widgets
