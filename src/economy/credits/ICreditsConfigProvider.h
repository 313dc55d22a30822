#pragma once

#include "economy/credits/CreditConfig.h"

#include <memory>

namespace QuillGames::Persistence
{

// Where the starting wallet comes from.
class ICreditsConfigProvider
{
public:
    virtual ~ICreditsConfigProvider() = default;
    // Null when there is none.
    virtual std::shared_ptr<const CreditConfig> GetCreditsConfig() = 0;
};

} // namespace QuillGames::Persistence
