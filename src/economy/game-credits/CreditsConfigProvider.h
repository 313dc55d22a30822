#pragma once

#include "economy/credits/ICreditsConfigProvider.h"

namespace Cretavale
{

// The game's starting wallet: the resource "CreditsConfig" (type "CreditConfig").
class CreditsConfigProvider final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    static constexpr const char* ResourceName = "CreditsConfig";

    // A missing or unreadable asset is logged; the wallet then starts empty.
    void Init();
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override { return creditsConfig; }

private:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> creditsConfig;
};

} // namespace Cretavale
